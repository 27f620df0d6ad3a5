/*
 * Drives PointerInput with raw pointer events against a small interface, a button inside a scroll
 * view, and checks what reaches the widgets: clicks, button state, scrolling and zoom. SetUp
 * builds the tree and runs a frame before it reads the button's centre, from which the tests work
 * out their points. Feed stamps each event with a running clock. The held state of the other
 * button and the double-tap handlers are static and outlive a fixture, so they have to be put back
 * before the next test.
 */
#include <string>
#include <vector>

#include "engine/gesture_input.h"
#include "engine/ui/ui_fixture.h"

namespace Orvek::Platform::Testing {
namespace {

// A 200 x 200 scroll view at the screen's centre over 600 x 400 of content, with a
// 100 x 100 button at the content's top-left that counts its clicks and right-clicks.
struct PointerInputTest : UiFixture {
  PointerInput input;
  ScrollView* view = nullptr;
  Button* button = nullptr;
  int clicks = 0;
  int rightClicks = 0;
  bool heldAtRightClick = false;
  // The button's centre on the screen, where the tests aim.
  Vec2 at{};
  // Grows with each fed event and never goes back within a test.
  double time = 0;

  void SetUp() override {
    UiFixture::SetUp();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* scroll = Widget("Scroll", root, {200, 200});
    view = scroll->AddComponent<ScrollView>();
    GameObject* viewport = Widget("Viewport", scroll, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    viewport->AddComponent<Image>();
    GameObject* content = Widget("Content", viewport, {600, 400}, {0, 0}, {0, 1}, {0, 1}, {0, 1});
    view->SetViewport(&Rt(viewport));
    view->SetContent(&Rt(content));
    // Half its own size right of and below the content's corner, so the button fills that corner.
    GameObject* cell = Widget("Cell", content, {100, 100}, {50, -50}, {0, 1}, {0, 1});
    cell->AddComponent<Image>();
    button = cell->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
    // Reads the held state during the callback, because a check after Feed could not tell whether
    // it was set before the click was delivered.
    button->onSecondaryClick.AddListener([this] {
      ++rightClicks;
      heldAtRightClick = Pointer::SecondaryHeld();
    });
    // The centre is read after a frame has run on the finished tree, so building more widgets has
    // to happen above this line.
    Frame();
    at = *EventSystem::ScreenCenterOf(*cell);
  }
  // The held state is static, so a test that stopped halfway would otherwise pass it on to the
  // next.
  void TearDown() override { Pointer::SetSecondaryHeld(false); }

  bool Feed(PointerPhase phase, Vec2 p, int id = 0, PointerButton b = PointerButton::Primary) {
    // A sixtieth of a second per event gives drags a speed for the fling and keeps two taps in a
    // row close enough for a double tap.
    time += 1.0 / 60;
    return input.Feed({id, phase, p, time, b});
  }
  float ContentLeft() { return view->ContentBounds().x; }
};

TEST_F(PointerInputTest, ATapWithinTheSlopPressesThenClicks) {
  // The press and the release return true, while the move between them, about 7.1 pixels in all,
  // decides nothing and returns false.
  EXPECT_TRUE(Feed(PointerPhase::Down, at));
  EXPECT_EQ(button->CurrentState(), Button::State::Pressed);
  EXPECT_FALSE(Feed(PointerPhase::Move, {at.x + 5, at.y - 5}));  // 12.8 pixels of slop on 1280
  EXPECT_TRUE(Feed(PointerPhase::Up, {at.x + 5, at.y - 5}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->CurrentState(), Button::State::Normal);
}

TEST_F(PointerInputTest, ADragPastTheSlopScrollsTheWholeWayFlingsAndNeverClicks) {
  // The content is 400 wider than the view, so a scroll of 120 does not reach its edge.
  const float left = ContentLeft();
  Feed(PointerPhase::Down, at);
  // The first step of 20 already passes the slop of 12.8. The six steps add up to 120, and the
  // content must move by all of it, with no slop taken off.
  for (int i = 1; i <= 6; ++i) {
    Feed(PointerPhase::Move, {at.x - 20.0f * float(i), at.y});
    Frame();
  }
  EXPECT_EQ(button->CurrentState(), Button::State::Normal);  // the drag let the press go
  Feed(PointerPhase::Up, {at.x - 120, at.y});
  // Compared before the next frame, since inertia moves the content when a frame runs.
  EXPECT_FLOAT_EQ(ContentLeft(), left - 120);
  Frame();
  EXPECT_LT(ContentLeft(), left - 120);  // inertia carries it on
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerInputTest, CancelledOrJoinedByASecondFingerAPressDoesNotClick) {
  Feed(PointerPhase::Down, at);
  Feed(PointerPhase::Cancel, at);
  EXPECT_EQ(button->CurrentState(), Button::State::Normal);
  // The second finger lands 200 pixels away while the first is still down. Both lift before the
  // last tap, which shows that a plain press clicks again afterwards.
  Feed(PointerPhase::Down, at, 1);
  Feed(PointerPhase::Down, {at.x + 200, at.y}, 2);
  Feed(PointerPhase::Up, at, 1);
  Feed(PointerPhase::Up, {at.x + 200, at.y}, 2);
  EXPECT_EQ(clicks, 0);
  Feed(PointerPhase::Down, at);
  Feed(PointerPhase::Up, at);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerInputTest, TheOtherButtonRightClicksHeldUntilItComesUpOrThePointersAreLost) {
  Feed(PointerPhase::Down, at, 0, PointerButton::Secondary);
  // The click comes with the press, before the button is let go.
  EXPECT_EQ(rightClicks, 1);
  EXPECT_TRUE(heldAtRightClick);  // a stroke across cells starts from that click
  EXPECT_EQ(clicks, 0);
  Feed(PointerPhase::Up, at, 0, PointerButton::Secondary);
  EXPECT_FALSE(Pointer::SecondaryHeld());
  Feed(PointerPhase::Down, at, 0, PointerButton::Secondary);
  // True because the other button was still down, so there was something to end.
  EXPECT_TRUE(input.Reset());
  EXPECT_FALSE(Pointer::SecondaryHeld());
}

TEST_F(PointerInputTest, TwoFingersZoomTheZoomingViewAboutTheirMidpointAndNeverClick) {
  std::vector<float> factors;
  Vec2 about{};
  view->SetZoomHandler([&](Vec2 point, float factor) {
    factors.push_back(factor);
    about = point;
  });
  // The fingers start 40 apart and end 80 apart, so the factors must multiply to 2. They move one
  // at a time, which shifts the midpoint by up to 2.5 pixels until the other follows; `about`
  // keeps the last call, when both are level again.
  const Vec2 a{at.x - 20, at.y}, b{at.x + 20, at.y};
  Feed(PointerPhase::Down, a, 1);
  Feed(PointerPhase::Down, b, 2);
  // The fingers spread to twice their distance, in steps.
  for (int i = 1; i <= 4; ++i) {
    const float spread = 20 + 5.0f * float(i);
    Feed(PointerPhase::Move, {at.x - spread, at.y}, 1);
    Feed(PointerPhase::Move, {at.x + spread, at.y}, 2);
  }
  Feed(PointerPhase::Up, {at.x - 40, at.y}, 1);
  Feed(PointerPhase::Up, {at.x + 40, at.y}, 2);
  ASSERT_FALSE(factors.empty());
  float total = 1;
  for (float f : factors) total *= f;
  EXPECT_NEAR(total, 2.0f, 0.01f);
  EXPECT_NEAR(about.x, at.x, 0.5f);
  EXPECT_NEAR(about.y, at.y, 0.5f);
  EXPECT_EQ(clicks, 0);
  // A view that does not zoom takes no pinch, and the fingers still never click.
  view->SetZoomHandler({});
  factors.clear();
  Feed(PointerPhase::Down, a, 1);
  Feed(PointerPhase::Down, b, 2);
  // This spreads the fingers from 40 to 60 apart, which a zooming view would have taken as a
  // pinch.
  Feed(PointerPhase::Move, {at.x - 40, at.y}, 1);
  Feed(PointerPhase::Up, {at.x - 40, at.y}, 1);
  Feed(PointerPhase::Up, b, 2);
  EXPECT_TRUE(factors.empty());
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerInputTest, ADoubleTapComesAfterItsTwoClicksToTheLatestHandlerThatTakesIt) {
  std::vector<std::string> asked;
  Vec2 where{};
  // Only the addresses matter, as keys for adding and removing handlers.
  const int owners[3] = {};
  PointerInput::AddDoubleTapHandler(&owners[0], [&](Vec2 p) {
    asked.push_back("first");
    where = p;
    return true;
  });
  // Handlers are asked from the latest to the first until one returns true; this one declines, so
  // the first is asked as well.
  PointerInput::AddDoubleTapHandler(&owners[1], [&](Vec2) {
    asked.push_back("declines");
    return false;
  });
  PointerInput::AddDoubleTapHandler(&owners[2], [&](Vec2) {
    asked.push_back("removed");
    return true;
  });
  PointerInput::RemoveDoubleTapHandler(&owners[2]);
  for (int i = 0; i < 2; ++i) {
    Feed(PointerPhase::Down, at);
    Feed(PointerPhase::Up, at);
    EXPECT_EQ(clicks, i + 1);
    // Nobody is asked after the first tap; after the second, both remaining handlers have been.
    EXPECT_EQ(asked.size(), i == 0 ? 0u : 2u) << "the double tap after the second click";
  }
  EXPECT_EQ(asked, (std::vector<std::string>{"declines", "first"}));
  EXPECT_NEAR(where.x, at.x, 0.5f);
  // The handlers are static and capture locals of this test by reference, so they must be gone
  // before it returns.
  PointerInput::RemoveDoubleTapHandler(&owners[0]);
  PointerInput::RemoveDoubleTapHandler(&owners[1]);
  EXPECT_FALSE(PointerInput::DoubleTap(at));
}

}  // namespace
}  // namespace Orvek::Platform::Testing
