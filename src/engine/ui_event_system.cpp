/*
 * Routes screen points to buttons and scroll views, and keeps button tints in step with their
 * state. Each gesture starts with a hit test, climbs from the graphic found to a control above it,
 * and then calls that control. The dispatcher holds a press or drag between calls, so a release or
 * a further drag step acts on what the earlier call stored. Taps, presses and new drags first end
 * whatever gesture was in progress. Enabled dispatchers sit in one shared list whose last entry is
 * the current one.
 */
#include "engine/ui_event_system.h"

#include <algorithm>

#include "engine/services.h"
#include "engine/ui_layout_pass.h"

namespace Orvek::Platform {

// ---------------------------------------------------------------- Button

void Button::SetInteractable(bool v) {
  interactable = v;
  // Without this, a button locked while held would show the pressed colour again once unlocked.
  if (!v) pressed_ = false;
  ApplyTint();
}

Graphic* Button::TargetGraphic() const {
  if (auto* g = targetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

bool Button::IsInteractable() const { return interactable && CombinedGroupState(*Object()).interactable; }

Button::State Button::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  // Disabled outranks both flags and pressed outranks hovered, so a held button under the mouse
  // shows the pressed colour.
  return pressed_ ? State::Pressed : hovered_ ? State::Hovered : State::Normal;
}

void Button::ApplyTint() {
  Graphic* g = TargetGraphic();
  if (!g) return;
  switch (CurrentState()) {
    case State::Normal: g->SetTint(normalColor); break;
    case State::Hovered: g->SetTint(hoverColor); break;
    case State::Pressed: g->SetTint(pressedColor); break;
    case State::Disabled: g->SetTint(disabledColor); break;
  }
}

void Button::PointerDown() {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTint();
}

void Button::PointerUp() {
  // No interactable check here, unlike PointerDown: a button locked during a press must still be
  // released.
  pressed_ = false;
  ApplyTint();
}

void Button::Click() {
  // Checked again because the press and release handlers do not decide this; the pressed flag
  // plays no part, so the caller judges whether a gesture counts as a click.
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke(Object());
}

void Button::SecondaryClick() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onSecondaryClick.Invoke(Object());
}

void Button::SetHovered(bool hovered) {
  if (hovered == hovered_) return;
  hovered_ = hovered;
  ApplyTint();
}

void Button::OnEnabled() {
  UiComponent::OnEnabled();
  ApplyTint();
}

void Button::OnDisabled() {
  UiComponent::OnDisabled();
  pressed_ = false;
  hovered_ = false;
  // White is the neutral multiplier, so a graphic that outlives its disabled button is drawn in
  // its own colour.
  if (Graphic* g = TargetGraphic()) g->SetTint({1, 1, 1, 1});
}

// Widget groups above may have changed since the last frame.
void Button::OnAfterFrame() {
  // Comparing one counter avoids walking the groups above every button on every frame.
  std::uint64_t seen = WidgetGroup::InteractivityGeneration();
  if (seen == seenInteractivity_) return;
  seenInteractivity_ = seen;
  ApplyTint();
}

void Button::VisitFields(FieldVisitor& v) {
  UiComponent::VisitFields(v);
  v.Field("interactable", interactable);
  v.Field("targetGraphic", targetGraphic);
  v.Field("normalColor", normalColor);
  v.Field("hoverColor", hoverColor);
  v.Field("pressedColor", pressedColor);
  v.Field("disabledColor", disabledColor);
  v.Field("onClick", onClick);
  v.Field("onSecondaryClick", onSecondaryClick);
}

// ---------------------------------------------------------------- EventSystem

namespace {
std::vector<EventSystem*>& Systems() {
  static std::vector<EventSystem*> list;
  return list;
}

Button* ButtonFor(const Graphic* g) {
  if (!g) return nullptr;
  Button* b = g->Object()->GetComponentInParent<Button>();
  // An inactive or disabled button ends the search with null; no button further up is tried.
  return b && b->IsActiveAndEnabled() ? b : nullptr;
}
}  // namespace

EventSystem* EventSystem::Current() { return Systems().empty() ? nullptr : Systems().back(); }

InputModule* EventSystem::Module() const { return GetComponent<InputModule>(); }

bool EventSystem::InputEnabled() const {
  InputModule* m = Module();
  return IsActiveAndEnabled() && m && m->IsActiveAndEnabled();
}

Graphic* EventSystem::HitTest(Vec2 p) const {
  auto widgets = detail::CollectWidgets(Object()->GetScene());
  // Walks from the end of the list, so the later of two overlapping widgets wins.
  for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!g->TapTarget() || !it->group.blocksTaps) continue;
    if (it->clipped && !it->clip.Contains(p)) continue;
    auto* rt = g->GetComponent<RectTransform>();
    if (!rt) continue;
    Rect r = rt->Layout().rect;  // laid out by CollectWidgets
    // The clip is tested in screen space, but the rectangle is in the widget's own space, so the
    // point is moved there first. For a widget at (100, 50) scaled by 2, the point (120, 50)
    // becomes (10, 0).
    Vec3 local = g->Object()->WorldMatrix().InverseAffine().TransformPoint({p.x, p.y, 0});
    if (r.Contains({local.x, local.y})) return g;
  }
  return nullptr;
}

