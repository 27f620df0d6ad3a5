/*
 * Checks tween easing, timing and label selection against fixed numbers. Timing tests mostly skip
 * the frame loop and hand seconds straight to ExecPlay, then read the values the probe collected,
 * its Time and its Direction; the lifecycle tests step the headless engine, because applying the
 * start value depends on whether the first frame has run. A shared fixture counts onFinished calls
 * across the probes made by Add. The label tests add a small object tree with a switched-off
 * branch to show which calls reach inactive objects, and the last test loads the same settings
 * from a JSON template.
 */
#include "framework/tween/tween.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/log.h"
#include "engine/headless/headless_engine.h"
#include "engine/templates.h"
#include "framework/tween/tween_event.h"
#include "probe_tween.h"

using namespace Orvek;
using Orvek::Platform::GameObject;
using TweenTesting::ProbeTween;
using E = Tween::Easing;
using S = Tween::Style;

namespace {

class TweenTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the engine exists before obj is created and
  // outlives the other members.
  Platform::Headless::HeadlessEngine engine;
  GameObject* obj = GameObject::Create("Obj");

  // The returned tween is enabled, with its fields set after AddComponent. Its listener adds to
  // the fixture's shared counter, so a test with several tweens sees their sum in finished.
  ProbeTween* Add(S style, float duration = 1, float delay = 0, std::string label = "") {
    auto* t = obj->AddComponent<ProbeTween>();
    t->style = style;
    t->duration = duration;
    t->startDelay = delay;
    t->label = std::move(label);
    t->onFinished.AddListener([this] { ++finished; });
    return t;
  }
  // -99 lies outside the range these tests expect, so a tween that applied nothing can't be
  // mistaken for one that applied 0.
  float Last(const ProbeTween* t) const { return t->values.empty() ? -99.0f : t->values.back(); }
  int finished = 0;
};

// ---------------------------------------------------------------- easing

TEST(TweenEasingTest, ValuesAgainstTable) {
  // Expected values follow from the formulas. CubicIn at 0.5 is 0.5³ = 0.125, and CubicInOut at
  // 0.25 is half of CubicIn at 0.5, so 0.0625. BounceIn mirrors BounceOut: at 0.2 it is 1 - 0.94 =
  // 0.06. BounceInOut at 0.25 is half of BounceIn at 0.5: (1 - 0.765625) / 2 = 0.1171875.
  struct Case {
    E e;
    float k, expected;
  };
  const Case cases[] = {
      {E::Linear, 0.3f, 0.3f},
      {E::CubicIn, 0.5f, 0.125f},
      {E::CubicOut, 0.5f, 0.875f},
      {E::CubicInOut, 0.25f, 0.0625f},
      {E::CubicInOut, 0.75f, 0.9375f},
      {E::BackIn, 0.5f, -0.0876975f},
      {E::BackOut, 0.5f, 1.0876975f},
      {E::BackInOut, 0.25f, -0.09968184f},
      {E::BackInOut, 0.75f, 1.09968184f},
      {E::BounceOut, 0.2f, 0.3025f},
      {E::BounceOut, 0.5f, 0.765625f},
      {E::BounceOut, 0.8f, 0.94f},
      {E::BounceOut, 0.95f, 0.98453125f},
      {E::BounceIn, 0.2f, 0.06f},
      {E::BounceInOut, 0.25f, 0.1171875f},
      {E::BounceInOut, 0.75f, 0.8828125f},
      // Without a curve, Customize and unknown values pass k through.
      {E::Customize, 0.3f, 0.3f},
      {static_cast<E>(42), 0.7f, 0.7f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Tween::EasingValue(c.k, c.e), c.expected, 2e-6f) << static_cast<int>(c.e) << " at " << c.k;
}

TEST(TweenEasingTest, EveryEasingRunsFromZeroToOne) {
  for (int e = 0; e <= 9; ++e) {
    EXPECT_NEAR(Tween::EasingValue(0, static_cast<E>(e)), 0.0f, 1e-6f) << e;
    EXPECT_NEAR(Tween::EasingValue(1, static_cast<E>(e)), 1.0f, 1e-6f) << e;
  }
  // The Back easings overshoot, so a consumer has to accept values below 0 and above 1 between the
  // two ends.
  EXPECT_LT(Tween::EasingValue(0.1f, E::BackIn), 0.0f);
  EXPECT_GT(Tween::EasingValue(0.9f, E::BackOut), 1.0f);
}

TEST(TweenEasingTest, BounceThresholdsTakeTheNextBranch) {
  // Each arc ends at 1 and the next starts there, so the value on a threshold is 1 on
  // either side; just past it the next arc has dipped.
  for (float th : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f}) {
    EXPECT_NEAR(Tween::EasingValue(th, E::BounceOut), 1.0f, 1e-6f);
    EXPECT_LT(Tween::EasingValue(th + 0.01f, E::BounceOut), 1.0f);
  }
  // Below the first threshold the arc is the plain parabola 7.5625·k², which reaches 1 at k = 1 /
  // 2.75 because 2.75² = 7.5625.
  EXPECT_FLOAT_EQ(Tween::EasingValue(1.0f / 2.75f - 0.1f, E::BounceOut),
                  7.5625f * (1.0f / 2.75f - 0.1f) * (1.0f / 2.75f - 0.1f));
}

