#pragma once
// Rect transforms and canvases: the placement half of the widget system.
//
// A widget object carries a RectTransform, which places it in its parent's rectangle
// by anchors, pivot, anchored position and size delta, and writes the result into
// the object's local position (x, y; z is left alone). Local rotation and scale stay
// the object's own. A Canvas at the top of a widget tree sizes its rectangle from a
// reference resolution scaled to the screen; its world space is screen pixels (it
// places itself for that, so it belongs at a scene root or under objects at rest at
// the origin).
//
// Screen points are pixels from the bottom-left corner, y upward (backends whose
// windows count y downward flip it: Ui::FromWindowPoint).
//
// Layout is computed by the engine (Ui::UpdateLayout, run after every frame step
// and on demand before anything reads a rectangle), never by a backend. Setters that
// change layout mark it dirty; a pass runs only when something changed.
//
// Ownership: components belong to their objects (scene.h). Refs held here are borrowed.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/fields.h"
#include "engine/ui_layout_math.h"

namespace Orvek::Platform {

class Canvas;
class RectTransform;

// Where something sits in a box: text in its label, children in their group.
enum class Alignment : int {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
const EnumNames& AlignmentNames();
// 0 at the left or top, 0.5 in the middle, 1 at the right or bottom (axis 0 is x).
float AlignmentFraction(Alignment a, int axis);

namespace Ui {
// The screen the canvases scale to, in pixels (1080 x 1920 until a backend sets it).
Vec2 ScreenSize();
void SetScreenSize(Vec2 pixels);
// A window point (y downward from the top) to a screen point; the flip is its own inverse.
Vec2 FromWindowPoint(Vec2 windowPoint);
// Screen pixels to one of the window's own units (a browser's CSS pixel, a desktop's
// window point): 2 on a phone's page of device scale 2, 1 until a backend sets it.
// Sizes meant for a finger or an eye (44 for a target) are in window units: times this
// in screen pixels. Values that are not finite or not above 0 are taken as 1.
float PixelDensity();
void SetPixelDensity(float screenPixelsPerUnit);
// Something that changes layout happened; the next pass recomputes it.
void MarkLayoutDirty();
std::uint64_t LayoutGeneration();
// A widget component came, went, or was switched on or off: the pass rebuilds its
// view of the tree (object moves and reorders it notices by itself).
void MarkStructureDirty();
std::uint64_t StructureGeneration();
// Lays out every enabled root canvas whose tree or settings changed (run by an
// after-frame hook of every scene).
void UpdateLayout();
// Lays out the canvas tree `object` belongs to, when it changed. False when no
// enabled canvas is above it (its rectangles are then worked out on each read).
bool EnsureLayout(const GameObject* object);
}  // namespace Ui

// Base of the widget components: the layout pass classifies components by kind
// instead of probing each type.
class UiComponent : public Component {
 public:
  enum class Kind : std::uint8_t {
    Rect,
    Canvas,
    Graphic,
    Group,
    LayoutElement,
    LayoutGroup,
    SizeFitter,
    SizeListener,
    Other
  };
  explicit UiComponent(Kind kind) : kind_(kind) {}
  Kind UiKind() const noexcept { return kind_; }

  // Called by the layout pass when the rectangle of this component's object got a new
  // size (and on its first pass), before its children are placed. A controller may
  // resize its children here; the pass repeats until sizes settle.
  virtual void OnRectSizeChanged() {}

 protected:
  // Widgets live in rectangles: at creation a widget object without a rect transform
  // gets one. Overrides call these first.
  void OnCreate() override;
  // False for components that are no widgets themselves (the event dispatcher).
  virtual bool NeedsRect() const { return true; }
  void OnEnabled() override { Ui::MarkStructureDirty(); }
  void OnDisabled() override { Ui::MarkStructureDirty(); }
  void OnDestroyed() override { Ui::MarkStructureDirty(); }

 private:
  Kind kind_;
};

class RectTransform final : public UiComponent {
 public:
  RectTransform() : UiComponent(Kind::Rect) {}

