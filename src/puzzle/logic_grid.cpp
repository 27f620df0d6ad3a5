/*
 * Keeps a logic puzzle's board: the answer, the clues, the player's marks and the crosses that
 * follow from them. Setup turns the answer into index tables, and cells are then addressed by row
 * and column of one square matrix, of which only the blocks that pair two different categories
 * once are used. A new mark goes to cellState, to the history and to inferGrid; undo restores
 * marks from the history and rebuilds inferGrid from them. The checks at the end compare the marks
 * with the clues, the answer or both.
 */
#include "puzzle/logic_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/errors.h"
#include "base/format.h"

namespace LogicPuzzle {

using Orvek::Utility::ArgumentOutOfRangeError;
using Orvek::Utility::IndexOutOfRangeError;
using Orvek::Utility::KeyNotFoundError;

namespace {

[[noreturn]] void ThrowKeyNotFound(const std::string& key) {
  throw KeyNotFoundError("The given key '" + key + "' was not present in the dictionary.");
}

[[noreturn]] void ThrowSetupError(const std::string& message) {
  throw ArgumentOutOfRangeError("LogicGrid : " + message, "_matrix");
}

LogicGrid::CellState CellStateOfEntry(const LogicGrid::StepAction& e) { return e.GetCheckState(); }

}  // namespace

// ---- StepAction ----

LogicGrid::StepAction::StepAction(int hash) noexcept : type(static_cast<ActionType>(hash % 10)), pos(hash / 10) {}

// pos holds the cell's hash for a check action and the clue number for a clue action, so test
// IsCheck or IsClue before reading it.
LogicGrid::StepAction::StepAction(CellState cell, GridPos p) noexcept
    : type(cell == CellState::XCheck   ? ActionType::XCheck
           : cell == CellState::VCheck ? ActionType::VCheck
                                       : ActionType::NoneCheck),
      pos(p.GetHashCode()) {}

LogicGrid::StepAction::StepAction(ClueState state, int clueNo) noexcept
    : type(state == ClueState::Used ? ActionType::ClueUsed : ActionType::ClueNone), pos(clueNo) {}

bool LogicGrid::StepAction::IsCheck() const noexcept {
  return type == ActionType::NoneCheck || type == ActionType::XCheck || type == ActionType::VCheck;
}

bool LogicGrid::StepAction::IsClue() const noexcept {
  return type == ActionType::ClueNone || type == ActionType::ClueUsed;
}

LogicGrid::CellState LogicGrid::StepAction::GetCheckState() const noexcept {
  if (type == ActionType::XCheck) return CellState::XCheck;
  if (type == ActionType::VCheck) return CellState::VCheck;
  return CellState::None;
}

LogicGrid::ClueState LogicGrid::StepAction::GetClueState() const noexcept {
  return type == ActionType::ClueNone ? ClueState::None : ClueState::Used;
}

GridPos LogicGrid::StepAction::GetCheckPos() const noexcept { return GridPos::ToHashCode(pos); }

// The last decimal digit is the type and the rest is pos, the split that the int constructor
// undoes: pos 42 gives 420 plus the type's value. This needs the type values to stay below 10.
int LogicGrid::StepAction::Serialize() const noexcept {
  // Wraps instead of overflowing for positions no board produces.
  return static_cast<int>(static_cast<unsigned>(type) + static_cast<unsigned>(pos) * 10u);
}

// ---- CellStateMap ----

void LogicGrid::CellStateMap::Reset(int cellCount) {
  slots_.clear();
  free_.clear();
  slotOf_.assign(static_cast<std::size_t>(cellCount), -1);
  count_ = 0;
}

void LogicGrid::CellStateMap::Clear() {
  slots_.clear();
  free_.clear();
  std::fill(slotOf_.begin(), slotOf_.end(), -1);
  count_ = 0;
}

LogicGrid::CellState LogicGrid::CellStateMap::Get(int key) const {
  int slot = slotOf_[static_cast<std::size_t>(key)];
  return slot < 0 ? CellState::None : slots_[static_cast<std::size_t>(slot)].state;
}

void LogicGrid::CellStateMap::Set(int key, GridPos pos, CellState state) {
  int& slot = slotOf_[static_cast<std::size_t>(key)];
  if (slot >= 0) {
    slots_[static_cast<std::size_t>(slot)].state = state;
    return;
  }
  // Freed slots are reused last in, first out. Undoing newest first therefore puts a removed mark
  // back in the slot it had, which keeps the order of the slots.
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
    slots_[static_cast<std::size_t>(slot)] = Slot{pos, state, true};
  } else {
    slot = static_cast<int>(slots_.size());
    slots_.push_back(Slot{pos, state, true});
  }
  ++count_;
}

