#pragma once
// The rules a typesetter follows on top of the raw break opportunities of a text, so
// every backend wraps by one rule whatever supplies the opportunities (libunibreak of
// any version, or a browser's segmenter):
// - the end of the text always ends a line;
// - no line starts with a small kana, the prolonged sound mark, an iteration mark, a
//   closing bracket or quote, or punctuation (、。，．・：；！？ and their ASCII kin);
// - no line ends with an opening bracket or quote;
// - no line breaks inside a Japanese verb or copula ending (ませんでした, ています, ました,
//   です ...);
// - a run of katakana, or of Latin letters and digits, is broken only when no other
//   place on the line will do;
// - Japanese breaks between phrases (after a word's hiragana ending or particle) where
//   that leaves the line at least half full, and between any two characters otherwise.
#include <string_view>
#include <vector>

namespace Orvek::Platform {

// Where a line may end, for each byte of UTF-8 text: after that byte. Indeterminate is
// what libunibreak 5 and later report after the last character of a text that does not
// end in a line feed.
enum class LineBreak : char { Must, Allow, No, InsideChar, Indeterminate };

// How fit a place is to end a line, once the rules are applied.
enum class BreakFit : char {
  Must,   // a line feed, or the end of the text
  Good,   // an ordinary break: between words, or between Japanese phrases
  Fair,   // inside a Japanese phrase: when no Good break leaves the line half full
  Poor,   // inside a katakana or Latin/digit run: only when no Good break fits
  Split,  // no break, but a character boundary the rules allow (an overlong word)
  Never,  // inside a character, or against the rules
};

// One fit per byte of text; raw holds one opportunity per byte (as many as text has).
std::vector<BreakFit> ComposeLineBreaks(std::string_view text, const std::vector<LineBreak>& raw);

namespace LineComposition {
bool IsSmallKana(char32_t c);
bool IsKatakana(char32_t c);
bool IsLatinOrDigit(char32_t c);
bool IsHiragana(char32_t c);
// Kana, kanji and the CJK and full-width punctuation and forms.
bool IsJapanese(char32_t c);
// Whether a Japanese phrase ends between the two characters (a heuristic of scripts,
// without a dictionary).
bool PhraseBoundary(char32_t before, char32_t after);
// May not start a line (small kana, ー, closing brackets, punctuation ...).
bool NoLineStart(char32_t c);
// May not end a line (opening brackets and quotes).
bool NoLineEnd(char32_t c);
}  // namespace LineComposition

}  // namespace Orvek::Platform
