// Building the board view from the template: which board is played, the names and
// order of the titles, sub-grids, placeholders, cells and clue lines, and their texts.
#include "screens/board_view.h"

#include <algorithm>

#include "base/json/json_operation.h"
#include "engine/templates.h"
#include "engine/ui_layout.h"
#include "engine/ui_scroll_view.h"
#include "ingame_fixture.h"
#include "platform/resource_store.h"
#include "puzzle/puzzle_data.h"
#include "puzzle/randomizer_xorshift.h"
#include "storage/text_data.h"

namespace InGameTest {
namespace {

std::vector<std::string> ChildNames(const GameObject* o) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < o->ChildCount(); ++i) out.push_back(o->Child(i)->Name());
  return out;
}

std::string TextOf(const GameObject* o, const std::string& path) {
  const GameObject* c = o->Find(path);
  auto* t = c ? c->GetComponentInChildren<Orvek::Platform::TextLabel>(true) : nullptr;
  return t ? t->Text() : "<none>";
}

class BoardViewTest : public InGameFixture {};

TEST_F(BoardViewTest, FirstStartBuildsLevelZeroBoardAndShowsHowToPlay) {
  Start();
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"InGame", "HowToPlay"}));
  EXPECT_FALSE(root->GetStackViewController(1)->Args().has_value());

  InGameViewController& game = *Game();
  const LogicGrid& board = *game.logicGrid;
  EXPECT_EQ(board.GetLevel(), 0);
  EXPECT_EQ(board.CountCategory(), 3);
  EXPECT_EQ(board.CountItem(), 4);
  EXPECT_EQ(game.categoryCount, 3);
  EXPECT_EQ(game.itemCount, 4);

  // Row 0 holds the column categories 2 and 1, row 1 the sub-grid 1x2 and a placeholder.
  EXPECT_EQ(ChildNames(game.OuterGrid()), (std::vector<std::string>{"MT02", "MT01", "MT12", "E11"}));
  auto* placeholder = game.OuterGrid()->Find("E11")->GetComponent<Orvek::Platform::LayoutElement>();
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->PreferredWidth(), 150);
  EXPECT_EQ(placeholder->PreferredHeight(), 150);
  EXPECT_EQ(game.OuterGrid()->GetComponent<Orvek::Platform::GridLayout>()->ColumnCount(), 2);

  GameObject* mt = game.OuterGrid()->Find("MT12");
  std::vector<std::string> cells;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) cells.push_back("C" + std::to_string(r) + std::to_string(c));
  std::vector<std::string> names = ChildNames(mt);
  EXPECT_EQ(names, cells);
  auto* subGrid = mt->GetComponent<Orvek::Platform::GridLayout>();
  EXPECT_EQ(subGrid->ColumnCount(), 4);
  EXPECT_FLOAT_EQ(subGrid->CellSize().x, (408.0f - 3 * 2 - 4) / 4);  // 2-unit lines, 2-unit padding
  EXPECT_GE(subGrid->CellSize().x, 96.0f);                           // big enough for a finger

  // Titles: rows top-down from category 0, columns left-right from category n.
  GameObject* rows = game.VEntry->Parent();
  GameObject* columns = game.HEntry->Parent();
  EXPECT_EQ(ChildNames(rows), (std::vector<std::string>{"VT0", "VT1"}));
  EXPECT_EQ(ChildNames(columns), (std::vector<std::string>{"HT2", "HT1"}));
  for (auto [obj, cat] : {std::pair{rows->Find("VT1"), 1}, std::pair{columns->Find("HT2"), 2}}) {
    EXPECT_EQ(TextOf(obj, "Title"), board.GetCategory(cat).ToReadableString());
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(TextOf(obj, "C" + std::to_string(i)), board.GetCategoryItem(cat, i).ToReadableString());
  }

  // Clue lines, numbered from 1 in bold.
  GameObject* clues = game.CEntry->Parent();
  ASSERT_EQ(static_cast<int>(clues->ChildCount()), board.CountClue());
  for (int id = 0; id < board.CountClue(); ++id) {
    GameObject* line = clues->Child(static_cast<std::size_t>(id));
    EXPECT_EQ(line->Name(), "CL" + std::to_string(id));
    EXPECT_EQ(TextOf(line, "No"), "<b>" + std::to_string(id + 1) + ".</b>");
    EXPECT_EQ(line->GetComponent<Orvek::Platform::TextLabel>()->Text(), board.GetClue(id).ToReadableString());
  }
  EXPECT_EQ(game.TitleText->Text(), Orvek::TextData::Text("LV0"));
  EXPECT_EQ(game.HintText->Text(), "x10");
}

