#include "puzzle/difficulty.h"

#include <array>
#include <string>

#include "puzzle/logic_grid.h"

namespace LogicPuzzle {

namespace {

bool IsComparison(const Clue& clue) { return clue.op() == Clue::Opecode::Greater || clue.op() == Clue::Opecode::Less; }

bool ReadsComparison(const Orvek::Utility::JsonObject& reason) {
  const auto* text = reason.Find("c");
  const auto* compact = text ? text->TryGet<std::string>() : nullptr;
  return compact != nullptr && IsComparison(Clue(*compact));
}

Difficulty RateWith(const PuzzleData& puzzle, const std::array<int, 4>& bounds) {
  Difficulty d;
  LogicGrid board(puzzle.answer(), puzzle.clues());
  if (board.HasRichClues()) {
    // The master levels read their clues again after every grid step (TryClear); a
    // three-item clue read with a cell (either ... or, once one side is known) is a chain.
    for (;;) {
      if (auto hint = board.GetClueHint(false)) {
        if (hint->reason.size() >= 2)
          ++d.chains;
        else if (hint->reason.size() == 1 && ReadsComparison(hint->reason.front()))
          ++d.comparisons;
        else
          ++d.clueSteps;
        board.ExecHint(*hint);
      } else if (auto grid = board.SerchInferHint()) {
        if (grid->reason.size() == 2)
          ++d.chains;
        else
          ++d.eliminations;
        board.ExecHint(*grid);
      } else {
        break;
      }
    }
  }
  while (auto hint = board.GetClueHint(false)) {
    // A clue hint carries its clue as the one reason.
    const auto* text = hint->reason.empty() ? nullptr : hint->reason.front().Find("c");
    const auto* compact = text ? text->TryGet<std::string>() : nullptr;
    if (compact != nullptr && IsComparison(Clue(*compact)))
      ++d.comparisons;
    else
      ++d.clueSteps;
    board.ExecHint(*hint);
  }
  while (auto hint = board.SerchInferHint()) {
    // The line rule gives one reason per excluded cell (n - 1 >= 3); the rules through a
    // third category give exactly two.
    if (hint->reason.size() == 2)
      ++d.chains;
    else
      ++d.eliminations;
    board.ExecHint(*hint);
  }
  d.solved = board.IsClear();
  const int C = board.CountCategory();
  const int n = board.CountItem();
  const int cells = C * (C - 1) / 2 * n * n;
  const int weighted = d.comparisons + 2 * d.eliminations + 4 * d.chains;
  d.score = cells > 0 ? weighted * 100 / cells : 0;
  d.stars = 5;
  if (d.solved) {
    for (std::size_t k = 0; k < bounds.size(); ++k) {
      if (d.score < bounds[k]) {
        d.stars = static_cast<int>(k) + 1;
        break;
      }
    }
  }
  return d;
}

}  // namespace

Difficulty Difficulty::Rate(const PuzzleData& puzzle, int level) {
  return RateWith(puzzle, LevelTable::At(LevelTable::Clamp(level)).starBounds);
}

Difficulty Difficulty::Rate(const PuzzleData& puzzle) {
  const LevelSize size{puzzle.answer().empty() ? 0 : static_cast<int>(puzzle.answer().front().size()),
                       static_cast<int>(puzzle.answer().size())};
  for (const LevelInfo& level : LevelTable::Levels())
    if (level.size == size) return RateWith(puzzle, level.starBounds);
  return RateWith(puzzle, LevelInfo{}.starBounds);
}

}  // namespace LogicPuzzle