  Vec2 AnchorMin() const noexcept { return anchorMin; }
  void SetAnchorMin(Vec2 v);
  Vec2 AnchorMax() const noexcept { return anchorMax; }
  void SetAnchorMax(Vec2 v);
  // The pivot's offset from the anchors' reference point.
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 v);
  // Anchored position with the object's local z.
  Vec3 AnchoredPosition3D() const;
  void SetAnchoredPosition3D(Vec3 v);
  // Size minus the size of the anchors' rectangle.
  Vec2 SizeDelta() const noexcept { return sizeDelta; }
  void SetSizeDelta(Vec2 v);
  Vec2 Pivot() const noexcept { return pivot; }
  void SetPivot(Vec2 v);
  // Sets the size delta so the size becomes `size` in the parent as it is now.
  void SetSize(Vec2 size);

  // Own rectangle in the object's local space (the pivot at the origin), as of the
  // latest layout; reading it brings the layout up to date first. Outside an active
  // canvas tree it is placed from its own fields and its parents' on every read.
  Rect GetRect() const;
  Vec2 Size() const { return {GetRect().width, GetRect().height}; }
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> GetWorldCorners() const;

  // The nearest canvas on this object or above it; null outside any canvas.
  Canvas* GetCanvas() const;

  void VisitFields(FieldVisitor& v) override;

  // ---- used by the layout pass
  struct LayoutState {
    Rect rect;
    bool placed = false;
    bool drivenX = false, drivenY = false;  // a parent's layout group owns that axis
    Vec2 lastWritten;                       // local x, y this component last wrote to its object
  };
  LayoutState& Layout() noexcept { return layout_; }
  // Recomputes the placement in the parent's current rectangle and writes the local
  // position. Call AdoptObjectPosition first to keep a direct move of the object.
  void Place(const Rect& parentRect);
  // Takes over a local position set directly on the object since the last placement.
  void AdoptObjectPosition() const;
  Rect ParentRect() const;

  // Fields (public for templates and the field visitor; use the setters in code).
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  Vec2 pivot{0.5f, 0.5f};

 protected:
  void OnCreate() override;

 private:
  LayoutState layout_;
  // The parent's rectangle as last laid out, without bringing layout up to date.
  Rect PlacedParentRect() const;
  void Changed();
};

class Canvas final : public UiComponent {
 public:
  Canvas();
  ~Canvas() override;

  // Reference resolution in layout units; (0, 0) uses the screen's pixels as units.
  Vec2 ReferenceResolution() const noexcept { return referenceResolution; }
  void SetReferenceResolution(Vec2 v);
  // Used instead while the screen is wider than tall, so a landscape window is not laid
  // out as a phone held upright; (0, 0) keeps the reference resolution in every shape.
  Vec2 LandscapeReferenceResolution() const noexcept { return landscapeReferenceResolution; }
  void SetLandscapeReferenceResolution(Vec2 v);
  // Used instead of both while the screen is at least squareFrom times as wide as tall,
  // so a near-square or small wide window is not laid out for a much longer side than
  // it has; (0, 0) leaves the two above. With the landscape reference's height, a window
  // whose height binds both gets the same scale from either.
  Vec2 SquareReferenceResolution() const noexcept { return squareReferenceResolution; }
  void SetSquareReferenceResolution(Vec2 v);
  // The root canvas's squareFrom: screens that rearrange for such windows read it here.
  float SquareFrom() const;
  static constexpr float kSquareFrom = 0.8f;
  // Root canvases draw in this order (lower first); equal orders keep scene order.
  int SortOrder() const noexcept { return sortOrder; }
  void SetSortOrder(int v);

  // Layout units to screen pixels.
  float ScaleFactor() const;
  // True when no canvas is above this one.
  bool IsRootCanvas() const;
  // The canvas camera: a world point to a screen point. Root canvases place their
  // world space on the screen's pixels, so this drops z.
  Vec2 WorldToScreenPoint(Vec3 world) const;
  // The screen rectangle holding the four world corners of rt.
  Rect ScreenRectOf(const RectTransform& rt) const;

  void VisitFields(FieldVisitor& v) override;

  Vec2 referenceResolution{0, 0};
  Vec2 landscapeReferenceResolution{0, 0};
  Vec2 squareReferenceResolution{0, 0};
  float squareFrom = kSquareFrom;
  int sortOrder = 0;

  // The layout pass's flattened tree and change markers (ui_layout_pass.h).
  struct LayoutCache;
  LayoutCache* Cache();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  std::unique_ptr<LayoutCache> cache_;
};

}  // namespace Orvek::Platform