TEST_F(BoardViewTest, LargestBoardHasFifteenSubGridsAndTenPlaceholders) {
  Start();
  root->SwapChildViewController(Game(), "InGame", JsonObject{{"lv", JsonValue(3)}});
  Settle();
  InGameViewController& game = *Game();
  ASSERT_EQ(game.logicGrid->CountCategory(), 6);
  ASSERT_EQ(game.logicGrid->CountItem(), 5);

  const std::vector<std::string> names = ChildNames(game.OuterGrid());
  ASSERT_EQ(names.size(), 25u);
  // Row v, column j shows category 5 - j: a sub-grid while v < 5 - j.
  for (int v = 0; v < 5; ++v)
    for (int j = 0; j < 5; ++j) {
      const int h = 5 - j;
      EXPECT_EQ(names[static_cast<std::size_t>(v * 5 + j)],
                (v < h ? "MT" : "E") + std::to_string(v) + std::to_string(h));
    }
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& s) { return s[0] == 'M'; }), 15);
  EXPECT_EQ(ChildNames(game.HEntry->Parent()), (std::vector<std::string>{"HT5", "HT4", "HT3", "HT2", "HT1"}));
  EXPECT_EQ(game.OuterGrid()->Find("MT34")->ChildCount(), 25u);

  // Large enough to hit with a finger even here, where the board scrolls.
  auto* cell = game.OuterGrid()->Find("MT34/C44")->GetComponent<Orvek::Platform::RectTransform>();
  EXPECT_GE(cell->Size().x, 64);
  EXPECT_GE(cell->Size().y, 64);
}