bool EventSystem::TapAt(Vec2 p) {
  if (!InputEnabled()) return false;
  CancelInput();
  Button* b = ButtonFor(HitTest(p));
  if (!b || !b->IsInteractable()) return false;
  b->PointerDown();
  // Released before the click, so handlers run with the button no longer pressed.
  b->PointerUp();
  b->Click();
  return true;
}

bool EventSystem::SecondaryTapAt(Vec2 p) {
  if (!InputEnabled()) return false;
  CancelInput();
  Button* b = ButtonFor(HitTest(p));
  // A button without secondary handlers reports false, so the caller can tell that nothing took
  // the click.
  if (!b || !b->IsInteractable() || (b->onSecondaryClick.calls.empty() && b->onSecondaryClick.ListenerCount() == 0))
    return false;
  b->SecondaryClick();
  return true;
}

std::optional<Vec2> EventSystem::ScreenCenterOf(const GameObject& object) {
  if (!object.ActiveInHierarchy()) return std::nullopt;
  auto* rt = object.GetComponent<RectTransform>();
  if (!rt) return std::nullopt;
  auto corners = rt->GetWorldCorners();
  // Midpoint of two corners: (10, 20) and (50, 40) give (30, 30).
  Vec3 c{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f, 0};
  Canvas* canvas = rt->GetCanvas();
  return canvas ? canvas->WorldToScreenPoint(c) : Vec2{c.x, c.y};
}

bool EventSystem::TapObject(const GameObject& object) {
  auto p = ScreenCenterOf(object);
  return p && TapAt(*p);
}

bool EventSystem::PointerDown(Vec2 p) {
  // Comes before the input check, so even a refused press ends the previous gesture.
  CancelInput();
  if (!InputEnabled()) return false;
  Button* b = ButtonFor(HitTest(p));
  if (!b || !b->IsInteractable()) return false;
  b->PointerDown();
  pressed_ = Ref<Button>(b);
  return true;
}

bool EventSystem::PointerUp(Vec2 p) {
  Button* b = pressed_.Get();
  // Cleared before the click, so a handler that starts or cancels input finds no leftover press.
  pressed_.Reset();
  if (!b) return false;
  b->PointerUp();
  // Hit-tests afresh at the release point: sliding off, a widget now covering the button, or a
  // lock since the press all release it without a click.
  if (!InputEnabled() || ButtonFor(HitTest(p)) != b) return false;
  b->Click();
  return true;
}

bool EventSystem::BeginDrag(Vec2 p) {
  CancelInput();
  if (!InputEnabled()) return false;
  Graphic* g = HitTest(p);
  ScrollView* sv = g ? g->Object()->GetComponentInParent<ScrollView>() : nullptr;
  if (!sv || !sv->IsActiveAndEnabled()) return false;
  sv->BeginDrag();
  dragging_ = Ref<ScrollView>(sv);
  dragPoint_ = p;
  return true;
}