TEST_F(TweenTest, CustomizeEvaluatesTheCurve) {
  auto* t = Add(S::Once);
  t->easing = E::Customize;
  EXPECT_NEAR(t->GetEasing(0.25f), 0.25f, 1e-6f);  // the default curve is the straight line
  // Both keys hold 0.3 with flat tangents, so the curve is constant and its result can't be
  // confused with k itself.
  t->curve = Platform::AnimationCurve({{0, 0.3f, 0, 0}, {1, 0.3f, 0, 0}});
  EXPECT_FLOAT_EQ(t->GetEasing(0.6f), 0.3f);
}

// ---------------------------------------------------------------- runs by style

TEST_F(TweenTest, OnceWithDelay) {
  auto* t = Add(S::Once, 1, 0.5f);
  // Time 0.25 is still inside the 0.5 delay, so no value is applied. The next step brings time to
  // 1.0, which is (1.0 - 0.5) / 1 = 0.5 of the run.
  t->ExecPlay(0.25f, false);
  EXPECT_TRUE(t->values.empty());
  t->ExecPlay(0.75f, false);
  EXPECT_FLOAT_EQ(Last(t), 0.5f);
  EXPECT_EQ(finished, 0);
  // Time 1.6 passes the end at 0.5 + 1 = 1.5. The value is held at 1, then the tween disables
  // itself and rewinds to 0, which lets a later Play start afresh.
  t->ExecPlay(0.6f, false);
  EXPECT_FLOAT_EQ(Last(t), 1.0f);
  EXPECT_FALSE(t->Enabled());
  EXPECT_FLOAT_EQ(t->Time(), 0.0f);
  EXPECT_EQ(finished, 1);
}

