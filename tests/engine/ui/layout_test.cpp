/*
 * Builds small widget trees under the fixture's root canvas and compares the rectangles the engine
 * computes with figures worked out by hand, from plain anchoring through canvas scaling to groups,
 * fitters and size listeners. Screen y runs upward, so an offset from a top edge is subtracted
 * from 1280. Several tests change a field and read a rectangle with no Frame() between, and that
 * read must already give the new value. Frame() is called where the step itself matters, as for
 * size listeners and deferred destruction.
 */
#include <cmath>
#include <numbers>

#include "ui_fixture.h"

namespace Orvek::Platform::Testing {
namespace {

using LayoutTest = UiFixture;

TEST_F(LayoutTest, AnchorsPivotAndStretchOnTheScreen) {
  GameObject* panel = Widget("Panel", root, {400, 600}, {10, -20});
  // Anchors and pivot at (0, 1) tie the widget's top-left to the panel's, and (5, -5) moves it
  // inward. The panel's top is 320 + 600 = 920.
  GameObject* corner = Widget("Corner", panel, {50, 40}, {5, -5}, {0, 1}, {0, 1}, {0, 1});
  GameObject* fill = Widget("Fill", panel, {-20, -40}, {0, 0}, {0, 0}, {1, 1});
  GameObject* bar = Widget("Bar", panel, {0, 30}, {0, 0}, {0, 0}, {1, 0}, {0.5f, 0});

  // Panel centred at (360 + 10, 640 - 20).
  EXPECT_RECT(ScreenRect(panel), 170, 320, 400, 600);
  EXPECT_RECT(ScreenRect(corner), 175, 920 - 5 - 40, 50, 40);
  // With anchors spanning the parent, the size delta is added to the parent's size: 400 - 20 by
  // 600 - 40, which leaves margins of 10 and 20 on each side.
  EXPECT_RECT(ScreenRect(fill), 180, 340, 380, 560);
  EXPECT_RECT(ScreenRect(bar), 170, 320, 400, 30);

  // A resize of the parent carries to the stretched children at the next query.
  Rt(panel).SetSizeDelta({200, 100});
  // The panel keeps its centre (370, 620) and now spans 270 to 470 by 570 to 670. The fill shrinks
  // with it in both directions, while the bar takes only the new width and keeps its height of 30.
  EXPECT_RECT(ScreenRect(fill), 280, 590, 180, 60);
  EXPECT_RECT(ScreenRect(bar), 270, 570, 200, 30);
}

TEST_F(LayoutTest, RotationAndScaleTurnTheCorners) {
  GameObject* w = Widget("W", root, {100, 40});
  w->SetLocalRotation(QuatFromEuler({0, 0, 90}));
  // The result is the box around the turned corners: 100 x 40 about (360, 640) becomes 40 x 100
  // from (340, 590). The turn brings in rounding, hence the tolerance.
  Rect r = ScreenRect(w);
  EXPECT_NEAR(r.x, 340, 1e-3);
  EXPECT_NEAR(r.y, 590, 1e-3);
  EXPECT_NEAR(r.width, 40, 1e-3);
  EXPECT_NEAR(r.height, 100, 1e-3);
  w->SetLocalRotation(Quat::Identity());
  w->SetLocalScale({2, 0.5f, 1});
  EXPECT_RECT(ScreenRect(w), 260, 630, 200, 20);
}

TEST_F(LayoutTest, MovingTheObjectMovesTheAnchoredPosition) {
  GameObject* w = Widget("W", root, {10, 10}, {5, 5});
  Frame();
  Vec3 lp = w->LocalPosition();
  // The object is moved without going through its rect transform. The anchored position must take
  // over the same shift at once, (5 + 7, 5 - 3), and the next layout pass must not undo it.
  w->SetLocalPosition({lp.x + 7, lp.y - 3, 0});
  EXPECT_EQ(Rt(w).AnchoredPosition(), (Vec2{12, 2}));
  Frame();
  EXPECT_RECT(ScreenRect(w), 360 + 12 - 5, 640 + 2 - 5, 10, 10);
}

struct ScaleCase {
  Vec2 screen;
  float scale;
  Vec2 units;  // canvas size in layout units
};

// The scale is the smaller of the two screen-to-reference ratios. For 360 x 1280 these are 0.5 and
// 1, so the canvas measures 360 / 0.5 by 1280 / 0.5, or 720 x 2560 units.
TEST_F(LayoutTest, CanvasScalesTheReferenceToTheScreen) {
  GameObject* full = Widget("Full", root, {0, 0}, {0, 0}, {0, 0}, {1, 1});
  GameObject* box = Widget("Box", root, {100, 100}, {0, 0}, {0, 0}, {0, 0}, {0, 0});
  const ScaleCase cases[] = {
      {{720, 1280}, 1, {720, 1280}},
      {{1080, 1920}, 1.5f, {720, 1280}},
      {{1440, 1280}, 1, {1440, 1280}},  // wide: height decides, more room across
      {{360, 1280}, 0.5f, {720, 2560}},  // narrow: width decides, more room down
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen.x);
    Ui::SetScreenSize(c.screen);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale);
    // GetRect is in layout units around the pivot, here the centre; ScreenRect is in pixels from
    // the screen's bottom-left corner.
    EXPECT_RECT(Rt(full).GetRect(), -c.units.x / 2, -c.units.y / 2, c.units.x, c.units.y);
    EXPECT_RECT(ScreenRect(full), 0, 0, c.screen.x, c.screen.y);
    EXPECT_RECT(ScreenRect(box), 0, 0, 100 * c.scale, 100 * c.scale);
  }
}

