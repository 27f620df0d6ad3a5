#include "puzzle/exact_solver.h"

#include <bit>
#include <string>

#include "base/errors.h"

namespace LogicPuzzle {

using Orvek::Utility::ArgumentError;

namespace {

int CodeOf(const CategoryItem& ci) { return static_cast<int>(ci.category().code()); }
int ValueOf(const CategoryItem& ci) { return static_cast<int>(ci.item()); }

bool Single(std::uint32_t d) { return d != 0 && (d & (d - 1)) == 0; }

}  // namespace

ExactSolver::ExactSolver(const AnswerMatrix& answer, const std::vector<Clue>& clues) {
  countItem_ = static_cast<int>(answer.size());
  if (countItem_ == 0 || answer[0].empty()) throw ArgumentError("the answer matrix is empty", "answer");
  countCategory_ = static_cast<int>(answer[0].size());
  // Items are digits 1 to 9 and categories letters, and both must be distinct, so a
  // larger matrix cannot be a board; refusing it early bounds the search.
  if (countItem_ > 9) throw ArgumentError("more items per category than item digits", "answer");
  if (countCategory_ > 52) throw ArgumentError("more categories than category letters", "answer");
  for (const auto& row : answer)
    if (static_cast<int>(row.size()) != countCategory_) throw ArgumentError("the answer matrix is ragged", "answer");

  const int n = countItem_;
  items_.resize(static_cast<std::size_t>(countCategory_) * n);
  for (int c = 0; c < countCategory_; ++c) {
    for (int i = 0; i < n; ++i) {
      const CategoryItem& ci = answer[i][c];
      if (CodeOf(ci) != CodeOf(answer[0][c])) throw ArgumentError("a column mixes categories", "answer");
      for (int k = 0; k < i; ++k)
        if (ValueOf(answer[k][c]) == ValueOf(ci)) throw ArgumentError("a category repeats an item", "answer");
      items_[c * n + i] = ci;
    }
    for (int d = 0; d < c; ++d)
      if (CodeOf(answer[0][d]) == CodeOf(answer[0][c])) throw ArgumentError("two columns share a category", "answer");
  }

  auto varOf = [&](const CategoryItem& ci) {
    for (std::size_t v = 0; v < items_.size(); ++v)
      if (CodeOf(items_[v]) == CodeOf(ci) && ValueOf(items_[v]) == ValueOf(ci)) return static_cast<int>(v);
    throw ArgumentError("a clue names " + ci.ToString() + ", which is not on the board", "clues");
  };

  for (const Clue& clue : clues) {
    const Clue::Opecode op = clue.op();
    if (op == Clue::Opecode::Unknown) continue;  // an unknown operator states nothing
    const int a = varOf(clue.v1());
    const int b = varOf(clue.v2());
    const int ca = a / n;
    const int cb = b / n;
    if (clue.HasThreeItems()) {
      // The clue's own categories differ (Clue checks), so these are all links across.
      const int c = varOf(clue.v3());
      if (op == Clue::Opecode::EitherOr) {
        links_.push_back({b, c, false});
        eithers_.push_back({a, b, c});
      } else {
        links_.push_back({a, b, false});
        links_.push_back({a, c, false});
      }
      continue;
    }
    if (op == Clue::Opecode::Equal || op == Clue::Opecode::NotEqual) {
      const bool equal = op == Clue::Opecode::Equal;
      if (ca == cb) {
        // Within one category only an item and itself share a group.
        if ((a == b) != equal) contradiction_ = true;
        continue;
      }
      links_.push_back({a, b, equal});
      continue;
    }
    // Greater: the v2-category partner of v1 has a larger value than v2, so v1 is
    // apart from every item of that category whose value is not larger; Less likewise.
    const int limit = ValueOf(clue.v2());
    for (int i = 0; i < n; ++i) {
      const int x = cb * n + i;
      const int value = ValueOf(items_[x]);
      const bool excluded = op == Clue::Opecode::Greater ? value <= limit : value >= limit;
      if (!excluded) continue;
      if (ca == cb) {
        if (x == a) contradiction_ = true;  // v1 is its own partner
        continue;
      }
      links_.push_back({a, x, false});
    }
  }
}

// Narrows the domains to a fixpoint: every category is a permutation of the groups,
// Equal links share a domain, NotEqual links keep a decided group apart. False when
// some item has no group left.
bool ExactSolver::Propagate(std::vector<Domain>& dom) const {
  const int n = countItem_;
  bool changed = true;
  while (changed) {
    changed = false;
    auto narrow = [&](int v, Domain d) {
      if ((dom[v] & d) == dom[v]) return true;
      dom[v] &= d;
      changed = true;
      return dom[v] != 0;
    };
    for (const Link& l : links_) {
      if (l.equal) {
        if (!narrow(l.a, dom[l.b]) || !narrow(l.b, dom[l.a])) return false;
      } else {
        if (Single(dom[l.a]) && !narrow(l.b, ~dom[l.a])) return false;
        if (Single(dom[l.b]) && !narrow(l.a, ~dom[l.b])) return false;
      }
    }
    for (const Either& e : eithers_) {
      // a's group is b's or c's; when one of them can no longer share it, the other must.
      if (!narrow(e.a, dom[e.b] | dom[e.c])) return false;
      if ((dom[e.a] & dom[e.b]) == 0) {
        if (!narrow(e.a, dom[e.c]) || !narrow(e.c, dom[e.a])) return false;
      } else if ((dom[e.a] & dom[e.c]) == 0) {
        if (!narrow(e.a, dom[e.b]) || !narrow(e.b, dom[e.a])) return false;
      }
    }
    for (int c = 0; c < countCategory_; ++c) {
      const int base = c * n;
      for (int i = 0; i < n; ++i) {
        if (!Single(dom[base + i])) continue;
        for (int k = 0; k < n; ++k)
          if (k != i && !narrow(base + k, ~dom[base + i])) return false;
      }
      // A group that only one item can still take belongs to it.
      for (int g = 0; g < n; ++g) {
        const Domain bit = Domain(1) << g;
        int holder = -1;
        int holders = 0;
        for (int i = 0; i < n; ++i)
          if (dom[base + i] & bit) {
            holder = base + i;
            ++holders;
          }
        if (holders == 0) return false;
        if (holders == 1 && !narrow(holder, bit)) return false;
      }
    }
  }
  return true;
}

void ExactSolver::Record(const std::vector<Domain>& dom) {
  const int n = countItem_;
  solution_.assign(n, std::vector<CategoryItem>(countCategory_));
  for (int c = 0; c < countCategory_; ++c)
    for (int i = 0; i < n; ++i) solution_[std::countr_zero(dom[c * n + i])][c] = items_[c * n + i];
}

void ExactSolver::Search(std::vector<Domain>& dom) {
  if (found_ >= 2 || !Propagate(dom)) return;
  // Branch on the undecided item with the fewest groups left.
  int best = -1;
  int bestCount = 0;
  for (std::size_t v = 0; v < dom.size(); ++v) {
    const int count = std::popcount(dom[v]);
    if (count > 1 && (best < 0 || count < bestCount)) {
      best = static_cast<int>(v);
      bestCount = count;
    }
  }
  if (best < 0) {
    if (found_ == 0) Record(dom);
    ++found_;
    return;
  }
  for (Domain rest = dom[best]; rest != 0 && found_ < 2; rest &= rest - 1) {
    std::vector<Domain> next = dom;
    next[best] = rest & (~rest + 1);
    Search(next);
  }
}

ExactSolver::Result ExactSolver::Solve() {
  found_ = 0;
  solution_.clear();
  if (!contradiction_) {
    const int n = countItem_;
    const Domain all = (Domain(1) << n) - 1;
    std::vector<Domain> dom(items_.size(), all);
    // Column 0 names the groups, which removes the relabelling symmetry.
    for (int i = 0; i < n; ++i) dom[i] = Domain(1) << i;
    Search(dom);
  }
  if (found_ == 0) return Result::None;
  return found_ == 1 ? Result::Unique : Result::Multiple;
}

}  // namespace LogicPuzzle
