#include "puzzle/puzzle_data.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/errors.h"
#include "base/json/json_operation.h"
#include "base/log.h"
#include "puzzle/exact_solver.h"
#include "puzzle/logic_grid.h"

namespace LogicPuzzle {

using Orvek::Utility::ArgumentOutOfRangeError;
using Orvek::Utility::IndexOutOfRangeError;
using Orvek::Utility::JsonArray;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonOperation;
using Orvek::Utility::JsonValue;

namespace {

constexpr const char* kOutOfRange = "Specified argument was out of the range of valid values.";

[[noreturn]] void Fail(const char* text) { throw ArgumentOutOfRangeError(kOutOfRange, text); }

// A drawn position must fall inside what it draws from: an exhausted pool, or a
// source that answers outside its bounds, fails as an out-of-range draw.
std::size_t Drawn(int at, std::size_t size) {
  if (at < 0 || static_cast<std::size_t>(at) >= size)
    throw ArgumentOutOfRangeError("Index was out of range. Must be non-negative and less than the size of the collection.",
                                  "index");
  return static_cast<std::size_t>(at);
}

// The clue for an open cell that the current clues leave undecided.
Clue MakeClue(const LogicGrid& work, const GridPos& cell) {
  const CategoryItem v = work.GetCategoryItem(cell.vcat, cell.vidx);
  const CategoryItem h = work.GetCategoryItem(cell.hcat, cell.hidx);
  if (work.IsCorrect(cell)) return Clue(v, Clue::Opecode::Equal, h);
  if (v.category().numerically() && !work.ExistComparisonClue(h.category(), v.category())) {
    const CategoryItem d = work.FindAnswerCategoryItem(h, v.category());
    return Clue(h, d.item() > v.item() ? Clue::Opecode::Greater : Clue::Opecode::Less, v);
  }
  if (h.category().numerically() && !work.ExistComparisonClue(v.category(), h.category())) {
    const CategoryItem d = work.FindAnswerCategoryItem(v, h.category());
    return Clue(v, d.item() > h.item() ? Clue::Opecode::Greater : Clue::Opecode::Less, h);
  }
  return Clue(v, Clue::Opecode::NotEqual, h);
}

// The draws stop one short of the last index; that bound is part of the published
// order, so the same seed keeps giving the same clue order.
void Shuffle(std::vector<Clue>& clues, IRandomizer& rnd) {
  const int l = static_cast<int>(clues.size());
  for (int k = 0; k < l; ++k) {
    const std::size_t b = Drawn(rnd.Range(0, l - 1), clues.size());
    if (b != static_cast<std::size_t>(k)) std::swap(clues[static_cast<std::size_t>(k)], clues[b]);
  }
}

bool Unique(const AnswerMatrix& answer, const std::vector<Clue>& clues) {
  ExactSolver solver(answer, clues);
  return solver.Solve() == ExactSolver::Result::Unique;
}

bool SolvedByRules(const AnswerMatrix& answer, const std::vector<Clue>& clues) {
  LogicGrid board(answer, clues);
  return board.TryClear() >= 0;
}

int Draw(IRandomizer& rnd, int count) { return static_cast<int>(Drawn(rnd.Range(0, count), static_cast<std::size_t>(count))); }

// A group other than g.
int OtherGroup(IRandomizer& rnd, int n, int g) {
  const int h = Draw(rnd, n - 1);
  return h >= g ? h + 1 : h;
}

// A random clue that holds in the answer, of any kind a master level uses.
Clue TrueClue(const AnswerMatrix& answer, IRandomizer& rnd) {
  const int n = static_cast<int>(answer.size());
  const int c = static_cast<int>(answer[0].size());
  auto item = [&](int group, int cat) { return answer[static_cast<std::size_t>(group)][static_cast<std::size_t>(cat)]; };
  const int g = Draw(rnd, n);
  const int a = Draw(rnd, c);
  int b = Draw(rnd, c - 1);
  if (b >= a) ++b;
  int third = Draw(rnd, c - 2);
  for (int skip : {std::min(a, b), std::max(a, b)})
    if (third >= skip) ++third;
  const int kind = Draw(rnd, 10);
  if (kind == 0) return Clue(item(g, a), Clue::Opecode::Equal, item(g, b));
  if (kind <= 2 || (kind <= 4 && !item(g, b).category().numerically()))
    return Clue(item(g, a), Clue::Opecode::NotEqual, item(OtherGroup(rnd, n, g), b));
  if (kind <= 4) {
    const CategoryItem partner = item(g, b);
    const CategoryItem other = item(OtherGroup(rnd, n, g), b);
    return Clue(item(g, a), partner.item() > other.item() ? Clue::Opecode::Greater : Clue::Opecode::Less, other);
  }
  if (kind <= 7) {
    const CategoryItem yes = item(g, b);
    const CategoryItem no = item(OtherGroup(rnd, n, g), third);
    return Draw(rnd, 2) == 0 ? Clue(item(g, a), Clue::Opecode::EitherOr, yes, no)
                             : Clue(item(g, a), Clue::Opecode::EitherOr, no, yes);
  }
  return Clue(item(g, a), Clue::Opecode::NeitherNor, item(OtherGroup(rnd, n, g), b),
              item(OtherGroup(rnd, n, g), third));
}

bool HasBothRichKinds(const std::vector<Clue>& clues) {
  bool either = false, neither = false;
  for (const Clue& clue : clues) {
    either = either || clue.op() == Clue::Opecode::EitherOr;
    neither = neither || clue.op() == Clue::Opecode::NeitherNor;
  }
  return either && neither;
}

// Master clues: random true clues until the answer is unique, then every clue the
// answer stays unique without dropped (the two-item ones tried first, so the richer
// ones stay), which leaves a set where no clue can go. Kept when the rules solve it, both
// three-item kinds are in it and it has at most `most` clues; otherwise another draw.
std::vector<Clue> MasterClues(const AnswerMatrix& answer, std::size_t most, IRandomizer& rnd) {
  constexpr int kAttempts = 400;
  constexpr std::size_t kMostDrawn = 400;
  std::vector<Clue> clues;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    clues.clear();
    // No board of a master level is fixed by fewer than four clues: no search before.
    while (clues.size() < kMostDrawn && !(clues.size() >= 4 && Unique(answer, clues))) {
      const Clue clue = TrueClue(answer, rnd);
      if (std::find(clues.begin(), clues.end(), clue) == clues.end()) clues.push_back(clue);
    }
    // The trial order: the two-item clues in draw order reversed, then the others.
    std::vector<std::size_t> order;
    for (int pass = 0; pass < 2; ++pass)
      for (std::size_t k = clues.size(); k-- > 0;)
        if (clues[k].HasThreeItems() == (pass == 1)) order.push_back(k);
    std::vector<bool> kept(clues.size(), true);
    for (std::size_t k : order) {
      kept[k] = false;
      std::vector<Clue> rest;
      for (std::size_t j = 0; j < clues.size(); ++j)
        if (kept[j]) rest.push_back(clues[j]);
      if (!Unique(answer, rest)) kept[k] = true;
    }
    std::vector<Clue> lean;
    for (std::size_t j = 0; j < clues.size(); ++j)
      if (kept[j]) lean.push_back(clues[j]);
    if (lean.size() <= most && HasBothRichKinds(lean) && SolvedByRules(answer, lean)) return lean;
    if (attempt + 1 == kAttempts) clues = std::move(lean);
  }
  // Not met in all those draws (never seen): the last lean set with its answer's
  // matches added until the rules solve it, which keeps it playable.
  Orvek::Utility::Log::Warning("master clues: no lean set the rules solve");
  for (std::size_t g = 0; g < answer.size() && !SolvedByRules(answer, clues); ++g)
    for (std::size_t j = 1; j < answer[g].size(); ++j) clues.emplace_back(answer[g][0], Clue::Opecode::Equal, answer[g][j]);
  return clues;
}

// The answer: for each drawn category, its drawn items in answer-group order.
AnswerMatrix DrawAnswer(int c, int n, IRandomizer& rnd) {
  AnswerMatrix answer(static_cast<std::size_t>(n), std::vector<CategoryItem>(static_cast<std::size_t>(c)));
  std::vector<Category> categoryPool;
  for (char16_t letter = u'A'; letter <= u'K'; ++letter) categoryPool.emplace_back(letter);
  for (char16_t letter = u'a'; letter <= u'e'; ++letter) categoryPool.emplace_back(letter);
  for (int j = 0; j < c; ++j) {
    const std::size_t p = Drawn(rnd.Range(0, static_cast<int>(categoryPool.size())), categoryPool.size());
    const Category category = categoryPool[p];
    std::vector<int> itemPool{1, 2, 3, 4, 5, 6, 7};
    for (int k = 0; k < n; ++k) {
      const std::size_t q = Drawn(rnd.Range(0, static_cast<int>(itemPool.size())), itemPool.size());
      answer[k][j] = CategoryItem(category, itemPool[q]);
      itemPool.erase(itemPool.begin() + static_cast<std::ptrdiff_t>(q));
    }
    categoryPool.erase(categoryPool.begin() + static_cast<std::ptrdiff_t>(p));
  }
  return answer;
}

}  // namespace

