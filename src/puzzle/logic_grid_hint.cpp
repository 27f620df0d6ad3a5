// The hint engine: a wrong mark to take back, then a mark one clue forces, then a mark
// the grid forces. The generator drives the same rules to decide when its clues suffice.
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/format.h"
#include "puzzle/hint_text.h"
#include "puzzle/logic_grid.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonValue;

// ---- Hint ----

void LogicGrid::Hint::AddReason(const Clue& clue, int clueNo) {
  // The clue is stored as its compact text, not as a reference, so the reason keeps its wording
  // when clues are later removed from or renumbered in clueList. The readable forms parse this
  // text back into a Clue.
  reason.push_back(JsonObject{{"o", JsonValue("c")}, {"n", JsonValue(clueNo)}, {"c", JsonValue(clue.ToString())}});
}

void LogicGrid::Hint::AddReason(CategoryItem v1, CellState cell, CategoryItem v2) {
  // Only VCheck is recorded as "=="; XCheck and None alike become "!=". The order of v1 and v2 is
  // kept, since the sentence names them in that order.
  reason.push_back(JsonObject{{"o", JsonValue(cell == CellState::VCheck ? "==" : "!=")},
                              {"r1", JsonValue(v1.ToString())},
                              {"r2", JsonValue(v2.ToString())}});
}

namespace {

// A hint's moves as one undo step, closed also when a move throws.
class OneStep {
 public:
  // The step opens here and closes in the destructor, so an exception from SetCellState cannot
  // leave it open and make later moves join it.
  explicit OneStep(LogicGrid& board) : board_(board) { board_.BeginStep(); }
  ~OneStep() { board_.EndStep(); }
  // A copy would call EndStep a second time, which inside a nested pair would close the outer step
  // too early.
  OneStep(const OneStep&) = delete;
  OneStep& operator=(const OneStep&) = delete;

 private:
  LogicGrid& board_;
};

// A missing key and a value that is not a string both give an empty string, so callers see no
// difference between the two.
std::string StringOf(const JsonObject& o, std::string_view key) {
  const JsonValue* v = o.Find(key);
  if (v == nullptr) return {};
  if (const auto* s = v->TryGet<std::string>()) return *s;
  return {};
}

// Parses the stored item text back into an item; a text that does not parse raises the item parse
// error through every text builder below.
std::string Readable(const std::string& itemText) { return CategoryItem(itemText).ToReadableString(); }

// A language whose word order the joined pieces below cannot serve (Japanese puts the
// negation last) gives a whole hint as one pattern per form: "HINT_" + the kind +
// "_CLUE" (one clue reason), "_CELLS" (cell reasons) or nothing (no reasons). Places:
// {0} and {1} the two items, {2} the cell reasons, each "HINT_MATCH" or "HINT_NOMATCH"
// joined by "HINT_JOIN", {3} the clue's number and {4} its sentence.
std::optional<std::string> PatternText(const LogicGrid::Hint& h) {
  using Orvek::TextData;
  using Orvek::Utility::Format;
  using Kind = LogicGrid::Hint::HintType;
  // The chain ends in VCHECK without testing for it, so a new hint kind would take that name until
  // it gets a branch of its own.
  const char* kind = h.hint == Kind::VMiss    ? "VMISS"
                     : h.hint == Kind::XMiss  ? "XMISS"
                     : h.hint == Kind::XCheck ? "XCHECK"
                                              : "VCHECK";
  // These pointers refer into h.reason, which stays unchanged for the whole call.
  const JsonObject* clue = nullptr;
  std::vector<const JsonObject*> cells;
  for (const JsonObject& r : h.reason) {
    const std::string o = StringOf(r, "o");
    // Only the first clue reason is taken. A second one fails this test, is no cell reason either,
    // and so ends in the nullopt branch, which hands the hint to the joined form.
    if (o == "c" && !clue)
      clue = &r;
    else if (o == "==" || o == "!=")
      cells.push_back(&r);
    else
      return std::nullopt;
  }
  // No pattern has places for a clue and cells together. A hint from an EitherOr clue that also
  // rests on a cell, for example, leaves here and is worded by the joined form.
  if (clue && !cells.empty()) return std::nullopt;
  // A VCheck hint resting on cells looks up "HINT_VCHECK_CELLS", one without reasons plain
  // "HINT_VCHECK". The lookup is optional because a language need not define the pattern, and then
  // the joined form is used.
  const auto pattern = TextData::Optional(std::string("HINT_") + kind +
                                          (clue            ? "_CLUE"
                                           : cells.empty() ? ""
                                                           : "_CELLS"));
  if (!pattern) return std::nullopt;
  std::string joined;
  for (const JsonObject* r : cells) {
    // The joiner goes between pieces only: three cell reasons give two joiners, and a single one
    // gives none.
    if (!joined.empty()) joined += TextData::Text("HINT_JOIN");
    joined += Format(TextData::Text(StringOf(*r, "o") == "==" ? "HINT_MATCH" : "HINT_NOMATCH"),
                     Readable(StringOf(*r, "r1")), Readable(StringOf(*r, "r2")));
  }
  const JsonValue* n = clue ? clue->Find("n") : nullptr;
  const std::string clueText = clue ? Clue(StringOf(*clue, "c")).ToReadableString() : std::string();
  // All five values are passed whatever the form, so their positions stay fixed. Without a clue
  // the number is a null value and the sentence is empty; without cells the joined text is empty.
  return Format(*pattern, h.ci1.ToReadableString(), h.ci2.ToReadableString(), joined, n ? *n : JsonValue(), clueText);
}

}  // namespace

