// The game record: the puzzle, the level, the move history and the play time. Marks
// are not stored; they are rebuilt by replaying the history.
#include "base/errors.h"
#include "base/json/json_operation.h"
#include "puzzle/logic_grid.h"

namespace LogicPuzzle {

using Orvek::Utility::JsonArray;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonOperation;
using Orvek::Utility::JsonValue;

LogicGrid::LogicGrid(const JsonObject& data) {
  PuzzleData puzzle(data);
  Setup(puzzle.answer(), puzzle.clues());
  // A clue naming an item that is not on the board would only fail later, in the
  // middle of play; a record carrying one is as broken as any other.
  for (const Clue& clue : clueList) {
    if (clue.op() == Clue::Opecode::Unknown) continue;
    auto on = [this](CategoryItem item) {
      auto cat = categoryToCidx.find(item.category());
      return cat != categoryToCidx.end() && categoryItemToIidx.count(item) != 0;
    };
    if (!on(clue.v1()) || !on(clue.v2()) || clue.v1().category() == clue.v2().category() ||
        (clue.HasThreeItems() && !on(clue.v3()))) {
      throw Orvek::Utility::ArgumentOutOfRangeError(
          "LogicPuzzle : { clue[*] } item not on the board. : " + clue.ToString(),
          "LogicPuzzle : { clue[*] } not match.");
    }
  }

  const JsonValue record(data);
  level = JsonOperation::getInt(record, "level", 0);
  playTime = JsonOperation::getFloat(record, "time", 0.0f);
  auto undo = JsonOperation::getList(record, "undo");
  if (!undo) return;
  // Steps are not saved: each restored entry undoes on its own.
  for (const JsonValue& element : *undo) {
    StepAction entry(JsonOperation::objectToInt(element, 0));
    ApplyRecordedEntry(entry);
    history.Record(entry);
  }
}

void LogicGrid::ApplyRecordedEntry(const StepAction& entry) {
  if (entry.IsCheck()) {
    GridPos cell = entry.GetCheckPos();
    int key = CellKey(cell);  // off-board positions fail here
    CellState state = entry.GetCheckState();
    if (state == CellState::None) {
      cellState.Remove(key);
    } else {
      cellState.Set(key, cell, state);
    }
    SetInferGrid(cell, state);
  } else if (entry.IsClue()) {
    if (entry.pos < 0 || entry.pos >= CountClue()) throw Orvek::Utility::IndexOutOfRangeError();
    clueState[static_cast<std::size_t>(entry.pos)] = entry.GetClueState();
  }
}

JsonObject LogicGrid::SerializeDictionary() const {
  JsonObject record;
  record.Set("level", JsonValue(level));
  JsonArray mtx;
  for (const auto& row : answerGroup) {
    JsonArray texts;
    for (const CategoryItem& item : row) texts.Add(JsonValue(item.ToString()));
    mtx.Add(JsonValue(texts));
  }
  record.Set("mtx", JsonValue(mtx));
  JsonArray clues;
  for (const Clue& clue : clueList) clues.Add(JsonValue(clue.ToString()));
  record.Set("clue", JsonValue(clues));
  if (!History().empty()) {
    JsonArray undo;
    for (const StepAction& entry : History()) undo.Add(JsonValue(entry.Serialize()));
    record.Set("undo", JsonValue(undo));
  }
  if (playTime > 0) record.Set("time", JsonValue(playTime));
  return record;
}

}  // namespace LogicPuzzle