LevelSize PuzzleSizeOfLevel(int level) { return LevelTable::At(level).size; }

PuzzleData::PuzzleData(AnswerMatrix answer, std::vector<Clue> clues)
    : answer_(std::move(answer)), clues_(std::move(clues)) {}

PuzzleData::PuzzleData(int countCategory, int countItem, IRandomizer& rnd) {
  const int c = countCategory;
  const int n = countItem;
  if (c < 0 || n < 0) throw ArgumentOutOfRangeError("The size must not be negative.", c < 0 ? "countCategory" : "countItem");

  answer_ = DrawAnswer(c, n, rnd);
  if (const LevelInfo* master = c >= 3 && n >= 2 ? LevelTable::MasterLevelOfSize({c, n}) : nullptr) {
    clues_ = MasterClues(answer_, static_cast<std::size_t>(master->maxClues), rnd);
    Shuffle(clues_, rnd);
    return;
  }

  LogicGrid work(answer_, std::vector<Clue>{});
  for (int iteration = 1; iteration <= 1000; ++iteration) {
    // IsClear alone only asks for one right match per item; with the clues of that
    // moment some puzzles still admit a second answer. Requiring a whole decided strip
    // as well keeps adding clues until the deduction has fixed the answer. The strip
    // test goes first: it fails fast on an open cell, while IsClear checks every mark
    // against every clue.
    if (work.IsFillGridLine() && work.IsClear()) break;
    auto hint = work.GetClueHint(false);
    if (!hint) hint = work.SerchInferHint();
    if (hint) {
      work.ExecHint(*hint);
      continue;
    }
    const std::vector<GridPos> open = work.GetEmptyCell();
    if (open.empty()) {
      Orvek::Utility::Log::Info("!?");
      break;
    }
    const std::size_t b = Drawn(rnd.Range(0, static_cast<int>(open.size())), open.size());
    work.AddClue(MakeClue(work, open[b]));
  }

  work.RemoveUnnecessaryClue();
  clues_.clear();
  const int count = work.CountClue();
  for (int i = 0; i < count; ++i) clues_.push_back(work.GetClue(i));

  Shuffle(clues_, rnd);
}