std::string LogicGrid::Hint::ToReadableString() const {
  using Orvek::TextData;
  using Orvek::Utility::Format;
  // Three ways of wording are tried in turn: the composed text, then a whole-sentence pattern,
  // then the pieces joined below. The first that yields a text wins.
  if (auto text = ComposeHintText(*this)) return *text;
  if (auto whole = PatternText(*this)) return *whole;
  std::string reasons;
  for (const JsonObject& r : reason) {
    std::string o = StringOf(r, "o");
    if (o == "c") {
      const JsonValue* n = r.Find("n");
      reasons += Format(TextData::Text("CLUENOVALUE"), n ? *n : JsonValue(), Clue(StringOf(r, "c")).ToReadableString());
    } else if (o == "==" || o == "!=") {
      // The reason's own "==" or "!=" doubles as the key of the connecting text. "AND" follows
      // each cell reason, the last included, so the "*SO*" pattern receives reasons that already
      // end with it.
      reasons += Readable(StringOf(r, "r1")) + TextData::Text(o) + Readable(StringOf(r, "r2")) + TextData::Text("AND");
    }
  }
  std::string conclusion;
  // The two miss kinds quote the wrong mark itself: VMiss quotes a "==" mark and XMiss a "!="
  // mark, each wrapped in "ISMISS".
  switch (hint) {
    case HintType::VMiss:
      conclusion =
          Format(TextData::Text("ISMISS"), ci1.ToReadableString() + TextData::Text("==") + ci2.ToReadableString());
      break;
    case HintType::XMiss:
      conclusion =
          Format(TextData::Text("ISMISS"), ci1.ToReadableString() + TextData::Text("!=") + ci2.ToReadableString());
      break;
    case HintType::XCheck: conclusion = ci1.ToReadableString() + TextData::Text("!=") + ci2.ToReadableString(); break;
    case HintType::VCheck: conclusion = ci1.ToReadableString() + TextData::Text("==") + ci2.ToReadableString(); break;
  }
  // A hint may open with an item ("tea goes with ..."): capitalised like a clue.
  if (reasons.empty()) return TextData::ProcSentence(Format(TextData::Text("SENTENCE"), conclusion));
  return TextData::ProcSentence(Format(TextData::Text("*SO*"), reasons, conclusion));
}

// ---- Finding hints ----

std::optional<LogicGrid::Hint> LogicGrid::GetHint() const {
  // Wrong marks come first because the other two searches draw conclusions from the marks on the
  // board and would build on a false one. Clues come before the grid rules, so a hint quotes a
  // clue whenever one forces a mark.
  if (auto h = GetMissfixHint()) return h;
  if (auto h = GetClueHint(false)) return h;
  return SerchInferHint();
}

