#include "engine/text_layout.h"

#if LOGICGRID_UNIBREAK
#include <linebreak.h>
#endif

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>

#include "base/utf8.h"

namespace Orvek::Platform {

namespace {

// tag must be in lower case, since only the text is folded: "<B>" matches "<b>". i must not exceed
// s.size(), or the subtraction wraps around.
bool StartsWithTag(std::string_view s, std::size_t i, std::string_view tag) {
  if (s.size() - i < tag.size()) return false;
  for (std::size_t k = 0; k < tag.size(); ++k) {
    char c = s[i + k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tag[k]) return false;
  }
  return true;
}

// Skips empty text and joins text of the same style to the last run, so neighbouring runs differ
// in style.
void Append(std::vector<StyledRun>& runs, std::string_view text, bool bold) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().bold == bold)
    runs.back().text.append(text);
  else
    runs.push_back({std::string(text), bold});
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

// Rebuilds runs from the bytes a up to but not including b; equal bounds give no runs.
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

// Characters other than spaces in text[a, b).
std::size_t VisibleChars(const std::string& text, std::size_t a, std::size_t b) {
  std::size_t count = 0;
  for (std::size_t i = a; i < b; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && !IsTrimmable(text[i])) ++count;
  return count;
}

// How full a line ending between two phrases must be for that break to win over a later
// one inside a phrase.
constexpr float kPhraseFill = 0.5f;

int Rank(BreakFit b) {
  switch (b) {
    case BreakFit::Must:
    case BreakFit::Good: return 0;
    case BreakFit::Fair: return 1;
    case BreakFit::Poor: return 2;
    case BreakFit::Split: return 3;
    case BreakFit::Never: break;
  }
  return 4;
}

// Whether text[a, b) has a Japanese character.
bool HasJapanese(const std::string& text, std::size_t a, std::size_t b) {
  for (std::size_t i = a; i < b;) {
    const auto ch = Utility::Utf8::Decode(text, i);
    if (LineComposition::IsJapanese(ch.codePoint)) return true;
    i += ch.length;
  }
  return false;
}

// Whether text[a, b), the last line of a paragraph, is too short to stand alone: one or
// two characters of Japanese ("…間違いで" over "す。"), or one English word of fewer
// than eight letters ("…is a" over "mistake.").
bool ShortLastLine(const std::string& text, std::size_t a, std::size_t b, bool latin) {
  if (!latin) return VisibleChars(text, a, b) < 3;
  std::size_t letters = 0;
  bool inWord = false;
  for (std::size_t i = a; i < b; ++i) {
    if (IsTrimmable(text[i])) {
      if (inWord) {
        // A second word follows: not short.
        for (std::size_t k = i; k < b; ++k)
          if (!IsTrimmable(text[k])) return false;
      }
      continue;
    }
    inWord = true;
    const char c = text[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        (static_cast<unsigned char>(c) >= 0xC3 && static_cast<unsigned char>(c) <= 0xC9))  // Latin letters
      ++letters;
  }
  return letters < 8;
}

// A paragraph should not end in a line too short to stand alone (ShortLastLine). The
// line before gives up words or phrases, from the latest break no worse than its own,
// until the last line holds enough, as long as the last line still fits and the line
// before keeps half its characters and is no stub itself. breaksAt[i] is where line
// i + 1 starts.
template <typename TooWide>
void KeepLastLinesFull(const std::string& text, const std::vector<BreakFit>& fits, std::vector<std::size_t>& breaksAt,
                       bool keepWords, const TooWide& tooWide) {
  for (std::size_t i = 1; i < breaksAt.size(); ++i) {
    const std::size_t lineStart = breaksAt[i - 1], lineEnd = breaksAt[i];
    const bool endsParagraph = fits[lineEnd - 1] == BreakFit::Must;
    if (!endsParagraph || fits[lineStart - 1] == BreakFit::Must) continue;  // a one-line paragraph
    const bool latin = !HasJapanese(text, lineStart, lineEnd);
    if (!ShortLastLine(text, lineStart, lineEnd, latin)) continue;
    const std::size_t before = i >= 2 ? breaksAt[i - 2] : 0;
    auto moveDown = [&](int worst) {
      for (std::size_t pos = lineStart - 1; pos-- > before;) {
        const BreakFit b = fits[pos];
        if (Rank(b) > worst || (keepWords && Rank(b) > Rank(BreakFit::Fair))) continue;
        const std::size_t at = pos + 1;
        const std::size_t kept = VisibleChars(text, before, at);
        if (kept * 2 < VisibleChars(text, before, lineStart) ||
            ShortLastLine(text, before, at, !HasJapanese(text, before, at)))
          return false;
        if (tooWide(at, lineEnd)) return false;
        if (ShortLastLine(text, at, lineEnd, latin)) continue;
        breaksAt[i - 1] = at;
        return true;
      }
      return false;
    };
    // Japanese would rather break inside a phrase ("コーヒー" over "か水。") than end on
    // a stub ("コーヒーか" over "水。").
    const int worst = Rank(fits[lineStart - 1]);
    if (!moveDown(worst) && !latin) moveDown(std::max(worst, Rank(BreakFit::Fair)));
  }
}

}  // namespace

