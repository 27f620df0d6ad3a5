#pragma once
// The one judge of what a pointer did. Backends feed it raw pointer events (a mouse is
// one pointer, each finger its own) and it decides: a press, a tap, a drag once the
// pointer moved past the slop, a long press, the mouse's other button, a double tap, and
// a pinch when a second finger joins the first. Nothing here knows widgets or a
// platform; what a gesture does to the scene is PointerInput's (gesture_input.h).
//
// Ownership: plain values; a recognizer holds only the pointers that are down.
#include <optional>
#include <vector>

#include "base/json/json_value.h"

namespace Orvek::Platform {

using Utility::Vec2;

enum class PointerPhase { Down, Move, Up, Cancel };
// A finger is Primary; the mouse's other buttons reach the game as keys or not at all.
enum class PointerButton { Primary, Secondary };

struct PointerEvent {
  int id = 0;
  PointerPhase phase = PointerPhase::Down;
  Vec2 point;       // screen pixels, y upward
  double time = 0;  // seconds, one steady clock for every event of a recognizer
  PointerButton button = PointerButton::Primary;
};

struct Gesture {
  enum class Kind {
    Press,             // a first pointer went down at point
    LongPress,         // the press stayed within the slop for the long-press time; point is where it went down
    Tap,               // released within the slop, at point
    DragBegin,         // moved past the slop: start is the press point, point where it is now
    DragMove,          // point
    DragEnd,           // released or cancelled while dragging, at point
    Cancel,            // the press ends without a tap (cancelled, or a second finger came)
    SecondaryPress,    // the mouse's other button went down at point
    SecondaryRelease,  // and came up
    PinchBegin,        // a second finger joined: point is the fingers' midpoint, scale 1
    PinchMove,         // point the midpoint, scale the fingers' distance over the distance at PinchBegin
    PinchEnd,          // one of the two fingers lifted
    // Right after the Tap it follows: a second tap soon after a first one and near it,
    // at point (the second tap's), start the first tap's point. Both taps are still
    // taps: what a tap does twice is not undone by what a double tap does.
    DoubleTap,
  };
  Kind kind = Kind::Press;
  int pointer = 0;  // the pointer id; for a pinch, the first finger's
  Vec2 point;
  Vec2 start;
  float scale = 1;
  bool operator==(const Gesture&) const = default;
};

struct GestureRules {
  // A finger trembles while it taps: a move shorter than this fraction of the screen's
  // height is no drag.
  float slopFraction = 0.01f;
  double longPressSeconds = 0.5;
  // A second press this soon after the first tap's release, and within this fraction
  // of the screen's height of where that tap landed, makes a double tap.
  double doubleTapSeconds = 0.3;
  float doubleTapFraction = 0.05f;
};

class GestureRecognizer {
 public:
  explicit GestureRecognizer(GestureRules rules = {}) : rules_(rules) {}

  // The gestures one event decides, in order (often none). screenHeight sizes the slop.
  std::vector<Gesture> Feed(const PointerEvent& event, float screenHeight);
  // Time passing with no event: a press held still becomes a long press. Feed does this
  // itself with the event's time.
  std::vector<Gesture> Advance(double now);
  // Forgets every pointer (the window lost them); a press or drag under way ends as if
  // cancelled.
  std::vector<Gesture> Reset();

  const GestureRules& Rules() const noexcept { return rules_; }
  // How many pointers are down now, and whether this one is.
  int PointersDown() const noexcept { return static_cast<int>(down_.size()); }
  bool IsDown(int id) const;

 private:
  struct Down {
    int id = 0;
    Vec2 start;
    Vec2 last;
    double time = 0;
  };
  // One pointer pressing or dragging; two pinching; Spent while the fingers left over
  // from a pinch (or a third finger) lift without a gesture.
  enum class Mode { Idle, Single, Dragging, Pinching, Spent };

  GestureRules rules_;
  std::vector<Down> down_;
  Mode mode_ = Mode::Idle;
  bool longPressed_ = false;
  bool secondaryDown_ = false;
  float pinchDistance_ = 1;
  // The last tap that may begin a double tap: where and when it was released.
  struct LastTap {
    Vec2 point;
    double time = 0;
  };
  std::optional<LastTap> lastTap_;
  // Whether the press under way began soon enough and near enough after lastTap_,
  // and where that first tap was.
  bool secondTap_ = false;
  Vec2 firstTap_;

  Down* Find(int id);
  void Moved(Down& d, Vec2 p, float slop, std::vector<Gesture>& out);
  void Lifted(int id, Vec2 p, double time, bool cancelled, std::vector<Gesture>& out);
  Gesture Pinch(Gesture::Kind kind) const;
};

}  // namespace Orvek::Platform