// Walks the marks in cellState's own order and reports the first wrong one. A mark that
// contradicts a clue carries that clue as its reason; a mark that is only wrong against the hidden
// answer is reported without any reason.
std::optional<LogicGrid::Hint> LogicGrid::GetMissfixHint() const {
  std::optional<Hint> found;
  cellState.ForEach([&](GridPos pos, CellState s) {
    // ForEach cannot be stopped, so later marks are skipped here and the first find stands.
    if (found) return;
    int c = getMissClueNo(pos, s);
    std::optional<Hint::HintType> kind;
    // A contradicted clue decides first, before the answer is consulted, so the player gets an
    // explanation where one exists.
    if (c >= 0) {
      kind = s == CellState::VCheck ? Hint::HintType::VMiss : Hint::HintType::XMiss;
    } else if (s == CellState::XCheck && IsCorrect(pos)) {
      kind = Hint::HintType::XMiss;
    } else if (s == CellState::VCheck && !IsCorrect(pos)) {
      kind = Hint::HintType::VMiss;
    }
    if (!kind) return;
    found.emplace(*kind, GetCategoryItem(pos.vcat, pos.vidx), GetCategoryItem(pos.hcat, pos.hidx));
    // c is an index from 0, while reasons carry the number from 1: clue 0 is quoted as 1.
    if (c >= 0) found->AddReason(clueList[static_cast<std::size_t>(c)], c + 1);
  });
  return found;
}

// Takes the items in either role and reads the inference code, so automatic exclusions count as
// well as the player's marks.
int LogicGrid::CodeOf(CategoryItem a, CategoryItem b) const { return GetInferGrid(GetCrossPosition(a, b)); }

// The mark clue i forces on its own, without its reason.
std::optional<LogicGrid::Hint> LogicGrid::ClueHintOf(int i) const {
  const int n = countItem;
  const Clue& clue = clueList[static_cast<std::size_t>(i)];
  const CategoryItem v1 = clue.v1();
  const CategoryItem v2 = clue.v2();
  const ClueInfo& info = clueInfo[static_cast<std::size_t>(i)];
  // Codes of (v1, item k of v2's category); the general form looks the items up.
  auto code = [&](int k) {
    // The matrix can be read directly only when both items are on the board in different
    // categories; otherwise the lookup path runs and raises its usual errors.
    if (info.fast) return static_cast<int>(inferGrid[static_cast<std::size_t>(KeyOf(info.c1, info.p1, info.c2, k))]);
    return CodeOf(v1, GetCategoryItem(CategoryIndex(v2.category()), k));
  };
  switch (clue.op()) {
    case Clue::Opecode::Equal: {
      // An Equal clue looks at the mark, not at the inference code, so it keeps asking for its
      // match even if the cell is excluded. The other clues speak only about open cells.
      CellState state =
          info.fast ? cellState.Get(KeyOf(info.c1, info.p1, info.c2, info.p2)) : GetCellState(GetCrossPosition(v1, v2));
      if (state != CellState::VCheck) return Hint(Hint::HintType::VCheck, v1, v2);
      return std::nullopt;
    }
    case Clue::Opecode::NotEqual: {
      int c =
          info.fast ? inferGrid[static_cast<std::size_t>(KeyOf(info.c1, info.p1, info.c2, info.p2))] : CodeOf(v1, v2);
      // An automatic exclusion (code 3) silences the clue too, since the cell needs no mark of its
      // own then.
      if (c == 0) return Hint(Hint::HintType::XCheck, v1, v2);
      return std::nullopt;
    }
    case Clue::Opecode::Less:
    case Clue::Opecode::Greater: {
      const bool less = clue.op() == Clue::Opecode::Less;
      const int cat = info.fast ? info.c2 : CategoryIndex(v2.category());
      const int p = info.fast ? info.p2 : SortedPosition(cat, v2);
      // Positions count from 0 in sorted order. With n = 5, a Less clue whose v2 is at position 1
      // leaves only position 0 for v1, and a Greater clue with v2 at position 3 leaves only
      // position 4, so a match is hinted at once.
      if (less ? p < 2 : p >= n - 2) {
        // The partner can only be the extreme item on the far side of v2.
        const int k = less ? 0 : n - 1;
        if (code(k) == 0) return Hint(Hint::HintType::VCheck, v1, GetCategoryItem(cat, k));
        return std::nullopt;
      }
      // Every open item on the wrong side of v2 is excluded; the largest one is hinted.
      int last = -1;
      const auto& values = sortedMatrix[static_cast<std::size_t>(cat)];
      for (int k = 0; k < n; ++k) {
        int value = values[static_cast<std::size_t>(k)];
        // v2's own value is ruled out as well, because the comparison is strict. With n = 5 and v2
        // at position 3, Less rules out positions 3 and 4: the first hint is 4, and once that is
        // closed the next is 3.
        bool ruledOut = less ? value >= v2.item() : value <= v2.item();
        if (ruledOut && code(k) == 0) last = k;
      }
      if (last >= 0) return Hint(Hint::HintType::XCheck, v1, GetCategoryItem(cat, last));
      return std::nullopt;
    }
    case Clue::Opecode::EitherOr:
    case Clue::Opecode::NeitherNor: return RichClueHintOf(i);
    default: return std::nullopt;
  }
}

