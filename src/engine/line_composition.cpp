#include "engine/line_composition.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "base/utf8.h"

namespace Orvek::Platform {

namespace {

template <std::size_t N>
bool In(const char32_t (&set)[N], char32_t c) {
  return std::find(std::begin(set), std::end(set), c) != std::end(set);
}

// Small kana that are not already in the small katakana block U+31F0..U+31FF.
constexpr char32_t kSmallKana[] = {U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ゎ', U'ゕ',
                                   U'ゖ', U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ', U'ッ', U'ャ', U'ュ', U'ョ', U'ヮ',
                                   U'ヵ', U'ヶ', U'ｧ',  U'ｨ',  U'ｩ',  U'ｪ',  U'ｫ',  U'ｬ',  U'ｭ',  U'ｮ',  U'ｯ'};

// Besides small kana: prolonged sound marks, iteration marks, voicing marks, wave
// dashes, middle dots, punctuation, closing brackets and quotes.
constexpr char32_t kNoStart[] = {U'ー', U'ｰ',  U'ゝ', U'ゞ', U'ヽ', U'ヾ', U'々', U'〻', U'゛', U'゜', U'〜', U'～',
                                 U'・', U'･',  U'、', U'。', U'，', U'．', U'､',  U'｡',  U'：', U'；', U'！', U'？',
                                 U'‼',  U'⁇',  U'⁈',  U'⁉',  U'）', U'」', U'』', U'】', U'〕', U'〗', U'〙', U'〛',
                                 U'〉', U'》', U'］', U'｝', U'｣',  U'〟', U'｠', U'’',  U'”',  U'»',  U'›',  U')',
                                 U']',  U'}',  U',',  U'.',  U':',  U';',  U'!',  U'?',  U'%',  U'％', U'…',  U'‥'};

constexpr char32_t kNoEnd[] = {U'（', U'「', U'『', U'【', U'〔', U'〖', U'〘', U'〚', U'〈', U'《', U'［',
                               U'｛', U'｢',  U'〝', U'｟', U'‘',  U'“',  U'«',  U'‹',  U'(',  U'[',  U'{'};

// Verb and copula endings a reader takes in as one piece: a line never breaks inside
// them, or "…しませんで" over "した。" reads the で as a particle. Overlapping entries
// ("ません" inside "ませんでした") are fine: every one is kept whole.
constexpr std::u32string_view kEndings[] = {
    U"ませんでした", U"ませんでしょう", U"ありません", U"ていません", U"ていました", U"ています",
    U"でいません",   U"でいました",     U"でいます",   U"ましょう",   U"でしょう",   U"ました",
    U"ません",       U"でした",         U"ます",       U"です",       U"なかった",   U"ない",
};

// Particles that end a phrase when a verb follows them.
constexpr char32_t kParticles[] = {U'は', U'を', U'に', U'と', U'が', U'で', U'の', U'へ', U'も', U'や'};

}  // namespace

namespace LineComposition {

bool IsSmallKana(char32_t c) { return (c >= 0x31F0 && c <= 0x31FF) || In(kSmallKana, c); }

bool IsKatakana(char32_t c) {
  // The middle dot separates katakana words, so a break may follow it.
  if (c == U'・' || c == U'･') return false;
  return (c >= 0x30A0 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F);
}

bool IsLatinOrDigit(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
         (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= U'０' && c <= U'９') ||
         (c >= U'Ａ' && c <= U'Ｚ') || (c >= U'ａ' && c <= U'ｚ');
}

bool IsHiragana(char32_t c) { return c >= 0x3041 && c <= 0x309F; }

bool IsJapanese(char32_t c) {
  return IsHiragana(c) || IsKatakana(c) || (c >= 0x3000 && c <= 0x303F) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation and closing brackets and quotes: what may not start a line, less the
// marks that belong inside a word (small kana, ー, iteration marks, wave dashes).
bool IsPunctuation(char32_t c) {
  constexpr char32_t kInsideWords[] = {U'々', U'〻', U'〜', U'～', U'゛', U'゜'};
  return In(kNoStart, c) && !IsSmallKana(c) && !IsKatakana(c) && !IsHiragana(c) && !In(kInsideWords, c);
}

bool PhraseBoundary(char32_t before, char32_t after) {
  // Words are written in kanji, katakana or Latin letters and end in hiragana (their
  // endings and the particles after them), so a phrase ends where hiragana gives way
  // to anything else ("人は|150cmより"). は and を are particles almost always, and end
  // a phrase whatever follows ("出身では|ありません"). Punctuation and closing brackets
  // end one, an opening bracket starts one.
  if (IsHiragana(before) && !IsHiragana(after)) return true;
  if (before == U'は' || before == U'を') return true;
  return IsPunctuation(before) || NoLineEnd(after);
}

bool NoLineStart(char32_t c) { return IsSmallKana(c) || In(kNoStart, c); }

bool NoLineEnd(char32_t c) { return In(kNoEnd, c); }

}  // namespace LineComposition

std::vector<BreakFit> ComposeLineBreaks(std::string_view text, const std::vector<LineBreak>& raw) {
  using namespace LineComposition;
  const std::size_t n = text.size();
  std::vector<BreakFit> fit(n, BreakFit::Never);
  if (n == 0) return fit;
  // The characters either side of every character boundary.
  std::size_t i = 0;
  char32_t before = 0;
  while (i < n) {
    const auto ch = Utility::Utf8::Decode(text, i);
    const std::size_t last = i + ch.length - 1;
    if (i > 0) {
      // Boundary between `before` (ending at i - 1) and ch.
      const std::size_t at = i - 1;
      const LineBreak r = at < raw.size() ? raw[at] : LineBreak::No;
      const bool rulesAllow = !NoLineStart(ch.codePoint) && !NoLineEnd(before);
      if (r == LineBreak::Must) {
        fit[at] = BreakFit::Must;
      } else if (!rulesAllow) {
        fit[at] = BreakFit::Never;
      } else if (r == LineBreak::Allow) {
        const bool sameRun = (IsKatakana(before) && IsKatakana(ch.codePoint)) ||
                             (IsLatinOrDigit(before) && IsLatinOrDigit(ch.codePoint));
        const bool japanese = IsJapanese(before) || IsJapanese(ch.codePoint);
        fit[at] = sameRun                                             ? BreakFit::Poor
                  : !japanese || PhraseBoundary(before, ch.codePoint) ? BreakFit::Good
                                                                      : BreakFit::Fair;
      } else {
        fit[at] = BreakFit::Split;
      }
    }
    before = ch.codePoint;
    i = last + 1;
  }
  // No break inside a verb ending: the boundary after each of its characters but its
  // last. A line feed inside one still ends the line.
  std::u32string chars;
  std::vector<std::size_t> lastByte;
  for (std::size_t k = 0; k < n;) {
    const auto ch = Utility::Utf8::Decode(text, k);
    chars.push_back(ch.codePoint);
    k += ch.length;
    lastByte.push_back(k - 1);
  }
  auto keep = [&](std::size_t k) {  // no break after character k
    if (fit[lastByte[k]] != BreakFit::Must) fit[lastByte[k]] = BreakFit::Never;
  };
  for (const std::u32string_view ending : kEndings) {
    for (std::size_t at = chars.find(ending); at != std::u32string::npos; at = chars.find(ending, at + 1)) {
      for (std::size_t k = at; k + 1 < at + ending.size(); ++k) keep(k);
      // The verb's own kana stay with its ending ("組に" over "なりません。", not "組になり"
      // over "ません。"), and with the kanji before them ("飲みます", "住んでいます"); a
      // particle before the ending ("では|ありません") and the する of a noun ("注文|
      // しません") still allow a break.
      if (at == 0 || !IsHiragana(chars[at - 1]) || In(kParticles, chars[at - 1])) continue;
      keep(at - 1);
      if (at < 2) continue;
      const char32_t before = chars[at - 2];
      const bool nounThenSuru = chars[at - 1] == U'し' && !IsHiragana(before);
      if (!nounThenSuru && IsJapanese(before) && !In(kParticles, before) && !IsPunctuation(before)) keep(at - 2);
    }
  }
  // Whatever the source says about the end of the text, the text ends there.
  fit[n - 1] = BreakFit::Must;
  return fit;
}

}  // namespace Orvek::Platform
