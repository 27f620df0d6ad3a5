// Tweens where motion is reduced: every kind of run shows its end at once, and a pulse
// holds still without keeping an idle host awake.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/accessibility.h"
#include "engine/headless/headless_engine.h"
#include "engine/services.h"
#include "engine/ui.h"
#include "framework/tween/tween_alpha.h"
#include "platform/android.h"
#include "platform/settings.h"

using namespace Orvek;
using Orvek::Platform::GameObject;
using S = Tween::Style;
namespace Accessibility = Orvek::Platform::Accessibility;

namespace {

// Each test drives a TweenAlpha on one headless object and reads the result from the alpha of the
// WidgetGroup beside it. SetUp turns the system's reduced motion on, so a test that wants normal
// motion has to switch it off itself. Fade hands back a stopped tween, which moves only after Play
// and an engine step.
class ReducedMotionTest : public ::testing::Test {
 protected:
  // The player's setting lives in a private folder of the test's own.
  static std::filesystem::path Dir() {
    return std::filesystem::temp_directory_path() / ("framework_motion_" + std::to_string(::getpid()));
  }
  void SetUp() override {
    std::filesystem::create_directories(Dir());
    Platform::Android::SetFilesDir(Dir().string());
    // Has to follow SetFilesDir, so that the settings are read from the private folder.
    Platform::Settings::Reload();
    Accessibility::SetSystemReducesMotion(true);
  }
  void TearDown() override {
    Accessibility::SetSystemReducesMotion(false);
    std::filesystem::remove_all(Dir());
    // Reloading after the folder is gone keeps a player's choice stored by one test from reaching
    // the next.
    Platform::Settings::Reload();
  }
  TweenAlpha* Fade(S style, float delay = 0.5f) {
    auto* t = obj->AddComponent<TweenAlpha>();
    t->style = style;
    t->from = 0;
    t->to = 1;
    t->duration = 1;
    t->startDelay = delay;
    t->Stop();
    return t;
  }

  // Members are built in this order, so the engine exists before the object and its component.
  Platform::Headless::HeadlessEngine engine;
  GameObject* obj = GameObject::Create("Obj");
  Platform::WidgetGroup* group = obj->AddComponent<Platform::WidgetGroup>();
};

TEST_F(ReducedMotionTest, ARunEndsInTheFirstFrameItPlaysDelayIncluded) {
  struct Case {
    S style;
    float end;
  };
  // Once rests at `to`, which is 1; PingPong goes there and back, so it rests at `from`, which is
  // 0.
  for (const Case& c : {Case{S::Once, 1.0f}, Case{S::PingPong, 0.0f}}) {
    TweenAlpha* t = Fade(c.style);
    int finished = 0;
    t->onFinished.AddListener([&finished] { ++finished; });
    // Differs from both expected ends, so the check passes only if the tween wrote the alpha.
    group->SetAlpha(0.5f);
    t->Play();
    engine.Step();
    EXPECT_FLOAT_EQ(group->Alpha(), c.end) << static_cast<int>(c.style);
    EXPECT_FALSE(t->Enabled()) << "done, so a transition waiting on it goes on";
    EXPECT_EQ(finished, 1);
    GameObject::Destroy(t);
    engine.Step();
  }
}

TEST_F(ReducedMotionTest, APulseHoldsItsEndAndAsksForNoFrame) {
  for (S style : {S::Loop, S::PingPongLoop, S::SyncPingPongLoop}) {
    TweenAlpha* t = Fade(style, 0);
    t->Play();
    for (int i = 0; i < 3; ++i) {
      engine.Step();
      EXPECT_FLOAT_EQ(group->Alpha(), 1.0f) << static_cast<int>(style);
      EXPECT_LT(Platform::Wake::TakeNext(), 0.0f) << "nothing moves";
    }
    EXPECT_TRUE(t->Enabled()) << "still playing: it stops as it would";
    GameObject::Destroy(t);
    engine.Step();
  }
}

TEST_F(ReducedMotionTest, ThePlayersSettingWinsOverTheSystemsEitherWay) {
  struct Case {
    bool system;
    std::optional<bool> player;
    bool reduced;
  };
  for (const Case& c : {Case{true, std::nullopt, true}, Case{false, std::nullopt, false}, Case{true, false, false},
                        Case{false, true, true}}) {
    Accessibility::SetSystemReducesMotion(c.system);
    Accessibility::SetPlayerReducesMotion(c.player);
    EXPECT_EQ(Accessibility::ReducedMotion(), c.reduced);
    // A stored false still counts as a key; only nullopt leaves none.
    EXPECT_EQ(Platform::Settings::HasKey(Accessibility::kReduceMotionOption), c.player.has_value()) << "kept";
  }
  // Played again: the fade is part way after a frame.
  Accessibility::SetSystemReducesMotion(false);
  // The last case left the player's choice at true, which would override the system setting just
  // switched off.
  Accessibility::SetPlayerReducesMotion(std::nullopt);
  TweenAlpha* t = Fade(S::Once, 0);
  t->Play();
  // A quarter of the one-second fade, with no delay.
  engine.Step(0.25f);
  EXPECT_GT(group->Alpha(), 0.0f);
  EXPECT_LT(group->Alpha(), 1.0f);
}

}  // namespace
