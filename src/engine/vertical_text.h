#pragma once
// Japanese set upright in one column, top to bottom, as in a narrow column header:
// every character upright in a square of one em; ー, brackets and dashes turned a
// quarter turn clockwise (their vertical forms); small kana and 、。 moved towards the
// upper right of their square; a run of Latin letters, or of three or more digits,
// turned sideways as one piece; one or two digits upright side by side ("12時").
// Sizes come from the caller's measure function and the font size alone, so the
// headless metrics and a real font give a column of the same height for Japanese.
#include <string>
#include <string_view>
#include <vector>

#include "engine/text_layout.h"

namespace Orvek::Platform {

struct VerticalCell {
  std::string text;
  bool bold = false;
  bool sideways = false;  // drawn turned a quarter turn clockwise
  // The box the text is centred in, from the column's top-left corner, y downward.
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const VerticalCell&) const = default;
};

struct VerticalColumn {
  std::vector<VerticalCell> cells;
  float width = 0;   // the widest cell, at least one em
  float height = 0;  // the sum of the advances
};

// Lays markup ("<b>" runs allowed; line feeds are ignored) out as one column.
VerticalColumn LayoutVertical(std::string_view markup, float fontSize, const MeasureFn& measure);

// True when text holds kana or CJK ideographs: what a column header writes upright.
bool HasJapanese(std::string_view text);

namespace VerticalText {
// Characters whose vertical form is the horizontal one turned (ー, brackets, dashes).
bool TurnsInVertical(char32_t c);
}  // namespace VerticalText

}  // namespace Orvek::Platform
