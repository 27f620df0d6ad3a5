#pragma once
// The keyboard's cell on the board: a position that arrow keys move one cell at a time
// across the staircase of sub-grids, from one sub-grid into the next, never onto a
// placeholder or off the board.
//
// The board reads as one table: row vcat * items + vidx, column j * items + hidx, where
// j = (categories - 1) - hcat is the sub-grid's column from the left. Value type.
#include "puzzle/grid_pos.h"

namespace LogicPuzzle {

class BoardCursor {
 public:
  BoardCursor(int categories, int items) noexcept;

  // The top-left cell: the first row of category 0 against the last category.
  GridPos Pos() const noexcept { return pos_; }
  // Puts the cursor on pos when it is a cell of this board.
  bool MoveTo(GridPos pos) noexcept;
  // One cell right (dx > 0), left, down (dy > 0) or up; false at the board's edge.
  bool Step(int dx, int dy) noexcept;
  bool IsCell(GridPos pos) const noexcept;

 private:
  int blocks_;
  int items_;
  GridPos pos_;
};

}  // namespace LogicPuzzle
