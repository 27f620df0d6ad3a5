/*
 * Feeds scripted pointer events and clock times to a GestureRecognizer and compares the gestures
 * that come out, in order. Short helpers build the steps; Gestures runs them through one new
 * recognizer and joins the results into a single list, which the tables set against what they
 * expect. What the recognizer remembers carries over from step to step but not from one case to
 * the next, so the order of steps within a case matters. The tests about Reset drive a recognizer
 * directly, because a Step has no way to express one.
 */
#include "engine/gesture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Orvek::Platform {

// GoogleTest finds this by argument-dependent lookup, so it has to stay outside the unnamed
// namespace below; there, failures would no longer print through it.
void PrintTo(const Gesture& g, std::ostream* os) {
  // Indexed by the numeric value of the kind, so the names must stand in the order of the
  // enumerators, and a new kind needs its name at the matching place.
  static const char* const kNames[] = {
      "Press",          "LongPress",        "Tap",        "DragBegin", "DragMove", "DragEnd",  "Cancel",
      "SecondaryPress", "SecondaryRelease", "PinchBegin", "PinchMove", "PinchEnd", "DoubleTap"};
  *os << kNames[static_cast<int>(g.kind)] << "(#" << g.pointer << " at " << g.point.x << "," << g.point.y << " from "
      << g.start.x << "," << g.start.y << " x" << g.scale << ")";
}

