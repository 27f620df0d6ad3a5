#pragma once
// The bounds a saved or handed-over game record must keep before a board and its screen
// are built from it. The record reader accepts any well-formed record; these bounds
// refuse the ones that are well formed but could not come from this game: sizes no
// level has, a clue list or history no play produces, a clock that is not a time, a
// level outside the level table, or categories and items the text table cannot name.
// Every check answers the reason for refusing, or nullopt for a record within bounds.
//
// Stateless; the text check reads the process-wide text table (main thread).
#include <cstddef>
#include <optional>
#include <string>

#include "base/json/json_value.h"

namespace LogicPuzzle {

class LogicGrid;

class GameRecordBounds {
 public:
  GameRecordBounds() = delete;

  // A saved game file larger than this is refused unread (a real one is a few KB).
  static constexpr std::size_t kMaxRecordBytes = 1 << 20;
  // The largest level generates fewer than 40 clues; the rest is margin.
  static constexpr std::size_t kMaxClues = 256;
  // Far beyond any game played by hand (a move a second for over a day).
  static constexpr std::size_t kMaxHistory = 100000;

  // Checks the record's shape before it is read: level, clue count, history length,
  // play time and the answer matrix's size. Cheap whatever the record holds. The level
  // and the sizes are those of the level table (level_table.h): from its fewest to its
  // most categories and items.
  static std::optional<std::string> CheckRecord(const Orvek::Utility::JsonObject& record);

  // Checks a board read from a record: its size, that its level is of that size, that
  // every history entry names a cell or a clue of it, that its clues hold for its
  // answer, and that every category and item has a text in the current table.
  static std::optional<std::string> CheckBoard(const LogicGrid& board);
};

}  // namespace LogicPuzzle