// The slot is only flagged unused, since erasing it would shift the later slots and break the
// numbers in slotOf_. Removing an unmarked key does nothing, so count_ stays right.
void LogicGrid::CellStateMap::Remove(int key) {
  int& slot = slotOf_[static_cast<std::size_t>(key)];
  if (slot < 0) return;
  slots_[static_cast<std::size_t>(slot)].used = false;
  free_.push_back(slot);
  slot = -1;
  --count_;
}

// ---- Construction ----

LogicGrid::LogicGrid(int level_, const PuzzleData& puzzle) : level(level_) { Setup(puzzle.answer(), puzzle.clues()); }

LogicGrid::LogicGrid(const AnswerMatrix& answer, const std::vector<Clue>& clues) { Setup(answer, clues); }

void LogicGrid::Setup(const AnswerMatrix& matrix, const std::vector<Clue>& clues) {
  // Validate everything before touching the board, so a failure leaves it as it was.
  if (matrix.empty() || matrix[0].empty()) ThrowSetupError("no answer matrix.");
  const std::size_t rows = matrix.size();
  const std::size_t cols = matrix[0].size();
  for (const auto& row : matrix) {
    if (row.size() != cols) ThrowSetupError("answer rows differ in length.");
  }
  // Built aside and moved in only after the checks pass. Item values may have gaps: a column with
  // 9, 2, 5 sorts to 2, 5, 9, and position 1 then means item 5.
  std::vector<std::vector<int>> sorted(cols);
  for (std::size_t c = 0; c < cols; ++c) {
    Category cat = matrix[0][c].category();
    for (std::size_t k = 0; k < c; ++k) {
      if (matrix[0][k].category() == cat) ThrowSetupError("category appears twice : " + cat.ToString());
    }
    auto& values = sorted[c];
    for (std::size_t i = 0; i < rows; ++i) {
      if (matrix[i][c].category() != cat) ThrowSetupError("column mixes categories : " + cat.ToString());
      values.push_back(matrix[i][c].item());
    }
    std::sort(values.begin(), values.end());
    if (std::adjacent_find(values.begin(), values.end()) != values.end()) {
      ThrowSetupError("item appears twice in category : " + cat.ToString());
    }
  }

  answerGroup = matrix;
  countItem = static_cast<int>(rows);
  countCategory = static_cast<int>(cols);
  sortedMatrix = std::move(sorted);
  categoryToCidx.clear();
  categoryItemToIidx.clear();
  categoryItemToAnswerGroupIndex.clear();
  for (int c = 0; c < countCategory; ++c) {
    Category cat = GetCategory(c);
    const auto& values = sortedMatrix[static_cast<std::size_t>(c)];
    for (int i = 0; i < countItem; ++i) categoryItemToIidx[CategoryItem(cat, values[static_cast<std::size_t>(i)])] = i;
    categoryToCidx[cat] = c;
  }
  // The group of an item is its row in the answer; two items belong together exactly when their
  // groups are equal.
  for (int i = 0; i < countItem; ++i) {
    for (int j = 0; j < countCategory; ++j) {
      categoryItemToAnswerGroupIndex[answerGroup[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]] = i;
    }
  }
  RebuildGroupCache();

  // A category never faces itself, so a side has countCategory - 1 bands of countItem cells: 3
  // categories of 4 items give a matrix of 8 x 8.
  matrixSize = countItem * (countCategory - 1);
  clueState.clear();
  clueList.clear();
  // With the list empty this sizes gridClues and resets the flags, which must happen before the
  // first AddClue files a clue there.
  RebuildClueIndex();
  for (const Clue& clue : clues) AddClue(clue);

  history.Clear();
  cellState.Reset(matrixSize * matrixSize);
  inferGrid.assign(static_cast<std::size_t>(matrixSize) * static_cast<std::size_t>(matrixSize), 0);
  ZeroInferGrid();
}