// depth counts open tags, so in "<b><b>x</b>y" both letters are bold. A stray closing tag is
// removed without effect, an unclosed one lasts to the end, and other tags stay as text.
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

namespace {
BreakSource& CurrentBreakSource() {
  static BreakSource source;
  return source;
}
}  // namespace

void SetBreakSource(BreakSource source) { CurrentBreakSource() = std::move(source); }

#if !LOGICGRID_UNIBREAK
std::vector<LineBreak> UnicodeLineBreaks(std::string_view text, const char*) {
  std::vector<LineBreak> out(text.size(), LineBreak::No);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool lastOfChar = i + 1 == text.size() || (static_cast<unsigned char>(text[i + 1]) & 0xC0) != 0x80;
    if (!lastOfChar)
      out[i] = LineBreak::InsideChar;
    else if (text[i] == '\n')
      out[i] = LineBreak::Must;
    else if (text[i] == ' ' && (i + 1 == text.size() || text[i + 1] != ' '))
      out[i] = LineBreak::Allow;
  }
  return out;
}
#else
std::vector<LineBreak> UnicodeLineBreaks(std::string_view text, const char* language) {
  static std::once_flag once;
  std::call_once(once, [] { init_linebreak(); });
  std::vector<char> brks(text.size());
  set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(), language, brks.data());
  std::vector<LineBreak> out(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    switch (brks[i]) {
      case LINEBREAK_MUSTBREAK: out[i] = LineBreak::Must; break;
      case LINEBREAK_ALLOWBREAK: out[i] = LineBreak::Allow; break;
      case LINEBREAK_NOBREAK: out[i] = LineBreak::No; break;
      case LINEBREAK_INSIDEACHAR: out[i] = LineBreak::InsideChar; break;
      default: out[i] = LineBreak::Indeterminate; break;
    }
  }
  return out;
}
#endif

std::vector<TextLine> WrapText(const std::vector<StyledRun>& runs, float maxWidth, const MeasureFn& measure,
                               const char* language, bool keepWords) {
  std::string text;
  for (const auto& r : runs) text += r.text;
  const auto& source = CurrentBreakSource();
  return WrapTextAt(runs, source ? source(text, language) : UnicodeLineBreaks(text, language), maxWidth, measure,
                    keepWords);
}

std::vector<TextLine> WrapTextAt(const std::vector<StyledRun>& runs, const std::vector<LineBreak>& breaks,
                                 float maxWidth, const MeasureFn& measure, bool keepWords) {
  const Flat f = Flatten(runs);
  const std::size_t n = f.text.size();
  std::vector<TextLine> lines;
  if (n == 0) return lines;
  const std::vector<BreakFit> fits = ComposeLineBreaks(f.text, breaks);

  auto width = [&](std::size_t a, std::size_t b) {
    float w = 0;
    for (const auto& r : Slice(f, a, b)) w += measure(r.text, r.bold);
    return w;
  };
  auto trimEnd = [&](std::size_t a, std::size_t b) {
    while (b > a && IsTrimmable(f.text[b - 1])) --b;
    return b;
  };
  auto tooWide = [&](std::size_t a, std::size_t b) { return maxWidth > 0 && width(a, trimEnd(a, b)) > maxWidth; };

  std::vector<std::size_t> breaksAt;  // where each line's successor starts
  std::size_t start = 0;
  while (start < n) {
    // The last good break that fits, unless it leaves the line less than half full and
    // a fair one lies beyond it; failing that the last poor one; failing that the last
    // character boundary the rules allow. When none fits, the first allowed place
    // however wide (so "、" hangs past the edge rather than starting the next line).
    constexpr std::size_t none = std::string::npos;
    std::size_t good = none, fair = none, poor = none, split = none;
    for (std::size_t pos = start; pos < n; ++pos) {
      const BreakFit b = fits[pos];
      if (b == BreakFit::Never || (keepWords && (b == BreakFit::Poor || b == BreakFit::Split))) continue;
      const std::size_t end = pos + 1;
      const bool found = good != none || fair != none || poor != none || split != none;
      if (found && tooWide(start, end)) break;
      if (b == BreakFit::Must || b == BreakFit::Good)
        good = end;
      else if (b == BreakFit::Fair)
        fair = end;
      else if (b == BreakFit::Poor)
        poor = end;
      else
        split = end;
      if (b == BreakFit::Must || tooWide(start, end)) break;
    }
    const bool goodFills =
        good != none && (fair == none || fair < good || width(start, trimEnd(start, good)) >= kPhraseFill * maxWidth);
    const std::size_t best = goodFills ? good : fair != none ? fair : poor != none ? poor : split;
    breaksAt.push_back(best);
    start = best;
  }
  KeepLastLinesFull(f.text, fits, breaksAt, keepWords, tooWide);
  start = 0;
  for (const std::size_t next : breaksAt) {
    const std::size_t end = trimEnd(start, next);
    lines.push_back({Slice(f, start, end), width(start, end)});
    start = next;
  }
  return lines;
}

std::vector<TextLine> LayoutText(std::string_view markup, float maxWidth, const MeasureFn& measure,
                                 const char* language, bool keepWords) {
  return WrapText(ParseBoldMarkup(markup), maxWidth, measure, language, keepWords);
}

}  // namespace Orvek::Platform
