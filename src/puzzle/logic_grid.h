#pragma once
// LogicGrid: the state of one game. It holds the hidden answer, the clues, the player's
// marks on cells and clues, the move history for undo and redo, the play time and the inference
// matrix (which cells a match elsewhere excludes automatically). It answers the
// screens' questions about the board and runs the hint engine on it.
//
// Items are addressed on the board by (category index, sorted position), never by their
// answer row, so nothing the board shows reveals the answer.
//
// Ownership: a plain object owned by whoever made it (the game screen, or the puzzle
// generator for its work board). Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/json/json_value.h"
#include "puzzle/category.h"
#include "puzzle/category_item.h"
#include "puzzle/clue.h"
#include "puzzle/grid_pos.h"
#include "puzzle/move_history.h"
#include "puzzle/puzzle_data.h"

namespace LogicPuzzle {

class LogicGrid {
 public:
  enum class CellState : int { None = 0, XCheck = 1, VCheck = 2 };
  enum class ClueState : int { None = 0, Used = 1 };

  // One entry of the move history. It records the state after the move; the state
  // before is always found in older entries.
  class StepAction {
   public:
    enum class ActionType : int { NoneCheck = 0, XCheck = 1, VCheck = 2, ClueNone = 3, ClueUsed = 4 };

    // type = hash mod 10, pos = hash / 10 (truncating); any digit is accepted.
    explicit StepAction(int hash) noexcept;
    StepAction(CellState cell, GridPos pos) noexcept;
    StepAction(ClueState state, int clueNo) noexcept;

    bool IsCheck() const noexcept;
    bool IsClue() const noexcept;
    CellState GetCheckState() const noexcept;
    ClueState GetClueState() const noexcept;
    GridPos GetCheckPos() const noexcept;
    int GetClueNo() const noexcept { return pos; }
    // type + pos * 10.
    int Serialize() const noexcept;

    bool operator==(const StepAction&) const noexcept = default;

    ActionType type = ActionType::NoneCheck;
    // The cell's hash code for a cell entry, the clue number for a clue entry.
    int pos = 0;
  };

  // A step the player can take, with its justification. Holds items, not cells, so it
  // stays meaningful while the board changes.
  class Hint {
   public:
    enum class HintType : int { VMiss = 0, XMiss = 1, XCheck = 2, VCheck = 3 };

    Hint(HintType ht, CategoryItem r1, CategoryItem r2) : hint(ht), ci1(r1), ci2(r2) {}

    // {"o": "c", "n": clueNo, "c": compact clue text}; callers pass the 1-based number.
    void AddReason(const Clue& clue, int clueNo);
    // {"o": "==" for VCheck, "!=" otherwise, "r1": v1, "r2": v2}.
    void AddReason(CategoryItem v1, CellState cell, CategoryItem v2);

    // The explanation from the text table. Reasons whose texts do not parse raise the
    // item and clue parse errors.
    std::string ToReadableString() const;

    HintType hint;
    // For grid hints ci1 is the item of the smaller category index; for clue hints the
    // clue's v1.
    CategoryItem ci1;
    CategoryItem ci2;
    // In the order added; empty until the first reason.
    std::vector<Orvek::Utility::JsonObject> reason;
  };

  // ---- Construction ----

  LogicGrid(int level, const PuzzleData& puzzle);
  explicit LogicGrid(const AnswerMatrix& answer, const std::vector<Clue>& clues = {});
  // Restores a saved game record, replaying its history. A malformed record raises
  // ArgumentOutOfRangeError, IndexOutOfRangeError or the item and clue parse errors.
  explicit LogicGrid(const Orvek::Utility::JsonObject& data);

  // Builds the derived tables from an answer matrix ([rows = items, columns =
  // categories]) and starts a fresh game. Leaves level and play time alone. A matrix
  // that is empty, ragged, mixes categories in a column or repeats a category or an
  // item raises ArgumentOutOfRangeError.
  void Setup(const AnswerMatrix& matrix, const std::vector<Clue>& clues);

  // ---- Queries about the puzzle ----