// A flat copy of the map, indexed by catno * countItem + idxno. An item the map lacks keeps -1,
// which AnswerGroup turns into a key error.
void LogicGrid::RebuildGroupCache() {
  groupOf.assign(static_cast<std::size_t>(countCategory * countItem), -1);
  for (int c = 0; c < countCategory; ++c) {
    for (int i = 0; i < countItem; ++i) {
      auto it = categoryItemToAnswerGroupIndex.find(GetCategoryItem(c, i));
      if (it != categoryItemToAnswerGroupIndex.end()) groupOf[static_cast<std::size_t>(c * countItem + i)] = it->second;
    }
  }
}

void LogicGrid::SetCategoryItemToAnswerGroupIndex(std::unordered_map<CategoryItem, int> map) {
  categoryItemToAnswerGroupIndex = std::move(map);
  RebuildGroupCache();
}

// ---- Lookups ----

int LogicGrid::CategoryIndex(Category category) const {
  auto it = categoryToCidx.find(category);
  if (it == categoryToCidx.end()) ThrowKeyNotFound(category.ToString());
  return it->second;
}

int LogicGrid::SortedPosition(int catno, CategoryItem item) const {
  const auto& values = sortedMatrix[static_cast<std::size_t>(catno)];
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i] == item.item()) return static_cast<int>(i);
  }
  ThrowKeyNotFound(item.ToString());
}

int LogicGrid::AnswerGroup(int catno, int idxno) const {
  int g = groupOf[static_cast<std::size_t>(catno * countItem + idxno)];
  if (g < 0) ThrowKeyNotFound(GetCategoryItem(catno, idxno).ToString());
  return g;
}

Category LogicGrid::GetCategory(int catno) const {
  if (catno < 0 || catno >= countCategory) throw IndexOutOfRangeError();
  return answerGroup[0][static_cast<std::size_t>(catno)].category();
}

CategoryItem LogicGrid::GetCategoryItem(int catno, int idxno) const {
  if (catno < 0 || catno >= countCategory || idxno < 0 || idxno >= countItem) throw IndexOutOfRangeError();
  return CategoryItem(answerGroup[0][static_cast<std::size_t>(catno)].category(),
                      sortedMatrix[static_cast<std::size_t>(catno)][static_cast<std::size_t>(idxno)]);
}

// index is a row of the answer here, not a sorted position as in GetCategoryItem.
CategoryItem LogicGrid::GetAnswerCategoryItem(int catno, int index) const {
  if (catno < 0 || catno >= countCategory || index < 0 || index >= countItem) throw IndexOutOfRangeError();
  return answerGroup[static_cast<std::size_t>(index)][static_cast<std::size_t>(catno)];
}

CategoryItem LogicGrid::FindAnswerCategoryItem(CategoryItem citem, Category category) const {
  auto it = categoryItemToAnswerGroupIndex.find(citem);
  if (it == categoryItemToAnswerGroupIndex.end()) ThrowKeyNotFound(citem.ToString());
  return GetAnswerCategoryItem(CategoryIndex(category), it->second);
}

void LogicGrid::CheckClueNo(int clueNo) const {
  if (clueNo < 0 || clueNo >= CountClue()) {
    throw ArgumentOutOfRangeError(
        "Index was out of range. Must be non-negative and less than the size of the collection.", "index");
  }
}

Clue LogicGrid::GetClue(int n) const {
  CheckClueNo(n);
  return clueList[static_cast<std::size_t>(n)];
}

void LogicGrid::AddClue(const Clue& clue) {
  clueList.push_back(clue);
  clueState.push_back(ClueState::None);
  clueInfo.push_back(MakeClueInfo(clue));
  IndexClue(CountClue() - 1);
}

// An item that is not on the board is no error here, unlike in CategoryIndex and SortedPosition.
// It only leaves fast false, as do two items of one category, which share no cell.
LogicGrid::ClueInfo LogicGrid::MakeClueInfo(const Clue& clue) const {
  auto locate = [this](CategoryItem item, int& cat, int& position) {
    auto it = categoryToCidx.find(item.category());
    if (it == categoryToCidx.end()) return false;
    const auto& values = sortedMatrix[static_cast<std::size_t>(it->second)];
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (values[i] == item.item()) {
        cat = it->second;
        position = static_cast<int>(i);
        return true;
      }
    }
    return false;
  };
  ClueInfo info;
  bool on1 = locate(clue.v1(), info.c1, info.p1);
  bool on2 = locate(clue.v2(), info.c2, info.p2);
  info.fast = on1 && on2 && info.c1 != info.c2;
  return info;
}

