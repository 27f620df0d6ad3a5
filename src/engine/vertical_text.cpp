/*
 * Lays bold-marked text out as one vertical column of cells. LayoutVertical flattens the markup
 * into characters that carry their own bold flag, gathers a run of Latin letters or digits into
 * one cell and gives other characters a cell each, while a running y adds up the heights.
 * Horizontal places come in a second pass, because centring needs the final column width.
 * HasJapanese stands apart and just scans code points.
 */
#include "engine/vertical_text.h"

#include <algorithm>
#include <iterator>

#include "base/utf8.h"
#include "engine/line_composition.h"

namespace Orvek::Platform {

namespace {

struct Char {
  char32_t cp;
  std::string bytes;
  bool bold;
};

std::vector<Char> Chars(std::string_view markup) {
  std::vector<Char> out;
  for (const auto& run : ParseBoldMarkup(markup)) {
    for (std::size_t i = 0; i < run.text.size();) {
      const auto ch = Utility::Utf8::Decode(run.text, i);
      out.push_back({ch.codePoint, run.text.substr(i, ch.length), run.bold});
      i += ch.length;
    }
  }
  return out;
}

bool IsDigit(char32_t c) { return (c >= U'0' && c <= U'9') || (c >= U'０' && c <= U'９'); }

// Joins the parts of one number or word: "1,000", "8:30", "e-mail".
bool IsRunJoiner(char32_t c) { return c == U',' || c == U'.' || c == U':' || c == U'-' || c == U'\'' || c == U' '; }

bool IsVerticalPunctuation(char32_t c) { return c == U'、' || c == U'。' || c == U'，' || c == U'．'; }

}  // namespace

namespace VerticalText {

bool TurnsInVertical(char32_t c) {
  static constexpr char32_t kTurned[] = {U'ー', U'ｰ',  U'～', U'〜', U'―',  U'—',  U'–',  U'‐',  U'－', U'…',
                                         U'‥',  U'（', U'）', U'「', U'」', U'『', U'』', U'【', U'】', U'〔',
                                         U'〕', U'［', U'］', U'｛', U'｝', U'〈', U'〉', U'《', U'》', U'＝',
                                         U'(',  U')',  U'[',  U']',  U'{',  U'}',  U'<',  U'>',  U'='};
  return std::find(std::begin(kTurned), std::end(kTurned), c) != std::end(kTurned);
}

}  // namespace VerticalText

bool HasJapanese(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto ch = Utility::Utf8::Decode(text, i);
    i += ch.length;
    const char32_t c = ch.codePoint;
    // The last range starts at half-width katakana proper, so half-width punctuation just below it
    // does not count as Japanese.
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
        (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF66 && c <= 0xFF9F))
      return true;
  }
  return false;
}

VerticalColumn LayoutVertical(std::string_view markup, float fontSize, const MeasureFn& measure) {
  using LineComposition::IsLatinOrDigit;
  using LineComposition::IsSmallKana;
  const std::vector<Char> chars = Chars(markup);
  const float em = fontSize;
  VerticalColumn col;
  float y = 0;
  // Offsets within the square: (right, up) in ems, applied once the column is centred.
  std::vector<std::pair<float, float>> shifts;
  for (std::size_t i = 0; i < chars.size();) {
    const Char& c = chars[i];
    // A line break makes no cell and no advance, but it does end a run of digits or letters.
    if (c.cp == U'\n' || c.cp == U'\r') {
      ++i;
      continue;
    }
    VerticalCell cell;
    cell.bold = c.bold;
    std::pair<float, float> shift{0, 0};
    if (IsLatinOrDigit(c.cp)) {
      std::size_t j = i;
      bool digitsOnly = true;
      int count = 0;
      // A joiner is taken only when a letter or digit follows, so "8:30" is one run while the
      // comma in "12、" or a trailing "12," stays outside. A change of bold also ends the run,
      // since a cell has a single bold flag.
      while (j < chars.size() && chars[j].bold == c.bold &&
             (IsLatinOrDigit(chars[j].cp) ||
              (IsRunJoiner(chars[j].cp) && j + 1 < chars.size() && IsLatinOrDigit(chars[j + 1].cp)))) {
        digitsOnly = digitsOnly && (IsDigit(chars[j].cp) || IsRunJoiner(chars[j].cp));
        cell.text += chars[j].bytes;
        ++count;
        ++j;
      }
      const float w = measure(cell.text, c.bold);
      // Joiners count as characters: "12" stays upright, while "8:30" has four and turns sideways.
      // A single Latin letter turns too, as it is not a digit. Two digits wider than one em widen
      // the cell and with it the column.
      if (digitsOnly && count <= 2) {
        cell.width = std::max(em, w);
        cell.height = em;
      } else {
        cell.sideways = true;
        cell.width = em;
        cell.height = w;
      }
      i = j;
    } else {
      cell.text = c.bytes;
      const float w = measure(cell.text, c.bold);
      if (VerticalText::TurnsInVertical(c.cp)) {
        cell.sideways = true;
        cell.width = em;
        // After the quarter turn the measured length runs down the column, so it becomes the
        // height.
        cell.height = w;
      } else {
        cell.width = w;
        // Every character takes a square, but a space only its own width.
        cell.height = c.cp == U' ' ? w : em;
        if (IsSmallKana(c.cp))
          shift = {0.1f, 0.1f};
        else if (IsVerticalPunctuation(c.cp))
          shift = {0.6f, 0.6f};
      }
      ++i;
    }
    cell.y = y;
    // The advance uses the unshifted height, so moving a small kana or a comma within its square
    // leaves later cells in place.
    y += cell.height;
    col.width = std::max(col.width, cell.width);
    col.cells.push_back(std::move(cell));
    shifts.push_back(shift);
  }
  // Empty text keeps a width and height of 0; one cell is enough to claim a full em.
  if (!col.cells.empty()) col.width = std::max(col.width, em);
  col.height = y;
  for (std::size_t k = 0; k < col.cells.size(); ++k) {
    VerticalCell& cell = col.cells[k];
    // At a font size of 20 in a column 24 wide, a 20 wide "。" starts at 2 for centring plus 12 for
    // its shift, so x is 14, and its y drops by 12.
    cell.x = (col.width - cell.width) * 0.5f + shifts[k].first * em;
    cell.y -= shifts[k].second * em;
  }
  return col;
}

}  // namespace Orvek::Platform
