#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "puzzle/game_record_bounds.h"
#include "puzzle/logic_grid.h"
#include "puzzle/puzzle_data.h"
#include "puzzle/randomizer_xorshift.h"

namespace LogicPuzzle {
namespace {

using Orvek::Utility::JsonArray;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonValue;

// A level-0 game with a few moves, as the game saves it.
JsonObject PlayedRecord() {
  RandomizerXorshift rnd(7);
  LogicGrid board(0, PuzzleData(3, 4, rnd));
  board.SetCellState(GridPos(2, 0, 1, 1), LogicGrid::CellState::XCheck);
  board.SetCellState(GridPos(1, 0, 0, 0), LogicGrid::CellState::VCheck);
  board.SetClueState(LogicGrid::ClueState::Used, 0);
  return board.SerializeDictionary();
}

// Why an edited record is set aside, as the saved game reads it: the bounds, then the
// reader, then the bounds of the board it read (nullopt: kept).
std::optional<std::string> Problem(const std::function<void(JsonObject&)>& edit) {
  JsonObject record = PlayedRecord();
  edit(record);
  if (auto problem = GameRecordBounds::CheckRecord(record)) return problem;
  try {
    return GameRecordBounds::CheckBoard(LogicGrid(record));
  } catch (const std::exception&) {
    return "unreadable";
  }
}

void AppendMove(JsonObject& record, int entry) {
  JsonArray undo = record.At("undo").AsArray();
  undo.Add(JsonValue(entry));
  record.Set("undo", JsonValue(undo));
}

TEST(RecordBoundsTest, ABoardMustBeOfItsLevelsSizeAndItsMovesMustNameItsCellsAndClues) {
  EXPECT_EQ(Problem([](JsonObject&) {}), std::nullopt);
  EXPECT_EQ(Problem([](JsonObject& r) { r.Set("level", JsonValue(3)); }), "level 3 with a board of 3 x 4");
  // A category against itself lies inside the cell matrix: the reader refuses it.
  EXPECT_EQ(Problem([](JsonObject& r) { AppendMove(r, GridPos(1, 1, 0, 0).GetHashCode() * 10 + 1); }), "unreadable");
  // A clue the answer breaks: the first row's first two items said to be apart.
  EXPECT_EQ(Problem([](JsonObject& r) {
              const JsonArray& row = r.At("mtx").AsArray()[0].AsArray();
              JsonArray clues = r.At("clue").AsArray();
              clues.Add(JsonValue(row[0].AsString() + "!=" + row[1].AsString()));
              r.Set("clue", JsonValue(clues));
            }),
            "the clues do not hold for the answer");
  // An entry of no known kind (the last digit 5 to 9) marks nothing.
  EXPECT_EQ(Problem([](JsonObject& r) { AppendMove(r, 10007); }),
            "history entry 4 (10007) names no cell or clue of the board");
}

}  // namespace
}  // namespace LogicPuzzle