// The mark a three-item clue forces, with its reasons: the clue first, then the cell
// the step also rests on.
std::optional<LogicGrid::Hint> LogicGrid::RichClueHintOf(int i) const {
  const Clue& clue = clueList[static_cast<std::size_t>(i)];
  const CategoryItem v1 = clue.v1(), v2 = clue.v2(), v3 = clue.v3();
  auto excluded = [](int code) { return code == 2 || code == 3; };
  auto step = [&](Hint::HintType kind, CategoryItem a, CategoryItem b) {
    Hint h(kind, a, b);
    h.AddReason(clue, i + 1);
    return h;
  };
  // Both codes are read once; every branch below works from them, with 0 meaning that the pair is
  // still undecided.
  const int c12 = CodeOf(v1, v2);
  const int c13 = CodeOf(v1, v3);
  if (clue.op() == Clue::Opecode::NeitherNor) {
    if (c12 == 0) return step(Hint::HintType::XCheck, v1, v2);
    if (c13 == 0) return step(Hint::HintType::XCheck, v1, v3);
    return std::nullopt;
  }
  // Exactly one of v2 and v3 goes with v1, so those two never go together.
  if (CodeOf(v2, v3) == 0) return step(Hint::HintType::XCheck, v2, v3);
  for (int side = 0; side < 2; ++side) {
    const CategoryItem mine = side == 0 ? v2 : v3;
    const CategoryItem other = side == 0 ? v3 : v2;
    const int here = side == 0 ? c12 : c13;
    const int there = side == 0 ? c13 : c12;
    // The pair to be concluded must be open; otherwise there is nothing left to mark on this side.
    if (there != 0) continue;
    // If v1 is excluded from v2 (c12 is 2 or 3) and c13 is 0, side 0 concludes that v1 goes with
    // v3, giving "v1 != v2" as the second reason. If c12 is 1 instead, the branch below excludes
    // v3 from v1.
    if (excluded(here)) {
      Hint h = step(Hint::HintType::VCheck, v1, other);
      h.AddReason(v1, CellState::XCheck, mine);
      return h;
    }
    if (here == 1) {
      Hint h = step(Hint::HintType::XCheck, v1, other);
      h.AddReason(v1, CellState::VCheck, mine);
      return h;
    }
  }
  // v1 is one of v2 and v3, so it goes with nothing both of them are excluded from (an
  // item of v2's own category other than v2 is one v2 is apart from by itself).
  const int cat1 = CategoryIndex(v1.category());
  const int cat2 = CategoryIndex(v2.category());
  const int cat3 = CategoryIndex(v3.category());
  for (int d = 0; d < countCategory; ++d) {
    if (d == cat1) continue;
    for (int k = 0; k < countItem; ++k) {
      const CategoryItem x = GetCategoryItem(d, k);
      // v2 and v3 are left out because the steps above settle them, and closed cells of v1 need no
      // further mark.
      if (x == v2 || x == v3 || CodeOf(v1, x) != 0) continue;
      // The category test must come first: two items of one category share no board cell, so no
      // code may be asked for them.
      const bool apart2 = d == cat2 || excluded(CodeOf(v2, x));
      const bool apart3 = d == cat3 || excluded(CodeOf(v3, x));
      if (!apart2 || !apart3) continue;
      Hint h = step(Hint::HintType::XCheck, v1, x);
      // A reason is given only for a cell that was really consulted; being apart within one
      // category needs no explanation.
      if (d != cat2) h.AddReason(v2, CellState::XCheck, x);
      if (d != cat3) h.AddReason(v3, CellState::XCheck, x);
      return h;
    }
  }
  return std::nullopt;
}