// The board view finds every cell, item label and clue line from its position and back,
// and the object it names is the one the names describe. Then every one of them is
// renamed, digits misleading: taps still reach the right cell and clue, since nothing
// reads a position out of a name.
TEST_F(BoardViewTest, TheViewMapsCellsLabelsAndCluesBothWaysAndReadsNoName) {
  Start();
  root->SwapChildViewController(Game(), "InGame", JsonObject{{"lv", JsonValue(3)}});
  Settle();
  InGameViewController& game = *Game();
  const LogicPuzzle::BoardView& view = *game.View();
  const LogicGrid& board = *game.logicGrid;
  const int C = board.CountCategory(), m = board.CountItem();
  std::vector<GridPos> cells;
  for (int v = 0; v < C - 1; ++v)
    for (int h = v + 1; h < C; ++h)
      for (int r = 0; r < m; ++r)
        for (int c = 0; c < m; ++c) cells.emplace_back(h, v, c, r);
  ASSERT_EQ(cells.size(), 15u * 25u);
  for (const GridPos& p : cells) {
    GameObject* cell = view.Cell(p);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell, Cell(p)) << p.GetHashCode();
    EXPECT_EQ(view.CellPos(cell), std::optional<GridPos>(p));
    EXPECT_EQ(view.SubGrid(p.vcat, p.hcat), cell->Parent());
  }
  EXPECT_EQ(view.Cell(GridPos(1, 1, 0, 0)), nullptr) << "no cell of a category against itself";
  EXPECT_EQ(view.Cell(GridPos(2, 1, 5, 0)), nullptr) << "no sixth item";
  for (int cat = 0; cat < C; ++cat)
    for (int i = 0; i < m; ++i) {
      const std::string item = "/C" + std::to_string(i);
      EXPECT_EQ(view.RowLabel(cat, i),
                cat < C - 1 ? game.VEntry->Parent()->Find("VT" + std::to_string(cat) + item) : nullptr);
      EXPECT_EQ(view.ColumnLabel(cat, i),
                cat > 0 ? game.HEntry->Parent()->Find("HT" + std::to_string(cat) + item) : nullptr);
    }
  ASSERT_EQ(view.ClueCount(), board.CountClue());
  for (int no = 0; no < board.CountClue(); ++no) {
    GameObject* line = view.ClueLine(no);
    ASSERT_EQ(line, game.CEntry->Parent()->Find("CL" + std::to_string(no)));
    EXPECT_EQ(view.ClueNo(line), no);
    EXPECT_EQ(view.ClueNoAt(line->Find("No")), no) << "the number label lies in its line";
    EXPECT_EQ(view.CellPos(line), std::nullopt);
  }
  EXPECT_EQ(view.ClueNo(view.Cell(cells[0])), -1);
  EXPECT_EQ(view.CellPos(view.SubGrid(0, 5)), std::nullopt);

  // Misleading names: each cell takes the name of the cell mirrored in its sub-grid,
  // each sub-grid that of another, each clue line the number of the last but one.
  for (const GridPos& p : cells)
    view.Cell(p)->SetName("C" + std::to_string(m - 1 - p.vidx) + std::to_string(m - 1 - p.hidx) + "x");
  for (int v = 0; v < C - 1; ++v)
    for (int h = v + 1; h < C; ++h) view.SubGrid(v, h)->SetName("MT" + std::to_string(h) + std::to_string(v) + "x");
  const int clues = board.CountClue();
  for (int no = 0; no < clues; ++no) view.ClueLine(no)->SetName("CL" + std::to_string(clues - 1 - no) + "x");
  const GridPos target(4, 1, 0, 3);
  ASSERT_TRUE(engine->Tap(view.Cell(target)->Path()));
  Settle(4);
  for (const GridPos& p : cells)
    EXPECT_EQ(board.GetCellState(p), p == target ? CellState::XCheck : CellState::None) << p.GetHashCode();
  EXPECT_TRUE(MarkOf(game, target).shown);
  EXPECT_EQ(game.CursorPos(), target);
  ASSERT_TRUE(engine->Tap(view.ClueLine(1)->Path()));
  Settle(4);
  for (int no = 0; no < clues; ++no)
    EXPECT_EQ(board.GetClueState(no), no == 1 ? LogicGrid::ClueState::Used : LogicGrid::ClueState::None) << no;
}

// A tap on a cell scrolled out of the board's view is not the one the player meant: it
// does nothing, not even the click, while a cell in view takes its mark.
TEST_F(BoardViewTest, ACellScrolledOutOfViewTakesNoTap) {
  Start();
  root->SwapChildViewController(Game(), "InGame", JsonObject{{"lv", JsonValue(3)}});
  Settle();
  InGameViewController& game = *Game();
  const LogicPuzzle::BoardView& view = *game.View();
  auto* scroll = game.OuterGrid()->Parent()->Parent()->GetComponent<Orvek::Platform::ScrollView>();
  ASSERT_NE(scroll, nullptr);
  scroll->SetNormalizedPosition({0, 1});  // the top-left corner
  Settle(2);
  const GridPos shown(5, 0, 0, 0), hidden(1, 0, 4, 4);  // top-left and far right
  ASSERT_TRUE(view.CellInView(shown));
  ASSERT_FALSE(view.CellInView(hidden)) << "the level-3 board is wider than its view";
  const int clicks = Clicks();
  game.OnMCell(view.Cell(hidden));
  EXPECT_EQ(game.logicGrid->GetCellState(hidden), CellState::None);
  EXPECT_EQ(Clicks(), clicks);
  game.OnMCell(view.Cell(shown));
  EXPECT_EQ(game.logicGrid->GetCellState(shown), CellState::XCheck);
  EXPECT_EQ(Clicks(), clicks + 1);
}

