#pragma once
// The arithmetic of widget layout, free of the scene so it can be checked by number:
// rectangles from anchors and pivot, canvas scaling, grid and linear arrangements,
// and scroll clamping with inertia.
//
// Coordinates: y grows upward (a rectangle's (x, y) is its bottom-left corner), as
// on the screen the canvas maps to. Layout groups count their children from the
// top-left corner, so their offsets run right and down.
#include <vector>

#include "base/json/json_value.h"

namespace Orvek::Platform {

using Utility::Vec2;
using Utility::Vec3;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  float XMax() const { return x + width; }
  float YMax() const { return y + height; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside, so a tap on a shared border hits.
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= XMax() && p.y >= y && p.y <= YMax(); }
  // Shares interior area: touching edges do not overlap.
  bool Overlaps(const Rect& o) const { return x < o.XMax() && o.x < XMax() && y < o.YMax() && o.y < YMax(); }
  // The common part; width or height 0 when there is none.
  Rect Intersect(const Rect& o) const;
  bool operator==(const Rect&) const = default;
};

// Margins in whole units between a container's edges and its content.
struct Padding {
  int left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const Padding&) const = default;
};

// Where a rect transform sits in its parent: the pivot's position in the parent's
// space and the resulting size.
struct Placement {
  Vec2 position;
  Vec2 size;
};

// parent is the parent's rectangle in its own space. The anchors pick a sub-rectangle
// of it (by fractions); the size is that sub-rectangle's size plus sizeDelta; the pivot
// lands at the anchors' reference point (the sub-rectangle read at the pivot's
// fractions) moved by anchoredPosition.
Placement PlaceRect(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta,
                    Vec2 pivot);

// The rectangle of an element of this size in its own space (the pivot at the origin).
Rect RectAroundPivot(Vec2 size, Vec2 pivot);

// The inverse of PlaceRect for layout controllers: the anchored position and size
// delta that put an element of the given size with its top-left corner at
// (left, top) below the parent's top-left corner.
struct DrivenRect {
  Vec2 anchoredPosition;
  Vec2 sizeDelta;
};
DrivenRect TopLeftDriven(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, float left, float top,
                         Vec2 size);

// Uniform scale from a reference resolution to the screen, choosing the smaller of the
// two ratios so the whole reference area stays visible. A reference side of zero or
// less leaves that side out; with neither side usable the scale is 1.
float CanvasScaleFactor(Vec2 referenceResolution, Vec2 screenSize);

// Grid of equal cells filled row by row from the top-left.
struct GridSpec {
  Vec2 cellSize;
  Vec2 spacing;
  int columns = 0;  // 0 or less: as many as fit the available width (at least 1)
  Padding padding;
};
// Columns actually used for a container of this inner-plus-padding width.
int GridColumns(const GridSpec& grid, float availableWidth);
// Top-left corner of cell `index`, measured right and down from the container's top-left.
Vec2 GridCellOffset(const GridSpec& grid, int columns, int index);
// Size the cells of `count` children need, padding included.
Vec2 GridContentSize(const GridSpec& grid, int columns, int count);

// One child along one axis of a vertical or horizontal group.
struct LinearItem {
  float minimum = 0;
  float preferred = 0;
  float flexible = 0;
  float current = 0;  // its size now, used when the group does not control sizes
};
struct LinearSlot {
  float offset = 0;  // from the container's start edge (left, or top)
  float size = 0;
  bool operator==(const LinearSlot&) const = default;
};
struct LinearSpec {
  float paddingStart = 0, paddingEnd = 0;
  float spacing = 0;
  bool controlSize = true;
  bool forceExpand = false;
  float alignment = 0;  // 0 start, 0.5 centre, 1 end: where leftover space goes
};
// Main axis: children one after another. When the preferred sizes do not fit, sizes
// shrink from preferred toward minimum in proportion; extra room goes to flexible
// children by weight (force-expand counts every child as at least 1).
std::vector<LinearSlot> LayoutMainAxis(const std::vector<LinearItem>& items, float available, const LinearSpec& spec);
// Cross axis: each child alone within the padded extent.
LinearSlot LayoutCrossAxis(const LinearItem& item, float available, const LinearSpec& spec);
// The container's own sizes along an axis, from its children.
struct AxisSizes {
  float minimum = 0, preferred = 0, flexible = 0;
};
AxisSizes MainAxisSizes(const std::vector<LinearItem>& items, const LinearSpec& spec);
AxisSizes CrossAxisSizes(const std::vector<LinearItem>& items, const LinearSpec& spec);

// Scrolling along one axis. contentMin is the content's lower edge and viewMin the
// viewport's, both in the viewport's space; hidden = content size − viewport size.
// Normalised 0 is the content's lower edge at the viewport's (x: left end, y: bottom).
float ScrollNormalized(float contentMin, float contentSize, float viewMin, float viewSize);
// The content's lower edge for a normalised position (clamped to 0..1).
float ScrollContentMin(float normalized, float contentSize, float viewMin, float viewSize);
// The nearest allowed lower edge: content larger than the view may not leave a gap;
// smaller content keeps its edge at `restMin` (where it rests when it cannot scroll).
float ClampContentMin(float contentMin, float contentSize, float viewMin, float viewSize, float restMin);

// Velocity after dt seconds of deceleration (the rate is the fraction kept per
// second); a speed below one unit per second stops.
float DecayVelocity(float velocity, float decelerationRate, float dt);

}  // namespace Orvek::Platform
