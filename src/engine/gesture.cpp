/*
 * Turns raw pointer events into gestures with a state machine kept in mode_ and a list of the
 * pointers that are down. Feed first lets Advance report an overdue long press, then adds a
 * pointer, or passes it to Moved and Lifted. The list keeps press order: entry 0 is the finger
 * that taps or drags, entries 0 and 1 make the pinch. The mode goes back to Idle only when the
 * list is empty, so a new press gesture needs every finger up first.
 */
#include "engine/gesture.h"

#include <algorithm>
#include <cmath>

namespace Orvek::Platform {

namespace {
float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

// The result points into down_, so a later push_back or erase may leave it dangling.
GestureRecognizer::Down* GestureRecognizer::Find(int id) {
  auto it = std::find_if(down_.begin(), down_.end(), [id](const Down& d) { return d.id == id; });
  return it == down_.end() ? nullptr : &*it;
}

bool GestureRecognizer::IsDown(int id) const {
  return std::any_of(down_.begin(), down_.end(), [id](const Down& d) { return d.id == id; });
}

// Reads entries 0 and 1, so both fingers must still be in down_.
Gesture GestureRecognizer::Pinch(Gesture::Kind kind) const {
  const Vec2 a = down_[0].last, b = down_[1].last;
  Gesture g{kind, down_[0].id, {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}, {}, 1};
  g.start = g.point;
  // Fingers 200 pixels apart at the start and 300 now give 1.5.
  if (kind != Gesture::Kind::PinchBegin) g.scale = Distance(a, b) / pinchDistance_;
  return g;
}

std::vector<Gesture> GestureRecognizer::Feed(const PointerEvent& e, float screenHeight) {
  // Runs before the event is judged: with the default rules, a press at 0 s released at 0.6 s
  // gives LongPress, then Tap.
  std::vector<Gesture> out = Advance(e.time);
  if (e.button == PointerButton::Secondary) {
    lastTap_.reset();
    const bool down = e.phase == PointerPhase::Down;
    // A second press with no release between: the release was lost, the press is new.
    if (down)
      out.push_back({Gesture::Kind::SecondaryPress, e.id, e.point, e.point});
    else if ((e.phase == PointerPhase::Up || e.phase == PointerPhase::Cancel) && secondaryDown_)
      out.push_back({Gesture::Kind::SecondaryRelease, e.id, e.point, e.point});
    // A move says nothing about the button, so the held state stays for the release or Reset.
    if (e.phase != PointerPhase::Move) secondaryDown_ = down;
    return out;
  }
  const float slop = rules_.slopFraction * screenHeight;
  Down* d = Find(e.id);
  switch (e.phase) {
    case PointerPhase::Down:
      if (d) break;  // a pointer already down: its lost release is taken as no event
      down_.push_back({e.id, e.point, e.point, e.time});
      if (mode_ == Mode::Idle) {
        mode_ = Mode::Single;
        longPressed_ = false;
        // Timed from the first tap's release to this press, limits included: released at 1.0 s and
        // pressed at 1.25 s passes the default 0.3 s.
        secondTap_ = lastTap_ && e.time - lastTap_->time <= rules_.doubleTapSeconds &&
                     Distance(e.point, lastTap_->point) <= rules_.doubleTapFraction * screenHeight;
        if (secondTap_) firstTap_ = lastTap_->point;
        // Forgotten at every first press, so a drag or pinch in between breaks the pair; firstTap_
        // keeps the point.
        lastTap_.reset();
        out.push_back({Gesture::Kind::Press, e.id, e.point, e.point});
      } else if (down_.size() == 2 && (mode_ == Mode::Single || mode_ == Mode::Dragging)) {
        // A second finger makes the first one's press or drag a pinch.
        const Down& first = down_[0];
        out.push_back({mode_ == Mode::Dragging ? Gesture::Kind::DragEnd : Gesture::Kind::Cancel, first.id, first.last,
                       first.start});
        mode_ = Mode::Pinching;
        // At least one pixel, since later scales divide by it.
        pinchDistance_ = std::max(Distance(down_[0].last, down_[1].last), 1.0f);
        out.push_back(Pinch(Gesture::Kind::PinchBegin));
      }
      break;
    case PointerPhase::Move:
      if (d) Moved(*d, e.point, slop, out);
      break;
    case PointerPhase::Up:
    case PointerPhase::Cancel:
      if (!d) break;
      // A release reports where the pointer ended, which a last move may not have.
      if (e.phase == PointerPhase::Up) Moved(*d, e.point, slop, out);
      // Moved may just have begun a drag, in which case this ends it instead of tapping. The entry
      // d points to is erased here.
      Lifted(e.id, e.point, e.time, e.phase == PointerPhase::Cancel, out);
      break;
  }
  return out;
}

void GestureRecognizer::Moved(Down& d, Vec2 p, float slop, std::vector<Gesture>& out) {
  if (p == d.last) return;
  d.last = p;
  const std::size_t index = static_cast<std::size_t>(&d - down_.data());
  switch (mode_) {
    case Mode::Single:
      // Measured from the press point, so small moves add up; reaching the slop exactly starts the
      // drag.
      if (index != 0 || Distance(d.start, p) < slop) return;
      mode_ = Mode::Dragging;
      out.push_back({Gesture::Kind::DragBegin, d.id, p, d.start});
      return;
    case Mode::Dragging:
      if (index == 0) out.push_back({Gesture::Kind::DragMove, d.id, p, d.start});
      return;
    case Mode::Pinching:
      if (index < 2) out.push_back(Pinch(Gesture::Kind::PinchMove));
      return;
    case Mode::Idle:
    case Mode::Spent: return;
  }
}

// The id must be down: its entry is read and erased unchecked.
void GestureRecognizer::Lifted(int id, Vec2 p, double time, bool cancelled, std::vector<Gesture>& out) {
  auto it = std::find_if(down_.begin(), down_.end(), [id](const Down& d) { return d.id == id; });
  const std::size_t index = static_cast<std::size_t>(it - down_.begin());
  switch (mode_) {
    case Mode::Single:
      out.push_back({cancelled ? Gesture::Kind::Cancel : Gesture::Kind::Tap, id, p, it->start});
      // A press held long is a long press, never half of a double tap; a third quick
      // tap begins a new pair.
      if (cancelled || longPressed_) break;
      if (secondTap_) {
        out.push_back({Gesture::Kind::DoubleTap, id, p, firstTap_});
      } else {
        lastTap_ = LastTap{p, time};
      }
      break;
    // After a release, last already equals p; a cancel's own point is ignored.
    case Mode::Dragging: out.push_back({Gesture::Kind::DragEnd, id, it->last, it->start}); break;
    case Mode::Pinching:
      if (index >= 2) break;
      // Built before the erase below, while both fingers are still listed.
      out.push_back(Pinch(Gesture::Kind::PinchEnd));
      mode_ = Mode::Spent;  // the finger left on the glass starts nothing new
      break;
    case Mode::Idle:
    case Mode::Spent: break;
  }
  down_.erase(it);
  if (down_.empty()) mode_ = Mode::Idle;
}

std::vector<Gesture> GestureRecognizer::Advance(double now) {
  std::vector<Gesture> out;
  // Single mode guarantees an entry 0, and longPressed_ limits the report to one per press.
  if (mode_ == Mode::Single && !longPressed_ && now - down_[0].time >= rules_.longPressSeconds) {
    longPressed_ = true;
    out.push_back({Gesture::Kind::LongPress, down_[0].id, down_[0].start, down_[0].start});
  }
  return out;
}

std::vector<Gesture> GestureRecognizer::Reset() {
  std::vector<Gesture> out;
  if (!down_.empty()) {
    const Down& first = down_[0];
    switch (mode_) {
      case Mode::Single: out.push_back({Gesture::Kind::Cancel, first.id, first.last, first.start}); break;
      case Mode::Dragging: out.push_back({Gesture::Kind::DragEnd, first.id, first.last, first.start}); break;
      case Mode::Pinching: out.push_back(Pinch(Gesture::Kind::PinchEnd)); break;
      case Mode::Idle:
      case Mode::Spent: break;
    }
  }
  if (secondaryDown_) out.push_back({Gesture::Kind::SecondaryRelease, 0, {}, {}});
  // Cleared only after the closing gestures were built from these entries.
  down_.clear();
  mode_ = Mode::Idle;
  secondaryDown_ = false;
  lastTap_.reset();
  // longPressed_ needs no reset here, because the next first press clears it.
  secondTap_ = false;
  return out;
}

}  // namespace Orvek::Platform
