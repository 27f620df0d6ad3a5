#pragma once
// CategoryItem: an item of a category, numbered from 1 (0 means no item). Its compact
// text is the category letter followed by the item digit, such as A3 or c5.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "puzzle/category.h"

namespace LogicPuzzle {

class CategoryItem {
 public:
  constexpr CategoryItem() noexcept = default;
  constexpr CategoryItem(Category cat, int itemid) noexcept : category_(cat), item_(static_cast<char16_t>(itemid)) {}
  // Parses a two-character text; any other length, a bad letter or a second character
  // outside 1 to 9 raises ArgumentOutOfRangeError for "c".
  explicit CategoryItem(std::string_view c);
  explicit CategoryItem(const char* c);
  explicit CategoryItem(const std::string& c) : CategoryItem(std::string_view(c)) {}

  constexpr Category category() const noexcept { return category_; }
  constexpr char16_t item() const noexcept { return item_; }

  // True when an item is set.
  explicit constexpr operator bool() const noexcept { return item_ != 0; }

  constexpr int GetHashCode() const noexcept { return item_ + category_.code() * 256; }

  // Letter and item number in decimal, e.g. "A3".
  std::string ToString() const;
  // The item's name from the text table (its id is the compact text).
  std::string ToReadableString() const;

  constexpr bool operator==(const CategoryItem& other) const noexcept {
    return category_ == other.category_ && item_ == other.item_;
  }
  constexpr bool operator<(const CategoryItem& other) const noexcept { return GetHashCode() < other.GetHashCode(); }

 private:
  Category category_;
  char16_t item_ = 0;
};

}  // namespace LogicPuzzle

template <>
struct std::hash<LogicPuzzle::CategoryItem> {
  std::size_t operator()(const LogicPuzzle::CategoryItem& c) const noexcept {
    return static_cast<std::size_t>(c.GetHashCode());
  }
};
