#pragma once
// Reading a game back for the in-game screen: the saved game in the private folder, or
// a record handed over as a screen argument. A record is read only within the bounds
// of GameRecordBounds, so a screen is never built from a board it cannot show. A saved
// game that cannot be used is kept once beside it as "<name>.bad" (replacing an older
// one) with one log line naming the reason, so it can still be recovered, and the
// screen starts a new game.
//
// What a game adds to its record (the hints it used, ...) lives in a side file beside
// it, "<name>.extra", so the record keeps its own five keys: a JSON object tied to its
// game by the puzzle's fingerprint ("of"). It is optional: missing, unreadable or of
// another puzzle, it reads as empty; it is set aside with the record ("<name>.extra.bad").
//
// Stateless; main thread (it reads the text table).
#include <memory>
#include <string>
#include <string_view>

#include "base/json/json_value.h"
#include "puzzle/logic_grid.h"

namespace LogicPuzzle {

class SavedGame {
 public:
  SavedGame() = delete;

  // The board saved in the private file, or null. firstStart is set when there is no
  // such file at all.
  static std::shared_ptr<LogicGrid> Restore(std::string_view file, bool& firstStart);

  // The side file of the saved game file, for the board restored from it; empty when
  // there is none fit for that board (a bad one is logged once).
  static Orvek::Utility::JsonObject RestoreSide(std::string_view file, const LogicGrid& board);
  static std::string SideFile(std::string_view file);
  // The same for every record of one puzzle, whatever its marks and time.
  static std::string Fingerprint(const LogicGrid& board);
  // The key of the fingerprint in the side file.
  static constexpr const char* kSideOf = "of";

  // The board of a record within bounds, or null with the reason in *reason.
  static std::shared_ptr<LogicGrid> FromRecord(const Orvek::Utility::JsonObject& record, std::string* reason);
};

}  // namespace LogicPuzzle
