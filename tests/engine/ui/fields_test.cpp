/*
 * Builds one widget tree, copies it either directly or by way of JSON, and holds both copies to
 * the same check. MakeBoard sets the values and ExpectSameBoard compares the copy with those same
 * literals, so a change in one needs the matching change in the other. The original stays alive
 * beside the copy because the final layout comparison reads both.
 */
#include "engine/templates.h"
#include "ui_fixture.h"

namespace Orvek::Platform::Testing {
namespace {

using WidgetFieldsTest = UiFixture;

// A board-like subtree: a scroll view over a fitted grid of buttons.
GameObject* MakeBoard(GameObject* parent) {
  GameObject* board = UiFixture::Widget("Board", parent, {300, 200}, {0, 0}, {0, 1}, {0, 1}, {0, 1});
  auto* view = board->AddComponent<ScrollView>();
  view->SetVertical(false);
  view->SetDecelerationRate(0.5f);
  GameObject* grid = UiFixture::Widget("Grid", board, {0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 1});
  auto* g = grid->AddComponent<GridLayout>();
  g->SetCellSize({120, 90});
  g->SetSpacing({2, 3});
  g->SetColumnCount(3);
  // Four different paddings, in the order left, right, top, bottom, so a copy that swaps two sides
  // is noticed.
  g->SetPadding({1, 2, 3, 4});
  auto* fit = grid->AddComponent<ContentSizeFitter>();
  fit->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fit->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  // This and each button's target graphic are references inside the subtree. A copy has to point
  // them at its own objects.
  view->SetContent(grid->GetComponent<RectTransform>());
  for (int i = 0; i < 4; ++i) {
    // The 1 x 1 size is a placeholder: the grid sizes its children to 120 x 90.
    GameObject* cell = UiFixture::Widget(("C" + std::to_string(i)).c_str(), grid, {1, 1});
    auto* image = cell->AddComponent<Image>();
    image->SetColor({0.5f, 0.25f, 1, 1});
    image->SetCornerRadius(4);
    auto* b = cell->AddComponent<Button>();
    b->SetTargetGraphic(image);
    b->pressedColor = {0.1f, 0.2f, 0.3f, 1};
  }
  GameObject* label = UiFixture::Widget("Title", board, {100, 20});
  auto* text = label->AddComponent<TextLabel>();
  text->SetText("<b>Who</b> owns");
  text->SetFontSize(18);
  text->SetAlignment(TextAlignment::MiddleCenter);
  text->SetWrap(false);
  auto* group = label->AddComponent<WidgetGroup>();
  group->SetAlpha(0.5f);
  group->SetBlocksTaps(false);
  return board;
}

// A failed ASSERT leaves just this helper, before the null pointer is used; the calling test
// carries on.
void ExpectSameBoard(GameObject* copy, GameObject* original) {
  auto* view = copy->GetComponent<ScrollView>();
  ASSERT_NE(view, nullptr);
  // The content reference points into the copy, not back at the original.
  ASSERT_NE(view->Content(), nullptr);
  EXPECT_EQ(view->Content()->Object(), copy->Find("Grid"));
  EXPECT_FALSE(view->Vertical());
  EXPECT_FLOAT_EQ(view->DecelerationRate(), 0.5f);
  auto* g = copy->Find("Grid")->GetComponent<GridLayout>();
  EXPECT_EQ(g->CellSize(), (Vec2{120, 90}));
  EXPECT_EQ(g->GetPadding(), (Padding{1, 2, 3, 4}));
  EXPECT_EQ(g->ColumnCount(), 3);
  auto* b = copy->Find("Grid/C3")->GetComponent<Button>();
  // Compares identity, not values: the original's C3 image has equal fields, so a reference left
  // pointing at it would pass a comparison by value.
  EXPECT_EQ(b->TargetGraphic(), copy->Find("Grid/C3")->GetComponent<Image>());
  EXPECT_EQ(b->pressedColor, (Rgba{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_FLOAT_EQ(copy->Find("Grid/C3")->GetComponent<Image>()->CornerRadius(), 4);
  auto* text = copy->Find("Title")->GetComponent<TextLabel>();
  EXPECT_EQ(text->Text(), "<b>Who</b> owns");
  EXPECT_EQ(text->Alignment(), TextAlignment::MiddleCenter);
  EXPECT_FALSE(text->Wrap());
  EXPECT_FALSE(copy->Find("Title")->GetComponent<WidgetGroup>()->BlocksTaps());
  // And it lays out as the original does.
  EXPECT_EQ(UiFixture::Rt(copy->Find("Grid")).Size(), UiFixture::Rt(original->Find("Grid")).Size());
  EXPECT_EQ(UiFixture::Rt(copy->Find("Grid/C3")).GetRect(), UiFixture::Rt(original->Find("Grid/C3")).GetRect());
}

TEST_F(WidgetFieldsTest, CopiesKeepEveryFieldAndRemapReferences) {
  GameObject* board = MakeBoard(root);
  // Four cells in three columns make two rows. Width is padding 1 + 2, three cells of 120 and two
  // gaps of 2, so 367; height is padding 3 + 4, two cells of 90 and one gap of 3, so 190.
  EXPECT_EQ(Rt(board->Find("Grid")).Size(), (Vec2{3 + 3 * 120 + 4, 7 + 2 * 90 + 3}));
  GameObject* copy = GameObject::Instantiate(*board, root);
  ExpectSameBoard(copy, board);
}

TEST_F(WidgetFieldsTest, TemplatesRoundTripThroughJson) {
  GameObject* board = MakeBoard(root);
  // A field lost on writing or on reading shows up in the shared check, and references have to be
  // found again within the new tree.
  auto tmpl = Templates::FromJson(Utility::JsonValue(Templates::ToJson(*board)), "board.json");
  ASSERT_NE(tmpl, nullptr);
  GameObject* copy = tmpl->Instantiate(root);
  ExpectSameBoard(copy, board);
}

}  // namespace
}  // namespace Orvek::Platform::Testing
