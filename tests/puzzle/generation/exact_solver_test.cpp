/*
 * Checks ExactSolver's verdict (no answer, one or several) on hand-written clue sets and then on
 * random ones. Matrix and Clues turn short texts into the board and the clue list that a solver is
 * built from; Solve then gives the verdict, and Solution is read after a unique one. For the
 * random sets BruteForce counts the answers by a method of its own, and Satisfies tests the
 * solver's solution clue by clue, so a wrong count and a wrong solution are caught separately.
 * Boards that cannot be modelled must already fail in the constructor.
 */
#include "puzzle/exact_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/errors.h"
#include "puzzle/randomizer_xorshift.h"

namespace LogicPuzzle {
namespace {

// Each inner list becomes one row, that is one group of items belonging together. Row lengths are
// not checked here, which lets the rejection test build uneven boards.
AnswerMatrix Matrix(const std::vector<std::vector<std::string>>& rows) {
  AnswerMatrix m;
  for (const auto& row : rows) {
    m.emplace_back();
    for (const auto& t : row) m.back().emplace_back(t);
  }
  return m;
}

std::vector<Clue> Clues(const std::vector<std::string>& texts) {
  std::vector<Clue> out;
  for (const auto& t : texts) out.emplace_back(t);
  return out;
}

// Answer: A1-b1-C1, A2-b2-C2, A3-b3-C3.
const AnswerMatrix kSmall = Matrix({{"A1", "b1", "C1"}, {"A2", "b2", "C2"}, {"A3", "b3", "C3"}});

TEST(ExactSolver, CountsAnswersOfSmallClueSets) {
  struct Case {
    std::vector<std::string> clues;
    ExactSolver::Result want;
  };
  // With no clues the 3x3 board has 3! * 3! = 36 answers, hence Multiple. Fixing two of the three
  // groups is enough for Unique, because the last group follows by elimination. In the set with
  // C1<_b2, C1 must take b1, C2 needs something below b3 and so takes b2, and b3 is left for C3.
  // C1<_b1 fails because no b item is below 1.
  const std::vector<Case> cases = {
      {{}, ExactSolver::Result::Multiple},
      {{"A1==b1", "A2==b2", "A1==C1", "A2==C2"}, ExactSolver::Result::Unique},
      {{"A1==b1", "A1!=b1"}, ExactSolver::Result::None},
      // b3 is the largest, so "partner of C3 greater than b2" pins C3 to b3.
      {{"C3>_b2", "A1==b1", "A1==C1", "A2==b2"}, ExactSolver::Result::Unique},
      {{"C1<_b2", "C2<_b3", "A1==b1", "A2==b2"}, ExactSolver::Result::Unique},
      {{"C1<_b1"}, ExactSolver::Result::None},
      // Unknown operators state nothing.
      {{"A1??b1", "A1==b1", "A2==b2", "A1==C1", "A2==C2"}, ExactSolver::Result::Unique},
      // Within one category only an item and itself belong together.
      {{"A1==A2"}, ExactSolver::Result::None},
      {{"b1>_b2"}, ExactSolver::Result::None},
  };
  for (const auto& c : cases) {
    // A fresh solver per case keeps one verdict from depending on an earlier one.
    ExactSolver solver(kSmall, Clues(c.clues));
    EXPECT_EQ(solver.Solve(), c.want) << ::testing::PrintToString(c.clues);
  }
}

TEST(ExactSolver, UniqueSolutionIsOrderedByTheFirstColumn) {
  // The clue contradicts the rows given, which pair A1 with b2. The board therefore only supplies
  // the items, and the answer comes from the clues: A1-b1 and, by elimination, A2-b2. A2 still
  // comes first because the first column keeps its order.
  ExactSolver solver(Matrix({{"A2", "b1"}, {"A1", "b2"}}), Clues({"A1==b1"}));
  ASSERT_EQ(solver.Solve(), ExactSolver::Result::Unique);
  EXPECT_EQ(solver.Solution(), Matrix({{"A2", "b2"}, {"A1", "b1"}}));
}

TEST(ExactSolver, RejectsBoardsItCannotModel) {
  // In order: no rows, rows of unequal length, two categories in one column, one category in two
  // columns, an item listed twice, and clues naming an item or a category that the board does not
  // have.
  const std::vector<std::pair<AnswerMatrix, std::vector<std::string>>> cases = {
      {AnswerMatrix{}, {}},
      {Matrix({{"A1", "B1"}, {"A2"}}), {}},
      {Matrix({{"A1", "B1"}, {"C2", "B2"}}), {}},
      {Matrix({{"A1", "A3"}, {"A2", "A4"}}), {}},
      {Matrix({{"A1", "B1"}, {"A1", "B2"}}), {}},
      {Matrix({{"A1", "B1"}, {"A2", "B2"}}), {"A1==B3"}},
      {Matrix({{"A1", "B1"}, {"A2", "B2"}}), {"A1==D1"}},
  };
  // Solve is not called, so the error has to come from building the solver or its clues.
  for (const auto& [answer, clues] : cases)
    EXPECT_THROW(ExactSolver(answer, Clues(clues)), Orvek::Utility::ArgumentError);
  // Wider than there are letters: refused before any per-column work.
  AnswerMatrix wide(2, std::vector<CategoryItem>(100000, CategoryItem("A1")));
  EXPECT_THROW(ExactSolver(wide, {}), Orvek::Utility::ArgumentError);
}

// True when the rows of answer, taken as the groups, satisfy every clue.
bool Satisfies(const AnswerMatrix& answer, const std::vector<Clue>& clues) {
  // Gives the row and column of an item. Clues must name items of this answer, since the row found
  // for v1 is used as an index below.
  auto find = [&](const CategoryItem& ci) {
    for (std::size_t r = 0; r < answer.size(); ++r)
      for (std::size_t col = 0; col < answer[r].size(); ++col)
        if (answer[r][col] == ci) return std::pair{r, col};
    return std::pair{answer.size(), std::size_t(0)};
  };
  for (const Clue& clue : clues) {
    const auto [r1, c1] = find(clue.v1());
    const auto [r2, c2] = find(clue.v2());
    // The item that shares v1's group in v2's category. For C1<_b2 on the row A1-b1-C1 this is b1,
    // and 1 < 2 holds.
    const int partner = answer[r1][c2].item();
    switch (clue.op()) {
      case Clue::Opecode::Equal:
        if (r1 != r2) return false;
        break;
      case Clue::Opecode::NotEqual:
        if (r1 == r2) return false;
        break;
      case Clue::Opecode::Greater:
        // The comparison is strict: a partner equal to v2's item breaks the clue as well.
        if (partner <= clue.v2().item()) return false;
        break;
      case Clue::Opecode::Less:
        if (partner >= clue.v2().item()) return false;
        break;
      // An unknown operator states nothing, so it cannot make an answer fail.
      default:
        break;
    }
  }
  return true;
}

// Counts answers by trying every permutation of every column but the first.
int BruteForce(const AnswerMatrix& answer, const std::vector<Clue>& clues) {
  // The board must have at least one row, because the number of columns is read from the first.
  const int n = static_cast<int>(answer.size());
  const int c = static_cast<int>(answer[0].size());
  // perm[col][i] is the group that item answer[i][col] is put in. Every column starts as 0, 1, 2
  // and so on, which reproduces the rows of the board.
  std::vector<std::vector<int>> perm(c);
  for (auto& p : perm)
    for (int i = 0; i < n; ++i) p.push_back(i);
  // Gives the column of an item and the group it has in the arrangement being tried.
  auto groupOf = [&](const CategoryItem& ci) {
    for (int col = 0; col < c; ++col)
      for (int i = 0; i < n; ++i)
        if (answer[i][col] == ci) return std::pair{col, perm[col][i]};
    return std::pair{-1, -1};
  };
  // The reverse lookup of groupOf. Each perm[col] is a permutation, so exactly one item of the
  // column is in a given group.
  auto itemIn = [&](int col, int group) {
    for (int i = 0; i < n; ++i)
      if (perm[col][i] == group) return answer[i][col];
    return CategoryItem();
  };
  int count = 0;
  auto check = [&] {
    for (const Clue& clue : clues) {
      const auto [c1, g1] = groupOf(clue.v1());
      const auto [c2, g2] = groupOf(clue.v2());
      switch (clue.op()) {
        case Clue::Opecode::Equal:
          if (g1 != g2) return false;
          break;
        case Clue::Opecode::NotEqual:
          if (g1 == g2) return false;
          break;
        case Clue::Opecode::Greater:
          // Looks up what v1's group holds in v2's column and compares that with v2's item, as
          // Satisfies does with partner.
          if (itemIn(c2, g1).item() <= clue.v2().item()) return false;
          break;
        case Clue::Opecode::Less:
          if (itemIn(c2, g1).item() >= clue.v2().item()) return false;
          break;
        default:
          break;
      }
    }
    return true;
  };
  // The lambda receives itself as self because it cannot refer to itself by name. Each level
  // arranges one column, and the check runs once all columns are set.
  auto rec = [&](auto&& self, int col) -> void {
    if (col == c) {
      count += check() ? 1 : 0;
      return;
    }
    // next_permutation reaches every order only when it starts from the sorted one, and it returns
    // false after the last.
    std::sort(perm[col].begin(), perm[col].end());
    do self(self, col + 1);
    while (std::next_permutation(perm[col].begin(), perm[col].end()));
  };
  // Column 0 stays put because renumbering the groups gives the same answer. Permuting it too
  // would count each answer n! times.
  rec(rec, 1);
  return count;
}

TEST(ExactSolver, AgreesWithBruteForceOnRandomClueSets) {
  const AnswerMatrix boards[] = {
      kSmall,
      Matrix({{"A4", "b2", "c7"}, {"A1", "b5", "c1"}, {"A2", "b3", "c4"}, {"A3", "b6", "c2"}}),
  };
  const Clue::Opecode ops[] = {Clue::Opecode::Equal, Clue::Opecode::NotEqual, Clue::Opecode::Greater,
                               Clue::Opecode::Less};
  // A constant seed makes every run test the same clue sets.
  RandomizerXorshift rnd(2024);
  for (const AnswerMatrix& board : boards) {
    const int n = static_cast<int>(board.size());
    const int c = static_cast<int>(board[0].size());
    int seen[3] = {0, 0, 0};
    for (int round = 0; round < 300; ++round) {
      std::vector<Clue> clues;
      // The upper bound is exclusive, so a set has 0 to 12 clues.
      const int count = rnd.Range(0, 13);
      for (int k = 0; k < count; ++k) {
        const int c1 = rnd.Range(0, c);
        // Picks a column other than c1: the offset runs from 1 to c - 1. With c = 3, c1 = 2 and a
        // draw of 1 this is (2 + 1 + 1) % 3 = 1.
        const int c2 = (c1 + 1 + rnd.Range(0, c - 1)) % c;
        auto op = ops[rnd.Range(0, 4)];
        // Greater and Less need a numeric category on the right-hand side, so for other categories
        // the clue becomes NotEqual.
        if (!board[0][c2].category().numerically() && (op == Clue::Opecode::Greater || op == Clue::Opecode::Less))
          op = Clue::Opecode::NotEqual;
        clues.emplace_back(board[rnd.Range(0, n)][c1], op, board[rnd.Range(0, n)][c2]);
      }
      // Two or more answers all count as 2, so 5 answers become 2. The value is compared with the
      // cast Result and therefore relies on None, Unique and Multiple being 0, 1 and 2.
      const int want = std::min(BruteForce(board, clues), 2);
      ExactSolver solver(board, clues);
      const auto got = solver.Solve();
      ++seen[want];
      EXPECT_EQ(static_cast<int>(got), want);
      if (got == ExactSolver::Result::Unique) {
        EXPECT_TRUE(Satisfies(solver.Solution(), clues));
      }
    }
    // The random sets must exercise all three outcomes to mean anything.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
  }
}

}  // namespace
}  // namespace LogicPuzzle
