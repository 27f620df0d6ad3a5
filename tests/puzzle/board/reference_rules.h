/*
 * Searches a board by brute force for the next hint and for the clue that a mark would break.
 * Rules keeps a reference to the grid and reads its marks afresh on each call; small lookups turn
 * items into categories, positions and infer codes for the searches. Clues are tried in list order
 * and cells in a fixed loop order, and the first hit is returned, so the order of loops and rules
 * is part of the result. Flatten turns a hint into text that can be compared.
 */
#pragma once
// A literal reading of the deduction rules over the board's public queries, kept apart
// from the board's own indexed implementation so the two can be compared.
#include <optional>
#include <string>
#include <vector>

#include "base/format.h"
#include "puzzle/logic_grid.h"

namespace LogicPuzzle::Reference {

using CS = LogicGrid::CellState;
using HT = LogicGrid::Hint::HintType;

// A hint flattened for comparison: kind, items and reasons as text.
struct Flat {
  HT type;
  std::string ci1, ci2;
  std::vector<std::string> reasons;
  bool operator==(const Flat&) const = default;
};

// No hint stays no hint, so two searches that both find nothing compare equal. Reasons keep their
// order, which means two hints match only if their reasons were added in the same sequence.
inline std::optional<Flat> Flatten(const std::optional<LogicGrid::Hint>& h) {
  if (!h) return std::nullopt;
  Flat f{h->hint, h->ci1.ToString(), h->ci2.ToString(), {}};
  for (const auto& r : h->reason) {
    std::string line;
    for (const auto& [key, value] : r) line += key + "=" + Orvek::Utility::ToText(value) + ";";
    f.reasons.push_back(line);
  }
  return f;
}

class Rules {
 public:
  // The grid must outlive this object. Marks may change between calls, but the dimensions are read
  // once here. N_ is the number of lines on one axis, for example 4 * (3 - 1) = 8.
  explicit Rules(const LogicGrid& g)
      : g_(g), C_(g.CountCategory()), n_(g.CountItem()), N_(g.CountItem() * (g.CountCategory() - 1)) {}

  // Takes flat line numbers. Vertical blocks run upwards from category 0, horizontal blocks run
  // downwards from the last category. A position that is not regular gives 0, so it never counts
  // as a V or an exclusion in the searches below.
  int Code(int h, int v) const {
    GridPos p = g_.GetInferGridPos(h, v);
    return p.IsRegular() ? g_.GetInferGrid(p) : 0;
  }
  int CodeOf(CategoryItem a, CategoryItem b) const { return g_.GetInferGrid(g_.GetCrossPosition(a, b)); }
  CategoryItem Item(int c, int i) const { return g_.GetCategoryItem(c, i); }
  // Gives the index within the category, not the item's number: among c1, c2, c5, c7 the item c5
  // is at 2. The result is -1 when the category has no such item.
  int Pos(CategoryItem x) const {
    const int c = Cat(x);
    for (int i = 0; i < n_; ++i) {
      if (Item(c, i) == x) return i;
    }
    return -1;
  }
  int Cat(CategoryItem x) const {
    for (int c = 0; c < C_; ++c) {
      if (g_.GetCategory(c) == x.category()) return c;
    }
    return -1;
  }

  // Returns the index of the first clue that placing stat at pos would contradict, or -1. Clearing
  // a cell contradicts nothing, and Less and Greater clues are not consulted.
  int MissClueNo(GridPos pos, CS stat) const {
    if (stat == CS::None) return -1;
    CategoryItem V = Item(pos.vcat, pos.vidx);
    CategoryItem H = Item(pos.hcat, pos.hidx);
    for (int i = 0; i < g_.CountClue(); ++i) {
      Clue c = g_.GetClue(i);
      if ((c.v1() == V && c.v2() == H) || (c.v1() == H && c.v2() == V)) {
        if (c.op() == Clue::Opecode::NotEqual && stat == CS::VCheck) return i;
        if (c.op() == Clue::Opecode::Equal && stat == CS::XCheck) return i;
      }
      if (stat == CS::VCheck && c.op() == Clue::Opecode::Equal) {
        int p1 = Pos(c.v1()), p2 = Pos(c.v2());
        if (pos.vcat == Cat(c.v1()) && pos.hcat == Cat(c.v2())) {
          // A V that shares exactly one item with an Equal clue gives that item a wrong partner.
          // With A1==B3, a V on A1-B1 matches p1 but not p2 and conflicts; a V on A1-B3 matches
          // both and does not.
          if ((pos.vidx == p1) != (pos.hidx == p2)) return i;
        } else if (pos.vcat == Cat(c.v2()) && pos.hcat == Cat(c.v1())) {
          if ((pos.vidx == p2) != (pos.hidx == p1)) return i;
        }
      }
    }
    return -1;
  }

