#include "engine/gesture_input.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/services.h"
#include "engine/ui_element.h"
#include "engine/ui_event_system.h"
#include "engine/ui_scroll_view.h"

namespace Orvek::Platform {

namespace {
struct DoubleTapEntry {
  const void* owner;
  PointerInput::DoubleTapHandler handler;
};
std::vector<DoubleTapEntry>& DoubleTapHandlers() {
  static std::vector<DoubleTapEntry> handlers;
  return handlers;
}
}  // namespace

void PointerInput::AddDoubleTapHandler(const void* owner, DoubleTapHandler handler) {
  RemoveDoubleTapHandler(owner);
  if (handler) DoubleTapHandlers().push_back({owner, std::move(handler)});
}

void PointerInput::RemoveDoubleTapHandler(const void* owner) {
  auto& handlers = DoubleTapHandlers();
  handlers.erase(
      std::remove_if(handlers.begin(), handlers.end(), [owner](const DoubleTapEntry& e) { return e.owner == owner; }),
      handlers.end());
}

bool PointerInput::DoubleTap(Vec2 screenPoint) {
  // A copy: a handler may add or remove handlers (a screen it opens or closes); one
  // removed meanwhile is not asked.
  const std::vector<DoubleTapEntry> handlers = DoubleTapHandlers();
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
    const auto& live = DoubleTapHandlers();
    if (std::none_of(live.begin(), live.end(), [&](const DoubleTapEntry& e) { return e.owner == it->owner; })) continue;
    if (it->handler(screenPoint)) return true;
  }
  return false;
}

bool PointerInput::Feed(const PointerEvent& event) { return Deliver(recognizer_.Feed(event, Ui::ScreenSize().y)); }

bool PointerInput::Advance(double now) { return Deliver(recognizer_.Advance(now)); }

bool PointerInput::Reset() { return Deliver(recognizer_.Reset()); }

bool PointerInput::Deliver(const std::vector<Gesture>& gestures) {
  bool acted = false;
  for (const Gesture& g : gestures) {
    using Kind = Gesture::Kind;
    if (g.kind == Kind::SecondaryRelease) {
      Pointer::SetSecondaryHeld(false);
      acted = true;
      continue;
    }
    EventSystem* es = EventSystem::Current();
    if (!es) continue;
    switch (g.kind) {
      case Kind::Press: es->PointerDown(g.point); break;
      case Kind::Tap: es->PointerUp(g.point); break;
      // A release far off the screen lets the press go without clicking.
      case Kind::Cancel: es->PointerUp({-1e9f, -1e9f}); break;
      case Kind::DragBegin:
        es->BeginDrag(g.start);
        es->DragTo(g.point);
        break;
      case Kind::DragMove: es->DragTo(g.point); break;
      case Kind::DragEnd: es->EndDrag(); break;
      case Kind::SecondaryPress:
        // Held first: a stroke across cells starts from the one the click marks.
        Pointer::SetSecondaryHeld(true);
        es->SecondaryTapAt(g.point);
        break;
      // Two fingers zoom the zooming view under them (the board), about their midpoint.
      case Kind::PinchBegin:
        if (!ScrollView::PinchBegin(g.point)) continue;
        break;
      case Kind::PinchMove:
        if (!ScrollView::PinchMove(g.point, g.scale)) continue;
        break;
      case Kind::PinchEnd: ScrollView::PinchEnd(); break;
      case Kind::DoubleTap:
        if (!DoubleTap(g.point)) continue;
        break;
      case Kind::LongPress:
      case Kind::SecondaryRelease: continue;
    }
    acted = true;
  }
  return acted;
}

}  // namespace Orvek::Platform