void LogicGrid::RebuildClueIndex() {
  clueInfo.clear();
  gridClues.assign(static_cast<std::size_t>(countCategory * countCategory), {});
  equalClueOffBoard = false;
  richClues = false;
  for (int i = 0; i < CountClue(); ++i) {
    clueInfo.push_back(MakeClueInfo(clueList[static_cast<std::size_t>(i)]));
    IndexClue(i);
  }
}

// Files a clue under its pair of categories with the lower index first, so with 3 categories a
// clue on 2 and 0 lands in list 0 * 3 + 2 = 2 whichever item it names first. A three-item clue, or
// an Equal clue that is not fast, sets a flag that sends getMissClueNo through the general search.
void LogicGrid::IndexClue(int i) {
  const ClueInfo& info = clueInfo[static_cast<std::size_t>(i)];
  const Clue::Opecode op = clueList[static_cast<std::size_t>(i)].op();
  if (clueList[static_cast<std::size_t>(i)].HasThreeItems()) richClues = true;
  if (op != Clue::Opecode::Equal && op != Clue::Opecode::NotEqual) return;
  if (!info.fast) {
    if (op == Clue::Opecode::Equal) equalClueOffBoard = true;
    return;
  }
  int lo = std::min(info.c1, info.c2);
  int hi = std::max(info.c1, info.c2);
  gridClues[static_cast<std::size_t>(lo * countCategory + hi)].push_back(i);
}

// Takes the two items in either order and gives the same key as CellKey, but without its range
// check. With 3 categories of 4 items, category 0 position 3 against category 2 position 1 is row
// 4 * 0 + 1 = 1 and column 3, so the key is 1 * 8 + 3 = 11.
int LogicGrid::KeyOf(int ca, int pa, int cb, int pb) const noexcept {
  if (ca < cb) {
    std::swap(ca, cb);
    std::swap(pa, pb);
  }
  return (countItem * (countCategory - 1 - ca) + pa) * matrixSize + countItem * cb + pb;
}

bool LogicGrid::ExistComparisonClue(Category v1, Category v2) const {
  for (const Clue& clue : clueList) {
    if ((clue.op() == Clue::Opecode::Greater || clue.op() == Clue::Opecode::Less) && clue.v1().category() == v1 &&
        clue.v2().category() == v2) {
      return true;
    }
  }
  return false;
}

CategoryItem LogicGrid::GetNormalVertical(const Clue& clue) const {
  return CategoryIndex(clue.v1().category()) < CategoryIndex(clue.v2().category()) ? clue.v1() : clue.v2();
}

CategoryItem LogicGrid::GetNormalHorizontal(const Clue& clue) const {
  return CategoryIndex(clue.v1().category()) < CategoryIndex(clue.v2().category()) ? clue.v2() : clue.v1();
}

GridPos LogicGrid::GetCrossPosition(CategoryItem v1, CategoryItem v2) const {
  int a = CategoryIndex(v1.category());
  int b = CategoryIndex(v2.category());
  int p1 = SortedPosition(a, v1);
  int p2 = SortedPosition(b, v2);
  if (a >= b) return GridPos(a, b, p1, p2);
  return GridPos(b, a, p2, p1);
}

// Undoes the row and column arithmetic of CellKey. The row bands run from the last category down:
// with 3 categories of 4 items, row 5 and column 2 give hcat 2 - 1 = 1, hidx 1, vcat 0 and vidx 2.
GridPos LogicGrid::GetInferGridPos(int h, int v) const {
  return GridPos(countCategory - 1 - h / countItem, v / countItem, h % countItem, v % countItem);
}

bool LogicGrid::IsBoardCell(GridPos pos) const noexcept {
  return pos.vcat >= 0 && pos.vcat < pos.hcat && pos.hcat < countCategory && pos.hidx >= 0 && pos.hidx < countItem &&
         pos.vidx >= 0 && pos.vidx < countItem;
}