TEST_F(LayoutTest, GridPlacesCellsRowByRow) {
  GameObject* grid = Widget("Grid", root, {500, 400}, {0, 0}, {0, 1}, {0, 1}, {0, 1});
  auto* g = grid->AddComponent<GridLayout>();
  g->SetCellSize({150, 100});
  g->SetSpacing({4, 6});
  g->SetColumnCount(3);
  g->SetPadding({10, 0, 5, 0});
  std::vector<GameObject*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(Widget(("C" + std::to_string(i)).c_str(), grid, {1, 1}));
  // Top-left of the grid is the screen's (0, 1280).
  EXPECT_RECT(ScreenRect(cells[0]), 10, 1280 - 5 - 100, 150, 100);
  EXPECT_RECT(ScreenRect(cells[2]), 10 + 2 * 154, 1280 - 5 - 100, 150, 100);
  EXPECT_RECT(ScreenRect(cells[4]), 10 + 154, 1280 - 5 - 106 - 100, 150, 100);

  // An inactive child leaves no hole; an ignoring one keeps its own place.
  cells[1]->SetActive(false);
  cells[3]->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  // Cells 0, 2 and 4 are the ones still counted, so cell 2 moves up to column 1 and cell 4 to
  // column 2 of the first row.
  EXPECT_RECT(ScreenRect(cells[2]), 10 + 154, 1280 - 5 - 100, 150, 100);
  EXPECT_RECT(ScreenRect(cells[4]), 10 + 2 * 154, 1280 - 5 - 100, 150, 100);

  // Fixed columns set the grid's preferred size; a fitter takes it.
  cells[1]->SetActive(true);
  grid->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  grid->GetComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  // Cell 3 still ignores the layout, so four cells fill two rows: 468 wide and 211 high.
  EXPECT_EQ(Rt(grid).Size(), (Vec2{10 + 3 * 150 + 2 * 4, 5 + 2 * 100 + 6}));
}

TEST_F(LayoutTest, NestedGridsTakeTheOuterCellSize) {
  GameObject* outer = Widget("Outer", root, {0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 1});
  auto* og = outer->AddComponent<GridLayout>();
  og->SetCellSize({150, 150});
  og->SetColumnCount(2);
  auto* fitter = outer->AddComponent<ContentSizeFitter>();
  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  GameObject* inner = Widget("MT02", outer, {1, 1});
  auto* ig = inner->AddComponent<GridLayout>();
  ig->SetColumnCount(4);
  ig->SetSpacing({1, 1});
  // Four cells of 35.75 and three gaps of 1 make 146, which leaves 4 of the outer cell's 150 units
  // free at the right and the bottom.
  ig->SetCellSize({(150 - 3 - 4) / 4.0f, (150 - 3 - 4) / 4.0f});
  GameObject* last = nullptr;
  for (int i = 0; i < 16; ++i) last = Widget("C", inner, {1, 1});
  // A plain object given only a layout element becomes a widget of its own.
  GameObject* placeholder = GameObject::Create("E11", outer);
  placeholder->AddComponent<LayoutElement>()->SetPreferredWidth(150);
  ASSERT_NE(placeholder->GetComponent<RectTransform>(), nullptr);
  Widget("MT01", outer, {1, 1});

  EXPECT_EQ(Rt(outer).Size(), (Vec2{300, 300}));
  EXPECT_RECT(ScreenRect(placeholder), 150, 1280 - 150, 150, 150);
  float cell = 143 / 4.0f;
  EXPECT_RECT(ScreenRect(last), 3 * (cell + 1), 1280 - 4 * cell - 3, cell, cell);
}

