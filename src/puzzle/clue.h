#pragma once
// Clue: a statement about two items of different categories. Its compact text is six
// characters: item, operator ("==", "!=", ">_", "<_"), item, e.g. A3==b2. The clues of
// the master levels name a third item and take eight: A3||b2C5 (A3 goes with exactly
// one of b2 and C5), A3!!b2C5 (with neither). A reader that knows only the six-character
// form reads those as Unknown, a clue that states nothing, never as another clue.
#include <string>
#include <string_view>

#include "puzzle/category_item.h"

namespace LogicPuzzle {

class Clue {
 public:
  // Greater and Less: v2 lies in a numeric category, and the item of that category that
  // belongs with v1 has a larger (smaller) value than v2.
  // EitherOr: v1 goes with v2 or with v3, not both (so v2 and v3 are apart); NeitherNor:
  // v1 goes with neither. Their three items lie in three different categories.
  enum class Opecode : int { Unknown = 0, Equal = 1, NotEqual = 2, Greater = 3, Less = 4, EitherOr = 5, NeitherNor = 6 };

  constexpr Clue() noexcept = default;
  constexpr Clue(CategoryItem vc1, Opecode vop, CategoryItem vc2) noexcept : v1_(vc1), v2_(vc2), op_(vop) {}
  // A clue of three items; ArgumentOutOfRangeError ("clue") unless op is EitherOr or
  // NeitherNor and the three categories differ.
  Clue(CategoryItem vc1, Opecode vop, CategoryItem vc2, CategoryItem vc3);
  // Parses the compact text: v1 from characters 0-1, v2 from 4-5, then the operator
  // from 2-3 (an unknown pair gives Unknown), and for "||" and "!!" v3 from 6-7. Text
  // shorter than its form raises ArgumentOutOfRangeError, as does a three-item clue
  // whose categories repeat ("clue"); item errors are those of CategoryItem, v1's first.
  explicit Clue(std::string_view c);
  explicit Clue(const char* c);
  explicit Clue(const std::string& c) : Clue(std::string_view(c)) {}

  constexpr CategoryItem v1() const noexcept { return v1_; }
  constexpr CategoryItem v2() const noexcept { return v2_; }
  // The third item of EitherOr and NeitherNor; an empty item otherwise.
  constexpr CategoryItem v3() const noexcept { return v3_; }
  constexpr Opecode op() const noexcept { return op_; }
  constexpr bool HasThreeItems() const noexcept { return op_ == Opecode::EitherOr || op_ == Opecode::NeitherNor; }

  // "??", "==", "!=", ">_", "<_", "||", "!!"; a value outside the enumeration raises
  // IndexOutOfRangeError.
  static std::string OpecodeToString(Opecode o);

  std::string ToString() const;
  // A sentence built from the text table's subject and predicate formats.
  std::string ToReadableString() const;
  // The same without its full stop and capital, to stand inside a longer sentence.
  std::string ToReadableClause() const;

  constexpr bool operator==(const Clue& other) const noexcept = default;

 private:
  CategoryItem v1_;
  CategoryItem v2_;
  CategoryItem v3_;
  Opecode op_ = Opecode::Unknown;
};

}  // namespace LogicPuzzle
