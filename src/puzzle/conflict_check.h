#pragma once
// ConflictCheck: what the player's marks contradict, judged from the marks and the clues
// alone, never from the hidden answer, so showing it gives nothing away that the player
// could not see with care.
//
// Ownership: plain values; Find borrows the board for the call only.
#include <vector>

#include "puzzle/grid_pos.h"
#include "puzzle/logic_grid.h"

namespace LogicPuzzle {

class ConflictCheck {
 public:
  struct Conflict {
    enum class Kind : int {
      // Two matches in one row or one column of a sub-grid.
      TwoMatches = 0,
      // A row or column of a sub-grid with every cell excluded: its item has no partner left.
      NoOpenCell = 1,
      // A mark that a clue contradicts directly, or a clue whose every allowed cell is excluded.
      Clue = 2,
    };
    Kind kind;
    // The cells involved, in board scan order.
    std::vector<GridPos> cells;
    // The clue number (0-based) for Kind::Clue, else -1.
    int clue = -1;
  };

  // Every conflict on the board, sub-grid by sub-grid (rows before columns), then clue by clue.
  static std::vector<Conflict> Find(const LogicGrid& board);
};

}  // namespace LogicPuzzle