int LogicGrid::CellKey(GridPos pos) const {
  if (!IsBoardCell(pos)) throw IndexOutOfRangeError();
  int h = countItem * (countCategory - 1 - pos.hcat) + pos.hidx;
  int v = countItem * pos.vcat + pos.vidx;
  return h * matrixSize + v;
}

bool LogicGrid::IsCorrect(GridPos pos) const {
  if (!IsBoardCell(pos)) throw IndexOutOfRangeError();
  return AnswerGroup(pos.vcat, pos.vidx) == AnswerGroup(pos.hcat, pos.hidx);
}

// ---- Marks and moves ----

LogicGrid::CellState LogicGrid::GetCellState(GridPos pos) const {
  if (!IsBoardCell(pos)) return CellState::None;
  return cellState.Get(CellKey(pos));
}

LogicGrid::StepAction LogicGrid::SetCellState(GridPos pos, CellState state) {
  int key = CellKey(pos);
  // Every cell move is a step of its own, also a repeat on the same cell: undo then
  // gives back exactly the mark before it.
  if (state == CellState::None) {
    cellState.Remove(key);
  } else {
    cellState.Set(key, pos, state);
  }
  StepAction entry(state, pos);
  history.Record(entry);
  SetInferGrid(pos, state);
  return entry;
}

LogicGrid::ClueState LogicGrid::GetClueState(int clueNo) const {
  CheckClueNo(clueNo);
  return clueState[static_cast<std::size_t>(clueNo)];
}

LogicGrid::StepAction LogicGrid::SetClueState(ClueState state, int clueNo) {
  CheckClueNo(clueNo);
  auto& current = clueState[static_cast<std::size_t>(clueNo)];
  const auto& entries = history.Entries();
  // A clue toggled right back takes its entry away instead of adding one.
  if (!entries.empty() && entries.back().IsClue() && entries.back().pos == clueNo) {
    // With clue 3 unmarked at first, Used records an entry; None right after it pops that entry,
    // finds no older one for clue 3, leaves current at None and records nothing. Where an older
    // entry exists, its state is the one the new state is compared with.
    history.Pop();
    history.DropRedo();
    current = ClueState::None;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      if (it->IsClue() && it->pos == clueNo) {
        current = it->GetClueState();
        break;
      }
    }
  }
  StepAction entry(state, clueNo);
  if (state != current) {
    current = state;
    history.Record(entry);
  }
  return entry;
}

// Expects the undone entry to be off the history already, otherwise the search would find that
// entry itself. The newest remaining entry for the same cell or clue gives the state to restore,
// and none means unmarked: after X then V on a cell, undoing V finds X. The kind is compared as
// well as pos, because pos means different things for cells and clues.
void LogicGrid::RestoreBefore(const StepAction& undone) {
  const auto& entries = history.Entries();
  if (undone.IsCheck()) {
    CellState state = CellState::None;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      if (it->IsCheck() && it->pos == undone.pos) {
        state = CellStateOfEntry(*it);
        break;
      }
    }
    GridPos cell = undone.GetCheckPos();
    if (IsBoardCell(cell)) {
      if (state == CellState::None) {
        cellState.Remove(CellKey(cell));
      } else {
        cellState.Set(CellKey(cell), cell, state);
      }
    }
  } else if (undone.IsClue()) {
    ClueState state = ClueState::None;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      if (it->IsClue() && it->pos == undone.pos) {
        state = it->GetClueState();
        break;
      }
    }
    if (undone.pos >= 0 && undone.pos < CountClue()) clueState[static_cast<std::size_t>(undone.pos)] = state;
  }
}

std::optional<LogicGrid::StepAction> LogicGrid::Undo() {
  std::optional<StepAction> e = history.Pop();
  if (!e) return std::nullopt;
  RestoreBefore(*e);
  history.KeepUndone({*e});
  // RestoreBefore changes only the marks, so the inferred crosses are rebuilt from them here.
  ResetInferGrid();
  return e;
}

void LogicGrid::BeginStep() { history.BeginStep(); }

void LogicGrid::EndStep() { history.EndStep(); }

