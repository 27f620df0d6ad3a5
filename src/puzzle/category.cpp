#include "puzzle/category.h"

#include "utility/errors.h"
#include "utility/text_data.h"

namespace LogicPuzzle {

namespace {

bool IsAsciiLetter(unsigned char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

// Codes come from letters in practice, but a code set directly may be any unit.
std::string Utf8Of(char16_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

Category::Category(std::string_view c) {
  if (c.empty()) return;
  auto first = static_cast<unsigned char>(c[0]);
  if (!IsAsciiLetter(first)) {
    throw Orvek::Utility::ArgumentOutOfRangeError("Category : cannot be a-z or A-Z string.", "c");
  }
  code_ = first;
}

Category::Category(const char* c) : Category(c ? std::string_view(c) : std::string_view()) {}

std::string Category::ToString() const {
  if (code_ == 0) return "";
  return Utf8Of(code_);
}

std::string Category::ToReadableString() const { return Orvek::TextData::Text(ToString()); }

}  // namespace LogicPuzzle
