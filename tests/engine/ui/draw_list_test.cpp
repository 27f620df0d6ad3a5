/*
 * Each test arranges widgets under the fixture's root, calls BuildDrawList(scene) and checks the
 * returned items: their order and presence, colour, window geometry, clip, text lines and font
 * size. The vector describes the tree at the moment of the call, so the list is built again after
 * a change before anything new is read. Items are mostly read by index, which makes draw order the
 * link between an item and its widget; a widget that yields no item shifts the ones after it.
 */
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace Orvek::Platform::Testing {
namespace {

using DrawListTest = UiFixture;

// Follows each item's object pointer, so it has to run while the listed widgets are still alive.
std::vector<std::string> Names(const std::vector<DrawItem>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i.object->Name());
  return out;
}

TEST_F(DrawListTest, OrderFollowsTheTreeAndTheCanvasSortOrder) {
  GameObject* a = Widget("A", root, {10, 10});
  a->AddComponent<Image>();
  GameObject* a1 = Widget("A1", a, {10, 10});
  a1->AddComponent<Image>();
  GameObject* b = Widget("B", root, {10, 10});
  b->AddComponent<TextLabel>()->SetText("b");
  Widget("Tap", root, {10, 10})->AddComponent<TapArea>();  // occupies, never drawn
  // An inactive object and an active object with a disabled Image are separate ways to drop out of
  // the list, and both have to work.
  GameObject* hidden = Widget("Hidden", root, {10, 10});
  hidden->AddComponent<Image>();
  hidden->SetActive(false);
  Widget("Off", root, {10, 10})->AddComponent<Image>()->SetEnabled(false);

  // Overlay is a canvas of its own and not a child of root, so its sort order places it and
  // sibling order does not. At -1 it goes beneath all of root's widgets.
  GameObject* overlay = GameObject::Create("Overlay");
  auto* oc = overlay->AddComponent<Canvas>();
  Widget("Top", overlay, {10, 10})->AddComponent<Image>();

  EXPECT_EQ(Names(BuildDrawList(scene)), (std::vector<std::string>{"A", "A1", "B", "Top"}));
  oc->SetSortOrder(-1);
  EXPECT_EQ(Names(BuildDrawList(scene)), (std::vector<std::string>{"Top", "A", "A1", "B"}));
  a1->SetAsFirstSibling();  // still under A: order within A only
  // Moving B moves it ahead of A's whole subtree: A1 still follows its parent, and Top stays first
  // because canvas order outranks sibling order.
  b->SetAsFirstSibling();
  EXPECT_EQ(Names(BuildDrawList(scene)), (std::vector<std::string>{"Top", "B", "A", "A1"}));
}

TEST_F(DrawListTest, ColourCombinesTintAndNestedGroupAlpha) {
  GameObject* panel = Widget("Panel", root, {100, 100});
  panel->AddComponent<WidgetGroup>()->SetAlpha(0.5f);
  GameObject* inner = Widget("Inner", panel, {100, 100});
  inner->AddComponent<WidgetGroup>()->SetAlpha(0.5f);
  auto* image = inner->AddComponent<Image>();
  // Colour and tint multiply per channel, and both groups multiply into alpha: 0.8 * 1 * 0.5 * 0.5
  // = 0.2. Once the inner group ignores its parents, just its own 0.5 applies and alpha is 0.4.
  image->SetColor({1, 0.5f, 0.25f, 0.8f});
  image->SetTint({0.5f, 1, 1, 1});
  auto items = BuildDrawList(scene);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FLOAT_EQ(items[0].color.r, 0.5f);
  EXPECT_FLOAT_EQ(items[0].color.g, 0.5f);
  EXPECT_FLOAT_EQ(items[0].color.b, 0.25f);
  EXPECT_FLOAT_EQ(items[0].color.a, 0.8f * 0.25f);
  inner->GetComponent<WidgetGroup>()->SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(BuildDrawList(scene)[0].color.a, 0.8f * 0.5f);
  image->SetColor({2, -1, 0.5f, 1});  // an overshooting tween
  auto over = BuildDrawList(scene);
  // Clamping comes after the tint: red is 2 * 0.5 = 1, whereas clamping the colour first would
  // give 0.5. Green at -1 ends at 0.
  EXPECT_EQ(over[0].color, (Rgba{1, 0, 0.5f, 0.5f}));
  panel->GetComponent<WidgetGroup>()->SetAlpha(0);
  // The inner group must heed its parents again, or the panel's zero would not reach the image and
  // it would still be drawn at half alpha.
  inner->GetComponent<WidgetGroup>()->SetIgnoreParentGroups(false);
  EXPECT_TRUE(BuildDrawList(scene).empty());  // fully transparent: nothing to draw
}

TEST_F(DrawListTest, GeometryIsInWindowPixelsWithQuarterTurns) {
  Ui::SetScreenSize({1440, 2560});  // scale 2
  // The {0, 1} arguments pin the widget's upper-left corner to that of the root. At scale 2 the
  // 100 x 40 widget covers 200 x 80 pixels, and its corner radius of 6 becomes 12.
  GameObject* w = Widget("W", root, {100, 40}, {0, 0}, {0, 1}, {0, 1}, {0, 1});
  auto* image = w->AddComponent<Image>();
  image->SetCornerRadius(6);
  auto items = BuildDrawList(scene);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_RECT(items[0].rect, 0, 0, 200, 80);  // the top-left of the window
  EXPECT_EQ(items[0].quarterTurns, 0);
  EXPECT_FLOAT_EQ(items[0].cornerRadius, 12);

  struct Turn {
    float degrees;
    int quarters;
  };
  // Quarters stay within 0 to 3, so -90 degrees is reported as 3 and not as -1. The rectangle
  // keeps its unrotated 200 x 80; whoever draws the item applies the turn, and swapping the sides
  // as well would turn the shape twice.
  for (Turn t : {Turn{90, 1}, Turn{-90, 3}, Turn{180, 2}}) {
    SCOPED_TRACE(t.degrees);
    w->SetLocalRotation(QuatFromEuler({0, 0, t.degrees}));
    auto turned = BuildDrawList(scene);
    EXPECT_EQ(turned[0].quarterTurns, t.quarters);
    EXPECT_NEAR(turned[0].rect.width, 200, 1e-3);  // before the turn
    EXPECT_NEAR(turned[0].rect.height, 80, 1e-3);
  }
}

TEST_F(DrawListTest, ViewportClipsItsContentButNotItself) {
  GameObject* scroll = Widget("Scroll", root, {200, 100}, {0, 0}, {0, 1}, {0, 1}, {0, 1});
  auto* view = scroll->AddComponent<ScrollView>();
  scroll->AddComponent<Image>();
  GameObject* content = Widget("Content", scroll, {400, 100}, {0, 0}, {0, 1}, {0, 1}, {0, 1});
  view->SetContent(&Rt(content));
  content->AddComponent<Image>();
  // NestedScroll has no graphic and yields no item, so the three items are Scroll, Content and
  // Deep. Its offset of -20 in y points down, which puts its clip 20 pixels below the top.
  GameObject* nested = Widget("NestedScroll", content, {50, 50}, {20, -20}, {0, 1}, {0, 1}, {0, 1});
  auto* inner = nested->AddComponent<ScrollView>();
  GameObject* deep = Widget("Deep", nested, {10, 10});
  deep->AddComponent<Image>();
  inner->SetContent(&Rt(deep));

  auto items = BuildDrawList(scene);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_FALSE(items[0].clipped);
  EXPECT_TRUE(items[1].clipped);
  EXPECT_RECT(items[1].clip, 0, 0, 200, 100);
  // Clipping leaves the item's own rectangle at its full 400 width; the visible part is rect and
  // clip taken together.
  EXPECT_RECT(items[1].rect, 0, 0, 400, 100);
  // Clips nest: the inner viewport's rectangle within the outer one.
  EXPECT_RECT(items[2].clip, 20, 20, 50, 50);
  // Scrolled out of view: the content still shows its right part; the nested view's
  // widget is left out.
  view->SetNormalizedPosition({1, 0});
  // Position 1 moves the content by its whole overflow, 400 - 200 = 200. The nested view then
  // spans -180 to -130, outside the viewport's 0 to 200.
  EXPECT_EQ(Names(BuildDrawList(scene)), (std::vector<std::string>{"Scroll", "Content"}));
  // A fifth of the 200 overflow is 40, so the nested view spans -20 to 30 and is cut at the
  // viewport's left edge.
  view->SetNormalizedPosition({0.2f, 0});  // 40 to the left: 30 of the nested view's 50 remain
  items = BuildDrawList(scene);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_RECT(items[2].clip, 0, 20, 30, 50);
}

TEST_F(DrawListTest, TextLinesArePlacedByAlignment) {
  GameObject* w = Widget("T", root, {100, 60}, {0, 0}, {0, 1}, {0, 1}, {0, 1});
  auto* text = w->AddComponent<TextLabel>();
  text->SetFontSize(10);  // 5 per character, lines 12
  text->SetText("ab <b>cd</b>\nabcdef");
  text->SetAlignment(TextAlignment::MiddleRight);
  auto items = BuildDrawList(scene);
  ASSERT_EQ(items.size(), 1u);
  const DrawItem& d = items[0];
  EXPECT_EQ(d.kind, DrawItem::Kind::Text);
  EXPECT_FLOAT_EQ(d.fontSize, 10);
  EXPECT_FLOAT_EQ(d.lineHeight, 12);
  ASSERT_EQ(d.lines.size(), 2u);
  // "ab " then bold "cd": 15 + 12 wide.
  EXPECT_EQ(d.lines[0].runs, (std::vector<StyledRun>{{"ab ", false}, {"cd", true}}));
  // Each line is aligned by its own width, giving x 73 and 70, while the block is centred as a
  // whole: two lines of 12 leave 36 of the 60 free, half of it above, so y is 18 and then 30.
  EXPECT_FLOAT_EQ(d.lines[0].x, 100 - 27);
  EXPECT_FLOAT_EQ(d.lines[0].y, (60 - 24) / 2.0f);
  EXPECT_FLOAT_EQ(d.lines[1].x, 100 - 30);
  EXPECT_FLOAT_EQ(d.lines[1].y, 18 + 12);
}

}  // namespace
}  // namespace Orvek::Platform::Testing