namespace {

using Kind = Gesture::Kind;

// A 1000-pixel-high screen: the slop is 10 pixels.
constexpr float kScreenHeight = 1000;

// One step of a case: an event, or time passing to `advance` with none.
struct Step {
  // When set, the step goes to Feed; when empty, it goes to Advance with the time below.
  std::optional<PointerEvent> event;
  // Read only for a step without an event, since an event carries its own time.
  double advance = 0;
};

// The 0 fills `advance`, which Gestures ignores here because the event is set.
Step Ev(PointerPhase phase, int id, float x, float y, double t, PointerButton b = PointerButton::Primary) {
  return {PointerEvent{id, phase, {x, y}, t, b}, 0};
}
// Cases that leave the time out put their events at the same instant, so no long press can come
// between them.
Step Down(int id, float x, float y, double t = 0) { return Ev(PointerPhase::Down, id, x, y, t); }
Step Move(int id, float x, float y, double t = 0) { return Ev(PointerPhase::Move, id, x, y, t); }
Step Up(int id, float x, float y, double t = 0) { return Ev(PointerPhase::Up, id, x, y, t); }
Step Cancel(int id, float x, float y, double t = 0) { return Ev(PointerPhase::Cancel, id, x, y, t); }
// Lets time pass without an event, which is how a press held still is given its chance to become a
// long press.
Step At(double t) { return {std::nullopt, t}; }

// For gestures whose start differs from their point, or whose scale is not 1. The start has no
// default, so a call with three arguments can only mean the overload below.
Gesture G(Kind kind, int id, Vec2 point, Vec2 start, float scale = 1) { return {kind, id, point, start, scale}; }
// For gestures that start where they are, such as a press or the beginning of a pinch.
Gesture G(Kind kind, int id, Vec2 point) { return {kind, id, point, point, 1}; }

// The expected list is complete: a gesture too many fails a case just as a missing one does.
struct Case {
  std::string name;
  std::vector<Step> steps;
  std::vector<Gesture> expected;
};

// Appends whatever each step returns, so a step may add no gesture or several: a release far from
// its press adds both a DragBegin and a DragEnd.
std::vector<Gesture> Gestures(const std::vector<Step>& steps, float screenHeight = kScreenHeight) {
  GestureRecognizer r;
  std::vector<Gesture> out;
  for (const Step& s : steps) {
    // The height is passed with each event, while Advance needs none, as the slop matters only
    // when a pointer moves or lifts.
    auto got = s.event ? r.Feed(*s.event, screenHeight) : r.Advance(s.advance);
    out.insert(out.end(), got.begin(), got.end());
  }
  return out;
}

TEST(GestureRecognizerTest, DecidesEachPointerSequence) {
  // In the first case the pointer strays at most about 6.4 pixels (5 across, 4 down), under the
  // slop of 10. In the second, 4 pixels decide nothing and exactly 10 begin the drag. The first
  // pinch starts with fingers 100 apart: moving one to 300 makes 200, scale 2 about x = 200;
  // moving the other to 0 makes 300, scale 3 about x = 150. Scales are measured from the beginning
  // of the pinch, not from the last move, and the pinch carries the first finger's id.
  const Case cases[] = {
      {"a tremble within the slop is a tap where the pointer let go",
       {Down(0, 100, 100), Move(0, 105, 104), Up(0, 106, 100)},
       {G(Kind::Press, 0, {100, 100}), G(Kind::Tap, 0, {106, 100}, {100, 100})}},
      {"a move of the slop itself drags, from the press point",
       {Down(0, 100, 100), Move(0, 104, 100), Move(0, 110, 100), Move(0, 130, 90), Up(0, 130, 90)},
       {G(Kind::Press, 0, {100, 100}), G(Kind::DragBegin, 0, {110, 100}, {100, 100}),
        G(Kind::DragMove, 0, {130, 90}, {100, 100}), G(Kind::DragEnd, 0, {130, 90}, {100, 100})}},
      {"a drag brought back to its start is still no tap",
       {Down(0, 100, 100), Move(0, 100, 150), Move(0, 100, 100), Up(0, 100, 100)},
       {G(Kind::Press, 0, {100, 100}), G(Kind::DragBegin, 0, {100, 150}, {100, 100}),
        G(Kind::DragMove, 0, {100, 100}, {100, 100}), G(Kind::DragEnd, 0, {100, 100}, {100, 100})}},
      {"a release far from the press with no move between is a drag, not a tap",
       {Down(0, 100, 100), Up(0, 300, 100)},
       {G(Kind::Press, 0, {100, 100}), G(Kind::DragBegin, 0, {300, 100}, {100, 100}),
        G(Kind::DragEnd, 0, {300, 100}, {100, 100})}},
      {"held still, a press becomes a long press once, and its release still taps",
       {Down(0, 50, 50, 1.0), At(1.4), Move(0, 52, 50, 1.45), At(1.5), At(2.5), Up(0, 52, 50, 3.0)},
       {G(Kind::Press, 0, {50, 50}), G(Kind::LongPress, 0, {50, 50}), G(Kind::Tap, 0, {52, 50}, {50, 50})}},
      {"an event after the long-press time reports the long press before itself",
       {Down(0, 50, 50, 0), Move(0, 80, 50, 0.7), Up(0, 80, 50, 0.8)},
       {G(Kind::Press, 0, {50, 50}), G(Kind::LongPress, 0, {50, 50}), G(Kind::DragBegin, 0, {80, 50}, {50, 50}),
        G(Kind::DragEnd, 0, {80, 50}, {50, 50})}},
      {"a press that dragged is never a long press",
       {Down(0, 50, 50, 0), Move(0, 50, 90, 0.1), At(5)},
       {G(Kind::Press, 0, {50, 50}), G(Kind::DragBegin, 0, {50, 90}, {50, 50})}},
      {"a cancelled press is no tap",
       {Down(0, 10, 10), Cancel(0, 10, 10), At(9)},
       {G(Kind::Press, 0, {10, 10}), G(Kind::Cancel, 0, {10, 10}, {10, 10})}},
      {"a cancelled drag ends where it last was",
       {Down(0, 10, 10), Move(0, 10, 40), Cancel(0, 99, 99)},
       {G(Kind::Press, 0, {10, 10}), G(Kind::DragBegin, 0, {10, 40}, {10, 10}),
        G(Kind::DragEnd, 0, {10, 40}, {10, 10})}},
      {"a second finger ends the press and starts a pinch about the midpoint",
       {Down(1, 100, 100), Down(2, 200, 100), Move(2, 300, 100), Move(1, 0, 100), Up(1, 0, 100), Move(2, 400, 100),
        Up(2, 400, 100)},
       {G(Kind::Press, 1, {100, 100}), G(Kind::Cancel, 1, {100, 100}, {100, 100}), G(Kind::PinchBegin, 1, {150, 100}),
        G(Kind::PinchMove, 1, {200, 100}, {200, 100}, 2), G(Kind::PinchMove, 1, {150, 100}, {150, 100}, 3),
        G(Kind::PinchEnd, 1, {150, 100}, {150, 100}, 3)}},
      {"a second finger while dragging ends the drag; a third finger changes nothing",
       {Down(1, 100, 100), Move(1, 100, 200), Down(2, 100, 300), Down(3, 500, 500), Move(3, 600, 600),
        Move(2, 100, 400), Up(3, 600, 600), Up(2, 100, 400), Up(1, 100, 200)},
       {G(Kind::Press, 1, {100, 100}), G(Kind::DragBegin, 1, {100, 200}, {100, 100}),
        G(Kind::DragEnd, 1, {100, 200}, {100, 100}), G(Kind::PinchBegin, 1, {100, 250}),
        G(Kind::PinchMove, 1, {100, 300}, {100, 300}, 2), G(Kind::PinchEnd, 1, {100, 300}, {100, 300}, 2)}},
      {"after a pinch every finger must lift before a new press",
       {Down(1, 0, 0), Down(2, 100, 0), Up(2, 100, 0), Down(3, 50, 50), Up(3, 50, 50), Up(1, 0, 0), Down(4, 7, 7),
        Up(4, 7, 7)},
       {G(Kind::Press, 1, {0, 0}), G(Kind::Cancel, 1, {0, 0}, {0, 0}), G(Kind::PinchBegin, 1, {50, 0}),
        G(Kind::PinchEnd, 1, {50, 0}), G(Kind::Press, 4, {7, 7}), G(Kind::Tap, 4, {7, 7}, {7, 7})}},
      {"the other mouse button presses and releases once, beside a left press",
       {Ev(PointerPhase::Down, 0, 5, 5, 0, PointerButton::Secondary), Down(0, 5, 5),
        Ev(PointerPhase::Move, 0, 50, 5, 0, PointerButton::Secondary), Up(0, 6, 5),
        Ev(PointerPhase::Up, 0, 50, 5, 0, PointerButton::Secondary),
        Ev(PointerPhase::Up, 0, 50, 5, 0, PointerButton::Secondary)},
       {G(Kind::SecondaryPress, 0, {5, 5}), G(Kind::Press, 0, {5, 5}), G(Kind::Tap, 0, {6, 5}, {5, 5}),
        G(Kind::SecondaryRelease, 0, {50, 5})}},
      {"events of a pointer that is not down, and a repeated down, decide nothing",
       {Move(7, 1, 1), Up(7, 1, 1), Cancel(7, 1, 1), Down(0, 10, 10), Down(0, 90, 90), Up(0, 10, 10)},
       {G(Kind::Press, 0, {10, 10}), G(Kind::Tap, 0, {10, 10}, {10, 10})}},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the name tells
  // which one failed.
  for (const Case& c : cases) EXPECT_EQ(Gestures(c.steps), c.expected) << c.name;
}

// The second press comes 0.25 s after the first release (0.35 - 0.1) and about 36 pixels from it
// (30 across, 20 down), inside both limits. The double tap's point is where the second tap let go,
// and its start is the place of the first.
TEST(GestureRecognizerTest, TwoQuickNearTapsAreADoubleTapAfterBothTaps) {
  // On the 1000-pixel screen: a second press within 0.3 s of the first release and 50
  // pixels of it. Both taps are reported as taps, the double tap after the second.
  EXPECT_EQ(Gestures({Down(0, 100, 100, 0), Up(0, 100, 100, 0.1), Down(0, 130, 120, 0.35), Up(0, 131, 120, 0.4)}),
            (std::vector<Gesture>{G(Kind::Press, 0, {100, 100}), G(Kind::Tap, 0, {100, 100}, {100, 100}),
                                  G(Kind::Press, 0, {130, 120}), G(Kind::Tap, 0, {131, 120}, {130, 120}),
                                  G(Kind::DoubleTap, 0, {131, 120}, {100, 100})}));

  // These cases compare counts rather than whole lists, so the presses, drags and long presses
  // around the taps need not be spelled out.
  struct Count {
    std::string name;
    std::vector<Step> steps;
    // Signed, like the result of count_if, so that the comparisons do not mix signedness.
    long taps, doubleTaps;
  };
  // The misses lie just past the limits: 0.41 - 0.1 is 0.31 s, and 151 - 100 is 51 pixels. In the
  // cases with a drag or a right click between, the last press is still only 0.15 s after the
  // first release and at the same spot, so nothing but the interruption can prevent the pair. With
  // four taps the second closes a pair and the third opens a new one; reusing the second tap would
  // give three.
  const Count cases[] = {
      {"two fingers' taps one after the other",
       {Down(3, 100, 100, 0), Up(3, 100, 100, 0.05), Down(4, 100, 100, 0.2), Up(4, 100, 100, 0.25)},
       2,
       1},
      {"too late", {Down(0, 100, 100, 0), Up(0, 100, 100, 0.1), Down(0, 100, 100, 0.41), Up(0, 100, 100, 0.45)}, 2, 0},
      {"too far", {Down(0, 100, 100, 0), Up(0, 100, 100, 0.1), Down(0, 100, 151, 0.2), Up(0, 100, 151, 0.25)}, 2, 0},
      {"a long press first",
       {Down(0, 100, 100, 0), At(0.6), Up(0, 100, 100, 0.7), Down(0, 100, 100, 0.8), Up(0, 100, 100, 0.85)},
       2,
       0},
      {"a long press second",
       {Down(0, 100, 100, 0), Up(0, 100, 100, 0.05), Down(0, 100, 100, 0.1), At(0.7), Up(0, 100, 100, 0.75)},
       2,
       0},
      {"a drag between",
       {Down(0, 100, 100, 0), Up(0, 100, 100, 0.05), Down(0, 100, 100, 0.1), Move(0, 100, 130, 0.12),
        Up(0, 100, 130, 0.15), Down(0, 100, 100, 0.2), Up(0, 100, 100, 0.25)},
       2,
       0},
      {"a right click between",
       {Down(0, 100, 100, 0), Up(0, 100, 100, 0.05), Ev(PointerPhase::Down, 0, 100, 100, 0.1, PointerButton::Secondary),
        Ev(PointerPhase::Up, 0, 100, 100, 0.12, PointerButton::Secondary), Down(0, 100, 100, 0.2),
        Up(0, 100, 100, 0.25)},
       2,
       0},
      {"a cancelled second press",
       {Down(0, 100, 100, 0), Up(0, 100, 100, 0.05), Down(0, 100, 100, 0.1), Cancel(0, 100, 100, 0.15)},
       1,
       0},
      {"four quick taps are two pairs, not three",
       {Down(0, 100, 100, 0), Up(0, 100, 100, 0.05), Down(0, 100, 100, 0.1), Up(0, 100, 100, 0.15),
        Down(0, 100, 100, 0.2), Up(0, 100, 100, 0.25), Down(0, 100, 100, 0.3), Up(0, 100, 100, 0.35)},
       4,
       2},
  };
  auto count = [](const std::vector<Gesture>& all, Kind kind) {
    return std::count_if(all.begin(), all.end(), [kind](const Gesture& g) { return g.kind == kind; });
  };
  for (const Count& c : cases) {
    const std::vector<Gesture> got = Gestures(c.steps);
    EXPECT_EQ(count(got, Kind::Tap), c.taps) << c.name;
    EXPECT_EQ(count(got, Kind::DoubleTap), c.doubleTaps) << c.name;
  }
  // A lost window forgets the first tap.
  GestureRecognizer r;
  // Without the Reset these times would make a double tap: the second press follows the first
  // release by 0.05 s at the same point.
  r.Feed({0, PointerPhase::Down, {0, 0}, 0}, kScreenHeight);
  r.Feed({0, PointerPhase::Up, {0, 0}, 0.05}, kScreenHeight);
  r.Reset();
  r.Feed({0, PointerPhase::Down, {0, 0}, 0.1}, kScreenHeight);
  // Looking at this one result is enough, because a double tap is reported together with the
  // release that completes it.
  EXPECT_EQ(count(r.Feed({0, PointerPhase::Up, {0, 0}, 0.15}, kScreenHeight), Kind::DoubleTap), 0);
}

TEST(GestureRecognizerTest, SlopIsAShareOfTheScreenHeight) {
  // The 15 pixels lie between the two slops, 20 and 10, so the same steps end as a tap on one
  // screen and as a drag on the other.
  const std::vector<Step> steps = {Down(0, 0, 0), Move(0, 15, 0), Up(0, 15, 0)};
  EXPECT_EQ(Gestures(steps, 2000).back().kind, Kind::Tap);  // 20 pixels of slop
  EXPECT_EQ(Gestures(steps, 1000).back().kind, Kind::DragEnd);
}

TEST(GestureRecognizerTest, ResetEndsWhatIsUnderWayAndForgetsThePointers) {
  GestureRecognizer r;
  r.Feed({0, PointerPhase::Down, {0, 0}, 0}, kScreenHeight);
  r.Feed({0, PointerPhase::Move, {0, 30}, 0}, kScreenHeight);
  // The same pointer id goes down with the other button during the drag, so two things are under
  // way at once.
  r.Feed({0, PointerPhase::Down, {0, 0}, 0, PointerButton::Secondary}, kScreenHeight);
  // The drag ends at its last point and comes before the release of the other button, which is
  // reported where that button went down.
  EXPECT_EQ(r.Reset(), (std::vector<Gesture>{G(Kind::DragEnd, 0, {0, 30}, {0, 0}), G(Kind::SecondaryRelease, 0, {})}));
  EXPECT_EQ(r.PointersDown(), 0);
  // The pointer was forgotten, so its late release is like that of one that never went down.
  EXPECT_TRUE(r.Feed({0, PointerPhase::Up, {0, 30}, 0}, kScreenHeight).empty());
  EXPECT_TRUE(r.Reset().empty());
  EXPECT_EQ(r.Feed({0, PointerPhase::Down, {1, 1}, 0}, kScreenHeight).front().kind, Kind::Press);
  // A press not yet decided ends as a Cancel, whereas the drag above ended as a DragEnd.
  EXPECT_EQ(r.Reset(), (std::vector<Gesture>{G(Kind::Cancel, 0, {1, 1}, {1, 1})}));
}

}  // namespace
}  // namespace Orvek::Platform
