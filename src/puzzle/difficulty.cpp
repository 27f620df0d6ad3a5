#include "puzzle/difficulty.h"

#include "puzzle/logic_grid.h"

namespace LogicPuzzle {

namespace {

bool IsComparison(const Clue& clue) { return clue.op() == Clue::Opecode::Greater || clue.op() == Clue::Opecode::Less; }

}  // namespace

Difficulty Difficulty::Rate(const PuzzleData& puzzle) {
  Difficulty d;
  LogicGrid board(puzzle.answer(), puzzle.clues());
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
  if (!d.solved)
    d.stars = 5;
  else if (d.score < 50)
    d.stars = 1;
  else if (d.score < 60)
    d.stars = 2;
  else if (d.score < 70)
    d.stars = 3;
  else if (d.score < 80)
    d.stars = 4;
  else
    d.stars = 5;
  return d;
}

}  // namespace LogicPuzzle