// Returns the first clue's mark in clue order. With vonry only matches count, and because a clue
// offers just its first forced mark, one that opens with an exclusion is passed over until that
// exclusion is on the board.
std::optional<LogicGrid::Hint> LogicGrid::GetClueHint(bool vonry) const {
  for (int i = 0; i < CountClue(); ++i) {
    auto candidate = ClueHintOf(i);
    if (!candidate) continue;
    if (!vonry || candidate->hint == Hint::HintType::VCheck) {
      // The three-item clues give their reasons themselves.
      if (candidate->reason.empty()) candidate->AddReason(clueList[static_cast<std::size_t>(i)], i + 1);
      return candidate;
    }
  }
  return std::nullopt;
}

std::optional<LogicGrid::Hint> LogicGrid::VCheckHint(int hcat, int vcat, int hidx, int vidx) const {
  // Tests the mark and not the inference code, so the hint is withheld only when this very match
  // is already marked.
  if (GetCellState(GridPos(hcat, vcat, hidx, vidx)) == CellState::VCheck) return std::nullopt;
  return Hint(Hint::HintType::VCheck, GetCategoryItem(vcat, vidx), GetCategoryItem(hcat, hidx));
}

std::optional<LogicGrid::Hint> LogicGrid::XCheckHint(int hcat, int vcat, int hidx, int vidx) const {
  if (GetCellState(GridPos(hcat, vcat, hidx, vidx)) == CellState::XCheck) return std::nullopt;
  // The vertical item goes first, which keeps the item of the smaller category index in ci1.
  return Hint(Hint::HintType::XCheck, GetCategoryItem(vcat, vidx), GetCategoryItem(hcat, hidx));
}

