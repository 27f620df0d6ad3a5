#include "engine/vertical_text.h"

#include <gtest/gtest.h>

#include "engine/services.h"

using namespace Orvek::Platform;

namespace Orvek::Platform {
void PrintTo(const VerticalCell& c, std::ostream* os) {
  *os << c.text << (c.sideways ? " sideways" : " upright") << " at " << c.x << "," << c.y << " " << c.width << "x"
      << c.height;
}
}  // namespace Orvek::Platform

namespace {
// The headless metrics at 10 units to the em: kana and kanji 10 wide, Latin 5.
float Measure(std::string_view text, bool bold) {
  FixedTextMetrics m;
  return m.RunWidth(text, bold, 10);
}

// A cell written compactly: text, sideways, x, y, width, height.
VerticalCell Cell(const char* text, bool sideways, float x, float y, float w, float h) {
  VerticalCell c;
  c.text = text;
  c.sideways = sideways;
  c.x = x, c.y = y, c.width = w, c.height = h;
  return c;
}
}  // namespace

TEST(VerticalText, StacksUprightAndTurnsWhatVerticalSettingTurns) {
  struct Case {
    const char* in;
    std::vector<VerticalCell> cells;
    float width, height;
  } cases[] = {
      {"猫", {Cell("猫", false, 0, 0, 10, 10)}, 10, 10},
      // ー turns; the characters keep their order top to bottom.
      {"ケーキ",
       {Cell("ケ", false, 0, 0, 10, 10), Cell("ー", true, 0, 10, 10, 10), Cell("キ", false, 0, 20, 10, 10)},
       10,
       30},
      // A small kana sits towards the upper right of its square.
      {"クッキ",
       {Cell("ク", false, 0, 0, 10, 10), Cell("ッ", false, 1, 9, 10, 10), Cell("キ", false, 0, 20, 10, 10)},
       10,
       30},
      // So do 、 and 。
      {"犬、", {Cell("犬", false, 0, 0, 10, 10), Cell("、", false, 6, 4, 10, 10)}, 10, 20},
      // Brackets turn.
      {"「犬」",
       {Cell("「", true, 0, 0, 10, 10), Cell("犬", false, 0, 10, 10, 10), Cell("」", true, 0, 20, 10, 10)},
       10,
       30},
      // One or two digits stand upright side by side in one square ...
      {"8時", {Cell("8", false, 0, 0, 10, 10), Cell("時", false, 0, 10, 10, 10)}, 10, 20},
      {"12時", {Cell("12", false, 0, 0, 10, 10), Cell("時", false, 0, 10, 10, 10)}, 10, 20},
      // ... three or more digits, and Latin runs, turn as one piece.
      {"150cm", {Cell("150cm", true, 0, 0, 10, 25)}, 10, 25},
      {"1,000円", {Cell("1,000", true, 0, 0, 10, 25), Cell("円", false, 0, 25, 10, 10)}, 10, 35},
      {"", {}, 0, 0},
  };
  for (const auto& c : cases) {
    const VerticalColumn col = LayoutVertical(c.in, 10, Measure);
    EXPECT_EQ(col.cells, c.cells) << c.in;
    EXPECT_FLOAT_EQ(col.width, c.width) << c.in;
    EXPECT_FLOAT_EQ(col.height, c.height) << c.in;
  }
}

TEST(VerticalText, ColumnHeightOfJapaneseIsOneEmPerCharacterWhateverTheFont) {
  // A font whose kana are narrower than the em still gives one em per character.
  auto narrow = [](std::string_view text, bool) { return 0.9f * 10 * float(text.size() / 3); };
  EXPECT_FLOAT_EQ(LayoutVertical("トランペット", 10, narrow).height, 60);
  EXPECT_FLOAT_EQ(LayoutVertical("トランペット", 10, Measure).height, 60);
  EXPECT_FLOAT_EQ(LayoutVertical("トランペット", 10, narrow).width, 10);
}

TEST(VerticalText, TellsJapaneseFromLatin) {
  EXPECT_TRUE(HasJapanese("猫"));
  EXPECT_TRUE(HasJapanese("トランペット"));
  EXPECT_TRUE(HasJapanese("150cmの人"));
  EXPECT_FALSE(HasJapanese("trumpet"));
  EXPECT_FALSE(HasJapanese("150cm"));
  EXPECT_FALSE(HasJapanese("（）"));
}
