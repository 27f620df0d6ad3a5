#pragma once
// A headless engine (1080 x 1920 screen) with the game's resources, a private folder of
// its own for stored settings, the English text table, the test-double ad services
// installed and the process-wide ad state as at start-up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/headless/fake_ads.h"
#include "engine/headless/headless_engine.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "platform/ads.h"
#include "platform/android.h"
#include "platform/resource_store.h"
#include "platform/settings.h"
#include "platform/tasks.h"
#include "screens/ad_flow.h"
#include "screens/ad_util.h"
#include "screens/build_settings.h"
#include "storage/text_data.h"
#include "support/game_env.h"

namespace AdsTest {

using namespace Orvek::Platform;
using namespace LogicPuzzle;
using Orvek::Utility::CapturingLogSink;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonValue;
using Orvek::Utility::LogLevel;

// What the in-game screen does for the flow: pushes are noted, the allowance is shown
// and stored.
struct StandInScreen : AdFlowScreen {
  struct Push {
    std::string name;
    std::string title;
    std::string message;
    bool hasArgs = false;
  };
  std::vector<Push> pushes;
  std::int32_t shownHintCount = -1;

  void PushScreen(const std::string& name, std::optional<JsonObject> args) override {
    Push p{name, {}, {}, args.has_value()};
    if (args) {
      if (const JsonValue* t = args->Find("title")) p.title = t->AsString();
      if (const JsonValue* m = args->Find("message")) p.message = m->AsString();
    }
    pushes.push_back(std::move(p));
  }
  void SetHintCount(std::int32_t count) override {
    shownHintCount = count;
    HintAllowance::Store(count);
  }
  // "name title/message" of every push, in order.
  std::vector<std::string> Dialogs() const {
    std::vector<std::string> out;
    for (const auto& p : pushes) out.push_back(p.title.empty() ? p.name : p.name + " " + p.title + "/" + p.message);
    return out;
  }
};

inline const std::string kSuccess = "CommonDialog Thank you!/You earned more hints.";
inline const std::string kFailure = "CommonDialog Sorry/No video is available right now. Please try again later.";

class AdsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    env_.SetUp("screens_ads");
    // The shipped settings with the ad flow on; the services are the fakes below.
    BuildSettings::Reset();
    BuildSettings settings = BuildSettings::Current();
    settings.adServices = BuildSettings::AdServices::None;
    BuildSettings::SetCurrent(settings);
    AdUtil::Reset();
    AdFlow::ResetAdCount();
    MainQueue()->RunPending();

    engine = std::make_unique<Headless::HeadlessEngine>();
    engine->SetScreenSize({1080, 1920});
    ads = std::make_shared<Headless::FakeAdService>();
    video = std::make_shared<Headless::FakeVideoAdService>();
    Ads::SetService(ads);
    Ads::SetVideoService(video);
  }

  void TearDown() override {
    FrameTime::SetScale(1);
    engine.reset();
    MainQueue()->RunPending();
    AdUtil::Reset();
    AdFlow::ResetAdCount();
    Ads::SetService(nullptr);
    Ads::SetVideoService(nullptr);
    BuildSettings::Reset();
    env_.TearDown();
  }

  // The service finishes initialising (on its thread); the next frame hands it over.
  void CompleteInitialization() {
    ads->CompleteInitialization();
    engine->Step();
  }

  std::unique_ptr<Headless::HeadlessEngine> engine;
  std::shared_ptr<Headless::FakeAdService> ads;
  std::shared_ptr<Headless::FakeVideoAdService> video;
  CapturingLogSink log;

 private:
  TestSupport::GameEnvironment env_;
};

}  // namespace AdsTest
