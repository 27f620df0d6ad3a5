/*
 * Reads a build's settings from JSON, keeps one copy for the process and hands its values to the
 * rest of the app. FromJson is strict and throws, while Load turns a missing or rejected resource
 * into a log line and defaults, so Current has something to return. Storing settings does not put
 * them to work; that takes a call to Apply.
 */
#include "screens/build_settings.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "base/errors.h"
#include "base/json/json_reader.h"
#include "base/log.h"
#include "engine/ads_placeholder.h"
#include "platform/ads.h"
#include "platform/resource_store.h"
#include "platform/system_info.h"
#include "screens/app_share.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

using Orvek::Utility::ArgumentError;
using Orvek::Utility::ArgumentOutOfRangeError;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonValue;
namespace Ads = Orvek::Platform::Ads;

namespace {

// Empty until the first Current or SetCurrent. Current hands out a reference into this object, so
// a reference kept across Reset is no longer valid.
std::optional<BuildSettings>& Stored() {
  static std::optional<BuildSettings> s;
  return s;
}

// An absent key leaves out as it was, which is how the defaults survive.
void ReadString(const JsonObject& o, const char* key, std::string& out) {
  const JsonValue* v = o.Find(key);
  if (!v) return;
  if (!v->IsString()) throw ArgumentError("must be a string", key);
  out = v->AsString();
}

}  // namespace

BuildSettings BuildSettings::FromJson(const JsonValue& json) {
  if (!json.IsObject()) throw ArgumentError("build settings must be a JSON object", "json");
  const JsonObject& o = json.AsObject();
  BuildSettings s;
  if (const JsonValue* v = o.Find("addHintUnlockCount")) {
    std::int64_t n = 0;
    // The number may be held in either width. It is widened to 64 bits so that the range check
    // sees all of it before the narrowing cast: 2147483647 passes, 2147483648 and 0 throw.
    if (const auto* i64 = v->TryGet<std::int64_t>())
      n = *i64;
    else if (const auto* i32 = v->TryGet<std::int32_t>())
      n = *i32;
    else
      throw ArgumentError("must be an integer", "addHintUnlockCount");
    if (n < 1 || n > INT32_MAX) throw ArgumentOutOfRangeError("must be a positive integer", "addHintUnlockCount");
    s.addHintUnlockCount = static_cast<std::int32_t>(n);
  }
  ReadString(o, "bannerAdUnitId", s.bannerAdUnitId);
  ReadString(o, "interstitialAdUnitId", s.interstitialAdUnitId);
  ReadString(o, "rewardedAdUnitId", s.rewardedAdUnitId);
  ReadString(o, "videoAdsGameId", s.videoAdsGameId);
  ReadString(o, "moreGamesUrl", s.moreGamesUrl);
  ReadString(o, "packageName", s.packageName);
  // Starts as the name of the default, so an absent member passes through the same lookup and
  // gives Off.
  std::string services = "off";
  ReadString(o, "adServices", services);
  const std::optional<AdServices> named = AdServicesNamed(services);
  if (!named) throw ArgumentError("must be \"off\", \"placeholder\" or \"none\"", "adServices");
  s.adServices = *named;
  return s;
}

std::optional<BuildSettings::AdServices> BuildSettings::AdServicesNamed(std::string_view name) {
  if (name == "off") return AdServices::Off;
  if (name == "none") return AdServices::None;
  if (name == "placeholder") return AdServices::Placeholder;
  return std::nullopt;
}

BuildSettings BuildSettings::Load(std::string_view resourcePath) {
  const auto text = Orvek::Platform::ResourceStore::LoadText(resourcePath, {".json"});
  if (!text) {
    Orvek::Utility::Log::Error("Build settings not found : {0}", std::string(resourcePath));
    return {};
  }
  try {
    // One bad member rejects the whole resource: the exception leaves FromJson before anything is
    // returned, so read values and defaults are not mixed.
    return FromJson(Orvek::Platform::ReadJson(*text));
  } catch (const std::exception& e) {
    Orvek::Utility::Log::Error("Build settings rejected : {0}", std::string(e.what()));
    return {};
  }
}

const BuildSettings& BuildSettings::Current() {
  auto& s = Stored();
  if (!s) s = Load();
  return *s;
}

void BuildSettings::SetCurrent(BuildSettings settings) { Stored() = std::move(settings); }

void BuildSettings::Reset() { Stored().reset(); }

void BuildSettings::Apply() const {
  // An empty string leaves the earlier value in place, whereas the ad services are replaced on
  // every call.
  if (!packageName.empty()) Orvek::Platform::SetPackageName(packageName);
  if (!moreGamesUrl.empty()) AppShare::moreGamesUrl = moreGamesUrl;
  if (adServices == AdServices::Placeholder) {
    Ads::PlaceholderOptions options;
    // The text is looked up when the service asks for it, not once here.
    options.text = [](std::string_view id) { return Orvek::TextData::Text(id); };
    Ads::SetService(Ads::MakePlaceholderAdService(options));
    Ads::SetVideoService(Ads::MakePlaceholderVideoAdService(options));
  } else {
    // Off and None both clear the services; the difference between them lies in what AdsEnabled
    // answers.
    Ads::SetService(nullptr);
    Ads::SetVideoService(nullptr);
  }
}

}  // namespace LogicPuzzle
