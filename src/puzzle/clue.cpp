/*
 * Converts a clue between its six-character text and its two items and operator, and builds its
 * readable sentence. Parsing cuts fixed slices and leaves the item checks to CategoryItem; the
 * sentence reuses the compact texts as text table keys.
 */
#include "puzzle/clue.h"

#include <array>

#include "base/errors.h"
#include "base/format.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

namespace {

// Indexed by the value of Opecode, so the order must follow the enumeration; ParseOpecode repeats
// the texts.
constexpr std::array<const char*, 5> kOpecodeText{"??", "==", "!=", ">_", "<_"};

// A checked substring: a start beyond the end, or a length running past it, is out of
// range rather than silently shortened.
std::string_view Substring(std::string_view s, std::size_t start, std::size_t length) {
  if (start > s.size()) {
    throw Orvek::Utility::ArgumentOutOfRangeError("startIndex cannot be larger than length of string.", "startIndex");
  }
  // Comparing with the remainder avoids overflow in start + length; the test above keeps the
  // subtraction from wrapping.
  if (length > s.size() - start) {
    throw Orvek::Utility::ArgumentOutOfRangeError("Index and length must refer to a location within the string.",
                                                  "length");
  }
  return s.substr(start, length);
}

Clue::Opecode ParseOpecode(std::string_view s) {
  if (s == "==") return Clue::Opecode::Equal;
  if (s == "!=") return Clue::Opecode::NotEqual;
  if (s == ">_") return Clue::Opecode::Greater;
  if (s == "<_") return Clue::Opecode::Less;
  return Clue::Opecode::Unknown;
}

}  // namespace

Clue::Clue(std::string_view c) {
  v1_ = CategoryItem(Substring(c, 0, 2));
  // Characters after the sixth are never read.
  v2_ = CategoryItem(Substring(c, 4, 2));
  op_ = ParseOpecode(Substring(c, 2, 2));
}

Clue::Clue(const char* c) : Clue(c ? std::string_view(c) : std::string_view()) {}

std::string Clue::OpecodeToString(Opecode o) {
  auto index = static_cast<int>(o);
  if (index < 0 || index >= static_cast<int>(kOpecodeText.size())) throw Orvek::Utility::IndexOutOfRangeError();
  return kOpecodeText[static_cast<std::size_t>(index)];
}

std::string Clue::ToString() const { return v1_.ToString() + OpecodeToString(op_) + v2_.ToString(); }

std::string Clue::ToReadableString() const {
  using Orvek::TextData;
  using Orvek::Utility::Format;
  std::string whole = TextData::Text("*IS*");
  // For A3>_b2 the left side uses keys "A:" and "A3", the right side ">_b" and "b2".
  std::string left = Format(TextData::Text(v1_.category().ToString() + ":"), TextData::Text(v1_.ToString()));
  std::string right =
      Format(TextData::Text(OpecodeToString(op_) + v2_.category().ToString()), TextData::Text(v2_.ToString()));
  return TextData::ProcSentence(Format(whole, left, right));
}

}  // namespace LogicPuzzle