PuzzleData::PuzzleData(const JsonValue& json) {
  const JsonObject* record = json.TryGet<JsonObject>();
  if (record == nullptr) Fail("LogicPuzzle : no json file.");
  *this = PuzzleData(*record);
}

PuzzleData::PuzzleData(const JsonObject& json) {
  const JsonValue scan(json);
  const std::optional<JsonArray> mtx = JsonOperation::getList(scan, "mtx");
  if (!mtx) Fail("LogicPuzzle : { mtx } not found.");

  std::size_t columns = 0;
  for (std::size_t i = 0; i < mtx->Count(); ++i) {
    const JsonArray* row = (*mtx)[i].TryGet<JsonArray>();
    if (row == nullptr) Fail("LogicPuzzle : { mtx[*] } not found.");
    if (i == 0) {
      columns = row->Count();
      answer_.assign(mtx->Count(), std::vector<CategoryItem>(columns));
    }
    for (std::size_t j = 0; j < row->Count(); ++j) {
      if (j >= columns) throw IndexOutOfRangeError();
      const std::string* text = (*row)[j].TryGet<std::string>();
      const CategoryItem item(text ? std::string_view(*text) : std::string_view());
      if (i > 0 && item.category() != answer_[i - 1][j].category()) Fail("LogicPuzzle : { mtx[x,*] } category not match.");
      answer_[i][j] = item;
    }
    // Every answer group needs an item of every category; a short row would leave
    // empty items for the board to trip over.
    if (row->Count() < columns) throw IndexOutOfRangeError();
  }

  const std::optional<JsonArray> clue = JsonOperation::getList(scan, "clue");
  if (!clue) Fail("LogicPuzzle : { clue } not found.");
  clues_.reserve(clue->Count());
  for (const JsonValue& entry : *clue) {
    const std::string* text = entry.TryGet<std::string>();
    clues_.emplace_back(text ? std::string_view(*text) : std::string_view());
  }
}

JsonObject PuzzleData::SerializeDictionary(bool readable) const {
  JsonArray mtx;
  for (const auto& row : answer_) {
    JsonArray texts;
    for (const CategoryItem& item : row)
      texts.Add(readable ? item.ToString() + ":" + item.ToReadableString() : item.ToString());
    mtx.Add(texts);
  }
  JsonArray clue;
  for (const Clue& c : clues_) clue.Add(readable ? c.ToString() + ":" + c.ToReadableString() : c.ToString());
  JsonObject out;
  out.Add("mtx", mtx);
  out.Add("clue", clue);
  return out;
}

}  // namespace LogicPuzzle
