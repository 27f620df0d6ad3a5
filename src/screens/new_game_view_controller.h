#pragma once
// The new-game menu, pushed over the game: a new puzzle of a chosen level, the current
// puzzle again from the start, or back to the game.
//
// Ownership: as every screen, owned by its scene object in its manager's stack. The
// board it is handed ("grid") is not read. Main thread only.
#include "framework/tween_view_controller.h"

namespace LogicPuzzle {

class NewGameViewController : public Orvek::TweenViewController {
 public:
  // Replaces the game at the bottom of the stack by a new one of level lv (0 to 3);
  // the swap closes every screen above it, this menu included.
  void OnStart(int lv);
  // Asks the game for its puzzle again with no marks; the game's swap closes the menu.
  void OnRestart();
  BackResult OnBack() override;
};

}  // namespace LogicPuzzle