TEST_F(LayoutTest, VerticalGroupStacksWithPaddingSpacingAndSizes) {
  GameObject* list = Widget("List", root, {300, 500}, {0, 0}, {0, 1}, {0, 1}, {0, 1});
  auto* v = list->AddComponent<VerticalLayout>();
  v->SetPadding({10, 20, 5, 15});
  v->SetSpacing(4);
  v->SetControlChildHeight(true);
  v->SetControlChildWidth(true);
  v->SetForceExpandWidth(true);
  GameObject* a = Widget("A", list, {1, 1});
  a->AddComponent<LayoutElement>()->SetPreferredHeight(40);
  GameObject* b = Widget("B", list, {1, 1});
  auto* be = b->AddComponent<LayoutElement>();
  be->SetPreferredHeight(60);
  be->SetFlexibleHeight(1);
  GameObject* c = Widget("C", list, {1, 1});
  c->AddComponent<LayoutElement>()->SetPreferredHeight(30);

  // 500 - 20 padding - 8 spacing - 130 preferred = 342 extra, all to B.
  EXPECT_RECT(ScreenRect(a), 10, 1280 - 5 - 40, 270, 40);
  // A ends 45 below the top, so after a gap of 4 B starts at 49, with a height of 60 + 342 = 402.
  // C starts at 49 + 402 + 4 = 455, and its end at 485 leaves the bottom padding of 15.
  EXPECT_RECT(ScreenRect(b), 10, 1280 - 49 - 402, 270, 402);
  EXPECT_RECT(ScreenRect(c), 10, 1280 - 455 - 30, 270, 30);

  // Without control of heights, children keep the height they have (B the one the
  // group gave it) and the group only stacks them.
  v->SetControlChildHeight(false);
  // Width is still controlled, so the 1 gives way to 270 while the 25 stands. B then starts at 5 +
  // 25 + 4 = 34.
  Rt(a).SetSizeDelta({1, 25});
  EXPECT_RECT(ScreenRect(a), 10, 1280 - 5 - 25, 270, 25);
  EXPECT_RECT(ScreenRect(b), 10, 1280 - 34 - 402, 270, 402);
}

TEST_F(LayoutTest, HorizontalGroupCentresChildrenThatDoNotFill) {
  GameObject* row = Widget("Row", root, {400, 100}, {0, 0}, {0, 0}, {0, 0}, {0, 0});
  auto* h = row->AddComponent<HorizontalLayout>();
  h->SetChildAlignment(ChildAlignment::MiddleCenter);
  h->SetSpacing(10);
  h->SetPadding({5, 5, 0, 0});
  std::vector<GameObject*> kids;
  for (float w : {50.0f, 70.0f}) {
    // The {1, 1} is expected to be replaced by the preferred sizes, although the test never asks
    // the group to control its children.
    GameObject* k = Widget("K", row, {1, 1});
    auto* e = k->AddComponent<LayoutElement>();
    e->SetPreferredWidth(w);
    e->SetPreferredHeight(20);
    kids.push_back(k);
  }
  // Inner 390, used 50 + 10 + 70: 130 on either side; heights centred in 100.
  EXPECT_RECT(ScreenRect(kids[0]), 5 + 130, 40, 50, 20);
  EXPECT_RECT(ScreenRect(kids[1]), 5 + 130 + 60, 40, 70, 20);
}

TEST_F(LayoutTest, FitterSizesWrappedTextAndTheListAroundIt) {
  // Fixed metrics: 0.5 em per character, lines 1.2 em.
  GameObject* list = Widget("List", root, {200, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 1});
  auto* v = list->AddComponent<VerticalLayout>();
  v->SetForceExpandWidth(true);
  list->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  GameObject* line = Widget("CL0", list, {1, 1});
  auto* text = line->AddComponent<TextLabel>();
  text->SetFontSize(20);
  text->SetText("aaaa bbbb cccc dddd eeee");  // 24 characters: 240 wide
  GameObject* no = Widget("CL1", list, {1, 1});
  no->AddComponent<TextLabel>()->SetText("<b>1.</b>");

  EXPECT_FLOAT_EQ(text->PreferredWidth(), 240);
  // 200 wide holds 3 words a line ("aaaa bbbb cccc" = 140): 2 lines of 24.
  EXPECT_RECT(ScreenRect(line), 0, 1280 - 48, 200, 48);
  EXPECT_FLOAT_EQ(Rt(no).Size().y, 14 * 1.2f);
  EXPECT_FLOAT_EQ(Rt(list).Size().y, 48 + 14 * 1.2f);

  // Text changes resize the list at the next pass.
  text->SetText("short");
  // "short" is 50 wide and fits on one line, so the label drops from 48 to 24 and the list follows
  // within this query, with no frame run.
  EXPECT_FLOAT_EQ(Rt(list).Size().y, 24 + 14 * 1.2f);
}

