#pragma once
// Backend-neutral text layout: bold markup runs and line wrapping at Unicode line-break
// opportunities, refined by the rules of line composition (line_composition.h), so
// Japanese wraps between characters but never before a small kana or "。". Widths come
// from a caller's measure function, so the headless engine (fixed metrics) and the SDL
// backend (real fonts) wrap by one rule.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/line_composition.h"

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

// The break opportunities libunibreak gives text in a language ("en", "ja", ...), one
// per byte. A build without libunibreak (the browser's) gives breaks after spaces and
// at line feeds only, until a source is set.
std::vector<LineBreak> UnicodeLineBreaks(std::string_view text, const char* language);

// Where WrapText takes its break opportunities from (the browser sets its own, with the
// same Unicode rules). Main thread; null restores UnicodeLineBreaks.
using BreakSource = std::function<std::vector<LineBreak>(std::string_view text, const char* language)>;
void SetBreakSource(BreakSource source);

// Lays the runs out in lines no wider than maxWidth (maxWidth <= 0: no wrapping).
// Lines break at line feeds and, when needed, at the last place that fits, preferring
// ordinary breaks to breaks inside a katakana or Latin run (BreakFit); a single word
// wider than the line is split between characters where the rules allow. Spaces at a
// break are dropped. Never splits a UTF-8 sequence. With keepWords (labels), only
// ordinary breaks count: a word too wide for the line stays whole and overflows it.
std::vector<TextLine> WrapText(const std::vector<StyledRun>& runs, float maxWidth, const MeasureFn& measure,
                               const char* language = "en", bool keepWords = false);
// The same with the raw opportunities given, one per byte of the runs' text.
std::vector<TextLine> WrapTextAt(const std::vector<StyledRun>& runs, const std::vector<LineBreak>& breaks,
                                 float maxWidth, const MeasureFn& measure, bool keepWords = false);

// Convenience: ParseBoldMarkup then WrapText.
std::vector<TextLine> LayoutText(std::string_view markup, float maxWidth, const MeasureFn& measure,
                                 const char* language = "en", bool keepWords = false);

}  // namespace Orvek::Platform
