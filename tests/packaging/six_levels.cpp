// Linked into a copy of the tool, and only there: the level table with a fifth and a
// sixth level for the whole run, so a test can show that the tool's options, codes and
// records follow the table with no other edit.
#include "puzzle/aids/longer_levels.h"

namespace {
// Constructed before main builds the commands' options; the table is a function-local
// static, so no order of initialisation between files matters.
const LogicPuzzle::LevelTable::ScopedOverride kSixLevels(LogicPuzzle::Testing::LongerLevels());
}  // namespace
