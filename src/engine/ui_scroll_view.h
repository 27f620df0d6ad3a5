#pragma once
// A scroll view: content moved inside a clipping viewport by drags, flings and the
// wheel, always kept within the content's bounds (no overscroll). A view whose content
// can be shown larger takes a zoom handler: a pinch over it and ZoomAt reach the handler,
// which resizes the content; the view then pans with the fingers' midpoint.
#include <functional>

#include "engine/ui_element.h"

namespace Orvek::Platform {

class ScrollView final : public UiComponent {
 public:
  ScrollView() : UiComponent(Kind::Other) {}

  RectTransform* Content() const noexcept { return content.Get(); }
  void SetContent(RectTransform* rt) { content = Ref<RectTransform>(rt); }
  // The clipping rectangle; this object's own rect transform when unset.
  RectTransform* Viewport() const;
  void SetViewport(RectTransform* rt) { viewport = Ref<RectTransform>(rt); }
  bool Horizontal() const noexcept { return horizontal; }
  void SetHorizontal(bool v) { horizontal = v; }
  bool Vertical() const noexcept { return vertical; }
  void SetVertical(bool v) { vertical = v; }
  bool Inertia() const noexcept { return inertia; }
  void SetInertia(bool v) { inertia = v; }
  // Fraction of the fling speed kept after one second.
  float DecelerationRate() const noexcept { return decelerationRate; }
  void SetDecelerationRate(float v) { decelerationRate = v; }
  // Layout units moved per wheel step.
  float WheelStep() const noexcept { return wheelStep; }
  void SetWheelStep(float v) { wheelStep = v; }

  // 0..1 on each axis: x 0 is the left end, y 0 the bottom. An axis whose content fits
  // the viewport reads 0.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  // One axis only; the other is left exactly as it is.
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float x);
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y);

  // Fling speed of the content in layout units per second.
  Vec2 Velocity() const noexcept { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  bool IsDragging() const noexcept { return dragging_; }

  // The content's and the viewport's rectangles in the viewport's space.
  Rect ContentBounds() const;
  Rect ViewBounds() const;

  // ---- input, from the event dispatcher (screen pixels)
  void BeginDrag();
  void DragBy(Vec2 screenDelta);
  void EndDrag();
  // Positive y scrolls toward the top, positive x toward the right end.
  void Wheel(Vec2 steps);

  // Moves the content by delta (viewport units), within its bounds.
  void ScrollBy(Vec2 delta) { MoveContent(delta); }

  // Zooming. The handler grows the content by factor about a screen point (it decides
  // the limits); unset, the view does not zoom.
  using ZoomHandler = std::function<void(Vec2 screenPoint, float factor)>;
  void SetZoomHandler(ZoomHandler handler) { zoomHandler_ = std::move(handler); }
  bool Zooms() const noexcept { return static_cast<bool>(zoomHandler_); }
  // The zooming view (enabled, with a handler) whose viewport holds the screen point
  // zooms by factor about it; false when there is none.
  static bool ZoomAt(Vec2 screenPoint, float factor);
  // A two-finger pinch: it begins over a zooming view at the fingers' midpoint; each
  // move zooms by the change of scale (the fingers' distance over the first) about the
  // midpoint and pans with it; it ends when a finger lifts. False when no view took it.
  static bool PinchBegin(Vec2 midpoint);
  static bool PinchMove(Vec2 midpoint, float scale);
  static void PinchEnd();

  // Fired after the position changed (by input, inertia or code).
  EventList onValueChanged;

  void VisitFields(FieldVisitor& v) override;

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float wheelStep = 30;

 protected:
  void OnAfterFrame() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Vec2 velocity_{0, 0};
  Vec2 dragMoved_{0, 0};
  bool dragging_ = false;
  ZoomHandler zoomHandler_;
  // Moves the content by delta (viewport units) on the enabled axes, clamped.
  void MoveContent(Vec2 delta);
  void SetNormalized(Vec2 p, bool setX, bool setY);
  void ShiftContent(Vec2 delta);
  void ClampContent();
};

}  // namespace Orvek::Platform