// Traces with duration 1 and no delay: Loop goes 0.5, 1.25 and wraps to 0.25. PingPong goes 0.5,
// 1.2 and reflects to 2 - 1.2 = 0.8 with direction -1; another 0.9 gives -0.1, where PingPong
// stops at 0 and PingPongLoop reflects to 0.1. The turn at the far end doesn't count as finished,
// the return to the start does.
TEST_F(TweenTest, StyleEndsOfRuns) {
  struct Case {
    const char* name;
    S style;
    std::vector<float> steps;
    float time, value, direction;
    bool enabled;
    int finished;
  };
  const Case cases[] = {
      {"loop wraps", S::Loop, {0.5f, 0.75f}, 0.25f, 0.25f, 1, true, 1},
      {"ping-pong reflects", S::PingPong, {0.5f, 0.7f}, 0.8f, 0.8f, -1, true, 0},
      {"ping-pong back at start", S::PingPong, {0.5f, 0.7f, 0.9f}, 0, 0, 1, false, 1},
      {"ping-pong loop back at start", S::PingPongLoop, {0.5f, 0.7f, 0.9f}, 0.1f, 0.1f, 1, true, 1},
      {"ping-pong loop turns again", S::PingPongLoop, {0.5f, 0.7f, 0.9f, 1.1f}, 0.8f, 0.8f, -1, true, 1},
      {"loop twice", S::Loop, {0.6f, 0.6f, 0.6f, 0.6f}, 0.4f, 0.4f, 1, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter belongs to the fixture, so it is cleared for each case; otherwise earlier rows
    // would add to it.
    finished = 0;
    auto* t = Add(c.style);
    for (float s : c.steps) t->ExecPlay(s, false);
    EXPECT_NEAR(t->Time(), c.time, 1e-5f);
    EXPECT_NEAR(Last(t), c.value, 1e-5f);
    EXPECT_EQ(t->Direction(), c.direction);
    EXPECT_EQ(t->Enabled(), c.enabled);
    EXPECT_EQ(finished, c.finished);
    GameObject::Destroy(t);
  }
}

TEST_F(TweenTest, PingPongWithDelayTurnsAtTheDelay) {
  auto* t = Add(S::PingPongLoop, 1, 0.5f);
  // The run spans 0.5 to 1.5. Time 1.7 reflects to 1.5 - 0.2 = 1.3; going back 0.9 gives 0.4,
  // which reflects at the delay to 0.6. The value is then (0.6 - 0.5) / 1 = 0.1, so the delay is
  // waited out once and not on later laps.
  t->ExecPlay(1.7f, false);  // 0.2 past the end
  EXPECT_NEAR(t->Time(), 1.3f, 1e-5f);
  t->ExecPlay(0.9f, false);  // 0.1 before the delay ends
  EXPECT_NEAR(t->Time(), 0.6f, 1e-5f);
  EXPECT_NEAR(Last(t), 0.1f, 1e-5f);
  EXPECT_EQ(finished, 1);
}

TEST_F(TweenTest, ZeroDirectionAppliesNothing) {
  auto* t = Add(S::Once);
  // The step is multiplied out by a zero direction, so time stays at 0 and no value reaches the
  // target.
  t->SetDirection(0);
  t->ExecPlay(0.5f, true);
  EXPECT_TRUE(t->values.empty());
  EXPECT_FLOAT_EQ(t->Time(), 0.0f);
}

TEST_F(TweenTest, LoopWithoutDurationStaysAtTheEnd) {
  // With no duration there is no fraction to compute: the value goes straight to 1 and the step
  // counts as one finished lap.
  auto* t = Add(S::Loop, 0);
  t->ExecPlay(0.1f, false);
  EXPECT_FLOAT_EQ(Last(t), 1.0f);
  EXPECT_EQ(finished, 1);
}

// The value comes from the clock alone, so tweens with equal durations stay in phase whenever they
// were enabled. SyncLoop at 5.0 with duration 2 gives 5 mod 2 = 1, and 1 / 2 = 0.5.
// SyncPingPongLoop at 3.0 is 1.5 durations in, which folds back to 2 - 1.5 = 0.5. A zero duration
// yields 1.
TEST_F(TweenTest, SyncStylesFollowTheRealTimeClock) {
  struct Case {
    S style;
    float duration;
    double real;
    float expected;
  };
  const Case cases[] = {
      {S::SyncLoop, 2, 5.0, 0.5f},
      {S::SyncPingPongLoop, 2, 3.0, 0.5f},
      {S::SyncPingPongLoop, 2, 1.0, 0.5f},
      {S::SyncLoop, 0, 5.0, 1.0f},
  };
  for (const Case& c : cases) {
    auto* t = Add(c.style, c.duration, 0.7f);
    Platform::FrameTime::SetRealTime(c.real);
    t->ExecPlay(10.0f, false);  // time, delay and onFinished play no part
    EXPECT_FLOAT_EQ(Last(t), c.expected) << static_cast<int>(c.style) << " at " << c.real;
    EXPECT_FLOAT_EQ(t->Time(), 0.0f);
    EXPECT_TRUE(t->Enabled());
    GameObject::Destroy(t);
  }
  EXPECT_EQ(finished, 0);
}

// ---------------------------------------------------------------- frames and lifecycle

TEST_F(TweenTest, FrameStepIsLimited) {
  auto* t = Add(S::Once, 10);
  // A half-second frame advances the tween by FRAMERATE_LIMIT, about 1/15 s, so one long frame
  // can't jump over much of an animation.
  engine.Step(0.5f);
  ASSERT_EQ(t->values.size(), 2u);  // the start value before the first frame, then the step
  EXPECT_FLOAT_EQ(t->values[0], 0.0f);
  EXPECT_FLOAT_EQ(t->Time(), Tween::FRAMERATE_LIMIT);
  EXPECT_NEAR(t->Time(), 0.0666667f, 1e-6f);
}

TEST_F(TweenTest, TimeScaleOnlyWhenNotIgnored) {
  auto* scaled = Add(S::Once, 10);
  scaled->ignoreTimeScale = false;
  auto* unscaled = Add(S::Once, 10);
  // With the scale at one half, a 0.05 frame counts as 0.025 for the scaled tween. The other keeps
  // the default ignoreTimeScale and moves by the full 0.05.
  Platform::FrameTime::SetScale(0.5f);
  engine.Step(0.05f);
  Platform::FrameTime::SetScale(1);
  EXPECT_NEAR(scaled->Time(), 0.025f, 1e-6f);
  EXPECT_NEAR(unscaled->Time(), 0.05f, 1e-6f);
}

TEST_F(TweenTest, EnablingAppliesTheStartValueOnceStarted) {
  auto* t = Add(S::Once, 10);
  t->SetEnabled(false);
  t->SetEnabled(true);
  EXPECT_TRUE(t->values.empty());  // before the first frame the start waits for it
  engine.Step(0.05f);
  ASSERT_EQ(t->values.size(), 2u);
  EXPECT_FLOAT_EQ(t->values[0], 0.0f);
  // 0.05 of a 10 second run is 0.005; the second step below brings time to 0.1 and the value to
  // 0.01.
  EXPECT_NEAR(t->values[1], 0.005f, 1e-6f);
  t->Pause();
  t->values.clear();
  t->Play();
  EXPECT_EQ(t->values, std::vector<float>{0.0f});  // resumed: the start value at once
  EXPECT_NEAR(t->Time(), 0.05f, 1e-6f);
  engine.Step(0.05f);
  EXPECT_NEAR(Last(t), 0.01f, 1e-6f);
  // Pausing and resuming doesn't capture again, so the target's state is captured once for the
  // whole test.
  EXPECT_EQ(t->captures, 1);
}

TEST_F(TweenTest, OnceReplaysFromTheStartAfterItsEnd) {
  auto* t = Add(S::Once, 0.1f, 0.05f);
  // The run ends at 0.05 + 0.1 = 0.15, nominally three steps; the fourth leaves room for float
  // rounding in the sum.
  engine.Steps(4, 0.05f);
  EXPECT_FALSE(t->Enabled());
  EXPECT_EQ(finished, 1);
  t->Play();
  engine.Step(0.05f);  // from the start again, delay included
  EXPECT_TRUE(t->Enabled());
  EXPECT_FLOAT_EQ(Last(t), 0.0f);
  EXPECT_NEAR(t->Time(), 0.05f, 1e-6f);
}

TEST_F(TweenTest, StopRewindsButKeepsDirection) {
  auto* t = Add(S::PingPong);
  // 1.2 reflects to 0.8 and turns the direction to -1. Stop resets the time but not that
  // direction, so after Play a step of 0.1 lands at -0.1 and ends the run immediately.
  t->ExecPlay(1.2f, false);
  t->Stop();
  EXPECT_FALSE(t->Enabled());
  EXPECT_FLOAT_EQ(t->Time(), 0.0f);
  EXPECT_EQ(t->Direction(), -1.0f);
  t->Play();
  t->ExecPlay(0.1f, false);  // backward past the start: the run ends
  EXPECT_FALSE(t->Enabled());
  EXPECT_EQ(finished, 1);
}

TEST_F(TweenTest, GotoAndPlay) {
  auto* t = Add(S::Once, 1, 0.5f);
  t->easing = E::Customize;
  t->curve = Platform::AnimationCurve({{0, 0.3f, 0, 0}, {1, 0.3f, 0, 0}});
  // The argument is a time in seconds that includes the delay, so 0.2 falls before the run begins
  // at 0.5. The capture happens here although no frame has run yet.
  t->GotoAndPlay(0.2f);  // inside the delay: the raw 0, not the curve's value
  EXPECT_EQ(t->values, std::vector<float>{0.0f});
  EXPECT_EQ(t->captures, 1);
  t->GotoAndPlay(1.5f);  // at the end: finishes at once
  EXPECT_FLOAT_EQ(Last(t), 0.3f);
  EXPECT_FALSE(t->Enabled());
  EXPECT_EQ(finished, 1);

  t->GotoAndPause(1.0f);
  EXPECT_FALSE(t->Enabled());
  EXPECT_FLOAT_EQ(t->Time(), 1.0f);
  // The last position is delay plus duration, 0.5 + 1 = 1.5.
  t->SeekLast();
  EXPECT_FLOAT_EQ(t->Time(), 1.5f);
}

TEST_F(TweenTest, GotoAndPlayAfterStartShowsStartThenTarget) {
  auto* t = Add(S::Once, 1);
  engine.Step(0.01f);
  t->Pause();
  t->values.clear();
  // Once the first frame has run, enabling applies the start value at once, so listeners see 0
  // before the requested 0.5. Before the first frame, as in the test above, that extra value is
  // absent.
  t->GotoAndPlay(0.5f);
  EXPECT_EQ(t->values, (std::vector<float>{0.0f, 0.5f}));
}

TEST_F(TweenTest, OnFinishedCanDestroyTheObject) {
  auto* t = obj->AddComponent<TweenEvent>();
  t->duration = 0.05f;
  const Platform::Ref<GameObject> ref(obj);
  // The handler removes the object while its own tween is still updating, so the tween mustn't
  // rely on being alive after raising onFinished. The remaining steps show that the engine carries
  // on.
  t->onFinished.AddListener([t] { t->DestroySelf(); });
  engine.Steps(3, 0.05f);
  EXPECT_FALSE(ref);
}

// ---------------------------------------------------------------- labels

TEST_F(TweenTest, OwnLabels) {
  auto* plain = Add(S::Once, 1, 0, "");
  auto* push = Add(S::Once, 1, 0, "Push");
  plain->SetEnabled(false);
  push->SetEnabled(false);
  // The empty label means different things: IsPlaying("") matches a playing tween with any label,
  // while PlayLabel("") matches exactly the empty one. Both look at the tweens on the same object,
  // not just the one they are called on.
  EXPECT_FALSE(push->IsPlaying(""));
  push->PlayLabel("");  // only the unlabelled one
  EXPECT_TRUE(plain->Enabled());
  EXPECT_FALSE(push->Enabled());
  EXPECT_TRUE(push->IsPlaying(""));
  EXPECT_FALSE(push->IsPlaying("Push"));
  plain->PlayLabel("Push");
  EXPECT_TRUE(push->IsPlaying("Push"));
}

class TweenTreeTest : public TweenTest {
 protected:
  // Obj (a) / Child (b) / Off, switched off (c), with Deep under it (d)
  GameObject* child = GameObject::Create("Child", obj);
  GameObject* off = GameObject::Create("Off", child);
  GameObject* deep = GameObject::Create("Deep", off);
  ProbeTween* a = On(obj, "Push");
  ProbeTween* b = On(child, "Push");
  ProbeTween* c = On(off, "Push");
  ProbeTween* d = On(deep, "Push");
  ProbeTween* other = On(child, "Pop");

  // The constructor body runs after the member initialisers, so Off is still active while its
  // components are added.
  TweenTreeTest() { off->SetActive(false); }
  ProbeTween* On(GameObject* o, const char* label) {
    auto* t = o->AddComponent<ProbeTween>();
    t->label = label;
    // AddComponent leaves a tween enabled; switching it off here means an enabled tween later was
    // enabled by the test itself.
    t->SetEnabled(false);
    return t;
  }
};

TEST_F(TweenTreeTest, PlayLabelSkipsInactiveObjectsWithWarnings) {
  Utility::CapturingLogSink log;
  // The third argument includes children and the fourth wakes inactive objects. Deep isn't
  // switched off itself, but it is inactive through Off and so gets its own warning, after its
  // parent's.
  Tween::TargetPlayLabel(obj, "Push", true, false);
  EXPECT_TRUE(a->Enabled());
  EXPECT_TRUE(b->Enabled());
  EXPECT_FALSE(c->Enabled());
  EXPECT_FALSE(d->Enabled());
  EXPECT_FALSE(other->Enabled());
  EXPECT_EQ(log.Texts(Utility::LogLevel::Warning),
            (std::vector<std::string>{"TargetPlayLabel(Off,Push) ignore no active Off",
                                      "TargetPlayLabel(Deep,Push) ignore no active Deep"}));
}

TEST_F(TweenTreeTest, WakeupSwitchesOnOnlyTheNearestSwitchedOffObject) {
  // Now both Child and Off are switched off above Deep. Waking stops at Off, so Deep stays
  // inactive in the hierarchy even though its tween is enabled.
  child->SetActive(false);
  Tween::TargetPlayLabel(deep, "Push", false, true);
  EXPECT_TRUE(off->ActiveSelf());
  EXPECT_FALSE(child->ActiveSelf());
  EXPECT_TRUE(d->Enabled());
}

TEST_F(TweenTreeTest, IsPlayingAsksOnlyActiveChildren) {
  EXPECT_FALSE(Tween::TargetIsPlaying(obj, "", true));
  c->SetEnabled(true);
  EXPECT_FALSE(Tween::TargetIsPlaying(obj, "", true));
  // The activity check applies to children reached by the search; an inactive object that is asked
  // directly still answers for its tweens.
  EXPECT_TRUE(Tween::TargetIsPlaying(off, "Push", false));
  other->SetEnabled(true);
  EXPECT_FALSE(Tween::TargetIsPlaying(obj, "Push", true));
  EXPECT_TRUE(Tween::TargetIsPlaying(obj, "", true));
  // The one playing tween on an active object sits on Child, so leaving out the children gives
  // false.
  EXPECT_FALSE(Tween::TargetIsPlaying(obj, "", false));
}

TEST_F(TweenTreeTest, GotoPauseStopForward) {
  Utility::CapturingLogSink log;
  Tween::TargetGotoAndPlayLabel(obj, 0.4f, "Push", true, false);
  EXPECT_NEAR(Last(a), 0.4f, 1e-6f);
  EXPECT_NEAR(Last(b), 0.4f, 1e-6f);
  EXPECT_TRUE(c->values.empty());
  ASSERT_FALSE(log.Texts().empty());
  EXPECT_EQ(log.Texts()[0], "TargetGotoAndPlayLabel(Off) ignore no active Off");

  Tween::TargetPauseLabel(obj, "", true);
  EXPECT_FALSE(a->Enabled());
  EXPECT_FLOAT_EQ(a->Time(), 0.4f);
  // Forward works on the paused tween: 0.4 + 0.2 = 0.6. Unlike the play calls it also reaches the
  // inactive Off, whose tween moves from 0 to 0.2.
  Tween::TargetForwardLabel(obj, 0.2f, "Push", true);  // playing or not
  EXPECT_NEAR(Last(a), 0.6f, 1e-6f);
  EXPECT_NEAR(Last(c), 0.2f, 1e-6f);
  EXPECT_TRUE(other->values.empty());
  // Without children this rewinds a alone, so b keeps its 0.6.
  Tween::TargetStopLabel(obj, "Push", false);
  EXPECT_FLOAT_EQ(a->Time(), 0.0f);
  EXPECT_NEAR(b->Time(), 0.6f, 1e-6f);
}

TEST_F(TweenTreeTest, AllPlayLabelPlaysExactLabelsOnActiveObjects) {
  auto* plain = On(child, "");
  Tween::AllPlayLabel("Push");
  EXPECT_TRUE(a->Enabled());
  EXPECT_TRUE(b->Enabled());
  EXPECT_FALSE(c->Enabled());
  EXPECT_FALSE(other->Enabled());
  EXPECT_FALSE(plain->Enabled());
}

// ---------------------------------------------------------------- templates

TEST_F(TweenTest, FieldsAndHandlersComeFromTemplates) {
  const char* text = R"({
    "name": "Screen",
    "components": [
      { "type": "TweenEvent", "label": "Push", "easing": "BackOut", "style": "PingPong", "duration": 0.2,
        "startDelay": 0.1, "ignoreTimeScale": false, "enabled": false,
        "curve": [ { "time": 0, "value": 0.5, "inTangent": 0, "outTangent": 0 } ],
        "onFinished": [ { "target": "Next#TweenEvent", "method": "Play" } ] }
    ],
    "children": [ { "name": "Next", "components": [ { "type": "TweenEvent", "enabled": false } ] } ]
  })";
  auto tpl = Platform::Templates::FromText(text, "test.json");
  GameObject* copy = tpl->Instantiate();
  auto* t = copy->GetComponent<TweenEvent>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->label, "Push");
  EXPECT_EQ(t->easing, E::BackOut);
  EXPECT_EQ(t->style, S::PingPong);
  EXPECT_FLOAT_EQ(t->duration, 0.2f);
  EXPECT_FLOAT_EQ(t->startDelay, 0.1f);
  EXPECT_FALSE(t->ignoreTimeScale);
  t->easing = E::Customize;
  EXPECT_FLOAT_EQ(t->GetEasing(0.7f), 0.5f);

  auto* next = copy->Find("Next")->GetComponent<TweenEvent>();
  // The run ends at 0.1 + 0.2 = 0.3, so going there turns the ping-pong round. The step of 0.3
  // then returns it to the start and raises onFinished, whose handler was bound to the Next inside
  // this copy.
  t->GotoAndPlay(0.3f);      // turns
  t->ExecPlay(0.3f, false);  // back at the start: onFinished plays Next
  EXPECT_TRUE(next->Enabled());
}

}  // namespace
