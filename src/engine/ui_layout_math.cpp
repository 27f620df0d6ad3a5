/*
 * Turns anchors, padding, size hints and scroll positions into plain rectangles, offsets and
 * sizes, working only on its arguments and keeping no state between calls. For linear groups,
 * MainAxisSizes and CrossAxisSizes report what a container needs, while LayoutMainAxis and
 * LayoutCrossAxis divide the room it was given. Grid callers settle the column count with
 * GridColumns first, then pass it to the offset and content size functions.
 */
#include "engine/ui_layout_math.h"

#include <algorithm>
#include <cmath>

namespace Orvek::Platform {

Rect Rect::Intersect(const Rect& o) const {
  float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  float x1 = std::min(XMax(), o.XMax()), y1 = std::min(YMax(), o.YMax());
  // Disjoint rectangles give a negative difference, so the clamp yields an empty result instead of
  // a negative size.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Placement PlaceRect(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta,
                    Vec2 pivot) {
  float ax0 = parent.x + parent.width * anchorMin.x, ax1 = parent.x + parent.width * anchorMax.x;
  float ay0 = parent.y + parent.height * anchorMin.y, ay1 = parent.y + parent.height * anchorMax.y;
  Placement p;
  // With a parent width of 200, anchors at 0.25 and 0.75 and a sizeDelta of -10, the width is 100
  // - 10 = 90.
  p.size = {ax1 - ax0 + sizeDelta.x, ay1 - ay0 + sizeDelta.y};
  p.position = {ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x, ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y};
  return p;
}

Rect RectAroundPivot(Vec2 size, Vec2 pivot) { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }

DrivenRect TopLeftDriven(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, float left, float top,
                         Vec2 size) {
  float ax0 = parent.x + parent.width * anchorMin.x, ax1 = parent.x + parent.width * anchorMax.x;
  float ay0 = parent.y + parent.height * anchorMin.y, ay1 = parent.y + parent.height * anchorMax.y;
  DrivenRect d;
  d.sizeDelta = {size.x - (ax1 - ax0), size.y - (ay1 - ay0)};
  // Wanted pivot position in the parent's space, then relative to the anchors' reference point.
  float px = parent.x + left + size.x * pivot.x;
  // top runs downward while y grows upward, and the pivot lies (1 - pivot.y) of the height below
  // the top edge. With YMax 50, top 10, height 20 and pivot 0.5, py is 30.
  float py = parent.YMax() - top - size.y * (1 - pivot.y);
  d.anchoredPosition = {px - (ax0 + (ax1 - ax0) * pivot.x), py - (ay0 + (ay1 - ay0) * pivot.y)};
  return d;
}

float CanvasScaleFactor(Vec2 referenceResolution, Vec2 screenSize) {
  bool useX = referenceResolution.x > 0, useY = referenceResolution.y > 0;
  float sx = useX ? screenSize.x / referenceResolution.x : 0;
  float sy = useY ? screenSize.y / referenceResolution.y : 0;
  if (useX && useY) return std::min(sx, sy);
  if (useX) return sx;
  if (useY) return sy;
  return 1;
}

int GridColumns(const GridSpec& grid, float availableWidth) {
  if (grid.columns > 0) return grid.columns;
  float inner = availableWidth - float(grid.padding.left + grid.padding.right);
  float step = grid.cellSize.x + grid.spacing.x;
  // Guards the division below; a cell plus gap without positive width cannot be counted.
  if (step <= 0) return 1;
  // The last cell needs no spacing after it.
  int n = int(std::floor((inner + grid.spacing.x + 0.001f) / step));
  return std::max(1, n);
}

Vec2 GridCellOffset(const GridSpec& grid, int columns, int index) {
  int cols = std::max(1, columns);
  int row = index / cols, col = index % cols;
  return {float(grid.padding.left) + float(col) * (grid.cellSize.x + grid.spacing.x),
          float(grid.padding.top) + float(row) * (grid.cellSize.y + grid.spacing.y)};
}

Vec2 GridContentSize(const GridSpec& grid, int columns, int count) {
  int cols = std::max(1, columns);
  int usedCols = std::min(cols, count);
  // Rounds up so a partly filled row counts: 7 children in 3 columns need 3 rows.
  int rows = count == 0 ? 0 : (count + cols - 1) / cols;
  // n cells have n - 1 gaps; the zero case keeps an empty grid from subtracting one.
  auto extent = [](int n, float cell, float gap) { return n == 0 ? 0.0f : float(n) * cell + float(n - 1) * gap; };
  return {float(grid.padding.left + grid.padding.right) + extent(usedCols, grid.cellSize.x, grid.spacing.x),
          float(grid.padding.top + grid.padding.bottom) + extent(rows, grid.cellSize.y, grid.spacing.y)};
}

namespace {
// Raises a preferred size below the minimum, so shrinking never starts under the minimum.
float Pref(const LinearItem& i) { return std::max(i.preferred, i.minimum); }
}  // namespace

std::vector<LinearSlot> LayoutMainAxis(const std::vector<LinearItem>& items, float available, const LinearSpec& spec) {
  std::vector<LinearSlot> slots(items.size());
  // Must precede the gap count, since size() - 1 would wrap around for an empty list.
  if (items.empty()) return slots;
  float inner =
      available - spec.paddingStart - spec.paddingEnd - spec.spacing * float(items.size() - 1);
  float used = 0;
  if (spec.controlSize) {
    float totalMin = 0, totalPref = 0, totalWeight = 0;
    for (const auto& i : items) {
      totalMin += i.minimum;
      totalPref += Pref(i);
      totalWeight += spec.forceExpand ? std::max(i.flexible, 1.0f) : i.flexible;
    }
    if (inner < totalPref) {
      // t is the fraction of the way from minimum to preferred. Minimums 50 and 50, preferred 100
      // and 200, inner 200 give t = 0.5 and sizes 75 and 125. Below the total minimum t stays 0,
      // so children keep their minimums and overflow.
      float t = totalPref > totalMin ? std::clamp((inner - totalMin) / (totalPref - totalMin), 0.0f, 1.0f) : 0.0f;
      for (size_t k = 0; k < items.size(); ++k)
        slots[k].size = items[k].minimum + (Pref(items[k]) - items[k].minimum) * t;
    } else {
      float extra = inner - totalPref;
      for (size_t k = 0; k < items.size(); ++k) {
        // Same weight rule as in totalWeight, so the shares add up to extra. With 100 spare and
        // weights 1 and 3, children gain 25 and 75; with no weight, the spare room is left to
        // alignment.
        float w = spec.forceExpand ? std::max(items[k].flexible, 1.0f) : items[k].flexible;
        slots[k].size = Pref(items[k]) + (totalWeight > 0 ? extra * w / totalWeight : 0.0f);
      }
    }
  } else {
    for (size_t k = 0; k < items.size(); ++k) slots[k].size = items[k].current;
  }
  for (const auto& s : slots) used += s.size;
  // Overflowing children start at the padding whatever the alignment.
  float pos = spec.paddingStart + std::max(0.0f, inner - used) * spec.alignment;
  for (auto& s : slots) {
    s.offset = pos;
    pos += s.size + spec.spacing;
  }
  return slots;
}

LinearSlot LayoutCrossAxis(const LinearItem& item, float available, const LinearSpec& spec) {
  float inner = available - spec.paddingStart - spec.paddingEnd;
  float size;
  if (!spec.controlSize) {
    size = item.current;
  } else if (spec.forceExpand || item.flexible > 0) {
    size = std::max(item.minimum, inner);
  } else {
    size = std::max(item.minimum, std::min(Pref(item), inner));
  }
  // Unlike the main axis, the leftover may be negative: size 140 in 100 at alignment 0.5 starts 20
  // before the padding.
  return {spec.paddingStart + (inner - size) * spec.alignment, size};
}

AxisSizes MainAxisSizes(const std::vector<LinearItem>& items, const LinearSpec& spec) {
  AxisSizes s;
  s.minimum = s.preferred = spec.paddingStart + spec.paddingEnd;
  // The inner += runs first, so both sums receive the gaps.
  if (!items.empty()) s.minimum = s.preferred += spec.spacing * float(items.size() - 1);
  for (const auto& i : items) {
    s.minimum += spec.controlSize ? i.minimum : i.current;
    s.preferred += spec.controlSize ? Pref(i) : i.current;
    s.flexible += i.flexible;
  }
  return s;
}

AxisSizes CrossAxisSizes(const std::vector<LinearItem>& items, const LinearSpec& spec) {
  AxisSizes s;
  float mn = 0, pf = 0;
  for (const auto& i : items) {
    // Children lie side by side here, so the largest one decides and spacing plays no part.
    mn = std::max(mn, spec.controlSize ? i.minimum : i.current);
    pf = std::max(pf, spec.controlSize ? Pref(i) : i.current);
    s.flexible = std::max(s.flexible, i.flexible);
  }
  s.minimum = mn + spec.paddingStart + spec.paddingEnd;
  s.preferred = pf + spec.paddingStart + spec.paddingEnd;
  return s;
}

float ScrollNormalized(float contentMin, float contentSize, float viewMin, float viewSize) {
  float hidden = contentSize - viewSize;
  if (hidden <= 0) return 0;
  // Content of 300 in a view of 100 hides 200; a lower edge 50 below the view's gives 0.25.
  // Positions beyond the ends fall outside 0..1.
  return (viewMin - contentMin) / hidden;
}

float ScrollContentMin(float normalized, float contentSize, float viewMin, float viewSize) {
  float hidden = std::max(0.0f, contentSize - viewSize);
  return viewMin - std::clamp(normalized, 0.0f, 1.0f) * hidden;
}

float ClampContentMin(float contentMin, float contentSize, float viewMin, float viewSize, float restMin) {
  float hidden = contentSize - viewSize;
  // Also keeps the clamp bounds in order, as a negative hidden would reverse them.
  if (hidden <= 0) return restMin;
  return std::clamp(contentMin, viewMin - hidden, viewMin);
}

float DecayVelocity(float velocity, float decelerationRate, float dt) {
  // The power makes decay independent of frame length: at rate 0.25, two half-second steps each
  // halve the speed, matching one full second until the cutoff applies.
  float v = velocity * std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
  return std::fabs(v) < 1 ? 0 : v;
}

}  // namespace Orvek::Platform