  int GetLevel() const noexcept { return level; }
  int CountCategory() const noexcept { return countCategory; }
  int CountItem() const noexcept { return countItem; }
  int CountClue() const noexcept { return static_cast<int>(clueList.size()); }
  Category GetCategory(int catno) const;
  CategoryItem GetCategoryItem(int catno, int idxno) const;
  CategoryItem GetAnswerCategoryItem(int catno, int index) const;
  CategoryItem FindAnswerCategoryItem(CategoryItem citem, Category category) const;
  // ArgumentOutOfRangeError outside the clue list.
  Clue GetClue(int n) const;
  void AddClue(const Clue& clue);
  // True when a clue of the master levels (EitherOr, NeitherNor) is among the clues: only
  // then do the rules for those clues and the master levels' grid rule run, so a board of
  // the seeded levels is solved and hinted exactly as before.
  bool HasRichClues() const noexcept { return richClues; }
  // True when a Greater or Less clue runs from category v1 to category v2.
  bool ExistComparisonClue(Category v1, Category v2) const;
  CategoryItem GetNormalVertical(const Clue& clue) const;
  CategoryItem GetNormalHorizontal(const Clue& clue) const;
  GridPos GetCrossPosition(CategoryItem v1, CategoryItem v2) const;
  GridPos GetInferGridPos(int h, int v) const;
  bool IsCorrect(GridPos pos) const;

  const std::unordered_map<CategoryItem, int>& CategoryItemToAnswerGroupIndex() const noexcept {
    return categoryItemToAnswerGroupIndex;
  }
  void SetCategoryItemToAnswerGroupIndex(std::unordered_map<CategoryItem, int> map);

  // ---- Marks and moves ----

  CellState GetCellState(GridPos pos) const;
  StepAction SetCellState(GridPos pos, CellState state);
  ClueState GetClueState(int clueNo) const;
  // Note the argument order: state first.
  StepAction SetClueState(ClueState state, int clueNo);
  // Takes back the most recent recorded entry alone (its step shortens, or goes when
  // that was its only entry) and keeps it to redo; nothing when the history is empty.
  std::optional<StepAction> Undo();

  // Moves made between BeginStep() and the matching EndStep() undo and redo as one step
  // (a stroke, a hint). Nested pairs join the outermost; an EndStep without a
  // BeginStep does nothing; a step in which nothing was recorded leaves no step.
  void BeginStep();
  void EndStep();
  // Undoes the last step and restores exactly the board before it. Returns the
  // entries undone, last made first, each as recorded (the state after its move),
  // so a view can redraw their cells and clues; empty when there is nothing to undo.
  std::vector<StepAction> UndoStep();
  // Makes the last undone step again, as new moves; returns the entries it
  // recorded, first made first; empty when there is nothing to redo. Any other move
  // (SetCellState, SetClueState, DoHint, ExecHint) drops what was undone.
  std::vector<StepAction> RedoStep();
  bool CanUndo() const noexcept;
  bool CanRedo() const noexcept;
  // Steps in the history (each one or more entries of History()).
  std::size_t StepCount() const noexcept { return history.StepCount(); }
  // 0 open, 1 matched, 2 excluded by a mark, 3 excluded automatically.
  int GetInferGrid(GridPos pos) const;
  void SetInferGrid(GridPos pos, CellState stat);
  void ResetInferGrid();
  bool IsXAuto(GridPos pos) const;
  void UpdateTime(float deltaSec) noexcept { playTime += deltaSec; }
  float PlayTimeSeconds() const noexcept { return playTime; }
  // "hh:mm:ss".
  std::string GetPlayTime() const;
  float PlaySeconds() const noexcept { return playTime; }

  // The history, oldest entry first.
  const std::vector<StepAction>& History() const noexcept { return history.Entries(); }

  // ---- Checks ----

  bool IsMiss() const;
  // The number of the first clue the mark contradicts directly, or -1.
  int getMissClueNo(GridPos pos, CellState stat) const;
  bool IsClear() const;
  bool IsFillGridLine() const;
  std::vector<GridPos> GetEmptyCell() const;
  bool IsFill() const;

  // ---- Hint engine ----

  std::optional<Hint> GetHint() const;
  std::optional<Hint> GetMissfixHint() const;
  std::optional<Hint> GetClueHint(bool vonry) const;
  std::optional<Hint> SerchInferHint() const;
  std::optional<Hint> VCheckHint(int hcat, int vcat, int hidx, int vidx) const;
  std::optional<Hint> XCheckHint(int hcat, int vcat, int hidx, int vidx) const;
  // Applies an XCheck or VCheck hint as a recorded move; other kinds raise
  // ArgumentOutOfRangeError for "hint".
  void ExecHint(const Hint& hint);
  // Applies any hint (a miss removes the wrong mark); the entries it recorded, none
  // for no hint.
  std::vector<StepAction> DoHint(const std::optional<Hint>& hint);
  // Solves from no marks by the rules: the number of hints applied, or -1 when that
  // does not clear the board. Keeps the history of the moves it made.
  int TryClear();
  // Drops exclusion clues whose every excluded cell follows from the matches deduced
  // without exclusion clues.
  void RemoveUnnecessaryClue();

