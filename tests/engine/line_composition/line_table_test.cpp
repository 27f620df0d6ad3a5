// The line-composition table, with libunibreak's break opportunities: at every width
// from 4 to 30 characters no line breaks inside a Japanese verb ending, no Japanese
// paragraph ends on a stub, and no line is wider than the width unless a piece that may
// not be broken is. The node test
// (tests/web/line_composition.test.mjs) checks the same table with the browser's breaks.
#include "line_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "base/json/json_reader.h"
#include "base/utf8.h"

using Orvek::Utility::JsonValue;

namespace {

JsonValue Table() {
  std::ifstream in(LINE_TABLE_JSON);
  std::stringstream s;
  s << in.rdbuf();
  return Orvek::Platform::ReadJson(s.str());
}

std::vector<std::string> Strings(const JsonValue& table, const char* key) {
  std::vector<std::string> out;
  const auto& a = table.AsObject().Find(key)->AsArray();
  for (std::size_t i = 0; i < a.Count(); ++i) out.push_back(a[i].Get<std::string>());
  return out;
}

// Character offsets strictly inside some occurrence of an ending.
std::set<std::size_t> InsideEndings(const std::string& text, const std::vector<std::string>& endings) {
  std::set<std::size_t> inside;
  for (const auto& e : endings) {
    for (std::size_t at = text.find(e); at != std::string::npos; at = text.find(e, at + 1)) {
      const std::size_t first = Orvek::Utility::Utf8::Count(std::string_view(text).substr(0, at));
      for (std::size_t k = 1; k < Orvek::Utility::Utf8::Count(e); ++k) inside.insert(first + k);
    }
  }
  return inside;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += (s.empty() ? "" : " | ") + l;
  return s;
}

}  // namespace

TEST(LineTable, NoBreakInsideAVerbEndingAtAnyWidth) {
  const JsonValue table = Table();
  const auto endings = Strings(table, "endings");
  for (const char* lang : {"ja", "en"}) {
    ASSERT_FALSE(Strings(table, lang).empty()) << lang;
    for (const std::string& text : Strings(table, lang)) {
      const auto breaks = Orvek::Platform::UnicodeLineBreaks(text, lang);
      const auto inside = InsideEndings(text, endings);
      const auto widths = LineTable::WrapAtEveryWidth(text, breaks);
      for (std::size_t w = 0; w < widths.size(); ++w) {
        const int width = LineTable::kNarrowest + static_cast<int>(w);
        const auto& lines = widths[w];
        const auto starts = LineTable::LineStarts(text, lines);
        ASSERT_EQ(starts.size() + 1, lines.size()) << text << " at " << width;
        for (const std::size_t s : starts) EXPECT_FALSE(inside.count(s)) << "width " << width << ": " << Joined(lines);
        // Nor does a Japanese paragraph end on one or two characters, from six characters
        // wide (narrower, the line before may have nothing to spare: "園芸と" over "絵。").
        if (std::string(lang) == "ja" && lines.size() > 1 && width >= 6) {
          EXPECT_GE(Orvek::Utility::Utf8::Count(lines.back()), 3u) << "width " << width << ": " << Joined(lines);
        }
        // A line may run past the width only where nothing allowed a break sooner: then
        // it holds one unbreakable piece, or a piece and the punctuation that hangs.
        for (const auto& line : lines) {
          if (LineTable::Measure(line, false) <= static_cast<float>(width)) continue;
          const auto again = Orvek::Platform::UnicodeLineBreaks(line, lang);
          const auto fits = Orvek::Platform::ComposeLineBreaks(line, again);
          std::size_t goodInside = 0;
          for (std::size_t i = 0; i + 1 < fits.size(); ++i) {
            const auto f = fits[i];
            if (f == Orvek::Platform::BreakFit::Good || f == Orvek::Platform::BreakFit::Fair) {
              const auto head = Orvek::Utility::Utf8::Count(std::string_view(line).substr(0, i + 1));
              if (head <= static_cast<std::size_t>(width)) ++goodInside;
            }
          }
          EXPECT_EQ(goodInside, 0u) << "width " << width << " overflows: " << Joined(lines);
        }
      }
    }
  }
}
