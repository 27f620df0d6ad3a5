#pragma once
// HintPresenter: how the game screen shows a hint while its card is open.
//
// Without ads the card can be declined: it opens naming what the hint rests on (the
// clue, highlighted in the list, or the marks already on the board) without giving the
// cell away; a second ask (Shift+H, the bulb, the card's button) pulses the cell and
// shows the hint's whole sentence; the card's apply button or Enter makes the move, and
// any other close makes none. With ads the hint was paid for from the allowance, so the
// card shows everything at once and every close applies it. The card's note speaks to
// the input the player used (keys, mouse or finger).
//
// Ownership: owned by the game screen, which outlives it; the pulse is a component on
// the cell, held by Ref; the card is found on the screen's stack, never kept. Main
// thread only.
#include <optional>
#include <string>

#include "engine/scene.h"
#include "engine/ui_graphics.h"
#include "framework/tween/tween_color.h"
#include "puzzle/logic_grid.h"

namespace LogicPuzzle {

class HintViewController;
class InGameViewController;

class HintPresenter {
 public:
  enum class Input { Keys, Mouse, Touch };

  explicit HintPresenter(InGameViewController& screen);

  // The input a tap or click came from: a mouse leaves a pointer position, a finger none.
  static Input PointerInput();
  // What the declinable card says first: the clue the hint rests on, or the marks.
  static std::string ClueText(const LogicGrid::Hint& hint);
  // The card's note for the input, for the declinable card or the applying one, before
  // or after the cell shows.
  static std::string NoteText(Input input, bool declinable, bool cellShown);

  // Opens the card (and, unless declinable, pulses the cell at once). The card's
  // actions reach the screen: ApplyHint, DeclineHint, ShowHintCell.
  void Present(const LogicGrid::Hint& hint, Input input, bool declinable);
  // The second look: pulses the cell and puts the whole sentence on the card; nothing
  // when no card is open or the cell already shows.
  void ShowCell(Input input);
  // Enter, or the card's apply button: closes the card and makes the move.
  void Apply();
  bool CellShown() const noexcept { return cellShown_; }
  // Starts the pulse of the cell at pos; null when the cell is not on the view.
  Orvek::TweenColor* BrinkCell(GridPos pos);
  // Stops the pulse (the cell takes back the colour it had) and the cited clue, and
  // puts the clue list back where the player had it.
  void Close();

 private:
  // The open card, when it is the top of the screen's stack.
  HintViewController* Card() const;

  InGameViewController& screen_;
  std::optional<LogicGrid::Hint> hint_;
  bool cellShown_ = false;
  // Where the clue list was scrolled before the card raised the cited clue.
  std::optional<Orvek::Utility::Vec2> clueListAt_;
  Orvek::Platform::Ref<Orvek::TweenColor> brinkTween_;
  Orvek::Platform::Ref<Orvek::Platform::Graphic> brinkGraphic_;
  Orvek::Utility::Rgba brinkColor_{1, 1, 1, 1};
};

}  // namespace LogicPuzzle