std::vector<LogicGrid::StepAction> LogicGrid::UndoStep() {
  std::vector<StepAction> undone;
  for (std::size_t n = history.LastStepSize(); n > 0; --n) {
    // One entry at a time, newest first, each against the history still before it:
    // that replays the step backwards, so cells come back in their old places too.
    StepAction e = *history.Pop();
    RestoreBefore(e);
    undone.push_back(e);
  }
  if (undone.empty()) return undone;
  // undone runs newest first and the history gets it reversed: a step A, B, C is returned as C, B,
  // A and kept for redo as A, B, C.
  history.KeepUndone(std::vector<StepAction>(undone.rbegin(), undone.rend()));
  ResetInferGrid();
  return undone;
}

std::vector<LogicGrid::StepAction> LogicGrid::RedoStep() {
  std::vector<StepAction> redone = history.Redo();
  for (const StepAction& e : redone) ApplyRecordedEntry(e);
  return redone;
}

bool LogicGrid::CanUndo() const noexcept { return history.CanUndo(); }

bool LogicGrid::CanRedo() const noexcept { return history.CanRedo(); }

int LogicGrid::GetInferGrid(GridPos pos) const { return inferGrid[static_cast<std::size_t>(CellKey(pos))]; }

// Codes: 0 open, 1 match, 2 a cross that was set as a mark, 3 a cross that follows from a match.
// After writing the cell's code this works out the 3s of its grid again, so the result depends on
// the marks alone and not on the order they were set in.
void LogicGrid::SetInferGrid(GridPos pos, CellState stat) {
  int key = CellKey(pos);
  const char16_t before = inferGrid[static_cast<std::size_t>(key)];
  const char16_t after = stat == CellState::XCheck ? 2 : stat == CellState::VCheck ? 1 : 0;
  inferGrid[static_cast<std::size_t>(key)] = after;
  // The counts hold matches per matrix row and column, so they move only when the cell becomes or
  // stops being a match; a repeated match must not count twice.
  if ((before == 1) != (after == 1)) {
    const int delta = after == 1 ? 1 : -1;
    rowMatches[static_cast<std::size_t>(key / matrixSize)] += delta;
    colMatches[static_cast<std::size_t>(key % matrixSize)] += delta;
  }
  const int n = countItem;
  const int r0 = n * (countCategory - 1 - pos.hcat);
  const int k0 = n * pos.vcat;
  // The 3s are dropped first because a removed match cannot tell which of them another match still
  // needs. With matches at (0, 0) and (1, 1), removing the first frees (0, 2), while (0, 1) stays
  // crossed through column 1.
  for (int r = r0; r < r0 + n; ++r) {
    for (int c = k0; c < k0 + n; ++c) {
      if (Code(r, c) == 3) SetCode(r, c, 0);
    }
  }
  for (int r = r0; r < r0 + n; ++r) {
    for (int c = k0; c < k0 + n; ++c) {
      if (Code(r, c) != 1) continue;
      for (int m = 0; m < n; ++m) {
        // Only open cells become 3; a cross set as a mark stays 2 and so survives the removal of
        // the match.
        if (Code(r, k0 + m) == 0) SetCode(r, k0 + m, 3);
        if (Code(r0 + m, c) == 0) SetCode(r0 + m, c, 3);
      }
    }
  }
}

void LogicGrid::ZeroInferGrid() {
  std::fill(inferGrid.begin(), inferGrid.end(), 0);
  rowMatches.assign(static_cast<std::size_t>(matrixSize), 0);
  colMatches.assign(static_cast<std::size_t>(matrixSize), 0);
}

void LogicGrid::ResetInferGrid() {
  ZeroInferGrid();
  cellState.ForEach([this](GridPos pos, CellState state) { SetInferGrid(pos, state); });
}

bool LogicGrid::IsXAuto(GridPos pos) const { return GetInferGrid(pos) == 3; }

std::string LogicGrid::GetPlayTime() const {
  // Saturate instead of overflowing on absurd saved times.
  double seconds = std::trunc(static_cast<double>(playTime));
  // A time that is not a number leaves t at 0. A time of 3725.9 is cut to 3725 and shows as
  // 01:02:05.
  int t = 0;
  if (seconds >= static_cast<double>(std::numeric_limits<int>::max())) {
    t = std::numeric_limits<int>::max();
  } else if (seconds <= static_cast<double>(std::numeric_limits<int>::min())) {
    t = std::numeric_limits<int>::min();
  } else if (!std::isnan(seconds)) {
    t = static_cast<int>(seconds);
  }
  return Orvek::Utility::Format("{0:00}:{1:00}:{2:00}", t / 3600, (t / 60) % 60, t % 60);
}

