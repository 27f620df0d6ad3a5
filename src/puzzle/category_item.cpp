/*
 * Parses and prints the two-character item text, leaving the letter to Category and checking the
 * digit here.
 */
#include "puzzle/category_item.h"

#include <string>

#include "base/errors.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

CategoryItem::CategoryItem(std::string_view c) {
  if (c.size() != 2) {
    throw Orvek::Utility::ArgumentOutOfRangeError(
        "CategoryItem : The argument must be a two-character string. : " + std::string(c), "c");
  }
  category_ = Category(c);
  // '7' gives 7, while '0' gives 0 and lower characters go negative, so one range test rejects
  // them.
  int value = static_cast<unsigned char>(c[1]) - '0';
  if (value < 1 || value > 9) {
    throw Orvek::Utility::ArgumentOutOfRangeError(
        "CategoryItem : The second character of the argument must be between 1 and 9. : " + std::string(c), "c");
  }
  item_ = static_cast<char16_t>(value);
}

// Null becomes empty text, which fails the length test and throws, unlike a null Category.
CategoryItem::CategoryItem(const char* c) : CategoryItem(c ? std::string_view(c) : std::string_view()) {}

std::string CategoryItem::ToString() const { return category_.ToString() + std::to_string(static_cast<int>(item_)); }

std::string CategoryItem::ToReadableString() const { return Orvek::TextData::Text(ToString()); }

}  // namespace LogicPuzzle