  // ---- Record ----

  // "level", "mtx", "clue", then "undo" when there is history and "time" when played.
  Orvek::Utility::JsonObject SerializeDictionary() const;

 private:
  // cellState enumerates in a fixed order: a changed value keeps its place, a new entry
  // takes the place most recently vacated, else goes last.
  class CellStateMap {
   public:
    void Reset(int cellCount);
    CellState Get(int key) const;
    void Set(int key, GridPos pos, CellState state);
    void Remove(int key);
    void Clear();
    template <class F>
    void ForEach(F&& f) const {
      for (const auto& slot : slots_) {
        if (slot.used) f(slot.pos, slot.state);
      }
    }
    bool Empty() const noexcept { return count_ == 0; }

   private:
    struct Slot {
      GridPos pos;
      CellState state = CellState::None;
      bool used = false;
    };
    std::vector<Slot> slots_;
    std::vector<int> free_;    // vacated slots, most recent last
    std::vector<int> slotOf_;  // matrix cell -> slot, -1 when absent
    int count_ = 0;
  };

  int Code(int h, int v) const noexcept { return inferGrid[static_cast<std::size_t>(h * matrixSize + v)]; }
  void SetCode(int h, int v, char16_t c) noexcept { inferGrid[static_cast<std::size_t>(h * matrixSize + v)] = c; }
  // Matrix index of a board cell; IndexOutOfRangeError for anything else.
  int CellKey(GridPos pos) const;
  bool IsBoardCell(GridPos pos) const noexcept;
  int CategoryIndex(Category category) const;
  int SortedPosition(int catno, CategoryItem item) const;
  int AnswerGroup(int catno, int idxno) const;
  int CodeOf(CategoryItem a, CategoryItem b) const;
  void CheckClueNo(int clueNo) const;
  void ClearMarks();
  void RebuildGroupCache();
  void ApplyRecordedEntry(const StepAction& entry);
  // Gives the cell or clue of an entry just taken off the history the state the
  // remaining history records for it; the inference matrix is left to the caller.
  void RestoreBefore(const StepAction& undone);

  // Where a clue's items sit on the board, worked out once per clue so the checks and
  // the hint engine need no map lookups. Clues naming items off the board (possible
  // only through AddClue) take the general path, which fails as the lookups do.
  struct ClueInfo {
    int c1 = -1, p1 = -1, c2 = -1, p2 = -1;
    bool fast = false;  // both items on the board, in different categories
  };
  ClueInfo MakeClueInfo(const Clue& clue) const;
  void RebuildClueIndex();
  void IndexClue(int i);
  int MissClueNoGeneral(GridPos pos, CellState stat) const;
  std::optional<Hint> ClueHintOf(int i) const;
  std::optional<Hint> RichClueHintOf(int i) const;
  // Master levels only: an item matched with a third one goes with nothing that third
  // one is excluded from.
  std::optional<Hint> ChainExclusionHint() const;
  // Code of the cell of (category a, position i) and (category b, position j), a != b.
  int PairCode(int a, int i, int b, int j) const noexcept;
  int KeyOf(int ca, int pa, int cb, int pb) const noexcept;

  float playTime = 0;
  CellStateMap cellState;
  std::vector<ClueState> clueState;
  std::vector<Clue> clueList;
  MoveHistory<StepAction> history;
  int countCategory = 0;
  int countItem = 0;
  AnswerMatrix answerGroup;
  std::vector<std::vector<int>> sortedMatrix;
  std::unordered_map<Category, int> categoryToCidx;
  std::unordered_map<CategoryItem, int> categoryItemToIidx;
  std::unordered_map<CategoryItem, int> categoryItemToAnswerGroupIndex;
  int level = 0;
  std::vector<char16_t> inferGrid;
  int matrixSize = 0;  // N = n * (C - 1)

  // Lookups the hint engine makes thousands of times, derived from the maps above.
  std::vector<int> groupOf;        // [catno * n + idxno] -> answer group, -1 when unknown
  std::vector<ClueInfo> clueInfo;  // parallel to clueList
  // Equal and NotEqual clues by grid ([vcat * C + hcat]), in clue order: the only clues
  // a mark in that grid can contradict.
  std::vector<std::vector<int>> gridClues;
  bool equalClueOffBoard = false;
  bool richClues = false;
  // Number of code-1 cells in each matrix row and column, so the rules that look for
  // matches across categories skip lines holding none.
  std::vector<int> rowMatches;
  std::vector<int> colMatches;
  void ZeroInferGrid();
};

extern template class MoveHistory<LogicGrid::StepAction>;

}  // namespace LogicPuzzle
