#pragma once
// Backend-neutral text layout: bold markup runs and line wrapping at Unicode line-break
// opportunities (so Japanese wraps between characters but keeps closing punctuation
// off the start of a line). Widths come from a caller's measure function, so the
// headless engine (fixed metrics) and the SDL backend (real fonts) wrap by one rule.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvek::Platform {

struct StyledRun {
  std::string text;
  bool bold = false;
  bool operator==(const StyledRun&) const = default;
};

// Splits "<b>...</b>" markup into runs. Unbalanced or unknown tags are kept as text;
// a "</b>" without an opening tag is dropped. Runs of equal style are merged.
std::vector<StyledRun> ParseBoldMarkup(std::string_view text);

// Width in pixels (or layout units) of one run of text in one style.
using MeasureFn = std::function<float(std::string_view text, bool bold)>;

struct TextLine {
  std::vector<StyledRun> runs;
  float width = 0;
};

// Lays the runs out in lines no wider than maxWidth (maxWidth <= 0: no wrapping).
// Lines break at line feeds and, when needed, at the last break opportunity that fits;
// a single word wider than the line is split between characters. Spaces at a break
// are dropped. Never splits a UTF-8 sequence.
std::vector<TextLine> WrapText(const std::vector<StyledRun>& runs, float maxWidth, const MeasureFn& measure,
                               const char* language = "en");

// Convenience: ParseBoldMarkup then WrapText.
std::vector<TextLine> LayoutText(std::string_view markup, float maxWidth, const MeasureFn& measure,
                                 const char* language = "en");

}  // namespace Orvek::Platform
