/*
 * Checks how build settings get from JSON into the running game. FromJson turns members into
 * values and refuses bad ones, Load does this for a resource file, Current keeps the loaded
 * settings until Reset, and Apply writes values to process-wide places. A file that is not found
 * or is refused gives ads off and one logged error instead of an exception. Tests that change
 * process-wide values put them back before they end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ads_fixture.h"
#include "base/errors.h"
#include "base/json/json_reader.h"
#include "platform/system_info.h"
#include "screens/app_share.h"

namespace AdsTest {
namespace {

using Orvek::Utility::ArgumentError;
using Orvek::Utility::ArgumentOutOfRangeError;

class BuildSettingsTest : public AdsFixture {};

TEST_F(BuildSettingsTest, TheShippedFileLoadsWithEverySetting) {
  const BuildSettings s = BuildSettings::Load();
  // A refused or absent file would log an error and still return settings, so the empty log is
  // what shows that the file was really read.
  EXPECT_TRUE(log.Texts().empty());
  EXPECT_GE(s.addHintUnlockCount, 1);
  for (const std::string* v : {&s.bannerAdUnitId, &s.interstitialAdUnitId, &s.rewardedAdUnitId, &s.videoAdsGameId,
                               &s.moreGamesUrl, &s.packageName})
    EXPECT_FALSE(v->empty());
  EXPECT_EQ(s.adServices, BuildSettings::AdServices::Off) << "the desktop build has no ad network";
}

TEST_F(BuildSettingsTest, MembersAreReadAndAbsentOnesKeepTheirDefaults) {
  BuildSettings s = BuildSettings::FromJson(
      ReadJson(R"({"addHintUnlockCount": 3, "rewardedAdUnitId": "r", "adServices": "none", "extra": 1})"));
  EXPECT_EQ(s.addHintUnlockCount, 3);
  EXPECT_EQ(s.rewardedAdUnitId, "r");
  EXPECT_EQ(s.interstitialAdUnitId, "");
  EXPECT_EQ(s.adServices, BuildSettings::AdServices::None);
  EXPECT_EQ(BuildSettings::FromJson(ReadJson("{}")).adServices, BuildSettings::AdServices::Off);
  EXPECT_EQ(BuildSettings::FromJson(ReadJson(R"({"adServices": "placeholder"})")).adServices,
            BuildSettings::AdServices::Placeholder);
  EXPECT_EQ(BuildSettings::FromJson(ReadJson(R"({"adServices": "off"})")).adServices, BuildSettings::AdServices::Off);
}

TEST_F(BuildSettingsTest, BadMembersAreRefusedNamingTheMember) {
  struct Case {
    const char* json;
    const char* param;
    bool outOfRange;
  };
  // A wrong type is a plain ArgumentError, while a whole number outside the limits is the
  // out-of-range kind: 5000000000 is too large for 32 bits, but 2.5 and "7" are not whole numbers
  // at all. A root that is not an object is reported under the name json.
  const std::vector<Case> cases{
      {R"([1])", "json", false},
      {R"({"addHintUnlockCount": 0})", "addHintUnlockCount", true},
      {R"({"addHintUnlockCount": -4})", "addHintUnlockCount", true},
      {R"({"addHintUnlockCount": 5000000000})", "addHintUnlockCount", true},
      {R"({"addHintUnlockCount": 2.5})", "addHintUnlockCount", false},
      {R"({"addHintUnlockCount": "7"})", "addHintUnlockCount", false},
      {R"({"bannerAdUnitId": 12})", "bannerAdUnitId", false},
      {R"({"adServices": "network"})", "adServices", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      BuildSettings::FromJson(ReadJson(c.json));
      ADD_FAILURE() << "accepted";
    } catch (const ArgumentError& e) {
      EXPECT_EQ(e.ParamName(), c.param);
      EXPECT_EQ(dynamic_cast<const ArgumentOutOfRangeError*>(&e) != nullptr, c.outOfRange);
    }
  }
}

TEST_F(BuildSettingsTest, AMissingOrBrokenFileMeansAdsOffAndIsLogged) {
  const BuildSettings missing = BuildSettings::Load("Data/no_such_build");
  EXPECT_EQ(missing.adServices, BuildSettings::AdServices::Off);
  EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Build settings not found : Data/no_such_build"});

  const auto root = std::filesystem::temp_directory_path() / ("screens_ads_res_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Data");
  ResourceStore::SetResourceRoot(root);
  // The first text is sound JSON with one bad member, and the whole file is dropped for it:
  // adServices reads Off, not Placeholder. The second is cut off inside the object.
  for (const char* text : {R"({"adServices": "placeholder", "addHintUnlockCount": 0})", "{\"adServices\": "}) {
    SCOPED_TRACE(text);
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // Current reads it.
    std::ofstream(root / "Data" / "build.json") << text;
    log.Clear();
    // Without this, Current would return the settings kept from the round before and not read the
    // new file.
    BuildSettings::Reset();
    EXPECT_EQ(BuildSettings::Current().adServices, BuildSettings::AdServices::Off);
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Error)[0].rfind("Build settings rejected : ", 0), 0u);
  }
  // The resource root is process-wide, and later tests need the real one.
  ResourceStore::SetResourceRoot(LOGICGRID_RESOURCES_DIR);
  std::filesystem::remove_all(root);
}

TEST_F(BuildSettingsTest, ApplyingSetsThePackageAndTheDeveloperPage) {
  const std::string url = AppShare::moreGamesUrl;
  BuildSettings s;
  s.packageName = "com.example.other";
  s.moreGamesUrl = "market://search?q=pub:Other";
  s.Apply();
  EXPECT_EQ(PackageName(), "com.example.other");
  EXPECT_EQ(AppShare::moreGamesUrl, "market://search?q=pub:Other");
  // Both values are process-wide and would carry over into later tests.
  SetPackageName("");
  AppShare::moreGamesUrl = url;
}

}  // namespace
}  // namespace AdsTest