// ---- Checks ----

bool LogicGrid::IsMiss() const {
  bool miss = false;
  cellState.ForEach([&](GridPos pos, CellState state) {
    if (!miss && getMissClueNo(pos, state) >= 0) miss = true;
  });
  return miss;
}

// Gives the lowest number of a clue the mark contradicts, or -1. IndexClue files clues in
// ascending order, so the quick path also meets the lowest number first. Greater and Less clues
// are never reported.
int LogicGrid::getMissClueNo(GridPos pos, CellState stat) const {
  if (stat == CellState::None) return -1;
  if (pos.vcat < 0 || pos.vcat >= countCategory || pos.hcat < 0 || pos.hcat >= countCategory || pos.vidx < 0 ||
      pos.vidx >= countItem || pos.hidx < 0 || pos.hidx >= countItem) {
    throw IndexOutOfRangeError();
  }
  if (equalClueOffBoard || richClues || !pos.IsRegular()) return MissClueNoGeneral(pos, stat);
  // Only Equal and NotEqual clues of the cell's own grid can be contradicted.
  for (int i : gridClues[static_cast<std::size_t>(pos.vcat * countCategory + pos.hcat)]) {
    const ClueInfo& c = clueInfo[static_cast<std::size_t>(i)];
    const Clue::Opecode op = clueList[static_cast<std::size_t>(i)].op();
    if ((c.c1 == pos.vcat && c.p1 == pos.vidx && c.c2 == pos.hcat && c.p2 == pos.hidx) ||
        (c.c1 == pos.hcat && c.p1 == pos.hidx && c.c2 == pos.vcat && c.p2 == pos.vidx)) {
      if (op == Clue::Opecode::NotEqual && stat == CellState::VCheck) return i;
      if (op == Clue::Opecode::Equal && stat == CellState::XCheck) return i;
    }
    if (stat == CellState::VCheck && op == Clue::Opecode::Equal) {
      // A match in the row or the column of an Equal clue's cell, but not in both, takes one of
      // its items away. For a clue joining positions 1 and 2, a match at (1, 3) contradicts it,
      // while (1, 2) and (0, 3) do not.
      if (pos.vcat == c.c1 && pos.hcat == c.c2) {
        if ((pos.vidx == c.p1) != (pos.hidx == c.p2)) return i;
      } else if (pos.vcat == c.c2 && pos.hcat == c.c1) {
        if ((pos.vidx == c.p2) != (pos.hidx == c.p1)) return i;
      }
    }
  }
  return -1;
}

// Compares the clues by their items rather than by stored indices, which lets it handle the
// three-item clues too. For an Equal clue and a match it looks up both items, which raises a key
// error when one is not on the board.
int LogicGrid::MissClueNoGeneral(GridPos pos, CellState stat) const {
  CategoryItem V = GetCategoryItem(pos.vcat, pos.vidx);
  CategoryItem H = GetCategoryItem(pos.hcat, pos.hidx);
  auto pairs = [&](CategoryItem a, CategoryItem b) { return (a == V && b == H) || (a == H && b == V); };
  for (int i = 0; i < CountClue(); ++i) {
    const Clue& clue = clueList[static_cast<std::size_t>(i)];
    if (clue.op() == Clue::Opecode::NeitherNor) {
      if (stat == CellState::VCheck && (pairs(clue.v1(), clue.v2()) || pairs(clue.v1(), clue.v3()))) return i;
      continue;
    }
    if (clue.op() == Clue::Opecode::EitherOr) {
      // A match of the two it keeps apart, or a mark that with the other cell's mark
      // leaves v1 with both or with neither.
      if (stat == CellState::VCheck && pairs(clue.v2(), clue.v3())) return i;
      for (int side = 0; side < 2; ++side) {
        const CategoryItem mine = side == 0 ? clue.v2() : clue.v3();
        const CategoryItem other = side == 0 ? clue.v3() : clue.v2();
        if (!pairs(clue.v1(), mine)) continue;
        // Two matches or two crosses contradict the clue, while one of each fits it. Only a stored
        // mark in the other cell counts, not an inferred cross.
        const CellState there = GetCellState(GetCrossPosition(clue.v1(), other));
        if (there != CellState::None && there == stat) return i;
      }
      continue;
    }
    if (pairs(clue.v1(), clue.v2())) {
      if (clue.op() == Clue::Opecode::NotEqual && stat == CellState::VCheck) return i;
      if (clue.op() == Clue::Opecode::Equal && stat == CellState::XCheck) return i;
    }
    if (stat == CellState::VCheck && clue.op() == Clue::Opecode::Equal) {
      int c1 = CategoryIndex(clue.v1().category());
      int c2 = CategoryIndex(clue.v2().category());
      int p1 = SortedPosition(c1, clue.v1());
      int p2 = SortedPosition(c2, clue.v2());
      if (pos.vcat == c1 && pos.hcat == c2) {
        if ((pos.vidx == p1) != (pos.hidx == p2)) return i;
      } else if (pos.vcat == c2 && pos.hcat == c1) {
        if ((pos.vidx == p2) != (pos.hidx == p1)) return i;
      }
    }
  }
  return -1;
}

