#pragma once
// The words of a hint, as a careful writer of each language would put them: the
// conclusion in the clue's own words, one list where several items share a fact, the
// game's own terms for the marks. Every form of hint has a whole-sentence pattern in the
// text table ("HINT_CLUE", "HINT_LINE_EXCL" ... in hint_text.cpp), so each language
// orders its words its own way. Only words: a hint's kind, items and reasons are read,
// never changed.
#include <optional>
#include <string>

#include "puzzle/logic_grid.h"

namespace LogicPuzzle {

// The explanation of the hint in the current language, or nothing when the text table
// has no hint patterns (a table written for the older piecewise composition). Reasons
// whose texts do not parse raise the item and clue parse errors.
std::optional<std::string> ComposeHintText(const LogicGrid::Hint& hint);

}  // namespace LogicPuzzle