// Gives its only child its own size turned by a quarter, as a sideways title does.
struct TurnedChildFitter final : UiComponent {
  TurnedChildFitter() : UiComponent(Kind::SizeListener) {}
  int calls = 0;
  // Needs a child with a rect transform by the time a size change is reported. That child must be
  // anchored to a point, since only then is the size delta its whole size.
  void OnRectSizeChanged() override {
    ++calls;
    Vec2 s = GetComponent<RectTransform>()->Size();
    Object()->Child(0)->GetComponent<RectTransform>()->SetSizeDelta({s.y, s.x});
  }
};

TEST_F(LayoutTest, SizeListenersRunWhenTheSizeChangesAndTheirChangesSettle) {
  GameObject* host = Widget("Host", root, {300, 100});
  auto* fitter = host->AddComponent<TurnedChildFitter>();
  GameObject* child = Widget("Child", host, {1, 1});
  child->SetLocalRotation(QuatFromEuler({0, 0, 90}));
  Frame();
  EXPECT_EQ(Rt(child).Size(), (Vec2{100, 300}));
  Rect r = ScreenRect(child);
  EXPECT_NEAR(r.width, 300, 1e-3);
  EXPECT_NEAR(r.height, 100, 1e-3);
  // Taken as a baseline because the number of calls the first frame needs to settle is left open;
  // the test only demands that an idle frame adds none.
  int calls = fitter->calls;
  Frame();
  EXPECT_EQ(fitter->calls, calls);  // nothing changed, nothing called
  Rt(host).SetSizeDelta({300, 80});
  Frame();
  EXPECT_EQ(Rt(child).Size(), (Vec2{80, 300}));
}

TEST_F(LayoutTest, ReparentedObjectsAreLaidOutInTheirNewGroup) {
  GameObject* list = Widget("List", root, {100, 300}, {0, 0}, {0, 1}, {0, 1}, {0, 1});
  list->AddComponent<VerticalLayout>()->SetForceExpandWidth(true);
  GameObject* loose = Widget("Loose", root, {50, 50});
  Frame();
  EXPECT_RECT(ScreenRect(loose), 335, 615, 50, 50);
  loose->AddComponent<LayoutElement>()->SetPreferredHeight(20);
  loose->SetParent(list, false);
  Frame();
  EXPECT_RECT(ScreenRect(loose), 0, 1260, 100, 20);
}

TEST_F(LayoutTest, RectsOutsideAnActiveCanvasFollowTheirFields) {
  GameObject* screen = Widget("Screen", root, {400, 300});
  GameObject* child = Widget("Child", screen, {0, -100}, {0, 0}, {0, 0}, {1, 1});
  EXPECT_RECT(Rt(child).GetRect(), -200, -100, 400, 200);
  screen->SetActive(false);  // a covered screen, switched off
  Rt(screen).SetSizeDelta({200, 300});
  EXPECT_RECT(Rt(child).GetRect(), -100, -100, 200, 200);
  GameObject* loose = GameObject::Create("Loose");  // no canvas at all
  // Inner gets its rect transform before its parent has one. It is anchored to a point, so the
  // parent's 50 x 50 does not enter into its rectangle.
  GameObject* inner = Widget("Inner", loose, {10, 20});
  loose->AddComponent<RectTransform>()->SetSizeDelta({50, 50});
  EXPECT_RECT(Rt(inner).GetRect(), -5, -10, 10, 20);
  Rt(inner).SetSizeDelta({30, 40});
  EXPECT_RECT(Rt(inner).GetRect(), -15, -20, 30, 40);
}

// A label whose overrides forget to tell the widget system anything.
struct QuietLabel final : TextLabel {
  // None of the three overrides calls the TextLabel version, so whatever that does on enabling,
  // disabling and destruction is skipped for this label.
  void OnEnabled() override {}
  void OnDisabled() override {}
  void OnDestroyed() override {}
};

TEST_F(LayoutTest, AComponentFreedWithoutNoticeIsNeverTouched) {
  GameObject* list = Widget("List", root, {100, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 1});
  list->AddComponent<VerticalLayout>();
  list->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  GameObject* line = Widget("Line", list, {100, 1});
  auto* label = line->AddComponent<QuietLabel>();
  label->SetFontSize(10);
  label->SetText("abc");
  Frame();
  EXPECT_FLOAT_EQ(Rt(list).Size().y, 12);
  // Destruction is deferred, so the label still takes part in the next frame's layout and is freed
  // after it. Any pointer to it that the layout code kept from that pass would then dangle.
  GameObject::Destroy(label);
  Frame();  // freed at the end of this step, after layout ran
  // The new width makes the list need layout again, so the query below walks the line after its
  // label is gone. With nothing left to give a preferred height, the fitted height is 0.
  Rt(list).SetSizeDelta({120, 0});  // a relayout in the same frame
  EXPECT_FLOAT_EQ(Rt(list).Size().y, 0);
}

}  // namespace
}  // namespace Orvek::Platform::Testing