  std::optional<LogicGrid::Hint> ClueHint(bool vonry) const {
    for (int i = 0; i < g_.CountClue(); ++i) {
      Clue c = g_.GetClue(i);
      CategoryItem v1 = c.v1(), v2 = c.v2();
      std::optional<LogicGrid::Hint> cand;
      int cat = Cat(v2);
      // The position is looked up only for ordered clues. A clue of unknown kind may name a
      // category that is not on the board, for which Cat gives -1.
      int p = c.op() == Clue::Opecode::Less || c.op() == Clue::Opecode::Greater ? Pos(v2) : 0;
      if (c.op() == Clue::Opecode::Equal) {
        if (g_.GetCellState(g_.GetCrossPosition(v1, v2)) != CS::VCheck) cand.emplace(HT::VCheck, v1, v2);
      } else if (c.op() == Clue::Opecode::NotEqual) {
        if (CodeOf(v1, v2) == 0) cand.emplace(HT::XCheck, v1, v2);
      } else if (c.op() == Clue::Opecode::Less) {
        // With v2 at position 1 only one smaller item exists, so it must be the partner: B2<_c2
        // leaves c1.
        if (p < 2) {
          if (CodeOf(v1, Item(cat, 0)) == 0) cand.emplace(HT::VCheck, v1, Item(cat, 0));
        } else {
          // There is no break, so a later match replaces an earlier one and the highest undecided
          // item wins. For B2<_c5 that is c7 first, then c5 once c7 is decided.
          for (int k = 0; k < n_; ++k) {
            if (Item(cat, k).item() >= v2.item() && CodeOf(v1, Item(cat, k)) == 0)
              cand.emplace(HT::XCheck, v1, Item(cat, k));
          }
        }
      } else if (c.op() == Clue::Opecode::Greater) {
        // Mirror of the Less case: B2>_c5 leaves only c7 when the items are c1, c2, c5, c7.
        if (p >= n_ - 2) {
          if (CodeOf(v1, Item(cat, n_ - 1)) == 0) cand.emplace(HT::VCheck, v1, Item(cat, n_ - 1));
        } else {
          for (int k = 0; k < n_; ++k) {
            if (Item(cat, k).item() <= v2.item() && CodeOf(v1, Item(cat, k)) == 0)
              cand.emplace(HT::XCheck, v1, Item(cat, k));
          }
        }
      }
      if (!cand) continue;
      // With vonry set, an X candidate is dropped and the search moves on to later clues. The
      // reason carries the clue number counted from 1.
      if (!vonry || cand->hint == HT::VCheck) {
        cand->AddReason(c, i + 1);
        return cand;
      }
    }
    return std::nullopt;
  }

