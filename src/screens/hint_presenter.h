#pragma once
// HintPresenter: how the game screen shows a hint while its card is open. The cell the
// hint is about pulses in the theme's icon colour (its sub-grid scrolled into view),
// the card opens with the hint's words and the board's apply action, and the clue it
// cites is highlighted; closing takes all of that away again.
//
// Ownership: owned by the game screen, which outlives it; the pulse is a component on
// the cell, held by Ref. Main thread only.
#include <optional>

#include "base/json/json_value.h"
#include "engine/scene.h"
#include "engine/ui_graphics.h"
#include "framework/tween/tween_color.h"
#include "puzzle/logic_grid.h"

namespace LogicPuzzle {

class InGameViewController;

class HintPresenter {
 public:
  explicit HintPresenter(InGameViewController& screen);

  // Pulses the hint's cell and opens the card; the card's action applies the hint
  // through the screen (InGameViewController::ApplyHint).
  void Present(const LogicGrid::Hint& hint);
  // Starts the pulse of the cell at pos; null when the cell is not on the view.
  Orvek::TweenColor* BrinkCell(GridPos pos);
  // Stops the pulse (the cell takes back the colour it had) and the cited clue.
  void Close();

 private:
  InGameViewController& screen_;
  Orvek::Platform::Ref<Orvek::TweenColor> brinkTween_;
  Orvek::Platform::Ref<Orvek::Platform::Graphic> brinkGraphic_;
  Orvek::Utility::Rgba brinkColor_{1, 1, 1, 1};
};

}  // namespace LogicPuzzle