TEST_F(BoardViewTest, ArgumentsChooseTheBoard) {
  Start();
  // A record is played as recorded.
  LogicGrid recorded(2, LogicPuzzle::PuzzleData(5, 5, LogicPuzzle::RandomizerXorshift(77)));
  recorded.SetCellState(GridPos(1, 0, 2, 3), CellState::VCheck);
  root->SwapChildViewController(Game(), "InGame", JsonObject{{"data", JsonValue(recorded.SerializeDictionary())}});
  Settle();
  EXPECT_EQ(Orvek::Utility::JsonOperation::objectToJson(Game()->logicGrid->SerializeDictionary().At("mtx")),
            Orvek::Utility::JsonOperation::objectToJson(recorded.SerializeDictionary().At("mtx")));
  EXPECT_EQ(Game()->logicGrid->GetCellState(GridPos(1, 0, 2, 3)), CellState::VCheck);
  EXPECT_TRUE(MarkOf(*Game(), GridPos(1, 0, 2, 3)).shown);
  // A level starts a new puzzle of its size.
  root->SwapChildViewController(Game(), "InGame", JsonObject{{"lv", JsonValue(1)}});
  Settle();
  EXPECT_EQ(Game()->logicGrid->GetLevel(), 1);
  EXPECT_EQ(Game()->logicGrid->CountCategory(), 4);
  EXPECT_EQ(Game()->logicGrid->CountItem(), 4);
  // A record the board rejects falls back to the level (0 when absent).
  root->SwapChildViewController(Game(), "InGame", JsonObject{{"data", JsonValue(JsonObject{{"mtx", JsonValue("x")}})}});
  Settle();
  EXPECT_EQ(Game()->logicGrid->GetLevel(), 0);
  EXPECT_EQ(Game()->logicGrid->CountCategory(), 3);
}

TEST_F(BoardViewTest, LevelZeroCellsAreLargeAndTheBoardFitsItsView) {
  StartPlaying();
  auto* cell = Cell(GridPos(2, 0, 3, 3))->GetComponent<Orvek::Platform::RectTransform>();
  EXPECT_GE(cell->Size().x, 96);
  EXPECT_GE(cell->Size().y, 96);
  // Every cell can be tapped without scrolling.
  GameObject* last = Cell(GridPos(2, 1, 3, 3));
  ASSERT_TRUE(engine->Tap(last->Path()));
}

}  // namespace
}  // namespace InGameTest

namespace InGameTest {
namespace {

// The first game screen is placed in the starting scene; later ones come from the
// template. Both must be the same screen.
TEST(StartingScene, PlacedGameScreenIsTheTemplate) {
  Orvek::Platform::ResourceStore::SetResourceRoot(LOGICGRID_RESOURCES_DIR);
  Orvek::Platform::Templates::ClearCache();
  auto scene = Orvek::Platform::Templates::Load("Scenes/Main");
  auto game = Orvek::Platform::Templates::Load("Prefabs/Menu/InGame");
  ASSERT_TRUE(scene && game);
  const GameObject* placed = scene->Prototype().Find("Root/InGame");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(Orvek::Utility::JsonOperation::objectToJson(Orvek::Platform::Templates::ToJson(*placed)),
            Orvek::Utility::JsonOperation::objectToJson(Orvek::Platform::Templates::ToJson(game->Prototype())));
  EXPECT_NE(scene->Prototype().Find("Sound"), nullptr);
  Orvek::Platform::ResourceStore::SetResourceRoot({});
  Orvek::Platform::Templates::ClearCache();
}

}  // namespace
}  // namespace InGameTest
