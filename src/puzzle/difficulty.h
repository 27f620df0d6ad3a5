#pragma once
// Difficulty: a rating of a puzzle from the rule-based solve (the order TryClear uses:
// every clue step first, then the grid rules), replayed on a copy so the board and the
// hint engine are left as they are.
//
// Each step the solve takes is one of four kinds, told apart by the hint's reasons:
//   clue step    an Equal or NotEqual clue read directly;
//   comparison   a Greater or Less clue read directly;
//   elimination  the last open cell of a line of a sub-grid (a line's n - 1 exclusions);
//   chain        a match or exclusion carried through a third category (two matches).
// The score weighs the steps a player has to think about: a comparison counts 1, an
// elimination 2 and a chain 4, and the score is that sum per 100 cells of the board
// (integer arithmetic, so one puzzle has one rating on every build). Stars come from
// the level's bounds in the level table; levels 0 to 3 share these:
//   score < 50: 1 star, < 60: 2, < 70: 3, < 80: 4, otherwise 5.
// They were set from 1,000 seeds of each level: every level spreads over the stars,
// and the larger boards, which need more chains per cell, lean harder.
// A puzzle the rules cannot solve (none generated so far) gets 5 stars.
// The master levels' boards (three-item clues) read their clues again after every grid
// step, as TryClear does for them; a three-item clue step that rests on a cell counts as a
// chain. Their scores run far higher, so those levels have bounds of their own.
//
// Ownership: plain values; Rate borrows the puzzle for the call.
#include "puzzle/puzzle_data.h"

namespace LogicPuzzle {

struct Difficulty {
  int clueSteps = 0;
  int comparisons = 0;
  int eliminations = 0;
  int chains = 0;
  bool solved = false;
  int score = 0;
  int stars = 1;

  int Steps() const noexcept { return clueSteps + comparisons + eliminations + chains; }

  // With the star bounds of the level (the nearest level of the table for one outside it).
  static Difficulty Rate(const PuzzleData& puzzle, int level);
  // With the bounds of the first level of the puzzle's size, or levels 0 to 3's bounds
  // for a size no level has.
  static Difficulty Rate(const PuzzleData& puzzle);
};

}  // namespace LogicPuzzle
