/*
 * Turns text into a one-letter category code and back, with that letter serving as the text table
 * key for the title.
 */
#include "puzzle/category.h"

#include "base/errors.h"
#include "base/utf8.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

namespace {

bool IsAsciiLetter(unsigned char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

}  // namespace

Category::Category(std::string_view c) {
  if (c.empty()) return;
  auto first = static_cast<unsigned char>(c[0]);
  if (!IsAsciiLetter(first)) {
    throw Orvek::Utility::ArgumentOutOfRangeError("Category : cannot be a-z or A-Z string.", "c");
  }
  code_ = first;
}

// A string_view must not be built from a null pointer, so null becomes an empty view and gives
// code 0.
Category::Category(const char* c) : Category(c ? std::string_view(c) : std::string_view()) {}

std::string Category::ToString() const {
  if (code_ == 0) return "";
  std::string out;
  Orvek::Utility::Utf8::Append(out, code_);
  return out;
}

std::string Category::ToReadableString() const { return Orvek::TextData::Text(ToString()); }

}  // namespace LogicPuzzle
