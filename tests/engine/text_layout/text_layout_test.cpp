#include "engine/text_layout.h"

#include <gtest/gtest.h>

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
      {"a (b) c", 40, {"a", "(b)", "c"}},
      // One word of fewer than eight letters does not end a paragraph alone when the
      // line before can spare a word, keep half its letters and not be a stub itself;
      // one of eight may stand alone.
      {"one two three four", 140, {"one two", "three four"}},
      {"Tap the cell to mark it:", 200, {"Tap the cell to", "mark it:"}},
      {"Tap a cell: it:", 120, {"Tap a cell:", "it:"}},
      {"Look again: the mark is a mistake.", 250, {"Look again: the mark is", "a mistake."}},
      {"Look again: the mark is a mistaken", 260, {"Look again: the mark is a", "mistaken"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Texts(LayoutText(c.in, c.width, Measure, "en")), c.lines) << c.in;
}

// Every case wraps the same whichever break source supplies the raw opportunities:
// libunibreak, or one that allows a break between any two characters (as a crude
// segmenter would).
TEST(WrapText, FollowsJapaneseLineComposition) {
  struct Case {
    const char* in;
    float width;
    std::vector<std::string> lines;
  } cases[] = {
      // Japanese wraps between phrases: after a word's hiragana ending or particle, and
      // after は or を whatever follows; "。" stays with the text before it.
      {"赤い家に住む。", 60, {"赤い家に", "住む。"}},
      {"人は150cmより背が高い", 100, {"人は150cmより", "背が高い"}},
      {"ハムスターを飼っている", 80, {"ハムスターを", "飼っている"}},
      {"出身ではありません", 60, {"出身では", "ありません"}},
      // Between any two characters when the last phrase would leave the line less than
      // half full.
      {"猫はあいうえおかきくけ", 60, {"猫はあいうえ", "おかきくけ"}},
      // No small kana at a line start, and a katakana word stays whole when it can.
      {"私はチェスが好き", 30, {"私は", "チェス", "が好き"}},
      {"ダンはトランペット", 60, {"ダンは", "トランペット"}},
      {"フルートを演奏する人", 40, {"フルート", "を演奏", "する人"}},
      // A katakana word longer than the line breaks inside, still not before ッ.
      {"トランペット", 40, {"トラン", "ペット"}},
      // Nor ー, nor 、。」） at a line start; no opening bracket at a line end.
      {"すごーい", 20, {"す", "ごー", "い"}},
      {"「犬」と言った。", 30, {"「犬」", "と言っ", "た。"}},
      {"猫は「ミケ」", 40, {"猫は", "「ミケ」"}},
      {"犬、猫。", 10, {"犬、", "猫。"}},  // hanging punctuation
      {"鳥（インコ）です", 50, {"鳥", "（インコ）", "です"}},
      // A Latin or digit run stays whole beside Japanese.
      {"身長150cmです", 50, {"身長", "150cm", "です"}},
      {"12時に着いた", 30, {"12時", "に着い", "た"}},
      // A paragraph does not end in a line of one or two characters when the line
      // before can spare some and keep half and three.
      {"猫はあいうえおかきく", 80, {"猫はあいうえお", "かきく"}},
      {"あいうえおかきくけこさ", 100, {"あいうえおかきく", "けこさ"}},
      // A verb ending stays whole: not "…しませんで" over "した。", and a hint's last
      // line is not "す。".
      {"農家はワッフルを注文しませんでした。", 160, {"農家はワッフルを", "注文しませんでした。"}},
      {"33. 農家はワッフルを注文しませんでした。", 200, {"33. 農家はワッフルを", "注文しませんでした。"}},
      {"組にならない印", 40, {"組に", "ならない", "印"}},
      {"猫は犬と組になりません。", 100, {"猫は犬と組に", "なりません。"}},
      {"レモネードと3,000円が組になります。", 180, {"レモネードと3,000円が", "組になります。"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Texts(LayoutText(c.in, c.width, Measure, "ja")), c.lines) << c.in;
    std::vector<LineBreak> everywhere;
    std::string_view text(c.in);
    for (std::size_t i = 0; i < text.size(); ++i)
      everywhere.push_back(i + 1 < text.size() && (text[i + 1] & 0xC0) == 0x80 ? LineBreak::InsideChar
                                                                               : LineBreak::Allow);
    EXPECT_EQ(Texts(WrapTextAt(ParseBoldMarkup(c.in), everywhere, c.width, Measure)), c.lines)
        << c.in << " (breaks allowed everywhere)";
  }
  // A paragraph of one line is short by nature: nothing is pulled over a line feed.
  EXPECT_EQ(Texts(LayoutText("あいうえおかきくけこ\n猫", 100, Measure, "ja")),
            (std::vector<std::string>{"あいうえおかきくけこ", "猫"}));
}

// libunibreak 5 and later report the end of a text as "indeterminate"; the text still
// ends there, so the last word stays on its line.
TEST(WrapText, EndOfTextEndsTheLineWhateverTheSourceSays) {
  for (const char* in : {"one two three", "ダンの趣味はチェスです", "x"}) {
    auto runs = ParseBoldMarkup(in);
    auto breaks = UnicodeLineBreaks(in, "en");
    ASSERT_FALSE(breaks.empty());
    breaks.back() = LineBreak::Indeterminate;
    EXPECT_EQ(Texts(WrapTextAt(runs, breaks, 1000, Measure)), std::vector<std::string>{in}) << in;
    EXPECT_EQ(Texts(WrapTextAt(runs, breaks, 1000, Measure)), Texts(LayoutText(in, 1000, Measure))) << in;
  }
  auto breaks = UnicodeLineBreaks("one two three", "en");
  breaks.back() = LineBreak::Indeterminate;
  EXPECT_EQ(Texts(WrapTextAt(ParseBoldMarkup("one two three"), breaks, 80, Measure)),
            (std::vector<std::string>{"one two", "three"}));
}

TEST(WrapText, ReportsLineWidthsWithoutTrailingSpaces) {
  auto lines = LayoutText("ab cd", 25, Measure);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(lines[0].width, 20);
  EXPECT_FLOAT_EQ(lines[1].width, 20);
  EXPECT_TRUE(LayoutText("", 100, Measure).empty());
}
