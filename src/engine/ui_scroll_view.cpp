/*
 * Scrolls a content rectangle under a viewport and holds it within its range on the enabled axes.
 * Drags, wheel steps, flings and the pan of a pinch go through MoveContent, which measures both
 * rectangles in the viewport's space, clamps the move and lets ShiftContent write the anchored
 * position. OnAfterFrame turns a drag into a velocity and, once the drag has ended, spends it
 * frame by frame. Zooming is left to the view's handler, with one process-wide pinch state tying
 * PinchBegin, PinchMove and PinchEnd together.
 */
#include "engine/ui_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/services.h"
#include "engine/ui_layout_pass.h"

namespace Orvek::Platform {

namespace detail {
namespace {
std::vector<ScrollView*>& ScrollList() {
  static std::vector<ScrollView*> list;
  return list;
}
}  // namespace
// Erasing first keeps a view from being listed twice; enabling it again moves it to the end.
void RegisterScrollView(ScrollView* view, bool enabled) {
  auto& list = ScrollList();
  list.erase(std::remove(list.begin(), list.end(), view), list.end());
  if (enabled) list.push_back(view);
}
const std::vector<ScrollView*>& EnabledScrollViews() { return ScrollList(); }
}  // namespace detail

namespace {
Rect Bounds(const std::array<Vec3, 4>& corners, const Matrix4& toSpace) {
  Vec3 lo = toSpace.TransformPoint(corners[0]), hi = lo;
  for (const auto& c : corners) {
    Vec3 p = toSpace.TransformPoint(c);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), 0};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), 0};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
}  // namespace

