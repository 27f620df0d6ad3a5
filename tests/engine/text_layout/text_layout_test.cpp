#include <gtest/gtest.h>

#include "engine/text_layout.h"

using namespace Orvek::Platform;

namespace {
// Fixed metrics: 10 units per character, 12 in bold.
float Measure(std::string_view text, bool bold) {
  float chars = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++chars;
  return chars * (bold ? 12.f : 10.f);
}

std::vector<std::string> Texts(const std::vector<TextLine>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) {
    std::string s;
    for (const auto& r : l.runs) s += r.bold ? "<" + r.text + ">" : r.text;
    out.push_back(s);
  }
  return out;
}
}  // namespace

TEST(BoldMarkup, SplitsRunsAndToleratesBadTags) {
  struct Case {
    const char* in;
    std::vector<StyledRun> out;
  } cases[] = {
      {"plain", {{"plain", false}}},
      {"a <b>bold</b> c", {{"a ", false}, {"bold", true}, {" c", false}}},
      {"<B>x</B>", {{"x", true}}},
      {"</b>stray", {{"stray", false}}},
      {"<b>open", {{"open", true}}},
      {"a < b <i>", {{"a < b <i>", false}}},
      {"<b><b>x</b>y</b>z", {{"xy", true}, {"z", false}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseBoldMarkup(c.in), c.out) << c.in;
}

TEST(WrapText, BreaksAtOpportunitiesThatFit) {
  struct Case {
    const char* in;
    float width;
    std::vector<std::string> lines;
  } cases[] = {
      {"one two three", 0, {"one two three"}},
      {"one two three", 80, {"one two", "three"}},
      {"one two three", 30, {"one", "two", "thr", "ee"}},
      {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
      {"line\nnext", 0, {"line", "next"}},
      {"a\n\nb", 0, {"a", "", "b"}},
      {"<b>bold</b> word", 60, {"<bold>", "word"}},
      // Japanese wraps between characters but keeps "。" with the text before it.
      {"赤い家に住む。", 60, {"赤い家に住", "む。"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Texts(LayoutText(c.in, c.width, Measure, "ja")), c.lines) << c.in;
}

TEST(WrapText, ReportsLineWidthsWithoutTrailingSpaces) {
  auto lines = LayoutText("ab cd", 25, Measure);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(lines[0].width, 20);
  EXPECT_FLOAT_EQ(lines[1].width, 20);
  EXPECT_TRUE(LayoutText("", 100, Measure).empty());
}
