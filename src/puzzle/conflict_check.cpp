/*
 * Finds where the marks on a board contradict the puzzle's rules or its clues, without changing
 * the board. Find first scans the lines of the sub-grids, then tests each clue against the cells
 * where its items cross. Matches are read from the cell states, while exhausted choices are read
 * from the inference matrix. All checks append to one list, in which line conflicts carry -1 and
 * clue conflicts the clue's index.
 */
#include "puzzle/conflict_check.h"

#include <algorithm>

namespace LogicPuzzle {

namespace {

using Conflict = ConflictCheck::Conflict;
using CellState = LogicGrid::CellState;

// Codes of the inference matrix: 1 matched, 2 and 3 excluded.
bool Excluded(int code) { return code == 2 || code == 3; }

int CategoryIndexOf(const LogicGrid& board, Category category) {
  for (int c = 0; c < board.CountCategory(); ++c)
    if (board.GetCategory(c) == category) return c;
  return -1;
}

// catno must be a valid index, so callers rule out -1 from CategoryIndexOf first.
int SortedPositionOf(const LogicGrid& board, int catno, CategoryItem item) {
  for (int i = 0; i < board.CountItem(); ++i)
    if (board.GetCategoryItem(catno, i) == item) return i;
  return -1;
}

// The rows and columns of every sub-grid: two matches, or no cell left open.
void CheckLines(const LogicGrid& board, std::vector<Conflict>& out) {
  const int C = board.CountCategory();
  const int n = board.CountItem();
  for (int vcat = 0; vcat < C - 1; ++vcat) {
    // Taking only hcat > vcat visits each pair of categories once: four categories give 3 + 2 + 1
    // = 6 sub-grids.
    for (int hcat = C - 1; hcat > vcat; --hcat) {
      // side 0: fixed vidx, hidx runs (a row of the sub-grid); side 1: fixed hidx.
      for (int side = 0; side < 2; ++side) {
        for (int a = 0; a < n; ++a) {
          std::vector<GridPos> matches;
          std::vector<GridPos> line;
          int excluded = 0;
          for (int b = 0; b < n; ++b) {
            const GridPos p = side == 0 ? GridPos(hcat, vcat, b, a) : GridPos(hcat, vcat, a, b);
            line.push_back(p);
            if (board.GetCellState(p) == CellState::VCheck) matches.push_back(p);
            if (Excluded(board.GetInferGrid(p))) ++excluded;
          }
          // The two tests are independent. The first reports just the matched cells, the second
          // the whole line.
          if (matches.size() >= 2) out.push_back({Conflict::Kind::TwoMatches, matches, -1});
          if (excluded == n) out.push_back({Conflict::Kind::NoOpenCell, line, -1});
        }
      }
    }
  }
}

// The cells (v1, x) for every item x of category cat whose value satisfies keep.
template <class Keep>
std::vector<GridPos> CellsWith(const LogicGrid& board, CategoryItem v1, int cat, Keep keep) {
  std::vector<GridPos> cells;
  // v1 must not belong to cat, since the cells lie where two categories cross; CheckClue returns
  // early when c1 equals c2.
  for (int k = 0; k < board.CountItem(); ++k) {
    const CategoryItem x = board.GetCategoryItem(cat, k);
    if (keep(x)) cells.push_back(board.GetCrossPosition(v1, x));
  }
  return cells;
}

void CheckClue(const LogicGrid& board, int no, std::vector<Conflict>& out) {
  const Clue clue = board.GetClue(no);
  const CategoryItem v1 = clue.v1();
  const CategoryItem v2 = clue.v2();
  const int c1 = CategoryIndexOf(board, v1.category());
  const int c2 = CategoryIndexOf(board, v2.category());
  if (c1 < 0 || c2 < 0 || c1 == c2 || SortedPositionOf(board, c1, v1) < 0 || SortedPositionOf(board, c2, v2) < 0)
    return;  // a clue about items off the board says nothing about its cells
  if (clue.HasThreeItems()) {
    // c3 needs no comparison with c1 and c2, because the constructors that set v3 refuse repeated
    // categories.
    const int c3 = CategoryIndexOf(board, clue.v3().category());
    if (c3 < 0 || SortedPositionOf(board, c3, clue.v3()) < 0) return;
  }
  const GridPos cell = board.GetCrossPosition(v1, v2);
  auto report = [&](std::vector<GridPos> cells) { out.push_back({Conflict::Kind::Clue, std::move(cells), no}); };
  switch (clue.op()) {
    case Clue::Opecode::Equal: {
      // Only a cell whose state is XCheck counts here, not one excluded in the inference matrix
      // alone. The search below still runs, so one clue can give two conflicts.
      if (board.GetCellState(cell) == CellState::XCheck) report({cell});
      // A match of v1 or v2 with anything else in their sub-grid.
      std::vector<GridPos> others;
      for (int k = 0; k < board.CountItem(); ++k) {
        // Here row keeps hidx and col keeps vidx. On reaching the clue's own cell either one
        // equals it and is skipped: with three items, hidx 1 and vidx 2, the cells tested are
        // (1,0), (0,2), (1,1) and (2,2).
        const GridPos row = cell.vidx == k ? cell : GridPos(cell.hcat, cell.vcat, cell.hidx, k);
        const GridPos col = cell.hidx == k ? cell : GridPos(cell.hcat, cell.vcat, k, cell.vidx);
        if (!(row == cell) && board.GetCellState(row) == CellState::VCheck) others.push_back(row);
        if (!(col == cell) && board.GetCellState(col) == CellState::VCheck) others.push_back(col);
      }
      if (!others.empty()) report(others);
      break;
    }
    case Clue::Opecode::NotEqual:
      if (board.GetCellState(cell) == CellState::VCheck) report({cell});
      break;
    case Clue::Opecode::Greater:
    case Clue::Opecode::Less: {
      if (!v2.category().numerically()) return;
      const bool greater = clue.op() == Clue::Opecode::Greater;
      // v1's partner in v2's category must lie strictly beyond v2.
      auto allowed = [&](CategoryItem x) { return greater ? x.item() > v2.item() : x.item() < v2.item(); };
      // The comparison is strict, so v2 itself is among the wrong partners: for Greater than b2
      // with four items, b1 and b2 are wrong, b3 and b4 allowed.
      std::vector<GridPos> wrong;
      for (const GridPos& p : CellsWith(board, v1, c2, [&](CategoryItem x) { return !allowed(x); }))
        if (board.GetCellState(p) == CellState::VCheck) wrong.push_back(p);
      if (!wrong.empty()) {
        report(wrong);  // its automatic exclusions would repeat the same fault
        break;
      }
      const std::vector<GridPos> open = CellsWith(board, v1, c2, allowed);
      // Greater than the highest item leaves no allowed cell. all_of is true for an empty range,
      // so without this test a conflict naming no cells would be reported.
      if (!open.empty() &&
          std::all_of(open.begin(), open.end(), [&](const GridPos& p) { return Excluded(board.GetInferGrid(p)); }))
        report(open);
      break;
    }
    case Clue::Opecode::NeitherNor: {
      // Both forbidden matches go into one conflict, so the clue is reported once even when v1 is
      // matched with v2 and v3.
      std::vector<GridPos> wrong;
      for (const CategoryItem x : {v2, clue.v3()}) {
        const GridPos p = board.GetCrossPosition(v1, x);
        if (board.GetCellState(p) == CellState::VCheck) wrong.push_back(p);
      }
      if (!wrong.empty()) report(wrong);
      break;
    }
    case Clue::Opecode::EitherOr: {
      const GridPos other = board.GetCrossPosition(v1, clue.v3());
      const GridPos apart = board.GetCrossPosition(v2, clue.v3());
      const CellState a = board.GetCellState(cell), b = board.GetCellState(other);
      // The chain reports at most one conflict, testing v2 with v3 first. A single excluded choice
      // is no conflict, since the other can still hold; both must be excluded.
      if (board.GetCellState(apart) == CellState::VCheck)
        report({apart});  // v2 and v3 together leave v1 both or neither
      else if (a == CellState::VCheck && b == CellState::VCheck)
        report({cell, other});
      else if (Excluded(board.GetInferGrid(cell)) && Excluded(board.GetInferGrid(other)))
        report({cell, other});
      break;
    }
    case Clue::Opecode::Unknown: break;
  }
}

}  // namespace

// Line conflicts come first, then clue conflicts in clue order. The same cells can appear under
// both, as nothing merges them; an empty result means no check found a contradiction, not that the
// board is solved.
std::vector<ConflictCheck::Conflict> ConflictCheck::Find(const LogicGrid& board) {
  std::vector<Conflict> out;
  CheckLines(board, out);
  for (int i = 0; i < board.CountClue(); ++i) CheckClue(board, i, out);
  return out;
}

}  // namespace LogicPuzzle