std::optional<LogicGrid::Hint> LogicGrid::SerchInferHint() const {
  const int C = countCategory;
  const int n = countItem;
  const int N = matrixSize;
  auto excluded = [this](int h, int v) {
    int c = Code(h, v);
    return c == 2 || c == 3;
  };
  // The scan order is fixed, so the same board always yields the same hint. All rules are tried on
  // one open cell before the next cell is looked at.
  for (int vcat = 0; vcat <= C - 2; ++vcat) {
    for (int hcat = C - 1; hcat >= vcat + 1; --hcat) {
      // Row blocks run from the last category downwards and column blocks from category 0 upwards.
      // With C = 4 and n = 5, category 3 has rows 0 to 4, category 1 rows 10 to 14, and category 2
      // columns 10 to 14.
      const int r0 = n * (C - 1 - hcat);
      const int k0 = n * vcat;
      for (int vidx = 0; vidx < n; ++vidx) {
        for (int hidx = 0; hidx < n; ++hidx) {
          const int h = r0 + hidx;
          const int v = k0 + vidx;
          if (Code(h, v) != 0) continue;
          auto vItem = [&] { return GetCategoryItem(vcat, vidx); };
          auto hItem = [&] { return GetCategoryItem(hcat, hidx); };

          // Rule 1: the last open cell of its block column or block row.
          int colX = 0;
          int rowX = 0;
          for (int m = 0; m < n; ++m) {
            if (excluded(r0 + m, v)) ++colX;
            if (excluded(h, k0 + m)) ++rowX;
          }
          // The cell itself is open and never counted, so n - 1 means that all the others are
          // excluded: four of five when n = 5.
          if (colX >= n - 1 || rowX >= n - 1) {
            auto hint = VCheckHint(hcat, vcat, hidx, vidx);
            if (hint) {
              for (int m = 0; m < n; ++m) {
                // When both the column and the row are complete, the column alone is explained, so
                // the reasons are not doubled.
                if (colX >= n - 1) {
                  int code = Code(r0 + m, v);
                  if (code == 2) {
                    hint->AddReason(vItem(), CellState::XCheck, GetCategoryItem(hcat, m));
                  } else if (code == 3) {
                    // An automatic exclusion has no mark to quote, so the match in the same block
                    // row that caused it is given as the reason instead.
                    for (int u = 0; u < n; ++u) {
                      if (Code(r0 + m, k0 + u) == 1) {
                        hint->AddReason(GetCategoryItem(vcat, u), CellState::VCheck, GetCategoryItem(hcat, m));
                        break;
                      }
                    }
                  }
                } else {
                  int code = Code(h, k0 + m);
                  if (code == 2) {
                    hint->AddReason(GetCategoryItem(vcat, m), CellState::XCheck, hItem());
                  } else if (code == 3) {
                    for (int t = 0; t < n; ++t) {
                      if (Code(r0 + t, k0 + m) == 1) {
                        hint->AddReason(GetCategoryItem(vcat, m), CellState::VCheck, GetCategoryItem(hcat, t));
                        break;
                      }
                    }
                  }
                }
              }
              return hint;
            }
          }

          // Rule 2: vItem's partner Y in another row category is matched in hcat too.
          // An open cell has no match in its own block line, so any match in its
          // column or row lies in another category's block.
          const bool colHasMatch = colMatches[static_cast<std::size_t>(v)] > 0;
          const bool rowHasMatch = rowMatches[static_cast<std::size_t>(h)] > 0;
          // The last category has no column block, so its matches cannot be followed this way. The
          // count spares a walk over all N rows when column v holds no match.
          if (hcat < C - 1 && colHasMatch) {
            for (int m = 0; m < N; ++m) {
              if (m / n == h / n || Code(m, v) != 1) continue;
              const CategoryItem y = GetCategoryItem(C - 1 - m / n, m % n);
              for (int c = n * hcat; c < n * hcat + n; ++c) {
                if (Code(m, c) != 1) continue;
                // The hinted cell can differ from the open one that started the search. With C =
                // 4, n = 5, vcat 0, vidx 1 and hcat 1, matches at (row 2, column 1) and (row 2,
                // column 8) share item 2 of category 3, so item 1 goes with item 8 % 5 = 3 of
                // category 1.
                auto hint = VCheckHint(hcat, vcat, c % n, vidx);
                if (hint) {
                  hint->AddReason(vItem(), CellState::VCheck, y);
                  hint->AddReason(GetCategoryItem(hcat, c % n), CellState::VCheck, y);
                  return hint;
                }
              }
            }
          }

          // Rule 3: hItem's partner X in another column category is matched in vcat too.
          if (vcat > 0 && rowHasMatch) {
            // Category 0 has no row block, hence the test for vcat > 0. The rows searched here are
            // those of vcat itself, where X's partner in that category would stand.
            const int rowStart = n * (C - 1 - vcat);
            for (int m = 0; m < N; ++m) {
              if (m / n == v / n || Code(h, m) != 1) continue;
              const CategoryItem x = GetCategoryItem(m / n, m % n);
              for (int r = rowStart; r < rowStart + n; ++r) {
                if (Code(r, m) != 1) continue;
                auto hint = VCheckHint(hcat, vcat, hidx, r % n);
                if (hint) {
                  hint->AddReason(x, CellState::VCheck, GetCategoryItem(vcat, r % n));
                  hint->AddReason(x, CellState::VCheck, hItem());
                  return hint;
                }
              }
            }
          }

          // Rule 4: vItem's partner Y and hItem's partner Z are different items of one
          // category, so vItem and hItem cannot belong together.
          for (int m = 0; colHasMatch && rowHasMatch && m < N; ++m) {
            if (m / n == h / n || Code(m, v) != 1) continue;
            const int d = C - 1 - m / n;
            // The last category has rows but no columns, so hItem's partner in it cannot be read
            // from row h.
            if (d == C - 1) continue;
            const CategoryItem y = GetCategoryItem(d, m % n);
            for (int c = n * d; c < n * d + n; ++c) {
              // The same position would be a shared partner, which speaks for a match and not
              // against one. With n = 5, partners at positions 2 and 3 of category d prove the two
              // items apart.
              if (Code(h, c) != 1 || c % n == m % n) continue;
              auto hint = XCheckHint(hcat, vcat, hidx, vidx);
              if (hint) {
                hint->AddReason(vItem(), CellState::VCheck, y);
                hint->AddReason(GetCategoryItem(d, c % n), CellState::VCheck, hItem());
                return hint;
              }
            }
          }
        }
      }
    }
  }
  // Reached only when none of the four rules found a step anywhere on the board.
  if (richClues) return ChainExclusionHint();
  return std::nullopt;
}

