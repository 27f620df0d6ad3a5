#pragma once
// Buttons and the event dispatcher.
//
// Taps hit the topmost tap target (Graphic::TapTarget) under the point: a visible
// widget (object active, widget enabled) inside every clipping viewport above it,
// whose widget groups block taps. What lies beneath the topmost hit is never reached,
// so a covering widget takes the tap even when it does nothing with it. The tap then
// goes to the nearest button on the hit object or above it, and only when that button
// and every widget group above it are interactable.
//
// The dispatcher reads input only while the input module on its object is enabled:
// switching the module off is the input lock.
#include <optional>

#include "engine/ui_graphics.h"
#include "engine/ui_scroll_view.h"

namespace Orvek::Platform {

class Button final : public UiComponent {
 public:
  enum class State { Normal, Hovered, Pressed, Disabled };
  Button() : UiComponent(Kind::Other) {}

  bool Interactable() const noexcept { return interactable; }
  void SetInteractable(bool v);
  // The widget tinted by the state colours; the first graphic on this object when unset.
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* g) { targetGraphic = Ref<Graphic>(g); }
  // Interactable here and in every widget group above.
  bool IsInteractable() const;
  State CurrentState() const;

  // The handlers: preset calls bound by name, then listeners, with this object as
  // the control's own object.
  EventList onClick;
  // The second mouse button's click (right-click); taps never send it.
  EventList onSecondaryClick;

  // ---- from the event dispatcher
  void PointerDown();
  void PointerUp();
  void Click();
  void SecondaryClick();
  // The mouse is over the button (no touch ever hovers).
  void SetHovered(bool hovered);
  bool Hovered() const noexcept { return hovered_; }

  void VisitFields(FieldVisitor& v) override;

  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Rgba normalColor{1, 1, 1, 1};
  Rgba hoverColor{0.9f, 0.9f, 0.9f, 1};
  Rgba pressedColor{0.78f, 0.78f, 0.78f, 1};
  Rgba disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnAfterFrame() override;

 private:
  bool pressed_ = false;
  bool hovered_ = false;
  std::uint64_t seenInteractivity_ = 0;
  void ApplyTint();
};

// Turns touches into widget events for the dispatcher on the same object; disabled,
// no input reaches any widget.
class InputModule final : public UiComponent {
 public:
  InputModule() : UiComponent(Kind::Other) {}
  bool NeedsRect() const override { return false; }
};

class EventSystem final : public UiComponent {
 public:
  EventSystem() : UiComponent(Kind::Other) {}

  // The most recently enabled dispatcher still enabled; null when there is none.
  static EventSystem* Current();
  bool NeedsRect() const override { return false; }

  // The input module on this object (added at creation when missing).
  InputModule* Module() const;
  bool InputEnabled() const;

  // The widget a tap at this screen point hits (topmost tap target), ignoring the
  // input lock; null when nothing is there.
  Graphic* HitTest(Vec2 screenPoint) const;

  // A full tap (press and release) at a screen point. True when a button took it.
  bool TapAt(Vec2 screenPoint);
  // A right-click at a screen point, for the button there that has secondary handlers.
  bool SecondaryTapAt(Vec2 screenPoint);
  // Taps the centre of the object's rectangle, so whatever covers it (or the input
  // lock) stops it as it would stop a finger. False for an inactive object or one
  // without a rect transform.
  bool TapObject(const GameObject& object);
  // The screen point TapObject would use.
  static std::optional<Vec2> ScreenCenterOf(const GameObject& object);

  // Press and release as separate steps (a press shows the pressed colour). A release
  // clicks only when it lands on the pressed button again.
  bool PointerDown(Vec2 screenPoint);
  bool PointerUp(Vec2 screenPoint);

  // Drags go to the nearest scroll view above the hit widget; a drag cancels a press.
  bool BeginDrag(Vec2 screenPoint);
  void DragTo(Vec2 screenPoint);
  void EndDrag();
  // Wheel steps over the scroll view under the point.
  bool Wheel(Vec2 screenPoint, Vec2 steps);

 protected:
  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  Ref<Button> pressed_;
  Ref<Button> hovered_;
  std::optional<Vec2> hoverPoint_;
  double hoverTime_ = -1;
  Ref<ScrollView> dragging_;
  Vec2 dragPoint_{0, 0};
  void CancelInput();
  void UpdateHover();
};

}  // namespace Orvek::Platform