void EventSystem::DragTo(Vec2 p) {
  ScrollView* sv = dragging_.Get();
  if (!sv || !InputEnabled()) return;
  // Passes on only the movement since the last step: from (100, 100) to (100, 130) and then (100,
  // 150) sends (0, 30) and (0, 20).
  sv->DragBy({p.x - dragPoint_.x, p.y - dragPoint_.y});
  dragPoint_ = p;
}

void EventSystem::EndDrag() {
  if (ScrollView* sv = dragging_.Get()) sv->EndDrag();
  dragging_.Reset();
}

bool EventSystem::Wheel(Vec2 p, Vec2 steps) {
  if (!InputEnabled()) return false;
  // Unlike a tap or drag, the wheel leaves a held press or drag in place.
  Graphic* g = HitTest(p);
  ScrollView* sv = g ? g->Object()->GetComponentInParent<ScrollView>() : nullptr;
  if (!sv || !sv->IsActiveAndEnabled()) return false;
  sv->Wheel(steps);
  return true;
}

void EventSystem::CancelInput() {
  // Releases without calling Click, so a cancelled press never fires handlers.
  if (Button* b = pressed_.Get()) b->PointerUp();
  pressed_.Reset();
  EndDrag();
}

void EventSystem::OnCreate() {
  if (!Module()) Object()->AddComponent<InputModule>();
}

void EventSystem::OnEnabled() {
  UiComponent::OnEnabled();
  auto& list = Systems();
  // Removing first keeps one entry per dispatcher and moves a re-enabled one to the end, making it
  // current.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  list.push_back(this);
}

void EventSystem::OnDisabled() {
  UiComponent::OnDisabled();
  CancelInput();
  if (Button* b = hovered_.Get()) b->SetHovered(false);
  hovered_.Reset();
  hoverPoint_.reset();
  Pointer::SetHand(false);
  auto& list = Systems();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// A lock taken mid-gesture ends the gesture: nothing may act on a later release.
void EventSystem::OnFrame() {
  if (!InputEnabled()) CancelInput();
  UpdateHover();
}

// The button under the mouse, found again when the mouse moves and a few times a second
// while it stays (what lies under a still pointer changes when something scrolls or
// opens); the pointer shows a hand over it.
void EventSystem::UpdateHover() {
  // With input off the point is empty, which counts as a move if there was one before, so the old
  // hover is cleared at once.
  const std::optional<Vec2> p = InputEnabled() ? Pointer::Position() : std::nullopt;
  const double now = FrameTime::RealTime();
  const bool moved =
      p.has_value() != hoverPoint_.has_value() || (p && (p->x != hoverPoint_->x || p->y != hoverPoint_->y));
  // A still pointer last tested at 10.0 s is skipped at 10.1 and tested again at 10.25; with no
  // pointer there is nothing to repeat.
  if (!moved && (!p || now - hoverTime_ < 0.2)) return;
  hoverPoint_ = p;
  hoverTime_ = now;
  Button* b = p ? ButtonFor(HitTest(*p)) : nullptr;
  if (b && !b->IsInteractable()) b = nullptr;
  // The old button loses its hover before the new one gains it; SetHovered ignores an unchanged
  // value, so repeated tests cost no tinting.
  if (Button* old = hovered_.Get(); old && old != b) old->SetHovered(false);
  hovered_ = Ref<Button>(b);
  if (b) b->SetHovered(true);
  Pointer::SetHand(b != nullptr);
}

static ComponentRegistrar<Button> gButtonType("Button");
static ComponentRegistrar<InputModule> gInputModuleType("InputModule");
static ComponentRegistrar<EventSystem> gEventSystemType("EventSystem");

// Empty on purpose: a call from another source file makes the linker keep this one when it sits in
// a static library, and with it the registrars above.
void detail::LinkEventSystem() {}

}  // namespace Orvek::Platform
