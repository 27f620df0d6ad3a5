#pragma once
// InGameAids: what the game screen shows besides the board itself: the puzzle's code and
// difficulty stars, the conflict check (cells outlined in the theme's warning colour with
// a frame, so it reads without colour, and the clue involved flagged in the list), the
// clue a hint cites (highlighted and scrolled into view while the hint card shows), and
// the statistics of the games played.
//
// The game screen calls it at fixed points (entering, after each step, around a hint,
// when solved); it only adds objects of its own under the screen's cells and clue lines.
//
// Ownership: owned by the game screen; borrows the screen and its board, which outlive it.
#include <cstdint>
#include <optional>
#include <string>

#include "base/json/json_value.h"
#include "puzzle/logic_grid.h"
#include "screens/play_statistics.h"

namespace LogicPuzzle {

class InGameViewController;

class InGameAids {
 public:
  // The stored setting that switches the conflict check on (1) or off (0, the default).
  static constexpr const char* kConflictOption = "ConflictOption";
  static bool ConflictsShown();
  static void SetConflictsShown(bool on);

  explicit InGameAids(InGameViewController& screen);

  // Five stars, the first `stars` filled.
  static std::string StarText(int stars);

  // Before the board view is built (building it may find the board solved). code: the
  // puzzle's code when known (empty else); newGame: a new puzzle, counted as started;
  // daily: the day number of a daily puzzle. A continued game (neither) takes the code
  // the statistics kept for it, when that code still names this very puzzle.
  void Enter(const LogicGrid& board, std::string code, bool newGame, std::optional<std::int32_t> daily);
  // After the board view is built: the code and stars under the title.
  void ShowInfo();
  // Puts the code on the clipboard and says so under the title; nothing without a code.
  void CopyCode();
  const std::string& Code() const noexcept { return code_; }
  std::optional<std::int32_t> Daily() const noexcept { return daily_; }
  int Stars() const noexcept { return stars_; }

  // Redraws the conflict outlines and clue flags from the board (or clears them when
  // the setting is off).
  void Refresh();

  // While the hint card shows: the clue it cites, highlighted and scrolled into view.
  void ShowCitedClue(const LogicGrid::Hint& hint);
  void ClearCitedClue();
  void RecordHint();

  // The board is solved: records it and gives what the result screen shows besides the
  // board ("code", "stars", "best").
  Orvek::Utility::JsonObject Solved();

  // The clue a hint cites (0-based), or -1.
  static int CitedClue(const LogicGrid::Hint& hint);

 private:
  // sign: a warning sign at the line's end; else a wash over the whole line.
  void MarkClue(int no, const char* child, const char* colorAsset, bool on, bool sign);
  void ScrollClueIntoView(int no);
  void ShowInfoLine(const std::string& note);

  InGameViewController& screen_;
  std::string code_;
  std::optional<std::int32_t> daily_;
  int stars_ = 0;
  int citedClue_ = -1;
  PlayStatistics stats_;
};

}  // namespace LogicPuzzle
