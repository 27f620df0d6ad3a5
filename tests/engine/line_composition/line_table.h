#pragma once
// The sentences of line_table.json wrapped at every width from 4 to 30 characters, one
// unit per character, from raw break opportunities: for the gtest (libunibreak) and for
// line_table_tool, which the node test feeds the npm linebreak package's breaks.
#include <string>
#include <string_view>
#include <vector>

#include "engine/text_layout.h"

namespace LineTable {

constexpr int kNarrowest = 4;
constexpr int kWidest = 30;

// One unit per character.
float Measure(std::string_view text, bool bold);

// For each width from kNarrowest to kWidest, the lines of text.
std::vector<std::vector<std::string>> WrapAtEveryWidth(std::string_view text,
                                                       const std::vector<Orvek::Platform::LineBreak>& breaks);

// Where each line after the first starts, in characters from the start of text.
std::vector<std::size_t> LineStarts(std::string_view text, const std::vector<std::string>& lines);

}  // namespace LineTable
