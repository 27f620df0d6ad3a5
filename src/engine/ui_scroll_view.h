#pragma once
// A scroll view: content moved inside a clipping viewport by drags, flings and the
// wheel, always kept within the content's bounds (no overscroll).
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
  // Moves the content by delta (viewport units) on the enabled axes, clamped.
  void MoveContent(Vec2 delta);
  void SetNormalized(Vec2 p, bool setX, bool setY);
  void ShiftContent(Vec2 delta);
  void ClampContent();
};

}  // namespace Orvek::Platform
