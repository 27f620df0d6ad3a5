#pragma once
// BoardInput: how the player reaches the board of the game screen. Taps and clicks on
// cells and clue lines, the keys (a cursor on the board or in the clue list, moves,
// undo, redo, hint, zoom and the screen's other keys), a right-button stroke and the
// pointer's hover tint over a cell's row and column and under a clue line. It decides
// what was meant and asks the screen to make the move; it never changes the board.
//
// Ownership: owned by the game screen, which outlives it; the board view is borrowed
// from the screen. The rings and tints it adds live in the screen's tree. Main thread.
#include <optional>
#include <vector>

#include "engine/scene.h"
#include "engine/ui_element.h"
#include "puzzle/grid_pos.h"
#include "puzzle/logic_grid.h"
#include "screens/board_cursor.h"

namespace LogicPuzzle {

class InGameViewController;

class BoardInput {
 public:
  using GameObject = Orvek::Platform::GameObject;
  using CellState = LogicGrid::CellState;

  explicit BoardInput(InGameViewController& screen);
  // It is the double-tap handler's key: never copied or moved.
  BoardInput(const BoardInput&) = delete;
  BoardInput& operator=(const BoardInput&) = delete;
  ~BoardInput();

  // After the board view is built: the cursor on the top-left cell, its rings hidden,
  // and double taps taken (DoubleTap).
  void Build();
  // Each frame: the keys, a stroke in progress and the hover.
  void OnFrame();

  // A tap on a cell: the next mark of the cycle none, exclusion, match.
  void Tap(GameObject* btn);
  // A right-click on a cell: an exclusion mark, or none when it has one. Held and
  // dragged, the button does the same to every cell it crosses that is as the first
  // one was (a row of exclusions painted, or cleared), never touching a match; the
  // stroke undoes as one.
  void SecondaryTap(GameObject* btn);
  void ClueTap(GameObject* btn);
  // A double tap on the board's area but off its sub-grids (an item label, a category
  // title, the gaps and the empty space around the board) toggles the zoom between the
  // fitted board and the largest cells about the point; on a cell it does nothing (its
  // two taps were two marks). False when it did not zoom.
  bool DoubleTap(Orvek::Platform::Vec2 screenPoint);
  // Ends a stroke in progress (an undo or a hint comes between).
  void EndStroke();

  // The board position of a tapped cell that is in view; none otherwise.
  std::optional<GridPos> TappedCell(GameObject* btn) const;

  GridPos CursorPos() const noexcept { return cursor_ ? cursor_->Pos() : GridPos(); }
  bool ClueFocus() const noexcept { return clueFocus_; }
  int ClueCursor() const noexcept { return clueCursor_; }
  bool CursorShown() const noexcept { return cursorShown_; }
  std::optional<GridPos> HoverPos() const noexcept { return hoverPos_; }

 private:
  void HandleKeys();
  // Ctrl with + or =, -, 0: 1 zooms in, -1 out, 2 back to the fitted board; 0 none.
  static int ZoomKeys();
  void Zoom(int step);
  void MoveCursor(GridPos pos);
  void MoveClueCursor(int no);
  // Shows or hides the ring of whichever has the keys (the board or the clue list).
  void ShowCursor(bool shown);
  void FollowStroke();
  std::optional<GridPos> CellAt(Orvek::Platform::Vec2 screenPoint) const;
  void UpdateHover();
  void SetHover(std::optional<GridPos> pos);
  // A light wash under the clue line the mouse is over (null: none).
  void SetClueHover(GameObject* line);
  GameObject* MakeRing(const char* name);
  // A tap or click on a cell: closes an open hint, or moves the cursor there and gives
  // the cell the next state.
  void MarkTapped(GameObject* btn, CellState (*next)(CellState));
  Orvek::Utility::Rgba HoverTint() const;

  InGameViewController& screen_;
  std::optional<BoardCursor> cursor_;
  bool clueFocus_ = false;
  bool cursorShown_ = false;
  int clueCursor_ = 0;
  Orvek::Platform::Ref<GameObject> cellRing_;
  Orvek::Platform::Ref<GameObject> clueRing_;
  std::optional<Orvek::Platform::Vec2> lastPointer_;
  // Where the outer grid was on screen when the hover was last worked out.
  std::optional<Orvek::Platform::Vec2> lastGridOrigin_;
  std::optional<GridPos> hoverPos_;
  std::vector<Orvek::Platform::Ref<GameObject>> hoverMarks_;
  Orvek::Platform::Ref<GameObject> clueHover_;
  // A right-button stroke: what it does to a cell (from its first), the last cell and
  // the pointer's last point. Its moves are one step of the board's history, open
  // from the first click until the stroke ends.
  struct Stroke {
    CellState from, to;
    GridPos last;
    Orvek::Platform::Vec2 point;
  };
  std::optional<Stroke> stroke_;
};

}  // namespace LogicPuzzle