int LogicGrid::PairCode(int a, int i, int b, int j) const noexcept {
  const int n = countItem;
  // Only the block with the larger category as row is stored, so the pair is turned round when
  // needed. With C = 4 and n = 5, item 2 of category 1 and item 4 of category 3 give row 4, column
  // 7. Equal categories must not be passed: category 0 twice would address a row past the matrix.
  if (a < b) {
    std::swap(a, b);
    std::swap(i, j);
  }
  return Code(n * (countCategory - 1 - a) + i, n * b + j);
}

std::optional<LogicGrid::Hint> LogicGrid::ChainExclusionHint() const {
  const int C = countCategory;
  const int n = countItem;
  for (int vcat = 0; vcat <= C - 2; ++vcat) {
    for (int hcat = C - 1; hcat >= vcat + 1; --hcat) {
      for (int vidx = 0; vidx < n; ++vidx) {
        for (int hidx = 0; hidx < n; ++hidx) {
          // Only open cells are considered, so a hint never repeats what the board already shows.
          if (PairCode(hcat, hidx, vcat, vidx) != 0) continue;
          for (int d = 0; d < C; ++d) {
            if (d == vcat || d == hcat) continue;
            for (int k = 0; k < n; ++k) {
              // One side matched with item k of d, the other side excluded from it.
              for (int side = 0; side < 2; ++side) {
                const int mc = side == 0 ? vcat : hcat, mi = side == 0 ? vidx : hidx;
                const int xc = side == 0 ? hcat : vcat, xi = side == 0 ? hidx : vidx;
                // If item 1 of category 0 is matched with item 3 of category 2, and item 4 of
                // category 1 is excluded from that item 3, then item 1 and item 4 cannot go
                // together. Side 1 tries the same with the roles exchanged.
                if (PairCode(mc, mi, d, k) != 1) continue;
                const int x = PairCode(xc, xi, d, k);
                if (x != 2 && x != 3) continue;
                Hint hint(Hint::HintType::XCheck, GetCategoryItem(vcat, vidx), GetCategoryItem(hcat, hidx));
                hint.AddReason(GetCategoryItem(mc, mi), CellState::VCheck, GetCategoryItem(d, k));
                hint.AddReason(GetCategoryItem(d, k), CellState::XCheck, GetCategoryItem(xc, xi));
                return hint;
              }
            }
          }
        }
      }
    }
  }
  return std::nullopt;
}

// ---- Applying hints ----

void LogicGrid::ExecHint(const Hint& hint) {
  CellState state;
  if (hint.hint == Hint::HintType::XCheck) {
    state = CellState::XCheck;
  } else if (hint.hint == Hint::HintType::VCheck) {
    state = CellState::VCheck;
  } else {
    // Miss hints are refused because they ask for a mark to be removed; DoHint handles those.
    throw Orvek::Utility::ArgumentOutOfRangeError("Specified argument was out of the range of valid values.", "hint");
  }
  // The cell is looked up before the step opens, so a failed lookup leaves the history untouched.
  const GridPos cell = GetCrossPosition(hint.ci1, hint.ci2);
  OneStep step(*this);
  SetCellState(cell, state);
}

