/*
 * Reads clues from their compact text and writes them back, either in that form or as sentences.
 * Parsing cuts fixed two-character slices, and a clue of three items must also pass CheckThree
 * before it is accepted. Sentences are assembled from formats in the text table, whose keys are
 * built from category letters and operator text. The operator strings therefore serve as both
 * notation and lookup keys, so changing one affects both.
 */
#include "puzzle/clue.h"

#include <array>

#include "base/errors.h"
#include "base/format.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

namespace {

// Indexed by the enumerator's value, so the order must follow Opecode: Less is 4 and gives "<_".
// ParseOpecode keeps its own copy of these pairs, so a new operator goes in both.
constexpr std::array<const char*, 7> kOpecodeText{"??", "==", "!=", ">_", "<_", "||", "!!"};

// A checked substring: a start beyond the end, or a length running past it, is out of
// range rather than silently shortened.
std::string_view Substring(std::string_view s, std::size_t start, std::size_t length) {
  if (start > s.size()) {
    throw Orvek::Utility::ArgumentOutOfRangeError("startIndex cannot be larger than length of string.", "startIndex");
  }
  // The first check ensures start <= size, so this subtraction cannot wrap, whereas start + length
  // could. For "A3==" and start 4, nothing remains and a length of 2 raises.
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
  if (s == "||") return Clue::Opecode::EitherOr;
  if (s == "!!") return Clue::Opecode::NeitherNor;
  return Clue::Opecode::Unknown;
}

// The operator is tested too, because the public constructor takes any Opecode along with a third
// item.
void CheckThree(const Clue& c) {
  if (!c.HasThreeItems() || c.v1().category() == c.v2().category() || c.v1().category() == c.v3().category() ||
      c.v2().category() == c.v3().category())
    throw Orvek::Utility::ArgumentOutOfRangeError("A clue of three items names three categories: " + c.ToString(),
                                                  "clue");
}

// An item as a noun phrase ("the cat owner", "猫を飼っている人"): the subject form
// unless the language says it otherwise.
std::string NounPhrase(CategoryItem x) {
  using Orvek::TextData;
  const std::string item = TextData::Text(x.ToString());
  // For b2 the key is "NP:b", and a table without it falls back to the subject format "b:".
  if (auto np = TextData::Optional("NP:" + x.category().ToString())) return Orvek::Utility::Format(*np, item);
  return Orvek::Utility::Format(TextData::Text(x.category().ToString() + ":"), item);
}

}  // namespace

Clue::Clue(CategoryItem vc1, Opecode vop, CategoryItem vc2, CategoryItem vc3) : v1_(vc1), v2_(vc2), v3_(vc3), op_(vop) {
  CheckThree(*this);
}

Clue::Clue(std::string_view c) {
  v1_ = CategoryItem(Substring(c, 0, 2));
  v2_ = CategoryItem(Substring(c, 4, 2));
  op_ = ParseOpecode(Substring(c, 2, 2));
  // Needs op_ already set. Characters past the form are ignored, so "A3==b2C5" reads as A3==b2 and
  // v3 stays empty.
  if (HasThreeItems()) {
    v3_ = CategoryItem(Substring(c, 6, 2));
    CheckThree(*this);
  }
}

Clue::Clue(const char* c) : Clue(c ? std::string_view(c) : std::string_view()) {}

std::string Clue::OpecodeToString(Opecode o) {
  auto index = static_cast<int>(o);
  if (index < 0 || index >= static_cast<int>(kOpecodeText.size())) throw Orvek::Utility::IndexOutOfRangeError();
  return kOpecodeText[static_cast<std::size_t>(index)];
}

std::string Clue::ToString() const {
  std::string text = v1_.ToString() + OpecodeToString(op_) + v2_.ToString();
  if (HasThreeItems()) text += v3_.ToString();
  return text;
}

std::string Clue::ToReadableClause() const {
  using Orvek::TextData;
  using Orvek::Utility::Format;
  const std::string subject = Format(TextData::Text(v1_.category().ToString() + ":"), TextData::Text(v1_.ToString()));
  if (HasThreeItems())
    return Format(TextData::Text(op_ == Opecode::EitherOr ? "CLUE_EITHER" : "CLUE_NEITHER"), subject, NounPhrase(v2_),
                  NounPhrase(v3_));
  // A3==b2 looks up "==b" and fills it with the text of "b2", so the wording can differ by
  // operator and category.
  const std::string predicate =
      Format(TextData::Text(OpecodeToString(op_) + v2_.category().ToString()), TextData::Text(v2_.ToString()));
  return Format(TextData::Text("CLAUSE"), subject, predicate);
}

std::string Clue::ToReadableString() const {
  using Orvek::TextData;
  using Orvek::Utility::Format;
  // Only clues of three items build on the clause; those of two fill "*IS*" instead of "CLAUSE".
  if (HasThreeItems()) return TextData::ProcSentence(Format(TextData::Text("CLUE_STOP"), ToReadableClause()));
  std::string whole = TextData::Text("*IS*");
  std::string left = Format(TextData::Text(v1_.category().ToString() + ":"), TextData::Text(v1_.ToString()));
  std::string right =
      Format(TextData::Text(OpecodeToString(op_) + v2_.category().ToString()), TextData::Text(v2_.ToString()));
  return TextData::ProcSentence(Format(whole, left, right));
}

}  // namespace LogicPuzzle
