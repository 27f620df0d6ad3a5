/*
 * Exercises a LogicGrid built from small answer matrices, from setup and lookups to marking,
 * undoing and the solved checks. Marks go in through SetCellState, or the Mark helper that takes
 * item names, and their effects are read back from the cell states, the inference matrix and the
 * history. The matrix tests rebuild the expected values from the marks alone and compare them with
 * the board, so an exclusion left behind by a removed match shows up. Further tests pin the
 * integer form of history entries, the clue index reported for a contradicting mark, and the
 * difference between a cleared and a filled board.
 */
#include "puzzle/logic_grid.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "base/errors.h"
#include "board_fixture.h"

namespace LogicPuzzle {
namespace {

using Orvek::Utility::ArgumentOutOfRangeError;
using Orvek::Utility::IndexOutOfRangeError;
using Orvek::Utility::KeyNotFoundError;
using Testing::Answer;
using Testing::Cell;
using Testing::Clues;
using Testing::Mark;
using Testing::SmallAnswer;
using CS = LogicGrid::CellState;
using AT = LogicGrid::StepAction::ActionType;

// A position is (row category, column category, row item, column item). Category numbers follow
// the answer columns, item numbers the sorted order within a category, and the row category has
// the higher number of the two.
TEST(LogicGridSetupTest, DerivesSortedPositionsGroupsAndGeometry) {
  LogicGrid g(SmallAnswer());
  EXPECT_EQ(g.CountCategory(), 3);
  EXPECT_EQ(g.CountItem(), 4);
  EXPECT_EQ(g.CountClue(), 0);
  EXPECT_EQ(g.GetLevel(), 0);
  EXPECT_EQ(g.GetCategory(2), Category(u'c'));
  // Column c holds c5, c2, c7, c1 by answer row; sorted it is 1, 2, 5, 7.
  const char* sortedC[] = {"c1", "c2", "c5", "c7"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g.GetCategoryItem(2, i), CategoryItem(sortedC[i]));
  // The group index is the answer row, not the sorted position: c5 stands in row 0 of the answer
  // but at position 2 of its sorted category.
  EXPECT_EQ(g.CategoryItemToAnswerGroupIndex().at(CategoryItem("c5")), 0);
  EXPECT_EQ(g.GetAnswerCategoryItem(2, 0), CategoryItem("c5"));
  // B1 is in answer row 1 together with A2 and c2, so looking for its partner in category c gives
  // c2.
  EXPECT_EQ(g.FindAnswerCategoryItem(CategoryItem("B1"), Category(u'c')), CategoryItem("c2"));

  // c5 has sorted position 2 whichever argument comes first.
  EXPECT_EQ(Cell(g, "c5", "A3"), GridPos(2, 0, 2, 2));
  EXPECT_EQ(Cell(g, "A3", "c5"), GridPos(2, 0, 2, 2));
  EXPECT_EQ(Cell(g, "A1", "B4"), GridPos(1, 0, 3, 0));
  // Rows and columns of the inference matrix count through blocks of four items. Row blocks run
  // from the last category down and column blocks from the first up: row 7 is block 1, item 3,
  // which is category 1 and item 3, while column 6 is category 1, item 2.
  EXPECT_EQ(g.GetInferGridPos(2, 2), GridPos(2, 0, 2, 2));
  EXPECT_EQ(g.GetInferGridPos(7, 1), GridPos(1, 0, 3, 1));
  EXPECT_EQ(g.GetInferGridPos(3, 6), GridPos(2, 1, 3, 2));

  EXPECT_TRUE(g.IsCorrect(Cell(g, "A1", "c5")));
  EXPECT_FALSE(g.IsCorrect(Cell(g, "A1", "c2")));

  // The clue names c5 first, yet the vertical item is A3, because the lower category supplies the
  // columns whatever the order in the clue.
  auto clue = Clue("c5==A3");
  EXPECT_EQ(g.GetNormalVertical(clue), CategoryItem("A3"));
  EXPECT_EQ(g.GetNormalHorizontal(clue), CategoryItem("c5"));
}

TEST(LogicGridSetupTest, LookupsOffTheBoardFail) {
  LogicGrid g(SmallAnswer(), Clues({"A1==B3"}));
  // The error type tells the kind of lookup: unknown items and categories raise KeyNotFoundError,
  // numeric positions IndexOutOfRangeError, and clue numbers ArgumentOutOfRangeError.
  EXPECT_THROW(g.GetCrossPosition(CategoryItem("A1"), CategoryItem("D1")), KeyNotFoundError);
  EXPECT_THROW(g.GetCrossPosition(CategoryItem("A9"), CategoryItem("B1")), KeyNotFoundError);
  EXPECT_THROW(g.FindAnswerCategoryItem(CategoryItem("A9"), Category(u'B')), KeyNotFoundError);
  EXPECT_THROW(g.GetCategoryItem(3, 0), IndexOutOfRangeError);
  EXPECT_THROW(g.GetCategoryItem(0, 4), IndexOutOfRangeError);
  EXPECT_THROW(g.GetClue(1), ArgumentOutOfRangeError);
  EXPECT_THROW(g.GetClueState(-1), ArgumentOutOfRangeError);
  EXPECT_THROW(g.SetClueState(LogicGrid::ClueState::Used, 1), ArgumentOutOfRangeError);
  // In order: a category against itself, the row category below the column category, a category
  // past the last, an item past the last, and a negative item.
  for (GridPos p :
       {GridPos(1, 1, 0, 0), GridPos(0, 2, 0, 0), GridPos(3, 0, 0, 0), GridPos(1, 0, 4, 0), GridPos(1, 0, 0, -1)}) {
    EXPECT_THROW(g.SetCellState(p, CS::XCheck), IndexOutOfRangeError);
    EXPECT_THROW(g.GetInferGrid(p), IndexOutOfRangeError);
  }
  // The rejected moves must fail before anything is recorded, or a later undo would meet an entry
  // for a cell that does not exist.
  EXPECT_TRUE(g.History().empty());
}

TEST(LogicGridSetupTest, RejectsMatricesNoBoardCanBeBuiltFrom) {
  const AnswerMatrix bad[] = {
      {},
      {{}},
      Answer({{"A1", "B1"}, {"A2"}}),        // ragged
      Answer({{"A1", "B1"}, {"A2", "C2"}}),  // column mixes categories
      Answer({{"A1", "A2"}, {"A3", "A4"}}),  // category twice
      Answer({{"A1", "B1"}, {"A1", "B2"}}),  // item twice
  };
  for (const auto& m : bad) EXPECT_THROW(LogicGrid{m}, ArgumentOutOfRangeError);
}

TEST(LogicGridSetupTest, EmptyCellsFollowTheFixedOrder) {
  LogicGrid g(SmallAnswer());
  auto cells = g.GetEmptyCell();
  // Three categories form three grids of 4 x 4 cells, so 3 * 16 = 48. The grids come in the order
  // (1,0), (2,0), (2,1), starting at indexes 0, 16 and 32, and within a grid the row item runs
  // fastest.
  ASSERT_EQ(cells.size(), 48u);
  EXPECT_EQ(cells[0], GridPos(1, 0, 0, 0));
  EXPECT_EQ(cells[1], GridPos(1, 0, 1, 0));
  EXPECT_EQ(cells[4], GridPos(1, 0, 0, 1));
  EXPECT_EQ(cells[16], GridPos(2, 0, 0, 0));
  EXPECT_EQ(cells[32], GridPos(2, 1, 0, 0));
  EXPECT_FALSE(g.IsFill());
}

// The inference matrix as a pure function of the marks.
std::vector<int> ExpectedMatrix(const LogicGrid& g) {
  // Cell values are 0 for open, 1 for a match, 2 for a marked exclusion and 3 for an exclusion
  // that follows from a match in the same block.
  const int n = g.CountItem();
  const int C = g.CountCategory();
  const int N = n * (C - 1);
  std::vector<int> m(static_cast<std::size_t>(N * N), 0);
  auto at = [&](int h, int v) -> int& { return m[static_cast<std::size_t>(h * N + v)]; };
  for (int h = 0; h < N; ++h) {
    for (int v = 0; v < N; ++v) {
      GridPos p = g.GetInferGridPos(h, v);
      // The square matrix also has blocks that pair a category with itself or repeat a grid turned
      // round. They hold no cells and stay 0 here, as they do in ActualMatrix.
      if (!p.IsRegular()) continue;
      CS s = g.GetCellState(p);
      at(h, v) = s == CS::VCheck ? 1 : s == CS::XCheck ? 2 : 0;
    }
  }
  for (int h = 0; h < N; ++h) {
    for (int v = 0; v < N; ++v) {
      // Marks by hand keep their value, so an excluded cell beside a match stays 2 rather than
      // turning into 3.
      if (at(h, v) != 0) continue;
      // Integer division finds the first row of the block: with n = 4, row 6 gives 6 / 4 * 4 = 4.
      // The next line does the same for the column, which keeps the search inside one block.
      int r0 = h / n * n;
      int k0 = v / n * n;
      for (int k = 0; k < n; ++k) {
        // The search looks for the value 1 alone, so the 3s written during this pass cannot spread
        // any further.
        if (at(r0 + k, v) == 1 || at(h, k0 + k) == 1) at(h, v) = 3;
      }
    }
  }
  return m;
}

std::vector<int> ActualMatrix(const LogicGrid& g) {
  const int N = g.CountItem() * (g.CountCategory() - 1);
  std::vector<int> m(static_cast<std::size_t>(N * N), 0);
  for (int h = 0; h < N; ++h) {
    for (int v = 0; v < N; ++v) {
      GridPos p = g.GetInferGridPos(h, v);
      if (p.IsRegular()) m[static_cast<std::size_t>(h * N + v)] = g.GetInferGrid(p);
    }
  }
  return m;
}

TEST(InferenceMatrixTest, MatchExcludesItsRowAndColumnWithinTheBlockOnly) {
  LogicGrid g(SmallAnswer());
  // This exclusion is set before the match that would also exclude the cell, to show that the mark
  // is kept as 2 and outlives the match.
  Mark(g, "A2", "c5", CS::XCheck);
  Mark(g, "A1", "c5", CS::VCheck);
  EXPECT_EQ(g.GetInferGrid(Cell(g, "A1", "c5")), 1);
  EXPECT_EQ(g.GetInferGrid(Cell(g, "A2", "c5")), 2);
  for (const char* other : {"c1", "c2", "c7"}) EXPECT_TRUE(g.IsXAuto(Cell(g, "A1", other)));
  for (const char* other : {"A3", "A4"}) EXPECT_TRUE(g.IsXAuto(Cell(g, other, "c5")));
  EXPECT_EQ(g.GetInferGrid(Cell(g, "A2", "c1")), 0);
  // Other grids of A1 and c5 stay open.
  EXPECT_EQ(g.GetInferGrid(Cell(g, "A1", "B1")), 0);
  EXPECT_EQ(g.GetInferGrid(Cell(g, "B1", "c5")), 0);
  EXPECT_EQ(ActualMatrix(g), ExpectedMatrix(g));

  // Taking the match away reopens the cells it had excluded, while the exclusion marked by hand
  // remains.
  Mark(g, "A1", "c5", CS::None);
  EXPECT_EQ(g.GetInferGrid(Cell(g, "A1", "c1")), 0);
  EXPECT_EQ(g.GetInferGrid(Cell(g, "A2", "c5")), 2);
  EXPECT_EQ(ActualMatrix(g), ExpectedMatrix(g));
}

TEST(InferenceMatrixTest, StaysAPureFunctionOfTheMarksThroughMovesAndUndo) {
  // The fixed seed repeats the same sequence on every run. Random marks can put two matches into
  // one row or column, and removing one of them must leave the exclusions that the other still
  // causes.
  std::mt19937 rng(7);
  LogicGrid g(Answer({{"A1", "B1", "C1", "d1"}, {"A2", "B2", "C2", "d3"}, {"A3", "B3", "C3", "d2"}}));
  auto cells = g.GetEmptyCell();
  for (int step = 0; step < 400; ++step) {
    // About one step in four is an undo. On an empty history it changes nothing, so no check is
    // needed before the call.
    if (rng() % 4 == 0) {
      g.Undo();
    } else {
      GridPos p = cells[rng() % cells.size()];
      g.SetCellState(p, static_cast<CS>(rng() % 3));
    }
    ASSERT_EQ(ActualMatrix(g), ExpectedMatrix(g)) << "step " << step;
  }
}

TEST(MovesTest, EachMoveOnOneCellIsAnEntryOfItsOwn) {
  LogicGrid g(SmallAnswer());
  const GridPos a(1, 0, 0, 0);
  auto first = g.SetCellState(a, CS::XCheck);
  // 10001 is the position digits 1, 0, 0, 0 followed by the action digit 1 for XCheck.
  EXPECT_EQ(first.Serialize(), 10001);
  auto second = g.SetCellState(a, CS::VCheck);
  EXPECT_EQ(second.type, AT::VCheck);
  ASSERT_EQ(g.History(), (std::vector<LogicGrid::StepAction>{first, second}));
  auto undone = g.Undo();
  ASSERT_TRUE(undone);
  EXPECT_EQ(*undone, second);
  EXPECT_EQ(g.GetCellState(a), CS::XCheck);  // the mark before, not the one before the run
  EXPECT_EQ(g.GetInferGrid(a), 2);
  undone = g.Undo();
  ASSERT_TRUE(undone);
  EXPECT_EQ(*undone, first);
  EXPECT_EQ(g.GetCellState(a), CS::None);
  EXPECT_TRUE(g.History().empty());
  EXPECT_FALSE(g.Undo());
}

TEST(MovesTest, UndoRestoresTheStateOlderEntriesRecord) {
  LogicGrid g(SmallAnswer());
  const GridPos a(1, 0, 0, 0);
  const GridPos b(2, 1, 3, 3);
  // The moves alternate between two cells, so the entry just before an undone one belongs to the
  // other cell. The mark to restore has to come from the same cell: undoing the last move gives a
  // its match again, not the exclusion it had first.
  g.SetCellState(a, CS::XCheck);
  g.SetCellState(b, CS::XCheck);
  g.SetCellState(a, CS::VCheck);
  g.SetCellState(b, CS::VCheck);
  g.SetCellState(a, CS::None);
  EXPECT_EQ(g.History().size(), 5u);
  g.Undo();
  EXPECT_EQ(g.GetCellState(a), CS::VCheck);
  EXPECT_EQ(g.GetInferGrid(GridPos(1, 0, 1, 0)), 3);
  g.Undo();
  EXPECT_EQ(g.GetCellState(b), CS::XCheck);
  EXPECT_EQ(g.GetInferGrid(b), 2);
  // A move that changes nothing is still recorded.
  g.SetCellState(b, CS::XCheck);
  EXPECT_EQ(g.History().size(), 4u);
}

TEST(MovesTest, ClueTogglesMergeAndRepeatsRecordNothing) {
  using CL = LogicGrid::ClueState;
  LogicGrid g(SmallAnswer(), Clues({"A1==B3", "A2!=c5"}));
  // The clue is already None, so the call returns an entry but records nothing.
  auto e = g.SetClueState(CL::None, 0);
  EXPECT_EQ(e.type, AT::ClueNone);
  EXPECT_TRUE(g.History().empty());

  // Used and then None on the same clue, with nothing between, cancel each other and leave the
  // history empty.
  g.SetClueState(CL::Used, 1);
  g.SetClueState(CL::None, 1);
  EXPECT_TRUE(g.History().empty());
  EXPECT_EQ(g.GetClueState(1), CL::None);
  g.SetClueState(CL::Used, 1);
  ASSERT_EQ(g.History().size(), 1u);
  // 14 is clue index 1 followed by the action digit 4 for a used clue.
  EXPECT_EQ(g.History().back().Serialize(), 14);
  EXPECT_EQ(g.GetClueState(1), CL::Used);

  // Used, a cell move, then None and Used again on the same clue.
  g.SetCellState(GridPos(1, 0, 0, 0), CS::XCheck);
  g.SetClueState(CL::None, 1);
  g.SetClueState(CL::Used, 1);  // merges with the None entry above: back to Used, nothing pushed
  EXPECT_EQ(g.History().size(), 2u);
  EXPECT_EQ(g.GetClueState(1), CL::Used);
  g.Undo();
  EXPECT_EQ(g.GetCellState(GridPos(1, 0, 0, 0)), CS::None);
  g.Undo();
  EXPECT_EQ(g.GetClueState(1), CL::None);
}

TEST(StepActionTest, IntegerFormRoundTrips) {
  // The last digit is the action and the four before it are the position: 21302 is a match at (2,
  // 1, 3, 0).
  LogicGrid::StepAction cell(21302);
  EXPECT_TRUE(cell.IsCheck());
  EXPECT_EQ(cell.type, AT::VCheck);
  EXPECT_EQ(cell.GetCheckState(), CS::VCheck);
  EXPECT_EQ(cell.GetCheckPos(), GridPos(2, 1, 3, 0));
  EXPECT_EQ(cell.Serialize(), 21302);

  // For a clue entry the digits before the last are the clue index, so 53 is clue 5 with action 3,
  // and clue 12 set to Used gives 124.
  LogicGrid::StepAction clue(53);
  EXPECT_TRUE(clue.IsClue());
  EXPECT_EQ(clue.type, AT::ClueNone);
  EXPECT_EQ(clue.GetClueNo(), 5);
  EXPECT_EQ(clue.GetClueState(), LogicGrid::ClueState::None);

  // The last digit 7 is no known action. The entry is neither a cell nor a clue move, but still
  // writes back the same number.
  LogicGrid::StepAction unknown(1237);
  EXPECT_FALSE(unknown.IsCheck());
  EXPECT_FALSE(unknown.IsClue());
  EXPECT_EQ(unknown.Serialize(), 1237);

  EXPECT_EQ(LogicGrid::StepAction(CS::None, GridPos(2, 0, 1, 3)).Serialize(), 20130);
  EXPECT_EQ(LogicGrid::StepAction(LogicGrid::ClueState::Used, 12).Serialize(), 124);
}

TEST(ChecksTest, MarksContradictingAnEqualClue) {
  // Clue indexes count from 0 here and -1 means no contradiction. The comparison clue is not
  // reported even for a1 and B1, whose exclusion disagrees with the answer.
  LogicGrid g(Answer({{"a2", "B3"}, {"a1", "B1"}, {"a3", "B2"}}), Clues({"a2==B3", "a1>_B1"}));
  struct Case {
    const char* a;
    const char* b;
    CS state;
    int clue;
  } cases[] = {
      {"a2", "B1", CS::VCheck, 0},  // in the clue's row, off its cell
      {"a1", "B3", CS::VCheck, 0},  // in its column
      {"a2", "B3", CS::XCheck, 0},  {"a2", "B3", CS::VCheck, -1}, {"a1", "B1", CS::VCheck, -1},
      {"a1", "B1", CS::XCheck, -1}, {"a2", "B1", CS::None, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + c.b);
    EXPECT_EQ(g.getMissClueNo(Cell(g, c.a, c.b), c.state), c.clue);
  }
  EXPECT_FALSE(g.IsMiss());
  Mark(g, "a2", "B1", CS::VCheck);
  EXPECT_TRUE(g.IsMiss());
}

TEST(ChecksTest, NotEqualClueContradictsOnlyAMatchOnItsCell) {
  LogicGrid g(SmallAnswer(), Clues({"c7<_A1", "B2!=A1"}));
  // The reported index is 1 because the comparison clue stands first. An exclusion on the cell
  // agrees with the NotEqual clue.
  EXPECT_EQ(g.getMissClueNo(Cell(g, "A1", "B2"), CS::VCheck), 1);
  EXPECT_EQ(g.getMissClueNo(Cell(g, "A1", "B2"), CS::XCheck), -1);
  EXPECT_EQ(g.getMissClueNo(Cell(g, "A1", "c7"), CS::VCheck), -1);
}

// The answer groups of SmallAnswer as (A, B, c).
const char* const kGroups[4][3] = {{"A1", "B3", "c5"}, {"A2", "B1", "c2"}, {"A3", "B4", "c7"}, {"A4", "B2", "c1"}};

TEST(ChecksTest, ClearNeedsOneRightMatchPerItemAndFillNeedsAWholeStrip) {
  LogicGrid g(SmallAnswer());
  for (auto& grp : kGroups) Mark(g, grp[0], grp[1], CS::VCheck);
  EXPECT_FALSE(g.IsClear());  // no c item is matched yet
  for (auto& grp : kGroups) Mark(g, grp[1], grp[2], CS::VCheck);
  // The A to c matches are implied but unmarked, and the board already counts as clear: having one
  // right match for an item is enough, whereas a fill needs the marks themselves.
  EXPECT_TRUE(g.IsClear());
  // Grid (c, A) sits in both strips and is still open.
  EXPECT_FALSE(g.IsFillGridLine());
  EXPECT_FALSE(g.IsFill());

  for (auto& grp : kGroups) Mark(g, grp[0], grp[2], CS::VCheck);
  EXPECT_TRUE(g.IsFillGridLine());
  EXPECT_TRUE(g.IsFill());

  // A wrong match anywhere undoes the clear.
  Mark(g, "A1", "B1", CS::VCheck);
  EXPECT_FALSE(g.IsClear());
  Mark(g, "A1", "B1", CS::None);
  EXPECT_TRUE(g.IsClear());
}

TEST(ChecksTest, AWrongExclusionInTheFirstColumnStripFailsTheFill) {
  LogicGrid g(SmallAnswer());
  // The first block row (c against A and B) is complete and right.
  for (auto& grp : kGroups) {
    Mark(g, grp[0], grp[2], CS::VCheck);
    Mark(g, grp[1], grp[2], CS::VCheck);
  }
  // One complete strip is enough, since the grid of B against A is still empty at this point.
  EXPECT_TRUE(g.IsFillGridLine());
  // A true match (A1, B3) of the first block column marked excluded.
  Mark(g, "A1", "B3", CS::XCheck);
  EXPECT_FALSE(g.IsFillGridLine());
  Mark(g, "A1", "B3", CS::None);
  EXPECT_TRUE(g.IsFillGridLine());
  // A wrong match does the same.
  Mark(g, "A1", "B1", CS::VCheck);
  EXPECT_FALSE(g.IsFillGridLine());
}

TEST(ChecksTest, SingleCategoryBoardHasNoGrids) {
  // With one category there are no cells to mark. The fill check passes because nothing is left
  // open, but the clear check still wants a match for the items.
  LogicGrid g(Answer({{"A1"}, {"A2"}}));
  EXPECT_TRUE(g.GetEmptyCell().empty());
  EXPECT_TRUE(g.IsFillGridLine());
  EXPECT_FALSE(g.SerchInferHint());
  EXPECT_FALSE(g.IsClear());  // no item can ever be matched
}

TEST(PlayTimeTest, FormatsHoursMinutesSeconds) {
  // Fractions are cut off, not rounded: 3725.9 is 1 * 3600 + 2 * 60 + 5 seconds and gives
  // 01:02:05. The hours grow past two digits when needed.
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {
      {0, "00:00:00"}, {3599.99f, "00:59:59"}, {3600, "01:00:00"}, {3725.9f, "01:02:05"}, {360000, "100:00:00"}};
  for (const auto& c : cases) {
    LogicGrid g(SmallAnswer());
    g.UpdateTime(c.seconds);
    EXPECT_EQ(g.GetPlayTime(), c.text) << c.seconds;
  }
  LogicGrid g(SmallAnswer());
  g.UpdateTime(1e30f);  // saturates instead of overflowing
  // The time stops at 2147483647 seconds, the largest signed 32-bit value: 596523 hours leave 847
  // seconds, which is 14 minutes and 7 seconds.
  EXPECT_EQ(g.GetPlayTime(), "596523:14:07");
}

}  // namespace
}  // namespace LogicPuzzle