std::vector<LogicGrid::StepAction> LogicGrid::DoHint(const std::optional<Hint>& hint) {
  if (!hint) return {};
  // A miss hint matches neither test below and keeps None, which takes the wrong mark off the
  // board.
  CellState state = CellState::None;
  if (hint->hint == Hint::HintType::XCheck) state = CellState::XCheck;
  if (hint->hint == Hint::HintType::VCheck) state = CellState::VCheck;
  const GridPos cell = GetCrossPosition(hint->ci1, hint->ci2);
  OneStep step(*this);
  return {SetCellState(cell, state)};
}

int LogicGrid::TryClear() {
  // The player's marks are wiped first, so the result depends on the clues and the answer alone.
  ClearMarks();
  int count = 0;
  if (richClues) {
    // A three-item clue may only speak once the grid has moved on, so the clues are
    // read again after every grid step.
    for (;;) {
      auto hint = GetClueHint(false);
      if (!hint) hint = SerchInferHint();
      if (!hint) break;
      ExecHint(*hint);
      ++count;
    }
    // Running out of hints does not prove the board solved, so the count is returned only after
    // IsClear agrees.
    return IsClear() ? count : -1;
  }
  // Two-item clues speak from their own cells without waiting for other matches, so they can all
  // be used up before the grid rules start.
  while (auto hint = GetClueHint(false)) {
    ExecHint(*hint);
    ++count;
  }
  while (auto hint = SerchInferHint()) {
    ExecHint(*hint);
    ++count;
  }
  return IsClear() ? count : -1;
}

void LogicGrid::RemoveUnnecessaryClue() {
  // Marks are first cleared and then rebuilt from matches: clues may add only matches here, while
  // the grid rules may add both kinds. The automatic exclusions that result owe nothing to any
  // clue's exclusion marks.
  ClearMarks();
  while (auto hint = GetClueHint(true)) ExecHint(*hint);
  while (auto hint = SerchInferHint()) ExecHint(*hint);

  const int n = countItem;
  // Goes backwards so that an erased clue does not shift the indexes still to be visited.
  for (int i = CountClue() - 1; i >= 0; --i) {
    // Copied, because the list entry may be erased below.
    const Clue clue = clueList[static_cast<std::size_t>(i)];
    std::vector<CategoryItem> cells;
    switch (clue.op()) {
      case Clue::Opecode::Less:
      case Clue::Opecode::Greater: {
        const bool less = clue.op() == Clue::Opecode::Less;
        const int cat = CategoryIndex(clue.v2().category());
        const int p = SortedPosition(cat, clue.v2());
        // A comparison at the edge forces a match, which the deduction above relied on, so cells
        // stays empty and the clue is kept.
        if (less ? p < 2 : p >= n - 2) break;
        for (int k = 0; k < n; ++k) {
          CategoryItem x = GetCategoryItem(cat, k);
          if (less ? x.item() >= clue.v2().item() : x.item() <= clue.v2().item()) cells.push_back(x);
        }
        break;
      }
      case Clue::Opecode::NotEqual: cells.push_back(clue.v2()); break;
      // Equal and the three-item clues collect no cells and are therefore never dropped.
      default: break;
    }
    if (cells.empty()) continue;
    bool allAuto = true;
    for (CategoryItem x : cells) {
      // Only code 3 counts. A cell that a grid rule had to mark reads 2, and one that is still
      // open reads 0; either keeps the clue.
      if (CodeOf(clue.v1(), x) != 3) {
        allAuto = false;
        break;
      }
    }
    if (allAuto) {
      clueList.erase(clueList.begin() + i);
      // clueState runs parallel to clueList, so both lose the same index or later clues would show
      // another clue's state.
      clueState.erase(clueState.begin() + i);
    }
  }
  // The derived tables refer to clues by index and are stale after any removal. The loop above
  // reads none of them, so one rebuild at the end is enough.
  RebuildClueIndex();
}

}  // namespace LogicPuzzle
