#include "puzzle/conflict_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "puzzle/board/board_fixture.h"

namespace LogicPuzzle {
namespace {

using Testing::Answer;
using Testing::Clues;
using Testing::Mark;
using Testing::SmallAnswer;
using S = LogicGrid::CellState;

// "kind[clue]: cells" with each cell written as its two items, in the order Find gives.
std::vector<std::string> Describe(const LogicGrid& board) {
  std::vector<std::string> out;
  for (const auto& c : ConflictCheck::Find(board)) {
    static const char* kinds[] = {"two", "none-open", "clue"};
    std::string s = kinds[static_cast<int>(c.kind)];
    if (c.clue >= 0) s += std::to_string(c.clue);
    s += ":";
    for (const GridPos& p : c.cells)
      s += " " + board.GetCategoryItem(p.vcat, p.vidx).ToString() + board.GetCategoryItem(p.hcat, p.hidx).ToString();
    out.push_back(s);
  }
  return out;
}

struct Case {
  const char* what;
  std::vector<const char*> clues;
  std::vector<std::tuple<const char*, const char*, S>> marks;
  std::vector<std::string> expected;
};

// SmallAnswer: A1 B3 c5 / A2 B1 c2 / A3 B4 c7 / A4 B2 c1 (c sorted c1 c2 c5 c7).
TEST(ConflictCheck, TableOfBoards) {
  const std::vector<Case> cases = {
      {"empty board", {"A1==B3", "A2!=c7", "B1>_c1"}, {}, {}},
      {"right marks and their automatic exclusions",
       {"A1==B3"},
       {{"A1", "B3", S::VCheck}, {"A2", "B1", S::XCheck}},
       {}},
      // The answer is never consulted: a wrong match no clue or line contradicts passes.
      {"wrong but uncontradicted match", {"A1==B3"}, {{"A2", "B4", S::VCheck}}, {}},
      {"two matches in a row", {}, {{"A1", "B3", S::VCheck}, {"A1", "B1", S::VCheck}}, {"two: A1B1 A1B3"}},
      {"two matches in a column", {}, {{"A1", "c5", S::VCheck}, {"A3", "c5", S::VCheck}}, {"two: A1c5 A3c5"}},
      {"a row with every cell marked out",
       {},
       {{"A1", "B1", S::XCheck}, {"A1", "B2", S::XCheck}, {"A1", "B3", S::XCheck}, {"A1", "B4", S::XCheck}},
       {"none-open: A1B1 A1B2 A1B3 A1B4"}},
      {"automatic exclusions count as out",
       {},
       {{"A2", "B1", S::VCheck}, {"A1", "B2", S::XCheck}, {"A1", "B3", S::XCheck}, {"A1", "B4", S::XCheck}},
       {"none-open: A1B1 A1B2 A1B3 A1B4"}},
      {"match against a NotEqual clue", {"A2==B1", "A1!=B3"}, {{"A1", "B3", S::VCheck}}, {"clue1: A1B3"}},
      {"exclusion against an Equal clue", {"A1==B3"}, {{"A1", "B3", S::XCheck}}, {"clue0: A1B3"}},
      {"other match in an Equal clue's row", {"B3==A1"}, {{"A1", "B2", S::VCheck}}, {"clue0: A1B2"}},
      {"match at or below a Greater clue's bound", {"A1>_c2"}, {{"A1", "c2", S::VCheck}}, {"clue0: A1c2"}},
      {"match beyond a Less clue's bound", {"B4<_c5"}, {{"B4", "c7", S::VCheck}}, {"clue0: B4c7"}},
      {"every cell a Greater clue allows is out",
       {"A1>_c2"},
       {{"A1", "c5", S::XCheck}, {"A1", "c7", S::XCheck}},
       {"clue0: A1c5 A1c7"}},
      {"an allowed match keeps a comparison clue quiet", {"A1>_c2"}, {{"A1", "c7", S::VCheck}}, {}},
      {"several at once",
       {"A1==B3"},
       {{"A1", "B1", S::VCheck}, {"A1", "B3", S::VCheck}},
       {"two: A1B1 A1B3", "clue0: A1B1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Clue> clues;
    for (const char* t : c.clues) clues.emplace_back(t);
    LogicGrid board(SmallAnswer(), clues);
    for (const auto& [a, b, s] : c.marks) Mark(board, a, b, s);
    const auto history = board.History().size();
    EXPECT_EQ(Describe(board), c.expected);
    EXPECT_EQ(board.History().size(), history);
  }
}

// Every cell of a solved board is decided, and a right solution has no conflict; one
// wrong match on a full board shows up through its line.
TEST(ConflictCheck, SolvedBoardIsQuietAndASwapIsCaught) {
  const auto answer = SmallAnswer();
  LogicGrid board(answer, Clues({"A1==B3"}));
  for (const auto& row : answer)
    for (std::size_t a = 0; a < row.size(); ++a)
      for (std::size_t b = a + 1; b < row.size(); ++b)
        board.SetCellState(board.GetCrossPosition(row[a], row[b]), S::VCheck);
  ASSERT_TRUE(board.IsClear());
  EXPECT_TRUE(ConflictCheck::Find(board).empty());
  Mark(board, "A1", "B1", S::VCheck);
  EXPECT_FALSE(ConflictCheck::Find(board).empty());
}

}  // namespace
}  // namespace LogicPuzzle
