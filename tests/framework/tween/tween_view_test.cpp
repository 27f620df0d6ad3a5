/*
 * Drives screens with a TweenViewController through the root manager and checks that a transition
 * lasts as long as the tweens it plays. Define registers JSON built by Screen, Push instantiates
 * it, and PlayOut steps frames while comparing the manager's ready state with the tweens that
 * still play. Since the view waits on its tweens, a looping one blocks the stack, an empty label
 * widens the wait to all labels, and tweens on inactive children don't count.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/log.h"
#include "framework/tween/tween_alpha.h"
#include "framework/tween/tween_event.h"
#include "screen_fixture.h"

using namespace Orvek;
using Orvek::Platform::GameObject;
using TweenTesting::ScreenFixture;
using TT = ViewController::TransitionType;

namespace {

// A tweened screen: "Panel" fades in on push and out on pop; extra holds more
// children of the screen and more members of its TweenViewController.
std::string Screen(const std::string& name, const std::string& pushStyle = "Once", const std::string& extra = "",
                   const std::string& viewFields = "") {
  return R"({ "name": ")" + name + R"(",
    "components": [ { "type": "TweenViewController")" +
         viewFields + R"( } ],
    "children": [
      { "name": "Panel", "components": [
        { "type": "WidgetGroup" },
        { "type": "TweenAlpha", "enabled": false, "label": "Push", "style": ")" +
         pushStyle + R"(",
          "duration": 0.1, "from": 0, "to": 1 },
        { "type": "TweenAlpha", "enabled": false, "label": "Pop", "duration": 0.1, "from": 1, "to": 0 } ] })" +
         extra + "] }";
}

class TweenViewTest : public ScreenFixture {
 protected:
  // Returns the top of the stack after the request. If the manager is busy the push is queued, and
  // the result is then the screen that was already there.
  ViewController* Push(const std::string& name) {
    root->PushChildViewController(name);
    return root->GetStackTopViewController();
  }
  // Several tweens share one object, so the label picks among them; null means that none has it.
  // Find must succeed, as its result is used unchecked.
  static Tween* TweenOf(ViewController* vc, const std::string& path, const std::string& label) {
    for (Tween* t : vc->Object()->Find(path)->GetComponents<Tween>())
      if (t->label == label) return t;
    return nullptr;
  }
  // Steps until the manager is idle; checks that it never is while a tween of the
  // transition still plays, and that it is in the frame after the last one stopped.
  int PlayOut(ViewController* vc, const std::string& label, int limit = 100) {
    for (int frame = 1; frame <= limit; ++frame) {
      // Sampled before the step, because the step moves both the tweens and the manager. A tween
      // ending within the step thus leaves playing true for a manager that is still busy.
      const bool playing = Tween::TargetIsPlaying(vc->Object(), label, true);
      engine.Step(0.02f);
      // The ready check comes first and returns without touching vc, since a finished pop has
      // destroyed that screen.
      if (root->IsReadyTransition()) {
        EXPECT_FALSE(playing) << "ended while a tween played";
        return frame;
      }
      // The first frame is exempt: the transition may not have started its tweens when playing was
      // sampled.
      EXPECT_TRUE(playing || frame == 1) << "still busy after the tweens ended";
    }
    return -1;
  }
};

TEST_F(TweenViewTest, LabelsByTransitionType) {
  // The view is built without an object, so the label lookup can't depend on one. Max isn't a real
  // transition and gives an empty label.
  TweenViewController v;
  const std::pair<TT, const char*> cases[] = {{TT::Push, "Push"},   {TT::Pop, "Pop"},       {TT::Uncover, "Uncover"},
                                              {TT::Cover, "Cover"}, {TT::SwapIn, "SwapIn"}, {TT::SwapOut, "SwapOut"},
                                              {TT::Max, ""}};
  for (const auto& [type, label] : cases) EXPECT_EQ(v.GetTransitionType2Label(type), label);
}

TEST_F(TweenViewTest, PushAndPopEndWhenTheirTweensEnd) {
  Define("Slide", Screen("Slide"));
  engine.Step();
  ViewController* vc = Push("Slide");
  ASSERT_NE(vc, nullptr);
  // At 0.02 a frame, a 0.1 second tween needs about five frames, so the transition has to outlast
  // them.
  EXPECT_GT(PlayOut(vc, "Push"), 5);
  auto* group = vc->Object()->Find("Panel")->GetComponent<Platform::WidgetGroup>();
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
  EXPECT_TRUE(ViewControllerManager::IsEventSystemEnabled());

  // The popped screen is destroyed in the frame its transition ends: read the alpha
  // when its tween finishes.
  float alphaAtEnd = -1;
  TweenOf(vc, "Panel", "Pop")->onFinished.AddListener([&] { alphaAtEnd = group->Alpha(); });
  // The weak reference outlives the screen and turns false once it is destroyed; vc and group
  // dangle from then on and must not be used after PlayOut.
  const Platform::Ref<GameObject> object(vc->Object());
  root->PopChildViewController();
  EXPECT_GT(PlayOut(vc, "Pop"), 5);
  EXPECT_FLOAT_EQ(alphaAtEnd, 0.0f);
  EXPECT_FALSE(object);
  EXPECT_EQ(root->GetStackCount(), 0);
}

TEST_F(TweenViewTest, LoopingPushTweenKeepsTheManagerBusy) {
  Define("Spin", Screen("Spin", "Loop"));
  Define("Slide", Screen("Slide"));
  engine.Step();
  ViewController* vc = Push("Spin");
  // 30 frames are 0.6 seconds, six laps of the 0.1 second loop. A looping tween doesn't disable
  // itself at a lap's end, so the transition stays open and input stays locked.
  engine.Steps(30, 0.02f);
  EXPECT_FALSE(root->IsReadyTransition());
  EXPECT_FALSE(ViewControllerManager::IsEventSystemEnabled());
  root->PushChildViewController("Slide");
  engine.Steps(30, 0.02f);
  // The second push waits in transCache instead of being dropped or run over the first.
  EXPECT_EQ(root->transCache.size(), 1u);
  EXPECT_EQ(root->GetStackTopViewController(), vc);
}

TEST_F(TweenViewTest, EmptyPopLabelWaitsForEveryTween) {
  // The leading comma is part of the text, because Screen appends it right after the Panel entry
  // of the children array.
  const std::string slow = R"(, { "name": "Slow", "components": [
      { "type": "TweenEvent", "enabled": false, "label": "Other", "duration": 0.3 } ] })";
  Define("All", Screen("All", "Once", slow, R"(, "PopLabel": "")"));
  engine.Step();
  ViewController* vc = Push("All");
  EXPECT_GT(PlayOut(vc, "Push"), 0);
  EXPECT_FALSE(TweenOf(vc, "Slow", "Other")->Enabled());  // a push plays only its label

  root->PopChildViewController();
  engine.Step(0.02f);
  // An empty view label plays tweens whatever their label, even Panel's Push tween, unlike an
  // exact PlayLabel("") on a tween.
  EXPECT_TRUE(TweenOf(vc, "Panel", "Push")->Enabled());
  EXPECT_TRUE(TweenOf(vc, "Slow", "Other")->Enabled());
  // The Slow tween takes 0.3 / 0.02 = 15 frames. One was already stepped above, so the count here
  // starts from the second.
  EXPECT_GT(PlayOut(vc, ""), 13);  // the slowest tween sets the pace
}

TEST_F(TweenViewTest, TweensOnInactiveChildrenAreSkipped) {
  const std::string off = R"(, { "name": "Off", "active": false, "components": [
      { "type": "TweenEvent", "enabled": false, "label": "Push", "duration": 5 } ] })";
  Define("Skip", R"({ "name": "Skip", "components": [ { "type": "TweenViewController" } ],
                      "children": [ { "name": "Empty" })" +
                     off + "] }");
  Utility::CapturingLogSink logs;
  engine.Step();
  ViewController* vc = Push("Skip");
  // The 5 second tween would hold the transition for 250 frames. Its object is inactive, so
  // nothing plays and the push ends in the first frame.
  EXPECT_EQ(PlayOut(vc, "Push"), 1);
  EXPECT_EQ(logs.Texts(Utility::LogLevel::Warning),
            std::vector<std::string>{"TargetPlayLabel(Off,Push) ignore no active Off"});
}

TEST_F(TweenViewTest, LabelsComeFromTheTemplate) {
  // The template points the push at the tween labelled "Pop", so that one must run and the one
  // labelled "Push" must stay off.
  Define("Custom", Screen("Custom", "Once", "", R"(, "PushLabel": "Pop")"));
  engine.Step();
  ViewController* vc = Push("Custom");
  engine.Step(0.02f);
  EXPECT_TRUE(TweenOf(vc, "Panel", "Pop")->Enabled());
  EXPECT_FALSE(TweenOf(vc, "Panel", "Push")->Enabled());
}

}  // namespace
