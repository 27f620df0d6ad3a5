/*
 * Wraps a text at each width of the table, counting one unit per character instead of measuring a
 * font, and finds where the resulting lines begin. The entry at index w belongs to width
 * kNarrowest + w, which callers rely on.
 */
#include "line_table.h"

#include "base/utf8.h"

namespace LineTable {

float Measure(std::string_view text, bool) { return static_cast<float>(Orvek::Utility::Utf8::Count(text)); }

std::vector<std::vector<std::string>> WrapAtEveryWidth(std::string_view text,
                                                       const std::vector<Orvek::Platform::LineBreak>& breaks) {
  using namespace Orvek::Platform;
  std::vector<std::vector<std::string>> out;
  const std::vector<StyledRun> runs{{std::string(text), false}};
  for (int width = kNarrowest; width <= kWidest; ++width) {
    std::vector<std::string> lines;
    for (const TextLine& line : WrapTextAt(runs, breaks, static_cast<float>(width), Measure)) {
      std::string s;
      for (const auto& r : line.runs) s += r.text;
      lines.push_back(s);
    }
    out.push_back(lines);
  }
  return out;
}

std::vector<std::size_t> LineStarts(std::string_view text, const std::vector<std::string>& lines) {
  std::vector<std::size_t> starts;
  std::size_t pos = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Searching from the end of the previous line skips spaces dropped at a break and keeps a
    // repeated word from matching too early.
    const std::size_t at = text.find(lines[i], pos);
    // Stopping here leaves too few starts, which a caller can detect by comparing the counts.
    if (at == std::string_view::npos) break;
    if (i > 0) starts.push_back(Orvek::Utility::Utf8::Count(text.substr(0, at)));
    pos = at + lines[i].size();
  }
  return starts;
}

}  // namespace LineTable
