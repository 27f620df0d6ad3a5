/*
 * Turns arrow steps into table arithmetic and checks every target before storing it, so a refused
 * move leaves the position unchanged.
 */
#include "screens/board_cursor.h"

#include <algorithm>

namespace LogicPuzzle {

BoardCursor::BoardCursor(int categories, int items) noexcept
    : blocks_(std::max(1, categories - 1)), items_(std::max(1, items)), pos_(blocks_, 0, 0, 0) {}

bool BoardCursor::IsCell(GridPos p) const noexcept {
  // With 4 categories blocks_ is 3: vcat 0 allows j 0 to 2, vcat 2 only j 0.
  const int j = blocks_ - p.hcat;
  return p.vcat >= 0 && j >= 0 && p.vcat + j < blocks_ && p.vidx >= 0 && p.vidx < items_ && p.hidx >= 0 &&
         p.hidx < items_;
}

bool BoardCursor::MoveTo(GridPos p) noexcept {
  if (!IsCell(p)) return false;
  pos_ = p;
  return true;
}

bool BoardCursor::Step(int dx, int dy) noexcept {
  // With 5 items, row 4 plus 1 is 5: vcat 1, vidx 0.
  const int row = pos_.vcat * items_ + pos_.vidx + dy;
  const int col = (blocks_ - pos_.hcat) * items_ + pos_.hidx + dx;
  if (row < 0 || col < 0) return false;
  return MoveTo(GridPos(blocks_ - col / items_, row / items_, col % items_, row % items_));
}

}  // namespace LogicPuzzle
