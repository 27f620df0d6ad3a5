/*
 * Runs the alpha, colour, position, rotation, scale and URL tweens on a bare object and checks
 * what they write to their targets. The first group jumps to a point with GotoAndPlay and reads
 * the target back, which shows how the eased value is combined, clamped or left to overshoot. The
 * URL group registers a "probe" scheme whose handler records the opened URLs, then moves time by
 * hand to check when ticks, `from` and `to` are opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "commands/url_scheme.h"
#include "engine/headless/headless_engine.h"
#include "engine/ui.h"
#include "framework/tween/tween_alpha.h"
#include "framework/tween/tween_color.h"
#include "framework/tween/tween_position.h"
#include "framework/tween/tween_rotation.h"
#include "framework/tween/tween_scale.h"
#include "framework/tween/tween_url_scheme.h"

using namespace Orvek;
using Orvek::Platform::GameObject;
using Orvek::Platform::Rgba;
using Orvek::Platform::Vec3;
using E = Tween::Easing;
using S = Tween::Style;

namespace {

class TweenKindsTest : public ::testing::Test {
 protected:
  // Has to stay above obj: members are initialised in the order they are declared, and obj creates
  // a game object at once.
  Platform::Headless::HeadlessEngine engine;
  GameObject* obj = GameObject::Create("Obj");

  template <class T>
  T* Add(E easing = E::Linear, S style = S::Once) {
    auto* t = obj->AddComponent<T>();
    t->easing = easing;
    t->style = style;
    return t;
  }
};

void ExpectColor(Rgba actual, Rgba expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f);
  EXPECT_NEAR(actual.g, expected.g, 1e-5f);
  EXPECT_NEAR(actual.b, expected.b, 1e-5f);
  EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

void ExpectVec(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// ---------------------------------------------------------------- alpha and colour

TEST_F(TweenKindsTest, AlphaPrefersTheWidgetGroup) {
  auto* image = obj->AddComponent<Platform::Image>();
  auto* group = obj->AddComponent<Platform::WidgetGroup>();
  auto* t = Add<TweenAlpha>();
  t->from = 0;
  t->to = 1;
  t->GotoAndPlay(0.25f);
  // With both targets present only the group is written; the image keeps its alpha of 1.
  EXPECT_FLOAT_EQ(group->Alpha(), 0.25f);
  EXPECT_FLOAT_EQ(image->Color().a, 1.0f);
}

TEST_F(TweenKindsTest, AlphaOnAWidgetKeepsItsColourAndMayGoNegative) {
  auto* image = obj->AddComponent<Platform::Image>();
  image->SetColor({0.2f, 0.4f, 0.6f, 1});
  auto* t = Add<TweenAlpha>(E::BackIn);
  t->from = 0;
  t->to = 1;
  t->GotoAndPlay(0.2f);
  // BackIn dips below zero early in its run. The alpha is passed on without clamping, and red,
  // green and blue are left as they were.
  ExpectColor(image->Color(), {0.2f, 0.4f, 0.6f, Tween::EasingValue(0.2f, E::BackIn)});
  EXPECT_LT(image->Color().a, 0.0f);
}

TEST_F(TweenKindsTest, AlphaWithoutTargetDoesNothing) {
  auto* t = Add<TweenAlpha>();
  t->from = 0;
  EXPECT_NO_THROW(t->GotoAndPlay(0.5f));
}

TEST_F(TweenKindsTest, ColorMultipliesWithTheCapturedColour) {
  auto* image = obj->AddComponent<Platform::Image>();
  image->SetColor({0.5f, 0.5f, 0.5f, 1});
  auto* t = Add<TweenColor>();
  t->to = {1, 0, 0, 1};
  t->GotoAndPlay(0.5f);
  // Halfway from the default white to red is (1, 0.5, 0.5), and multiplied by the captured grey of
  // 0.5 that gives (0.5, 0.25, 0.25).
  ExpectColor(image->Color(), {0.5f, 0.25f, 0.25f, 1});
  t->GotoAndPlay(1.0f);  // the captured grey stays the reference
  ExpectColor(image->Color(), {0.5f, 0, 0, 1});
}

TEST_F(TweenKindsTest, ColorOverrideAndRecursion) {
  auto* own = obj->AddComponent<Platform::Image>();
  GameObject* child = GameObject::Create("Child", obj);
  auto* text = child->AddComponent<Platform::TextLabel>();
  GameObject* hidden = GameObject::Create("Hidden", obj);
  auto* hiddenImage = hidden->AddComponent<Platform::Image>();
  hidden->SetActive(false);
  text->SetColor({0.5f, 0.5f, 0.5f, 1});

  auto* t = Add<TweenColor>();
  // Override writes the tween's colour as it is, so the text's grey does not darken it. With
  // `from` equal to `to`, the result does not depend on the progress.
  t->isOverride = true;
  t->from = {0, 0, 1, 1};
  t->to = {0, 0, 1, 1};
  t->GotoAndPlay(0.5f);
  ExpectColor(own->Color(), {0, 0, 1, 1});
  ExpectColor(text->Color(), {0, 0, 1, 1});
  ExpectColor(hiddenImage->Color(), {1, 1, 1, 1});  // inactive descendants are not captured

  GameObject* other = GameObject::Create("Other");
  auto* otherOwn = other->AddComponent<Platform::Image>();
  auto* otherText = GameObject::Create("Child", other)->AddComponent<Platform::TextLabel>();
  auto* flat = other->AddComponent<TweenColor>();
  // Without recursion only the object's own widget is coloured, and the child's text keeps its
  // default white.
  flat->isRecusive = false;
  flat->isOverride = true;
  flat->from = flat->to = {0, 1, 0, 1};
  flat->GotoAndPlay(0.5f);
  ExpectColor(otherOwn->Color(), {0, 1, 0, 1});
  ExpectColor(otherText->Color(), {1, 1, 1, 1});
}

// ---------------------------------------------------------------- placement

TEST_F(TweenKindsTest, PositionMovesWidgetsByAnchoredPosition) {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Platform::Canvas>();
  GameObject* w = GameObject::Create("W", canvas);
  auto* rt = w->AddComponent<Platform::RectTransform>();
  // Anchored to the canvas corner, the widget's anchored position is measured from another point
  // than its local position, so the checks can tell which of the two the tween writes.
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  auto* t = w->AddComponent<TweenPosition>();
  t->to = {100, 200, 3};
  t->GotoAndPlay(0.5f);
  EXPECT_FLOAT_EQ(rt->AnchoredPosition().x, 50.0f);
  EXPECT_FLOAT_EQ(rt->AnchoredPosition().y, 100.0f);
  // The anchored position has no z, so the third component goes to the local position: 3 * 0.5.
  EXPECT_FLOAT_EQ(w->LocalPosition().z, 1.5f);
}

TEST_F(TweenKindsTest, PositionOvershootsWithBackOut) {
  auto* t = Add<TweenPosition>(E::BackOut);
  t->to = {10, 0, 0};
  t->GotoAndPlay(0.7f);
  EXPECT_GT(obj->LocalPosition().x, 10.0f);
  EXPECT_FLOAT_EQ(obj->LocalPosition().x, 10.0f * Tween::EasingValue(0.7f, E::BackOut));
}

TEST_F(TweenKindsTest, RotationClampsAndConvertsLikeTheTransforms) {
  auto* t = Add<TweenRotation>(E::BackOut);
  t->from = {0, 0, 0};
  t->to = {30, 60, 90};
  t->GotoAndPlay(0.7f);  // BackOut is above 1 here: the rotation stops at `to`
  const Platform::Quat q = obj->LocalRotation();
  const Platform::Quat end = Platform::QuatFromEuler({30, 60, 90});
  EXPECT_FLOAT_EQ(q.x, end.x);
  EXPECT_FLOAT_EQ(q.y, end.y);
  EXPECT_FLOAT_EQ(q.z, end.z);
  EXPECT_FLOAT_EQ(q.w, end.w);

  t->easing = E::Linear;
  t->GotoAndPlay(0.5f);
  // The Euler angles are interpolated one by one, so halfway is exactly half of each angle.
  ExpectVec(Platform::QuatToEuler(obj->LocalRotation()), {15, 30, 45});
}

TEST_F(TweenKindsTest, QuaternionLerpIsNormalisedAndTakesTheShortWay) {
  auto* t = Add<TweenRotation>();
  t->quaternionLerp = true;
  t->to = {0, 0, 90};
  t->GotoAndPlay(0.5f);
  Platform::Quat q = obj->LocalRotation();
  EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
  ExpectVec(Platform::QuatToEuler(q), {0, 0, 45});

  // A whole turn is no rotation at all; halfway must not collapse to a zero quaternion.
  t->to = {0, 0, 360};
  t->GotoAndPlay(0.5f);
  q = obj->LocalRotation();
  EXPECT_FALSE(std::isnan(q.w));
  // A quaternion and its negative are the same rotation, so either sign of w is accepted.
  EXPECT_NEAR(std::fabs(q.w), 1.0f, 1e-5f);
}

TEST_F(TweenKindsTest, ScaleStartsFromItsFromValue) {
  obj->SetLocalScale({5, 5, 5});
  auto* t = Add<TweenScale>();
  t->from = {0, 0, 0};
  t->to = {2, 4, 6};
  t->SetEnabled(false);
  t->SetEnabled(true);
  // A step of zero length runs the first frame without moving time, so the scale of 5 must already
  // have given way to `from`.
  engine.Step(0.0f);  // first frame: capture and the start value
  ExpectVec(obj->LocalScale(), {0, 0, 0});
  t->GotoAndPlay(0.5f);
  ExpectVec(obj->LocalScale(), {1, 2, 3});
}

// ---------------------------------------------------------------- URLs

class TweenUrlTest : public TweenKindsTest {
 protected:
  std::vector<std::string> opened;
  std::vector<const GameObject*> contexts;

  TweenUrlTest() {
    // The scheme table is global and the handler captures this fixture, so the destructor replaces
    // it with an empty handler before the two lists are gone.
    Utility::UrlScheme::AddScheme("probe",
                                  [this](const std::string& url, const Utility::JsonValue&, Utility::ContextRef ctx) {
                                    opened.push_back(url);
                                    contexts.push_back(ctx.As<GameObject>());
                                  });
  }
  ~TweenUrlTest() override { Utility::UrlScheme::AddScheme("probe", {}); }

  TweenUrlScheme* AddUrl(S style, float duration, float interval) {
    auto* t = Add<TweenUrlScheme>(E::Linear, style);
    t->label = "Url";
    t->duration = duration;
    t->interval = interval;
    t->tick = "probe:tick";
    return t;
  }
  int Count(const std::string& url) const { return static_cast<int>(std::count(opened.begin(), opened.end(), url)); }
};

TEST_F(TweenUrlTest, TicksCarryTheirRemainder) {
  AddUrl(S::Once, 10, 0.25f);
  Tween::TargetForwardLabel(obj, 0.6f, "Url", false);
  // 0.6 holds two intervals of 0.25 and leaves 0.1. The next 0.1 brings that to 0.2, and the one
  // after to 0.3, which gives the third tick and keeps 0.05.
  EXPECT_EQ(Count("probe:tick"), 2);
  Tween::TargetForwardLabel(obj, 0.1f, "Url", false);  // 0.1 kept + 0.1: not yet over
  EXPECT_EQ(Count("probe:tick"), 2);
  Tween::TargetForwardLabel(obj, 0.1f, "Url", false);
  EXPECT_EQ(Count("probe:tick"), 3);
  ASSERT_FALSE(contexts.empty());
  EXPECT_EQ(contexts[0], obj);
}

TEST_F(TweenUrlTest, RewindAtTheEndOfARunAddsTicks) {
  // Ticks count the distance the time moved, so the jump back to 0 at the end of a
  // run counts as travelled time: 0.9 s of run plus 0.9 s of rewind.
  auto* t = AddUrl(S::Once, 1, 0.25f);
  t->ExecPlay(0.9f, false);
  EXPECT_EQ(Count("probe:tick"), 3);
  t->ExecPlay(0.2f, false);
  EXPECT_FALSE(t->Enabled());
  // The first call left 0.15 over. Adding the 0.9 of rewind gives 1.05, which is four more ticks
  // on top of three.
  EXPECT_EQ(Count("probe:tick"), 7);

  auto* loop = AddUrl(S::Loop, 1, 0.25f);
  // Its own URL keeps these ticks apart from the seven already recorded.
  loop->tick = "probe:loop";
  loop->ExecPlay(0.9f, false);  // 3 ticks, 0.15 kept
  loop->ExecPlay(0.2f, false);  // wraps to 0.1: 0.8 back, 0.95 counted
  EXPECT_EQ(Count("probe:loop"), 6);
}

TEST_F(TweenUrlTest, FromAndToAtTheEndsOfAOnceRun) {
  auto* t = AddUrl(S::Once, 1, 0.25f);
  t->from = "probe:from";
  t->to = "probe:to";
  t->ExecSetup();  // the start value reserves `from`
  EXPECT_TRUE(opened.empty());
  // The reserved `from` is opened by the first play that follows. 0.1 is shorter than the
  // interval, so no tick joins it.
  t->ExecPlay(0.1f, false);
  EXPECT_EQ(opened, std::vector<std::string>{"probe:from"});
  // 0.1 + 0.95 passes the duration of 1. The distance would be enough for ticks, yet the end opens
  // `to` alone.
  t->ExecPlay(0.95f, false);  // the end applies 1: `to` instead of ticks
  EXPECT_EQ(Count("probe:to"), 1);
  EXPECT_EQ(Count("probe:tick"), 0);
}

TEST_F(TweenUrlTest, PingPongNeverOpensToAtTheTurn) {
  auto* t = AddUrl(S::PingPong, 1, 0);
  t->to = "probe:to";
  t->GotoAndPlay(1.0f);  // exactly at the turn: the value is 1 but the run goes back
  // 1.1 is more than the whole way back from 1 to 0, so the run finishes here and the tween
  // switches itself off, still without opening `to`.
  t->ExecPlay(1.1f, false);
  EXPECT_FALSE(t->Enabled());
  EXPECT_EQ(Count("probe:to"), 0);
}

}  // namespace
