#pragma once
// BoardAccessibility: the game screen described for a screen reader (engine/
// accessibility.h). The board is a grid whose cells are named by their two items and
// say their mark ("tennis, 25 years: excluded"), the clue list a list whose entries say
// when they are used, and the focus follows the keys' cursor on the board or in the
// clues. It announces what changed on the board after each frame: a move (both items and
// the mark), an undo or a redo (what went or came back, said the same way), a hint's
// card and its move, a new conflict and the solved board. The board's item titles are
// the grid's row and column headers.
//
// A redo is told from a new move by the history: a step that records exactly the
// entries of the step undone last is its redo (a move that makes that same step again
// reads as one too: the board cannot tell them apart, nor need the player).
//
// It watches the screen rather than being told: each frame it compares the board with
// what it last described, so every path to a change (tap, key, stroke, hint, undo,
// restart) is described alike.
//
// Ownership: a component on the game screen's object, beside the screen, which it
// borrows; the descriptions it adds are components of the board view's objects.
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "puzzle/grid_pos.h"
#include "puzzle/logic_grid.h"

namespace LogicPuzzle {

class BoardView;
class InGameViewController;

class BoardAccessibility final : public Orvek::Platform::Component {
 public:
  // The description on the screen's object, made when it has none.
  static BoardAccessibility& Attach(InGameViewController& screen);

  // What a cell is called and how it is: "tennis, 25 years" and "excluded".
  static std::string CellName(const LogicGrid& board, GridPos pos);
  static std::string CellState(const LogicGrid& board, GridPos pos);
  // The words for a mark: "match", "excluded", "empty".
  static std::string MarkWord(LogicGrid::CellState state);

 protected:
  void OnAfterFrame() override;

 private:
  InGameViewController* Screen() const;
  // Describes the board view's objects anew (a new board or a new view).
  void Build(const InGameViewController& screen);
  // Compares the board with the last frame's; announces and redescribes what changed.
  void Follow(InGameViewController& screen);
  void UpdateFocus(const InGameViewController& screen);
  // Whether the steps just added are the redo of the last undone one; forgets what was
  // undone when they are a new move.
  bool FollowRedo(const LogicGrid& board);

  const BoardView* view_ = nullptr;
  const LogicGrid* board_ = nullptr;
  // By cell index (the board's cells in scan order), the clue states, as last described.
  std::vector<GridPos> cells_;
  std::vector<LogicGrid::CellState> marks_;
  std::vector<LogicGrid::ClueState> clues_;
  std::size_t steps_ = 0;
  // The history as last seen, and the steps undone since the last new move (the next
  // to redo last), as the history recorded them.
  std::vector<LogicGrid::StepAction> history_;
  std::vector<std::vector<LogicGrid::StepAction>> undoneSteps_;
  bool hintOpen_ = false;
  // A card opened whose text is not announced yet.
  bool hintPending_ = false;
  bool solved_ = false;
  std::size_t conflicts_ = 0;
};

}  // namespace LogicPuzzle
