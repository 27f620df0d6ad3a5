/*
 * Places widget rectangles in their parents and works out how canvases scale to the screen.
 * Setters store a value and raise a generation counter instead of computing at once; UpdateLayout,
 * run after each frame, and EnsureLayout, run when a rectangle is read, hand root canvases to the
 * layout pass. Place writes the result into the object's local position and remembers it, which
 * lets AdoptObjectPosition recognise later direct moves of the object. The screen size, pixel
 * density and counters are globals shared by all canvases.
 */
#include "engine/ui_element.h"

#include <algorithm>
#include <cmath>

#include "engine/ui_layout_pass.h"

namespace Orvek::Platform {

const EnumNames& AlignmentNames() {
  // Must stay in the order of the Alignment enumerators.
  static const EnumNames names{"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                               "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
  return names;
}

float AlignmentFraction(Alignment a, int axis) {
  // The enum runs row by row, three to a row, so the remainder is the column and the quotient the
  // row. MiddleRight is 5: 5 % 3 = 2 gives 1.0 across, 5 / 3 = 1 gives 0.5 down.
  const int i = static_cast<int>(a);
  return static_cast<float>(axis == 0 ? i % 3 : i / 3) * 0.5f;
}

namespace {
Vec2 gScreen{1080, 1920};
float gDensity = 1;
std::uint64_t gLayoutGeneration = 1;
std::uint64_t gStructureGeneration = 1;

// The Link calls tie the other widget sources to this one, so that a linker pulls them out of a
// static library along with their static registrations. The hook then keeps layout current after
// each frame.
static LoadHook gLayoutHook([] {
  detail::LinkGraphics();
  detail::LinkLayout();
  detail::LinkScrollView();
  detail::LinkEventSystem();
  detail::LinkDrawList();
  Scene::AddGlobalAfterFrameHook([] { Ui::UpdateLayout(); });
});
}  // namespace

namespace Ui {
Vec2 ScreenSize() { return gScreen; }
void SetScreenSize(Vec2 pixels) {
  // An unchanged size leaves the generation alone, so a backend may report it every frame without
  // causing a pass.
  if (pixels == gScreen) return;
  gScreen = pixels;
  MarkLayoutDirty();
}
Vec2 FromWindowPoint(Vec2 p) { return {p.x, gScreen.y - p.y}; }
float PixelDensity() { return gDensity; }
void SetPixelDensity(float density) {
  // Written as !(density > 0) so that NaN, for which every comparison is false, is caught too.
  if (!(density > 0) || !std::isfinite(density)) density = 1;
  if (density == gDensity) return;
  gDensity = density;
  MarkLayoutDirty();
}
void MarkLayoutDirty() { ++gLayoutGeneration; }
std::uint64_t LayoutGeneration() { return gLayoutGeneration; }
// Raises both counters, since a changed tree also makes the computed layout stale.
void MarkStructureDirty() {
  ++gStructureGeneration;
  ++gLayoutGeneration;
}
std::uint64_t StructureGeneration() { return gStructureGeneration; }

void UpdateLayout() {
  std::vector<Canvas*> canvases = detail::EnabledCanvases();  // a listener may enable another
  for (Canvas* c : canvases)
    if (c->IsRootCanvas()) detail::LayoutRootCanvas(*c, true);
}

bool EnsureLayout(const GameObject* object) {
  Canvas* root = nullptr;
  // Climbs to the top without stopping at the first hit, so root ends as the outermost active
  // canvas.
  for (const GameObject* o = object; o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) root = c;
  if (root) detail::LayoutRootCanvas(*root, false);
  return root != nullptr;
}
}  // namespace Ui

void UiComponent::OnCreate() {
  if (NeedsRect() && !GetComponent<RectTransform>()) Object()->AddComponent<RectTransform>();
}

// ---------------------------------------------------------------- RectTransform

// Sizes can ripple through groups and fitters, so they wait for the pass, which runs
// before anything reads a rectangle. Building a screen therefore costs one pass, not
// one per setter.
void RectTransform::Changed() { Ui::MarkLayoutDirty(); }

// Unlike ParentRect this never starts a layout pass, which keeps moving a widget cheap. A parent
// that is missing or not yet placed counts as an empty rectangle.
Rect RectTransform::PlacedParentRect() const {
  GameObject* parent = Object()->Parent();
  auto* prt = parent ? parent->GetComponent<RectTransform>() : nullptr;
  return prt && prt->layout_.placed ? prt->layout_.rect : Rect{};
}

void RectTransform::SetAnchorMin(Vec2 v) {
  // Setting an equal value returns early here and in the other setters, so it does not cost a
  // layout pass.
  if (v == anchorMin) return;
  anchorMin = v;
  Changed();
}
void RectTransform::SetAnchorMax(Vec2 v) {
  if (v == anchorMax) return;
  anchorMax = v;
  Changed();
}
Vec2 RectTransform::AnchoredPosition() const {
  AdoptObjectPosition();
  return anchoredPosition;
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
  // Needed before the comparison. If the object was moved directly by 5 while the stored position
  // is still 0, setting 0 would look like no change and leave the object where it is.
  AdoptObjectPosition();
  if (v == anchoredPosition) return;
  anchoredPosition = v;
  // A move changes no size, so nothing else needs laying out (scrolling and tweens
  // move things every frame).
  if (layout_.placed && !layout_.drivenX && !layout_.drivenY)
    Place(PlacedParentRect());
  else
    Ui::MarkLayoutDirty();
}
Vec3 RectTransform::AnchoredPosition3D() const {
  Vec2 p = AnchoredPosition();
  return {p.x, p.y, Object()->LocalPosition().z};
}
void RectTransform::SetAnchoredPosition3D(Vec3 v) {
  Vec3 lp = Object()->LocalPosition();
  // Layout does not use z, so it goes straight to the object; x and y are written back unchanged
  // and do not count as a move.
  if (lp.z != v.z) {
    Object()->SetLocalPosition({lp.x, lp.y, v.z});
  }
  SetAnchoredPosition({v.x, v.y});
}
void RectTransform::SetSizeDelta(Vec2 v) {
  if (v == sizeDelta) return;
  sizeDelta = v;
  Changed();
}
void RectTransform::SetPivot(Vec2 v) {
  if (v == pivot) return;
  pivot = v;
  Changed();
}
void RectTransform::SetSize(Vec2 size) {
  Rect p = ParentRect();
  // The anchors' span already supplies part of the size. In a parent 1000 wide, anchors 0 to 1 and
  // a wanted width of 300 give a delta of -700; with equal anchors the delta is the size itself.
  SetSizeDelta({size.x - p.width * (anchorMax.x - anchorMin.x), size.y - p.height * (anchorMax.y - anchorMin.y)});
}

Rect RectTransform::ParentRect() const {
  GameObject* parent = Object()->Parent();
  if (!parent) return {};
  auto* prt = parent->GetComponent<RectTransform>();
  return prt ? prt->GetRect() : Rect{};
}

Rect RectTransform::GetRect() const {
  // An inactive object skips the pass and is placed below from its parents, which recurse through
  // ParentRect up to the top.
  bool inPass = Object()->ActiveInHierarchy() && Ui::EnsureLayout(Object());
  if (!inPass || !layout_.placed) {
    // Has to come before Place, which would otherwise overwrite a direct move with the old
    // anchored position.
    AdoptObjectPosition();
    const_cast<RectTransform*>(this)->Place(ParentRect());
  }
  return layout_.rect;
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  // Read before the matrix: it may run layout, and layout writes the local positions the matrix is
  // built from.
  Rect r = GetRect();
  const Matrix4& m = Object()->WorldMatrix();
  return {m.TransformPoint({r.x, r.y, 0}), m.TransformPoint({r.x, r.YMax(), 0}),
          m.TransformPoint({r.XMax(), r.YMax(), 0}), m.TransformPoint({r.XMax(), r.y, 0})};
}

Canvas* RectTransform::GetCanvas() const { return Object()->GetComponentInParent<Canvas>(true); }

void RectTransform::AdoptObjectPosition() const {
  // Before the first placement there is no written position to compare with.
  if (!layout_.placed) return;
  Vec3 lp = Object()->LocalPosition();
  // If (10, 20) was written and the object now stands at (15, 20), the anchored position gains (5,
  // 0). Storing the new position in lastWritten keeps the same move from being added twice.
  Vec2 moved{lp.x - layout_.lastWritten.x, lp.y - layout_.lastWritten.y};
  if (moved.x == 0 && moved.y == 0) return;
  auto* self = const_cast<RectTransform*>(this);
  self->anchoredPosition.x += moved.x;
  self->anchoredPosition.y += moved.y;
  self->layout_.lastWritten = {lp.x, lp.y};
  Ui::MarkLayoutDirty();
}

void RectTransform::Place(const Rect& parentRect) {
  Placement p = PlaceRect(parentRect, anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot);
  layout_.rect = RectAroundPivot(p.size, pivot);
  layout_.placed = true;
  Vec3 lp = Object()->LocalPosition();
  // Keeps the object's z and writes only on a real change. Afterwards the local x, y equal
  // lastWritten, so the next AdoptObjectPosition finds no move.
  if (lp.x != p.position.x || lp.y != p.position.y) Object()->SetLocalPosition({p.position.x, p.position.y, lp.z});
  layout_.lastWritten = p.position;
}

// The base version is not called, as its job is to add a missing rect transform and this is one.
void RectTransform::OnCreate() { Ui::MarkLayoutDirty(); }

void RectTransform::VisitFields(FieldVisitor& v) {
  UiComponent::VisitFields(v);
  v.Field("anchorMin", anchorMin);
  v.Field("anchorMax", anchorMax);
  v.Field("anchoredPosition", anchoredPosition);
  v.Field("sizeDelta", sizeDelta);
  v.Field("pivot", pivot);
}

// ---------------------------------------------------------------- Canvas

Canvas::Canvas() : UiComponent(Kind::Canvas) {}
// Defined here because unique_ptr needs the complete LayoutCache to delete it, and the header only
// declares that type.
Canvas::~Canvas() = default;

void Canvas::SetReferenceResolution(Vec2 v) {
  if (v == referenceResolution) return;
  referenceResolution = v;
  Ui::MarkLayoutDirty();
}
void Canvas::SetLandscapeReferenceResolution(Vec2 v) {
  if (v == landscapeReferenceResolution) return;
  landscapeReferenceResolution = v;
  Ui::MarkLayoutDirty();
}
void Canvas::SetSquareReferenceResolution(Vec2 v) {
  if (v == squareReferenceResolution) return;
  squareReferenceResolution = v;
  Ui::MarkLayoutDirty();
}
// No layout is marked dirty: the order affects no rectangle and is read afresh whenever the root
// canvases are sorted.
void Canvas::SetSortOrder(int v) { sortOrder = v; }

float Canvas::ScaleFactor() const {
  // A nested canvas takes the scale of the canvas above, so one tree has one scale. Not being a
  // root implies an ancestor, so Parent() is not null here.
  if (!IsRootCanvas()) {
    if (auto* up = Object()->Parent()->GetComponentInParent<Canvas>(true)) return up->ScaleFactor();
  }
  const Vec2 screen = Ui::ScreenSize();
  // Checked first, so it wins over the landscape reference. With squareFrom 0.8, a 1000 x 1200
  // screen qualifies (1000 >= 960) and 1080 x 1920 does not (1080 < 1536). Multiplying avoids a
  // division by the height.
  if ((squareReferenceResolution.x > 0 || squareReferenceResolution.y > 0) && screen.y > 0 &&
      screen.x >= squareFrom * screen.y)
    return CanvasScaleFactor(squareReferenceResolution, screen);
  const bool landscape =
      screen.x > screen.y && (landscapeReferenceResolution.x > 0 || landscapeReferenceResolution.y > 0);
  return CanvasScaleFactor(landscape ? landscapeReferenceResolution : referenceResolution, screen);
}

float Canvas::SquareFrom() const {
  if (!IsRootCanvas())
    if (auto* up = Object()->Parent()->GetComponentInParent<Canvas>(true)) return up->SquareFrom();
  return squareFrom;
}

bool Canvas::IsRootCanvas() const {
  // Starts at the parent and passes over disabled canvases, so an inner canvas becomes a root when
  // the outer one is switched off.
  for (const GameObject* o = Object()->Parent(); o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled()) return false;
  return true;
}

Vec2 Canvas::WorldToScreenPoint(Vec3 world) const { return {world.x, world.y}; }

Rect Canvas::ScreenRectOf(const RectTransform& rt) const {
  auto corners = rt.GetWorldCorners();
  // Seeded with one corner and grown over all four, since after a rotation any corner can be the
  // extreme one.
  Vec2 lo = WorldToScreenPoint(corners[0]), hi = lo;
  for (const auto& c : corners) {
    Vec2 s = WorldToScreenPoint(c);
    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void Canvas::OnEnabled() {
  // The base call marks the structure dirty; registration adds to that and does not replace it.
  UiComponent::OnEnabled();
  detail::RegisterCanvas(this, true);
}
void Canvas::OnDisabled() {
  UiComponent::OnDisabled();
  detail::RegisterCanvas(this, false);
}

void Canvas::VisitFields(FieldVisitor& v) {
  UiComponent::VisitFields(v);
  v.Field("referenceResolution", referenceResolution);
  v.Field("landscapeReferenceResolution", landscapeReferenceResolution);
  v.Field("squareReferenceResolution", squareReferenceResolution);
  v.Field("squareFrom", squareFrom);
  v.Field("sortOrder", sortOrder);
}

static ComponentRegistrar<RectTransform> gRectTransformType("RectTransform");
static ComponentRegistrar<Canvas> gCanvasType("Canvas");

}  // namespace Orvek::Platform
