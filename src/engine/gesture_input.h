#pragma once
// A backend's pointer events, judged by one GestureRecognizer and acted on through the
// current event dispatcher, the same way on every backend: a press shows the button
// pressed, a tap clicks it, a drag moves the scroll view under the press (a drag also
// cancels the press), the other mouse button right-clicks and is held for what a held
// button strokes across, two fingers zoom the zooming view under them, and a double tap
// goes to whoever asked for double taps (it comes after its two taps have clicked).
// Long presses are decided but nothing in the game takes them yet.
//
// Ownership: a backend owns one for its window; the dispatcher is looked up
// (EventSystem::Current) for every gesture, never kept. A double-tap handler belongs to
// whoever added it, who removes it (by its owner key) before it goes. Main thread.
#include <functional>

#include "engine/gesture.h"

namespace Orvek::Platform {

class PointerInput {
 public:
  // True when a gesture reached the game (what is shown may change).
  bool Feed(const PointerEvent& event);
  // A press held still becomes a long press by now (seconds, the events' clock).
  bool Advance(double now);
  // The window lost its pointers: a press under way ends without a tap, a drag ends.
  bool Reset();
  const GestureRecognizer& Recognizer() const noexcept { return recognizer_; }

  // Takes a double tap at a screen point; true when it acted on it. Handlers are asked
  // the latest first until one acts, the same for every backend's input.
  using DoubleTapHandler = std::function<bool(Vec2 screenPoint)>;
  static void AddDoubleTapHandler(const void* owner, DoubleTapHandler handler);
  static void RemoveDoubleTapHandler(const void* owner);
  // What a double tap at the point does: false when no handler acted.
  static bool DoubleTap(Vec2 screenPoint);

 private:
  GestureRecognizer recognizer_;
  static bool Deliver(const std::vector<Gesture>& gestures);
};

}  // namespace Orvek::Platform