RectTransform* ScrollView::Viewport() const {
  if (auto* v = viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

Rect ScrollView::ViewBounds() const {
  Ui::EnsureLayout(Object());
  RectTransform* v = Viewport();
  return v ? v->GetRect() : Rect{};
}

Rect ScrollView::ContentBounds() const {
  RectTransform* v = Viewport();
  RectTransform* c = content.Get();
  if (!v || !c) return {};
  // Layout first: the viewport's matrix is only right once it has been placed.
  Ui::EnsureLayout(Object());
  auto corners = c->GetWorldCorners();
  return Bounds(corners, v->Object()->WorldMatrix().InverseAffine());
}

Vec2 ScrollView::NormalizedPosition() const {
  Rect cb = ContentBounds(), vb = ViewBounds();
  return {ScrollNormalized(cb.x, cb.width, vb.x, vb.width), ScrollNormalized(cb.y, cb.height, vb.y, vb.height)};
}

void ScrollView::SetNormalizedPosition(Vec2 p) { SetNormalized(p, true, true); }
void ScrollView::SetHorizontalNormalizedPosition(float x) { SetNormalized({x, 0}, true, false); }
void ScrollView::SetVerticalNormalizedPosition(float y) { SetNormalized({0, y}, false, true); }

// Content that fits the viewport has no range, so its delta stays 0; with no delta at all, no
// event fires. The velocity is left alone, so a fling goes on from the new place.
void ScrollView::SetNormalized(Vec2 p, bool setX, bool setY) {
  if (!content || !Viewport()) return;
  Rect cb = ContentBounds(), vb = ViewBounds();
  Vec2 delta{0, 0};
  if (setX && cb.width > vb.width) delta.x = ScrollContentMin(p.x, cb.width, vb.x, vb.width) - cb.x;
  if (setY && cb.height > vb.height) delta.y = ScrollContentMin(p.y, cb.height, vb.y, vb.height) - cb.y;
  if (delta.x == 0 && delta.y == 0) return;
  ShiftContent(delta);
  onValueChanged.Invoke(Object());
}

// Needs content and Viewport() to be non-null: the callers check both.
void ScrollView::ShiftContent(Vec2 delta) {
  // From the viewport's space into the space the content's anchored position lives in.
  Vec3 world = Viewport()->Object()->WorldMatrix().TransformVector({delta.x, delta.y, 0});
  GameObject* parent = content->Object()->Parent();
  Vec3 local = parent ? parent->WorldMatrix().InverseAffine().TransformVector(world) : world;
  Vec2 ap = content->AnchoredPosition();
  content->SetAnchoredPosition({ap.x + local.x, ap.y + local.y});
}

void ScrollView::MoveContent(Vec2 delta) {
  if (!content || !Viewport()) return;
  Rect cb = ContentBounds(), vb = ViewBounds();
  Vec2 before = NormalizedPosition();
  float x = cb.x, y = cb.y;
  if (horizontal) {
    float want = cb.x + delta.x;
    // A result other than the wanted position means the content met its end, so the fling stops on
    // this axis alone.
    x = ClampContentMin(want, cb.width, vb.x, vb.width, cb.x);
    if (x != want) velocity_.x = 0;
  }
  if (vertical) {
    float want = cb.y + delta.y;
    y = ClampContentMin(want, cb.height, vb.y, vb.height, cb.y);
    if (y != want) velocity_.y = 0;
  }
  if (x == cb.x && y == cb.y) return;
  ShiftContent({x - cb.x, y - cb.y});
  // Measured again after the shift: where the content fits, the axis reads 0 before and after, so
  // such a move raises no event.
  if (!(NormalizedPosition() == before)) onValueChanged.Invoke(Object());
}

// Catches content that was resized or moved from outside. The correction goes through MoveContent,
// so a disabled axis is not corrected.
void ScrollView::ClampContent() {
  if (!content || !Viewport()) return;
  Rect cb = ContentBounds(), vb = ViewBounds();
  float x = ClampContentMin(cb.x, cb.width, vb.x, vb.width, cb.x);
  float y = ClampContentMin(cb.y, cb.height, vb.y, vb.height, cb.y);
  if (x != cb.x || y != cb.y) {
    Vec2 keep = velocity_;
    bool wasDragging = dragging_;
    MoveContent({x - cb.x, y - cb.y});
    if (wasDragging) velocity_ = keep;
  }
}

void ScrollView::BeginDrag() {
  dragging_ = true;
  velocity_ = {0, 0};
  dragMoved_ = {0, 0};
}

void ScrollView::DragBy(Vec2 screenDelta) {
  RectTransform* v = Viewport();
  if (!dragging_ || !v) return;
  Vec3 local = v->Object()->WorldMatrix().InverseAffine().TransformVector({screenDelta.x, screenDelta.y, 0});
  Vec2 d{horizontal ? local.x : 0, vertical ? local.y : 0};
  // Sums the finger's movement, including what the clamp refuses, until OnAfterFrame reads it;
  // several calls in one frame count together.
  dragMoved_.x += d.x;
  dragMoved_.y += d.y;
  MoveContent(d);
}

void ScrollView::EndDrag() { dragging_ = false; }

void ScrollView::Wheel(Vec2 steps) {
  velocity_ = {0, 0};
  // The content moves against the scroll direction: one step up with a wheelStep of 30 moves it 30
  // units down, showing what lies above.
  MoveContent({-steps.x * wheelStep, -steps.y * wheelStep});
}

namespace {
// The pinch under way: its view, the midpoint and scale last seen.
struct PinchState {
  Ref<ScrollView> view;
  Vec2 point{0, 0};
  float scale = 1;
};
PinchState& Pinch() {
  static PinchState state;
  return state;
}

ScrollView* ZoomingViewAt(Vec2 p) {
  for (ScrollView* sv : detail::EnabledScrollViews()) {
    RectTransform* v = sv->Zooms() && sv->IsActiveAndEnabled() ? sv->Viewport() : nullptr;
    const Canvas* canvas = v ? v->GetCanvas() : nullptr;
    if (canvas && canvas->ScreenRectOf(*v).Contains(p)) return sv;
  }
  return nullptr;
}
}  // namespace

bool ScrollView::ZoomAt(Vec2 p, float factor) {
  ScrollView* sv = ZoomingViewAt(p);
  if (!sv || !(factor > 0)) return false;
  sv->velocity_ = {0, 0};
  sv->zoomHandler_(p, factor);
  return true;
}

bool ScrollView::PinchBegin(Vec2 midpoint) {
  ScrollView* sv = ZoomingViewAt(midpoint);
  // Stored even when no view was hit: the null view replaces an earlier pinch, and PinchMove then
  // returns false.
  Pinch() = {Ref<ScrollView>(sv), midpoint, 1};
  if (sv) sv->velocity_ = {0, 0};
  return sv != nullptr;
}

bool ScrollView::PinchMove(Vec2 midpoint, float scale) {
  PinchState& pinch = Pinch();
  ScrollView* sv = pinch.view.Get();
  if (!sv || !sv->zoomHandler_ || !(scale > 0)) return false;
  // The content under the fingers follows them: pan by the midpoint's move, then zoom
  // about where it is now.
  if (RectTransform* v = sv->Viewport()) {
    const Vec3 d = v->Object()->WorldMatrix().InverseAffine().TransformVector(
        {midpoint.x - pinch.point.x, midpoint.y - pinch.point.y, 0});
    sv->MoveContent({d.x, d.y});
  }
  // The handler gets the change since the last move, while scale counts from the pinch's start:
  // going from 1.5 to 1.8 passes 1.2.
  if (scale != pinch.scale) sv->zoomHandler_(midpoint, scale / pinch.scale);
  sv->velocity_ = {0, 0};
  pinch.point = midpoint;
  pinch.scale = scale;
  return true;
}

void ScrollView::PinchEnd() { Pinch() = {}; }

void ScrollView::OnAfterFrame() {
  float dt = FrameTime::UnscaledDelta();
  if (dragging_) {
    if (dt > 0) {
      // Moves the velocity part of the way to this frame's speed: 10 units in 0.02 s is 500 per
      // second, and k = 0.2 takes a velocity of 0 to 100. The cap at 1 prevents overshoot on long
      // frames. A finger held still pulls the velocity towards 0.
      float k = std::min(1.0f, dt * 10);
      velocity_.x += (dragMoved_.x / dt - velocity_.x) * k;
      velocity_.y += (dragMoved_.y / dt - velocity_.y) * k;
    }
    dragMoved_ = {0, 0};
  } else if (!inertia) {
    velocity_ = {0, 0};
  } else if (dt > 0 && (velocity_.x != 0 || velocity_.y != 0)) {
    Vec2 step{velocity_.x * dt, velocity_.y * dt};
    MoveContent(step);  // zeroes an axis that runs into its end
    velocity_ = {DecayVelocity(velocity_.x, decelerationRate, dt), DecayVelocity(velocity_.y, decelerationRate, dt)};
  }
  if (!horizontal) velocity_.x = 0;
  if (!vertical) velocity_.y = 0;
  // Runs even at rest, since layout or a zoom handler may have resized the content.
  ClampContent();
}

void ScrollView::OnEnabled() {
  UiComponent::OnEnabled();
  detail::RegisterScrollView(this, true);
}

void ScrollView::OnDisabled() {
  UiComponent::OnDisabled();
  detail::RegisterScrollView(this, false);
  dragging_ = false;
  velocity_ = {0, 0};
}

// velocity_, dragging_ and zoomHandler_ are runtime state and are not visited.
void ScrollView::VisitFields(FieldVisitor& v) {
  UiComponent::VisitFields(v);
  v.Field("content", content);
  v.Field("viewport", viewport);
  v.Field("horizontal", horizontal);
  v.Field("vertical", vertical);
  v.Field("inertia", inertia);
  v.Field("decelerationRate", decelerationRate);
  v.Field("wheelStep", wheelStep);
  v.Field("onValueChanged", onValueChanged);
}

static ComponentRegistrar<ScrollView> gScrollViewType("ScrollView");

// Empty on purpose: calling it makes the linker keep this file, and with it the registrar above.
void detail::LinkScrollView() {}

}  // namespace Orvek::Platform