// Labels that shrink to fit their box (fixed metrics: kana 1 em, Latin 0.5 em, lines
// 1.2 em), first on one line, then wrapped at word breaks, never below the minimum.
namespace Orvek::Platform::Testing {
namespace {

// "ice cream" is 4.5 em wide. In a box of 50 it fits one line at 11.1, above the minimum of 10. In
// a box of 30 it would need 6.7, so it wraps and "cream", at 2.5 em, sets the size: 30 / 2.5 = 12.
// A single word that would need less than 10 stays whole at 10 and overflows. Vertical text is
// measured against the box height and gives one line per character here.
TEST_F(DrawListTest, LabelsShrinkToFitWithoutBreakingAWord) {
  struct Case {
    const char* text;
    Vec2 box;
    bool vertical;
    float size;  // the size drawn at
    std::size_t lines;
  } cases[] = {
      {"cat", {100, 30}, false, 20, 1},
      {"トランペット", {100, 30}, false, 100.0f / 6, 1},
      {"ice cream", {50, 60}, false, 50.0f / 4.5f, 1},  // shrinks before it wraps
      {"ice cream", {30, 60}, false, 12, 2},            // too small on one line: wraps
      {"トランペット", {40, 30}, false, 10, 1},         // the minimum, the word whole
      {"トランペット", {30, 100}, true, 100.0f / 6, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    GameObject* o = Widget("Label", root, c.box);
    auto* label = o->AddComponent<TextLabel>();
    label->SetText(c.text);
    label->SetFontSize(20);
    label->minFontSize = 10;
    label->SetVertical(c.vertical);
    auto items = BuildDrawList(scene);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NEAR(items[0].fontSize, c.size, 0.25f);
    EXPECT_EQ(items[0].lines.size(), c.lines);
    // The next case expects exactly one item, so this label has to be gone before the list is
    // built again; the scene is stepped after Destroy for that.
    GameObject::Destroy(o);
    scene.Step();
  }
}

TEST_F(DrawListTest, LabelsOfOneFitGroupShareTheSmallestSize) {
  // In a box of 60 x 30 one kanji fits at the full 20, but six kana need 60 / 6 = 10. Sharing a
  // group pulls "Cat" down to 10 as well, while "Dog", alone in its group, keeps 20.
  auto add = [&](const char* name, const char* text, const char* group) {
    auto* label = Widget(name, root, {60, 30})->AddComponent<TextLabel>();
    label->SetText(text);
    label->SetFontSize(20);
    label->minFontSize = 10;
    label->fitGroup = group;
  };
  add("Cat", "猫", "Items");
  add("Trumpet", "トランペット", "Items");
  add("Dog", "犬", "Titles");
  auto items = BuildDrawList(scene);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_NEAR(items[0].fontSize, 10, 0.25f);
  EXPECT_NEAR(items[1].fontSize, 10, 0.25f);
  EXPECT_FLOAT_EQ(items[2].fontSize, 20);
}

}  // namespace
}  // namespace Orvek::Platform::Testing
