#pragma once
// PlayStatistics: how well one plays, per level: games started and solved, solve times
// (best and median) of the games solved without hints, hints used; the days a daily
// puzzle was solved, for the streak; and the game in progress (its puzzle code, whether
// it was a daily one and the hints it used, so a continued game keeps them and a solved
// game is counted once). Times kept before hints were told apart stay as they are.
//
// Kept in the private file "statistics" as JSON, saved with LocalFile's atomic replace.
// Its list of levels has one entry per level of the level table: a file written with
// fewer levels reads with the new levels empty, and one written with more keeps the
// extra entries as they are, so the table can grow (or a newer version's file be read)
// without losing a player's figures. Content that is not this form (bad JSON, a
// foreign file, wrong kinds or negative counts) is dropped with one warning in the log
// and the statistics start afresh; the next save overwrites it.
//
// Ownership: a plain object; the game screen loads one when a game begins and saves it
// after each change. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json_value.h"
#include "puzzle/level_table.h"

namespace LogicPuzzle {

class PlayStatistics {
 public:
  static constexpr const char* kFile = "statistics";
  // Solve times kept per level for the median; the oldest are dropped beyond it.
  static constexpr std::size_t kTimesKept = 500;

  struct Level {
    std::int32_t started = 0;
    std::int32_t solved = 0;
    std::int32_t hints = 0;
    std::vector<float> times;  // seconds, oldest first; solves without hints

    std::optional<float> BestTime() const;
    std::optional<float> MedianTime() const;
  };

  struct Current {
    std::string code;                   // empty when unknown
    std::optional<std::int32_t> daily;  // the day number of a daily puzzle
    bool solved = false;
    std::int32_t hints = 0;  // hints shown in this game
  };

  // From the private file; a missing file gives empty statistics without a log line.
  static PlayStatistics Load();
  // Writes the private file; false (logged by LocalFile) when that failed.
  bool Save() const;

  // The JSON form, and the reader behind Load: nullopt (with why) when text is not it.
  Orvek::Utility::JsonObject ToJson() const;
  static std::optional<PlayStatistics> FromJson(const Orvek::Utility::JsonValue& value, std::string& why);

  // A new game (not a restart or a continued one). A level outside the table counts nowhere.
  void RecordStart(int level, std::string code, std::optional<std::int32_t> daily);
  // A hint shown in the game in progress.
  void RecordHint(int level);
  // The game in progress is solved in seconds; true when that is the level's new best.
  // A game already counted as solved is not counted again (false); one that used hints
  // counts as solved but keeps no time, so it is never a best.
  bool RecordSolved(int level, float seconds);

  // The figures of a level of the table (the nearest level for one outside it).
  const Level& LevelStats(int level) const;
  const Current& CurrentGame() const noexcept { return current; }
  void SetCurrentCode(std::string code) { current.code = std::move(code); }

  // Days (day numbers) on which a daily puzzle was solved, ascending.
  const std::vector<std::int32_t>& DailyDays() const noexcept { return dailyDays; }
  bool DailySolved(std::int32_t day) const;
  // Consecutive days with a solved daily puzzle ending today, or yesterday while today's
  // is still open.
  std::int32_t CurrentStreak(std::int32_t today) const;
  std::int32_t BestStreak() const;

 private:
  // The entry of a level of the table (level >= 0), made when missing.
  Level& Entry(int level);

  // At least one entry per level of the table.
  std::vector<Level> levels = std::vector<Level>(static_cast<std::size_t>(LevelTable::Count()));
  std::vector<std::int32_t> dailyDays;
  Current current;
};

}  // namespace LogicPuzzle
