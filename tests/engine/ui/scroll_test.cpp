/*
 * Drives a scroll view through its setters, through drags and the wheel, and through frames that
 * carry a fling. Positions are checked as the content's bounds in the viewport's own space, which
 * runs from -100 to 100, and as a normalised pair where (0, 1) is the top-left. The content can
 * travel 600 - 200 = 400 units across and 400 - 200 = 200 down, and the expected figures follow
 * from these two ranges.
 */
#include <cmath>

#include "ui_fixture.h"

namespace Orvek::Platform::Testing {
namespace {

// A 200 x 200 viewport at the screen's centre holding 600 x 400 of content whose
// top-left starts at the viewport's top-left.
struct ScrollTest : UiFixture {
  ScrollView* view = nullptr;
  GameObject* viewport = nullptr;
  GameObject* content = nullptr;
  EventSystem* events = nullptr;

  void SetUp() override {
    // The base has to run first, since it creates the root that the scroll widget is attached to.
    UiFixture::SetUp();
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* scroll = Widget("Scroll", root, {200, 200});
    view = scroll->AddComponent<ScrollView>();
    viewport = Widget("Viewport", scroll, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    // Gives input at the screen's centre something to hit, as neither the scroll object nor the
    // content carries an image.
    viewport->AddComponent<Image>();
    content = Widget("Content", viewport, {600, 400}, {0, 0}, {0, 1}, {0, 1}, {0, 1});
    view->SetViewport(&Rt(viewport));
    view->SetContent(&Rt(content));
  }
  float ContentLeft() { return view->ContentBounds().x; }
};

TEST_F(ScrollTest, NormalisedPositionMovesTheContentWithinItsBounds) {
  EXPECT_EQ(view->NormalizedPosition(), (Vec2{0, 1}));
  view->SetNormalizedPosition({0.5f, 0.25f});
  // Left is -100 - 0.5 * 400 and bottom is -100 - 0.25 * 200.
  EXPECT_RECT(view->ContentBounds(), -100 - 200, -100 - 50, 600, 400);
  EXPECT_FLOAT_EQ(view->HorizontalNormalizedPosition(), 0.5f);
  EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 0.25f);
  view->SetVerticalNormalizedPosition(0.75f);
  EXPECT_RECT(view->ContentBounds(), -100 - 200, -100 - 150, 600, 400);
  view->SetHorizontalNormalizedPosition(0);
  EXPECT_EQ(view->NormalizedPosition(), (Vec2{0, 0.75f}));
  view->SetNormalizedPosition({3, -1});
  EXPECT_EQ(view->NormalizedPosition(), (Vec2{1, 0}));
  // The content's screen position follows at once, before any frame.
  EXPECT_RECT(ScreenRect(content), 260 - 400, 540, 600, 400);
}

TEST_F(ScrollTest, DragsAndTheWheelStopAtTheEnds) {
  Vec2 p{360, 640};
  ASSERT_TRUE(events->BeginDrag(p));
  events->DragTo({p.x - 150, p.y});
  EXPECT_FLOAT_EQ(ContentLeft(), -100 - 150);
  events->DragTo({p.x - 1000, p.y - 1000});  // far past the right and top ends
  EXPECT_EQ(view->NormalizedPosition(), (Vec2{1, 1}));
  events->EndDrag();
  EXPECT_TRUE(events->Wheel(p, {0, -1}));  // toward the bottom
  // One wheel notch moves 30 units of the 200 available, so the position falls from 1 to 0.85.
  EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 1 - 30.0f / 200);
  view->SetVertical(false);
  // With vertical scrolling off the wheel event still counts as handled, but the content stays
  // put.
  EXPECT_TRUE(events->Wheel(p, {0, -1}));
  EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 1 - 30.0f / 200);
  // Content that fits cannot scroll.
  Rt(content).SetSizeDelta({150, 150});
  float left = ContentLeft();
  events->BeginDrag(p);
  events->DragTo({p.x + 50, p.y});
  EXPECT_FLOAT_EQ(ContentLeft(), left);
  EXPECT_EQ(view->NormalizedPosition(), (Vec2{0, 0}));
}

TEST_F(ScrollTest, FlingKeepsMovingWithDecayingSpeedAndStopsAtTheEnd) {
  const float dt = 0.02f;
  Vec2 p{360, 640};
  ASSERT_TRUE(events->BeginDrag(p));
  for (int i = 1; i <= 3; ++i) {
    events->DragTo({p.x - 10.0f * float(i), p.y});
    Frame(dt);
  }
  events->EndDrag();
  Vec2 v = view->Velocity();
  EXPECT_LT(v.x, 0);
  EXPECT_EQ(v.y, 0);
  float before = ContentLeft();
  Frame(dt);
  // The frame moves by the speed from before its decay. At 500 units a second, for example, that
  // is 10 units in 0.02 s, against about 9.6 with the decayed speed.
  EXPECT_NEAR(ContentLeft(), before + v.x * dt, 1e-3);
  EXPECT_NEAR(view->Velocity().x, v.x * std::pow(0.135f, dt), 1e-2);
  // Without inertia the content stops where the finger left it.
  view->SetInertia(false);
  Frame(dt);
  before = ContentLeft();
  Frame(dt);
  EXPECT_EQ(ContentLeft(), before);
  // A fast fling runs into the end: clamped there, speed gone.
  view->SetInertia(true);
  // One frame at this speed would cover 2000 units, five times the whole range.
  view->SetVelocity({-100000, 0});
  Frame(dt);
  EXPECT_FLOAT_EQ(view->HorizontalNormalizedPosition(), 1);
  EXPECT_EQ(view->Velocity().x, 0);
}

TEST_F(ScrollTest, ShrinkingContentIsPulledBackInside) {
  view->SetNormalizedPosition({1, 0});
  Rt(content).SetSizeDelta({300, 400});
  Frame();
  EXPECT_FLOAT_EQ(view->HorizontalNormalizedPosition(), 1);
  // The left edge was at -500, so 300 units of content would end at -200 and leave the viewport
  // empty. Pulled back, the right edge sits at 100 and the left at -200.
  EXPECT_FLOAT_EQ(ContentLeft(), -100 - 100);
}

TEST_F(ScrollTest, ViewportClipsTapsOnItsContent) {
  GameObject* cell = Widget("Cell", content, {50, 50}, {25 + 300, -25}, {0, 1}, {0, 1});  // out of view
  cell->AddComponent<Image>();
  cell->AddComponent<Button>();
  EXPECT_EQ(events->HitTest(*EventSystem::ScreenCenterOf(*cell)), nullptr);
  EXPECT_FALSE(events->TapObject(*cell));
  // Scrolled by 200, the viewport shows content from 200 to 400, which takes in the cell at 300 to
  // 350.
  view->SetNormalizedPosition({0.5f, 1});
  EXPECT_EQ(events->HitTest(*EventSystem::ScreenCenterOf(*cell)), cell->GetComponent<Image>());
  EXPECT_TRUE(events->TapObject(*cell));
}

}  // namespace
}  // namespace Orvek::Platform::Testing
