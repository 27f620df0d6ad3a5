#pragma once
// The level table with a fifth and a sixth level after the built-in four, for the tests
// that show everything built on the table follows it: a 6 x 5 level with bounds of its
// own and a 7 x 6 one, larger than any built-in level both ways.
#include <vector>

#include "puzzle/level_table.h"

namespace LogicPuzzle::Testing {

inline std::vector<LevelInfo> LongerLevels() {
  // The four seeded levels, then two more seeded ones in place of the built-in master
  // levels, so a test sees levels that only this table has.
  std::vector<LevelInfo> levels(LevelTable::Builtin().begin(), LevelTable::Builtin().begin() + 4);
  levels.push_back({{6, 5}, "LV4", {70, 75, 80, 85}});
  levels.push_back({{7, 6}, "LV5"});
  return levels;
}

}  // namespace LogicPuzzle::Testing
