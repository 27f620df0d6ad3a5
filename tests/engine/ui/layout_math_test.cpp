/*
 * Checks the layout arithmetic by itself, with no scene or widgets, against values worked out by
 * hand. Rectangles have y pointing up, so the top edge is YMax and an anchor of {0, 1} is the
 * upper-left corner, whereas grid offsets run right and down from that corner. The linear and
 * scroll functions work along one axis at a time. Specs and items are filled by position, so
 * reordering their fields would change what these cases mean.
 */
#include "engine/ui_layout_math.h"

#include <gtest/gtest.h>

namespace Orvek::Platform {

// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads stand in the types' own
// namespace and outside the unnamed one.
void PrintTo(const LinearSlot& s, std::ostream* os) { *os << "{" << s.offset << ", " << s.size << "}"; }
void PrintTo(const Rect& r, std::ostream* os) { *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}"; }

namespace {

// The first five vectors go into PlaceRect and the last two are expected back. The position is
// that of the pivot in the parent's space, not of a corner.
struct PlaceCase {
  const char* name;
  Vec2 anchorMin, anchorMax, anchored, sizeDelta, pivot;
  Vec2 position, size;
};

TEST(PlaceRect, AnchorsPivotAndStretch) {
  // Parent 200 x 100 centred on its pivot, as a centred element's own rect is.
  const Rect parent{-100, -50, 200, 100};
  // With the anchors together, sizeDelta is the size; with them apart, it is added to the span
  // between them, so the inset case gives 200 - 20 = 180 by 100 - 10 = 90. In the top-left case
  // the anchor lies at (-100, 50), and the offset (10, -5) leads to (-90, 45).
  const PlaceCase cases[] = {
      {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {0.5f, 0.5f}, {0, 0}, {40, 20}},
      {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {10, -5}, {40, 20}, {0, 1}, {-90, 45}, {40, 20}},
      {"full stretch", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
      {"stretch with inset", {0, 0}, {1, 1}, {5, 0}, {-20, -10}, {0.5f, 0.5f}, {5, 0}, {180, 90}},
      {"horizontal stretch at bottom", {0, 0}, {1, 0}, {0, 8}, {0, 16}, {0.5f, 0}, {0, -42}, {200, 16}},
      {"pivot right on anchors at right", {1, 0.5f}, {1, 0.5f}, {0, 0}, {30, 30}, {1, 0.5f}, {100, 0}, {30, 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Placement p = PlaceRect(parent, c.anchorMin, c.anchorMax, c.anchored, c.sizeDelta, c.pivot);
    EXPECT_FLOAT_EQ(p.position.x, c.position.x);
    EXPECT_FLOAT_EQ(p.position.y, c.position.y);
    EXPECT_FLOAT_EQ(p.size.x, c.size.x);
    EXPECT_FLOAT_EQ(p.size.y, c.size.y);
  }
  EXPECT_EQ(RectAroundPivot({40, 20}, {0, 1}), (Rect{0, -20, 40, 20}));
}

TEST(PlaceRect, TopLeftDrivenRoundTrips) {
  const Rect parent{-50, -100, 100, 200};
  const Vec2 anchorSets[][2] = {{{0, 1}, {0, 1}}, {{0.5f, 0.5f}, {0.5f, 0.5f}}, {{0, 0}, {1, 1}}};
  for (const auto& a : anchorSets) {
    for (Vec2 pivot : {Vec2{0, 1}, Vec2{0.5f, 0.5f}, Vec2{1, 0}}) {
      // Whatever the anchors and pivot, the result must land in the same place. With stretched
      // anchors sizeDelta has to turn negative: 30 - 100 = -70 and 20 - 200 = -180. The parent's
      // left edge is -50 and its top is 100, hence -43 and 89.
      DrivenRect d = TopLeftDriven(parent, a[0], a[1], pivot, 7, 11, {30, 20});
      Placement p = PlaceRect(parent, a[0], a[1], d.anchoredPosition, d.sizeDelta, pivot);
      Rect r = RectAroundPivot(p.size, pivot);
      EXPECT_FLOAT_EQ(p.position.x + r.x, -43);       // left edge 7 right of the parent's
      EXPECT_FLOAT_EQ(p.position.y + r.YMax(), 89);   // top edge 11 below the parent's
      EXPECT_FLOAT_EQ(p.size.x, 30);
      EXPECT_FLOAT_EQ(p.size.y, 20);
    }
  }
}

TEST(CanvasScale, KeepsTheWholeReferenceVisible) {
  EXPECT_FLOAT_EQ(CanvasScaleFactor({720, 1280}, {720, 1280}), 1);
  EXPECT_FLOAT_EQ(CanvasScaleFactor({720, 1280}, {1080, 1920}), 1.5f);
  // Wider screen: height limits; taller screen: width limits.
  EXPECT_FLOAT_EQ(CanvasScaleFactor({720, 1280}, {1440, 1280}), 1);
  // The smaller of the two ratios wins: 360 / 720 = 0.5 against 1280 / 1280 = 1. A zero reference
  // side is left out, so the next case uses 1280 / 640 = 2 alone, and with both sides zero the
  // scale is 1.
  EXPECT_FLOAT_EQ(CanvasScaleFactor({720, 1280}, {360, 1280}), 0.5f);
  EXPECT_FLOAT_EQ(CanvasScaleFactor({0, 640}, {500, 1280}), 2);
  EXPECT_FLOAT_EQ(CanvasScaleFactor({0, 0}, {500, 1280}), 1);
}

TEST(Rect, OverlapNeedsSharedInterior) {
  Rect a{0, 0, 10, 10};
  EXPECT_TRUE(a.Overlaps({9, 9, 5, 5}));
  EXPECT_FALSE(a.Overlaps({10, 0, 5, 5}));  // touching edge
  EXPECT_FALSE(a.Overlaps({0, -5, 10, 5}));
  // Contains includes the far corner, although rectangles that merely touch do not overlap.
  EXPECT_TRUE(a.Contains({10, 10}));
  EXPECT_EQ(a.Intersect({5, -5, 20, 10}), (Rect{5, 0, 5, 5}));
  // Disjoint rectangles give width 0, not the negative 10 - 20.
  EXPECT_EQ(a.Intersect({20, 20, 1, 1}).width, 0);
}

TEST(GridLayoutMath, CellsRowByRowWithPaddingAndSpacing) {
  GridSpec g{{150, 150}, {4, 6}, 3, {10, 20, 5, 15}};
  // A fixed column count ignores the available width, even a width of 1.
  EXPECT_EQ(GridColumns(g, 1), 3);
  EXPECT_EQ(GridCellOffset(g, 3, 0), (Vec2{10, 5}));
  EXPECT_EQ(GridCellOffset(g, 3, 2), (Vec2{10 + 2 * 154, 5}));
  // Index 4 in three columns is row 1, column 1: x is 10 + 150 + 4 = 164 and y is 5 + 150 + 6 =
  // 161.
  EXPECT_EQ(GridCellOffset(g, 3, 4), (Vec2{10 + 154, 5 + 156}));
  EXPECT_EQ(GridContentSize(g, 3, 7), (Vec2{30 + 3 * 150 + 2 * 4, 20 + 3 * 150 + 2 * 6}));
  // Two cells take two columns of width although three are allowed. With no cells just the padding
  // is left, with no negative gap.
  EXPECT_EQ(GridContentSize(g, 3, 2), (Vec2{30 + 2 * 150 + 4, 20 + 150}));
  EXPECT_EQ(GridContentSize(g, 3, 0), (Vec2{30, 20}));
  // Flexible column count: as many as fit, never fewer than one.
  g.columns = 0;
  EXPECT_EQ(GridColumns(g, 30 + 3 * 150 + 2 * 4), 3);
  EXPECT_EQ(GridColumns(g, 30 + 3 * 150 + 2 * 4 - 1), 2);
  EXPECT_EQ(GridColumns(g, 10), 1);
}

TEST(LinearLayoutMath, MainAxisSizesAndOffsets) {
  // Each item is minimum, preferred, flexible weight and own size; the own size counts when
  // controlSize is off.
  const std::vector<LinearItem> items = {{10, 40, 0, 0}, {20, 60, 1, 0}, {0, 30, 0, 0}};
  LinearSpec spec{5, 7, 2, true, false, 0};
  // Exactly the preferred sizes: 5 + 40 + 2 + 60 + 2 + 30 + 7 = 146.
  auto exact = LayoutMainAxis(items, 146, spec);
  EXPECT_EQ(exact, (std::vector<LinearSlot>{{5, 40}, {47, 60}, {109, 30}}));
  // 54 extra: all to the one flexible child.
  auto roomy = LayoutMainAxis(items, 200, spec);
  EXPECT_EQ(roomy, (std::vector<LinearSlot>{{5, 40}, {47, 114}, {163, 30}}));
  // Force-expand shares it by weight 1 each.
  spec.forceExpand = true;
  auto expanded = LayoutMainAxis(items, 200, spec);
  // The extra 54 is split three ways, 18 each, on top of 40, 60 and 30.
  EXPECT_EQ(expanded, (std::vector<LinearSlot>{{5, 58}, {65, 78}, {145, 48}}));
  // Too small: halfway between minimum (30) and preferred (130) totals.
  spec.forceExpand = false;
  auto tight = LayoutMainAxis(items, 96, spec);
  // Padding and gaps take 16 of the 96, leaving 80, and (80 - 30) / (130 - 30) = 0.5. The first
  // child gets 10 + 0.5 * 30 = 25.
  EXPECT_EQ(tight, (std::vector<LinearSlot>{{5, 25}, {32, 40}, {74, 15}}));
  // Below the minimums they stay at their minimums.
  auto starved = LayoutMainAxis(items, 10, spec);
  EXPECT_EQ(starved[1].size, 20);
  // Sizes left alone; the leftover goes to the alignment.
  spec.controlSize = false;
  spec.alignment = 0.5f;
  auto free = LayoutMainAxis({{0, 0, 0, 10}, {0, 0, 0, 20}}, 100, spec);
  // Inner 86, used 30: half of the 56 left over goes before the first child.
  EXPECT_EQ(free, (std::vector<LinearSlot>{{5 + 28, 10}, {45, 20}}));
}

TEST(LinearLayoutMath, CrossAxisAndContainerSizes) {
  LinearSpec spec{3, 5, 2, true, false, 0.5f};
  // The padding leaves 92. A fixed child of 40 is centred with 26 before it, a preferred 400 is
  // cut to 92, and a flexible child fills the 92. A minimum of 120 wins over the space, so the
  // child sticks out by 14 on both sides.
  EXPECT_EQ(LayoutCrossAxis({10, 40, 0, 0}, 100, spec), (LinearSlot{3 + 26, 40}));
  EXPECT_EQ(LayoutCrossAxis({10, 400, 0, 0}, 100, spec), (LinearSlot{3, 92}));
  EXPECT_EQ(LayoutCrossAxis({10, 40, 1, 0}, 100, spec), (LinearSlot{3, 92}));
  EXPECT_EQ(LayoutCrossAxis({120, 40, 0, 0}, 100, spec), (LinearSlot{3 - 14, 120}));

  const std::vector<LinearItem> items = {{10, 40, 0, 11}, {20, 60, 1, 22}};
  AxisSizes main = MainAxisSizes(items, spec);
  EXPECT_FLOAT_EQ(main.minimum, 8 + 2 + 30);
  EXPECT_FLOAT_EQ(main.preferred, 8 + 2 + 100);
  EXPECT_FLOAT_EQ(main.flexible, 1);
  // Across the axis the largest child counts instead of the sum, and spacing plays no part.
  AxisSizes cross = CrossAxisSizes(items, spec);
  EXPECT_FLOAT_EQ(cross.minimum, 8 + 20);
  EXPECT_FLOAT_EQ(cross.preferred, 8 + 60);
  spec.controlSize = false;
  EXPECT_FLOAT_EQ(MainAxisSizes(items, spec).preferred, 8 + 2 + 33);
}

TEST(ScrollMath, NormalisedPositionAndClamping) {
  // Content 300 in a view 100 whose lower edge is at -50.
  EXPECT_FLOAT_EQ(ScrollNormalized(-50, 300, -50, 100), 0);
  EXPECT_FLOAT_EQ(ScrollNormalized(-250, 300, -50, 100), 1);
  // The scroll range is 300 - 100 = 200, and the content has moved 50 below the view's edge: 50 /
  // 200 = 0.25. ScrollContentMin is the inverse and limits its input, so 2 acts as 1.
  EXPECT_FLOAT_EQ(ScrollNormalized(-100, 300, -50, 100), 0.25f);
  EXPECT_FLOAT_EQ(ScrollContentMin(0.25f, 300, -50, 100), -100);
  EXPECT_FLOAT_EQ(ScrollContentMin(2, 300, -50, 100), -250);
  EXPECT_FLOAT_EQ(ClampContentMin(-300, 300, -50, 100, 0), -250);
  EXPECT_FLOAT_EQ(ClampContentMin(10, 300, -50, 100, 0), -50);
  EXPECT_FLOAT_EQ(ClampContentMin(-120, 300, -50, 100, 0), -120);
  // Content that fits cannot scroll: it rests where it was placed.
  EXPECT_FLOAT_EQ(ScrollNormalized(-40, 80, -50, 100), 0);
  // The last argument is the resting place. It is used here because 80 fits in 100; in the longer
  // cases above the result is held between -250 and -50.
  EXPECT_FLOAT_EQ(ClampContentMin(-10, 80, -50, 100, -30), -30);
}

TEST(ScrollMath, InertiaDecaysAndStops) {
  // Velocity is multiplied by the rate raised to the elapsed seconds, so half a second at 0.25
  // halves it. Small results snap to 0, as 1.5 * 0.5 = 0.75 does, so scrolling comes to rest. Rate
  // 0 stops at once and rate 1 does not slow down.
  EXPECT_FLOAT_EQ(DecayVelocity(1000, 0.135f, 1), 135);
  EXPECT_FLOAT_EQ(DecayVelocity(-1000, 0.25f, 0.5f), -500);
  EXPECT_EQ(DecayVelocity(1.5f, 0.5f, 1), 0);
  EXPECT_EQ(DecayVelocity(1000, 0, 0.016f), 0);
  EXPECT_FLOAT_EQ(DecayVelocity(1000, 1, 10), 1000);
}

}  // namespace
}  // namespace Orvek::Platform