  std::optional<LogicGrid::Hint> InferHint() const {
    // Code 2 is explained below by an X on the cell itself, code 3 by a V that takes the item
    // elsewhere in the block.
    auto excluded = [&](int h, int v) { return Code(h, v) == 2 || Code(h, v) == 3; };
    for (int vcat = 0; vcat <= C_ - 2; ++vcat)
      for (int hcat = C_ - 1; hcat >= vcat + 1; --hcat)
        for (int vidx = 0; vidx < n_; ++vidx)
          for (int hidx = 0; hidx < n_; ++hidx) {
            int R0 = n_ * (C_ - 1 - hcat), K0 = n_ * vcat, h = R0 + hidx, v = K0 + vidx;
            if (Code(h, v) != 0) continue;
            CategoryItem vi = Item(vcat, vidx), hi = Item(hcat, hidx);
            int colX = 0, rowX = 0;
            for (int m = 0; m < n_; ++m) {
              colX += excluded(R0 + m, v);
              rowX += excluded(h, K0 + m);
            }
            // The cell itself is undecided, so n_ - 1 exclusions mean it is the last choice in its
            // line and must be a V. When both lines qualify, the reasons come from colX alone.
            if (colX >= n_ - 1 || rowX >= n_ - 1) {
              auto hint = g_.VCheckHint(hcat, vcat, hidx, vidx);
              for (int m = 0; m < n_; ++m) {
                if (colX >= n_ - 1) {
                  if (Code(R0 + m, v) == 2) hint->AddReason(vi, CS::XCheck, Item(hcat, m));
                  if (Code(R0 + m, v) == 3) {
                    for (int u = 0; u < n_; ++u) {
                      if (Code(R0 + m, K0 + u) == 1) {
                        hint->AddReason(Item(vcat, u), CS::VCheck, Item(hcat, m));
                        break;
                      }
                    }
                  }
                } else {
                  if (Code(h, K0 + m) == 2) hint->AddReason(Item(vcat, m), CS::XCheck, hi);
                  if (Code(h, K0 + m) == 3) {
                    for (int t = 0; t < n_; ++t) {
                      if (Code(R0 + t, K0 + m) == 1) {
                        hint->AddReason(Item(vcat, m), CS::VCheck, Item(hcat, t));
                        break;
                      }
                    }
                  }
                }
              }
              return hint;
            }
            // Two V marks that share Y make a third: A1-c5 and B3-c5 give A1-B3. Y must come from
            // a category after hcat, so the last category has none to try.
            if (hcat < C_ - 1) {
              for (int m = 0; m < N_; ++m) {
                if (m / n_ == h / n_ || Code(m, v) != 1) continue;
                CategoryItem Y = Item(C_ - 1 - m / n_, m % n_);
                for (int c = n_ * hcat; c < n_ * hcat + n_; ++c) {
                  if (Code(m, c) != 1) continue;
                  // The hint is for the item found in column c, which need not be the hidx being
                  // scanned, so the target may already be decided and yield no hint.
                  if (auto hint = g_.VCheckHint(hcat, vcat, c % n_, vidx)) {
                    hint->AddReason(vi, CS::VCheck, Y);
                    hint->AddReason(Item(hcat, c % n_), CS::VCheck, Y);
                    return hint;
                  }
                }
              }
            }
            // The same step through a shared item X on the other axis: c5-A1 and B3-A1 give B3-c5.
            if (vcat > 0) {
              for (int m = 0; m < N_; ++m) {
                if (m / n_ == v / n_ || Code(h, m) != 1) continue;
                CategoryItem X = Item(m / n_, m % n_);
                for (int r = n_ * (C_ - 1 - vcat); r < n_ * (C_ - 1 - vcat) + n_; ++r) {
                  if (Code(r, m) != 1) continue;
                  if (auto hint = g_.VCheckHint(hcat, vcat, hidx, r % n_)) {
                    hint->AddReason(X, CS::VCheck, Item(vcat, r % n_));
                    hint->AddReason(X, CS::VCheck, hi);
                    return hint;
                  }
                }
              }
            }
            for (int m = 0; m < N_; ++m) {
              if (m / n_ == h / n_ || Code(m, v) != 1) continue;
              int d = C_ - 1 - m / n_;
              // The last category has no vertical block, so the columns of d would start at N_,
              // past the axis.
              if (d == C_ - 1) continue;
              CategoryItem Y = Item(d, m % n_);
              for (int c = n_ * d; c < n_ * d + n_; ++c) {
                // Both items have partners in category d, and different ones, so they cannot match
                // each other: A1-B3 and c5-B1 give an X on A1-c5. Equal partners are skipped
                // because they would mean a V.
                if (Code(h, c) != 1 || c % n_ == m % n_) continue;
                if (auto hint = g_.XCheckHint(hcat, vcat, hidx, vidx)) {
                  hint->AddReason(vi, CS::VCheck, Y);
                  hint->AddReason(Item(d, c % n_), CS::VCheck, hi);
                  return hint;
                }
              }
            }
          }
    return std::nullopt;
  }

 private:
  const LogicGrid& g_;
  int C_, n_, N_;
};

}  // namespace LogicPuzzle::Reference
