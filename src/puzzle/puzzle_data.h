#pragma once
// A puzzle: the hidden answer and the clues shown to the player. Made either by the
// generator from a random source or read back from its record form.
#include <vector>

#include "base/json/json_value.h"
#include "puzzle/category_item.h"
#include "puzzle/clue.h"
#include "puzzle/level_table.h"
#include "puzzle/randomizer_interface.h"

namespace LogicPuzzle {

// [rows, columns]: row i is answer group i, column c holds the items of category c.
// Every row has the same length.
using AnswerMatrix = std::vector<std::vector<CategoryItem>>;

// Size of the puzzles of a level: LevelTable::At(level).size (level_table.h).
// ArgumentOutOfRangeError for a level outside the table.
LevelSize PuzzleSizeOfLevel(int level);

class PuzzleData {
 public:
  PuzzleData() = default;
  PuzzleData(AnswerMatrix answer, std::vector<Clue> clues);

  // Generates a puzzle of countCategory categories with countItem items each. The
  // random source is borrowed for the call only. More than 16 categories or 7 items
  // exhaust the pools and raise ArgumentOutOfRangeError. A size that only a master level
  // of the level table has (LevelTable::MasterLevelOfSize) gets a master puzzle: clues of
  // every kind, trimmed until none can go with the answer still unique, within the
  // level's clue limit, solved by the rules; every other size the seeded construction.
  PuzzleData(int countCategory, int countItem, IRandomizer& rnd);
  PuzzleData(int countCategory, int countItem, IRandomizer&& rnd) : PuzzleData(countCategory, countItem, rnd) {}

  // Reads a puzzle record, or the puzzle part of a game record. Malformed records
  // raise ArgumentOutOfRangeError with the fixed texts as parameter name, or the
  // parse errors of the item and clue texts.
  explicit PuzzleData(const Orvek::Utility::JsonObject& json);
  // As above; anything but an object counts as no record.
  explicit PuzzleData(const Orvek::Utility::JsonValue& json);

  // "mtx" and "clue"; readable appends ":" and the readable text to every entry.
  Orvek::Utility::JsonObject SerializeDictionary(bool readable) const;

  const AnswerMatrix& answer() const { return answer_; }
  void SetAnswer(AnswerMatrix answer) { answer_ = std::move(answer); }
  const std::vector<Clue>& clues() const { return clues_; }
  void SetClues(std::vector<Clue> clues) { clues_ = std::move(clues); }

 private:
  AnswerMatrix answer_;
  std::vector<Clue> clues_;
};

}  // namespace LogicPuzzle