bool LogicGrid::IsClear() const {
  if (IsMiss()) return false;
  const int n = countItem;
  // One flag for each category and answer group, set by a correct match. Each item must take part
  // in at least one, but not every pair needs a mark: with 3 categories of 4 items, the 8 matches
  // of category 0 with 1 and 2 set all 12 flags.
  std::vector<char> flags(static_cast<std::size_t>(countCategory * n), 0);
  bool wrong = false;
  cellState.ForEach([&](GridPos pos, CellState state) {
    if (wrong || state != CellState::VCheck) return;
    int gv = AnswerGroup(pos.vcat, pos.vidx);
    int gh = AnswerGroup(pos.hcat, pos.hidx);
    if (gv != gh) {
      wrong = true;
      return;
    }
    // SetCategoryItemToAnswerGroupIndex can bring in other group numbers, and one of n or more
    // would write outside its category's flags.
    if (gv < 0 || gv >= n) throw IndexOutOfRangeError();
    flags[static_cast<std::size_t>(pos.vcat * n + gv)] = 1;
    flags[static_cast<std::size_t>(pos.hcat * n + gh)] = 1;
  });
  if (wrong) return false;
  return std::all_of(flags.begin(), flags.end(), [](char f) { return f != 0; });
}

bool LogicGrid::IsFillGridLine() const {
  const int N = matrixSize;
  const int n = countItem;
  if (N < 1) return true;
  // a stands for the first n columns, category 0 against the others; b for the first n rows, the
  // last category against the others. One full and correct band is enough, because the partners of
  // each item then follow from it. A wrong decided cell in either band gives false even when the
  // other is full.
  bool a = true;
  bool b = true;
  // A decided cell is right when it is a match exactly where the answer matches.
  auto wrong = [this](int h, int v) { return (Code(h, v) == 1) != IsCorrect(GetInferGridPos(h, v)); };
  for (int i = 0; i < N && (a || b); ++i) {
    for (int j = 0; j < n && (a || b); ++j) {
      if (Code(i, j) == 0) {
        a = false;
      } else if (wrong(i, j)) {
        return false;
      }
      if (Code(j, i) == 0) {
        b = false;
      } else if (wrong(j, i)) {
        return false;
      }
    }
  }
  return a || b;
}

// Walks only the pairs with vcat < hcat, since the rest of the matrix has no cells and its 0 codes
// would be reported as empty. Inferred crosses count as filled. An unmarked board of 3 categories
// of 4 items gives 3 * 16 = 48 cells.
std::vector<GridPos> LogicGrid::GetEmptyCell() const {
  std::vector<GridPos> cells;
  const int n = countItem;
  const int C = countCategory;
  for (int vcat = 0; vcat <= C - 2; ++vcat) {
    for (int hcat = vcat + 1; hcat <= C - 1; ++hcat) {
      for (int vidx = 0; vidx < n; ++vidx) {
        for (int hidx = 0; hidx < n; ++hidx) {
          if (Code(n * (C - 1 - hcat) + hidx, n * vcat + vidx) == 0) cells.emplace_back(hcat, vcat, hidx, vidx);
        }
      }
    }
  }
  return cells;
}

bool LogicGrid::IsFill() const { return GetEmptyCell().empty(); }

// Clue states and the history are left as they are.
void LogicGrid::ClearMarks() {
  cellState.Clear();
  ZeroInferGrid();
}

}  // namespace LogicPuzzle
