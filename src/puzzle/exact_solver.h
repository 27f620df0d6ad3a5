#pragma once
// Decides by exhaustive search how many answers a set of clues admits, independently
// of the board's deduction rules, so that it can check them.
#include <cstdint>
#include <vector>

#include "puzzle/puzzle_data.h"

namespace LogicPuzzle {

class ExactSolver {
 public:
  enum class Result : int { None = 0, Unique = 1, Multiple = 2 };

  // Uses the categories and items of the answer's columns, not its grouping. The
  // groups are named by the items of column 0, in answer order. Raises
  // ArgumentError when the matrix is ragged, empty, repeats a category or an item,
  // or a clue names an item that is not on the board. Borrows nothing.
  ExactSolver(const AnswerMatrix& answer, const std::vector<Clue>& clues);

  // Searches until a second answer is found.
  Result Solve();

  // The first answer found by the last Solve(), rows by the groups of column 0;
  // empty when there was none.
  const AnswerMatrix& Solution() const { return solution_; }

 private:
  using Domain = std::uint32_t;  // bit g: the item may sit in group g
  struct Link {
    int a;
    int b;
    bool equal;
  };
  // a shares its group with b or with c (EitherOr, whose b and c are also linked apart).
  struct Either {
    int a;
    int b;
    int c;
  };

  bool Propagate(std::vector<Domain>& dom) const;
  void Search(std::vector<Domain>& dom);
  void Record(const std::vector<Domain>& dom);

  int countCategory_ = 0;
  int countItem_ = 0;
  std::vector<CategoryItem> items_;  // variable v = c * n + i is column c, answer row i
  std::vector<Link> links_;
  std::vector<Either> eithers_;
  bool contradiction_ = false;  // a clue that can never hold
  int found_ = 0;
  AnswerMatrix solution_;
};

}  // namespace LogicPuzzle
