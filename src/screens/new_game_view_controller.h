#pragma once
// The new-game menu, pushed over the game: a new puzzle of a chosen level, today's
// puzzle of the level being played (with the daily streak), a puzzle by its code, a
// link to the current puzzle shared (where the platform shares links and the puzzle has
// a code), the current puzzle again from the start, the conflict check on or off, the
// statistics, or back to the game.
//
// Ownership: as every screen, owned by its scene object in its manager's stack. The
// board it is handed ("grid") is read for its level only. Main thread only.
#include <string>

#include "framework/tween_view_controller.h"

namespace LogicPuzzle {

class NewGameViewController : public Orvek::TweenViewController {
 public:
  // Replaces the game at the bottom of the stack by a new one of level lv (a level of
  // the level table); the swap closes every screen above it, this menu included.
  void OnStart(int lv);
  // Asks the game for its puzzle again with no marks; the game's swap closes the menu.
  void OnRestart();
  // Today's puzzle (its seed from the local date) of the level being played.
  void OnToday();
  // Switches the conflict check; the game below redraws at once.
  void OnConflicts();
  // Opens the keypad for a puzzle code.
  void OnEnterCode();
  // Shares a link to the puzzle being played (AppShare::SharePuzzle), then closes.
  void OnShare();
  // Opens a dialog with the statistics.
  void OnStatistics();
  BackResult OnBack() override;

  // The statistics as lines of text, in the current language.
  static std::string StatisticsText();

  // A level's button, two levels to a row: "Panel/Levels01/Level0", "Panel/Levels01/Level1",
  // "Panel/Levels23/Level2", ... (a last row of one level: "Panel/Levels4/Level4").
  static std::string LevelButtonPath(int level);

 protected:
  // Makes the level buttons from the level table before anything shows or binds them:
  // the template holds one row with the first level's button, which the others copy.
  void OnCreate() override;

 protected:
  void OnShow() override { ShowLabels(); }

 private:
  void ShowLabels();
  int Level() const;
  // The code of the puzzle being played; empty when it has none.
  std::string Code() const;
  void BuildLevelButtons();
};

}  // namespace LogicPuzzle
