#pragma once
// Clue: a statement about two items of different categories. Its compact text is six
// characters: item, operator ("==", "!=", ">_", "<_"), item, e.g. A3==b2.
#include <string>
#include <string_view>

#include "puzzle/category_item.h"

namespace LogicPuzzle {

class Clue {
 public:
  // Greater and Less: v2 lies in a numeric category, and the item of that category that
  // belongs with v1 has a larger (smaller) value than v2.
  enum class Opecode : int { Unknown = 0, Equal = 1, NotEqual = 2, Greater = 3, Less = 4 };

  constexpr Clue() noexcept = default;
  constexpr Clue(CategoryItem vc1, Opecode vop, CategoryItem vc2) noexcept : v1_(vc1), v2_(vc2), op_(vop) {}
  // Parses the compact text: v1 from characters 0-1, v2 from 4-5, then the operator
  // from 2-3 (an unknown pair gives Unknown). Text shorter than six characters raises
  // ArgumentOutOfRangeError; item errors are those of CategoryItem, v1's first.
  explicit Clue(std::string_view c);
  explicit Clue(const char* c);
  explicit Clue(const std::string& c) : Clue(std::string_view(c)) {}

  constexpr CategoryItem v1() const noexcept { return v1_; }
  constexpr CategoryItem v2() const noexcept { return v2_; }
  constexpr Opecode op() const noexcept { return op_; }

  // "??", "==", "!=", ">_", "<_"; a value outside the enumeration raises
  // IndexOutOfRangeError.
  static std::string OpecodeToString(Opecode o);

  std::string ToString() const;
  // A sentence built from the text table's subject and predicate formats.
  std::string ToReadableString() const;

  constexpr bool operator==(const Clue& other) const noexcept = default;

 private:
  CategoryItem v1_;
  CategoryItem v2_;
  Opecode op_ = Opecode::Unknown;
};

}  // namespace LogicPuzzle
