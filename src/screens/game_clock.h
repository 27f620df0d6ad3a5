#pragma once
// GameClock: the game screen's play clock and its saved game. The clock adds each frame
// the board is played to the board's play time and rewrites the shown time only when
// its text changes (once a second), asking an idle window to wake for that second; the
// saved game is the board's record as compact JSON in a private file, with what the
// game adds beside it in the side file (SavedGame::SideFile).
//
// Stateless: the time lives in the board, which the caller lends for each call. Main
// thread only.
#include <string>

#include "base/json/json_value.h"
#include "engine/ui_graphics.h"
#include "puzzle/logic_grid.h"

namespace LogicPuzzle {

class GameClock {
 public:
  GameClock() = delete;

  // One frame of dt seconds played; shown (may be null) gets the new time's text. The
  // next second's wake is a refreshing one (Wake::WithinRefreshing): an idle backend may
  // show it on shown without a step; the board and shown must then outlive that step.
  static void Tick(LogicGrid& board, float dt, Orvek::Platform::TextLabel* shown);
  // The shown text of a play time, as LogicGrid::GetPlayTime gives it ("01:02:03").
  static std::string Text(float seconds);
  // Writes the board's record to file in the private folder; a failure is logged,
  // never thrown (a missing private folder must not take the game down on pause).
  // side: the side file's values (it is removed when empty); the fingerprint that ties
  // it to the board is added.
  static void Save(const LogicGrid& board, const char* file, const Orvek::Utility::JsonObject& side = {});
};

}  // namespace LogicPuzzle
