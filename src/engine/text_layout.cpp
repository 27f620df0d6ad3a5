#include "engine/text_layout.h"

#include <linebreak.h>

#include <mutex>

namespace Orvek::Platform {

namespace {

bool StartsWithTag(std::string_view s, std::size_t i, std::string_view tag) {
  if (s.size() - i < tag.size()) return false;
  for (std::size_t k = 0; k < tag.size(); ++k) {
    char c = s[i + k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tag[k]) return false;
  }
  return true;
}

void Append(std::vector<StyledRun>& runs, std::string_view text, bool bold) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().bold == bold) runs.back().text.append(text);
  else runs.push_back({std::string(text), bold});
}

// A flattened view of the runs: one byte string and the style of every byte.
struct Flat {
  std::string text;
  std::vector<bool> bold;
};

Flat Flatten(const std::vector<StyledRun>& runs) {
  Flat f;
  for (const auto& r : runs) {
    f.text += r.text;
    f.bold.insert(f.bold.end(), r.text.size(), r.bold);
  }
  return f;
}

std::vector<StyledRun> Slice(const Flat& f, std::size_t a, std::size_t b) {
  std::vector<StyledRun> out;
  std::size_t i = a;
  while (i < b) {
    std::size_t j = i;
    while (j < b && f.bold[j] == f.bold[i]) ++j;
    Append(out, std::string_view(f.text).substr(i, j - i), f.bold[i]);
    i = j;
  }
  return out;
}

bool IsTrimmable(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::vector<StyledRun> ParseBoldMarkup(std::string_view text) {
  std::vector<StyledRun> runs;
  int depth = 0;
  std::size_t plain = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<') continue;
    if (StartsWithTag(text, i, "<b>")) {
      Append(runs, text.substr(plain, i - plain), depth > 0);
      ++depth;
      i += 2;
      plain = i + 1;
    } else if (StartsWithTag(text, i, "</b>")) {
      Append(runs, text.substr(plain, i - plain), depth > 0);
      if (depth > 0) --depth;
      i += 3;
      plain = i + 1;
    }
  }
  Append(runs, text.substr(plain), depth > 0);
  return runs;
}

std::vector<TextLine> WrapText(const std::vector<StyledRun>& runs, float maxWidth, const MeasureFn& measure,
                               const char* language) {
  static std::once_flag once;
  std::call_once(once, [] { init_linebreak(); });

  const Flat f = Flatten(runs);
  const std::size_t n = f.text.size();
  std::vector<TextLine> lines;
  if (n == 0) return lines;
  std::vector<char> brks(n);
  set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(f.text.data()), n, language, brks.data());

  auto width = [&](std::size_t a, std::size_t b) {
    float w = 0;
    for (const auto& r : Slice(f, a, b)) w += measure(r.text, r.bold);
    return w;
  };
  auto trimEnd = [&](std::size_t a, std::size_t b) {
    while (b > a && IsTrimmable(f.text[b - 1])) --b;
    return b;
  };
  auto emit = [&](std::size_t a, std::size_t b) {
    b = trimEnd(a, b);
    lines.push_back({Slice(f, a, b), width(a, b)});
  };

  std::size_t start = 0;
  while (start < n) {
    std::size_t best = std::string::npos;
    for (std::size_t pos = start; pos < n; ++pos) {
      char b = brks[pos];
      if (b != LINEBREAK_MUSTBREAK && b != LINEBREAK_ALLOWBREAK) continue;
      std::size_t end = pos + 1;
      if (maxWidth > 0 && width(start, trimEnd(start, end)) > maxWidth) break;
      best = end;
      if (b == LINEBREAK_MUSTBREAK) break;
    }
    if (best == std::string::npos) {
      // The first word alone is too wide: take as many whole characters as fit (at least one).
      std::size_t end = start;
      for (std::size_t pos = start; pos < n; ++pos) {
        if (brks[pos] == LINEBREAK_INSIDEACHAR) continue;
        if (end > start && width(start, pos + 1) > maxWidth) break;
        end = pos + 1;
        if (brks[pos] == LINEBREAK_MUSTBREAK) break;
      }
      best = end;
    }
    emit(start, best);
    start = best;
  }
  return lines;
}

std::vector<TextLine> LayoutText(std::string_view markup, float maxWidth, const MeasureFn& measure,
                                 const char* language) {
  return WrapText(ParseBoldMarkup(markup), maxWidth, measure, language);
}

}  // namespace Orvek::Platform
