#pragma once
// Category: one letter naming a category of the puzzle. Uppercase letters are name
// categories, lowercase letters numeric categories whose items are ordered by value.
// Code 0 stands for no category. A plain value.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace LogicPuzzle {

class Category {
 public:
  constexpr Category() noexcept = default;
  explicit constexpr Category(char16_t c) noexcept : code_(c) {}
  // Empty text gives code 0. Otherwise the first character, which must be an ASCII
  // letter (ArgumentOutOfRangeError for "c" if not); the rest is ignored.
  explicit Category(std::string_view c);
  // A null pointer reads as empty text.
  explicit Category(const char* c);
  explicit Category(const std::string& c) : Category(std::string_view(c)) {}

  constexpr char16_t code() const noexcept { return code_; }
  constexpr bool numerically() const noexcept { return code_ >= u'a' && code_ <= u'z'; }

  constexpr operator char16_t() const noexcept { return code_; }

  // "" for code 0, else the letter.
  std::string ToString() const;
  // The category's title from the text table (its id is the letter).
  std::string ToReadableString() const;

  constexpr bool operator==(const Category& other) const noexcept { return code_ == other.code_; }
  constexpr bool operator<(const Category& other) const noexcept { return code_ < other.code_; }

 private:
  char16_t code_ = 0;
};

}  // namespace LogicPuzzle

template <>
struct std::hash<LogicPuzzle::Category> {
  std::size_t operator()(const LogicPuzzle::Category& c) const noexcept { return c.code(); }
};
