#pragma once
// MoveHistory: a board's recorded moves, grouped into the steps the player undoes and
// redoes, and the steps undone since the last new move.
//
// Entries are kept oldest first, each the state after its move; they are what the game
// record saves. Steps are runs of consecutive entries: a move made outside BeginStep /
// EndStep is a step of its own, the moves made inside one outermost pair form one step.
// Steps are not part of the record. The history knows nothing of what an entry means:
// taking a move back (finding the state before it) is the board's work.
//
// A template only because its entry, LogicGrid::StepAction, is nested in the class that
// holds the history; it is instantiated for that type alone (move_history.cpp).
//
// Ownership: a plain value held by its LogicGrid; copied with it. Main thread only.
#include <cstddef>
#include <optional>
#include <vector>

namespace LogicPuzzle {

template <class Entry>
class MoveHistory {
 public:
  const std::vector<Entry>& Entries() const noexcept { return entries_; }
  bool CanUndo() const noexcept { return !entries_.empty(); }
  bool CanRedo() const noexcept { return !redo_.empty(); }
  std::size_t StepCount() const noexcept { return starts_.size(); }
  // Entries in the most recent step; 0 when there is none.
  std::size_t LastStepSize() const noexcept;

  // Nested pairs join the outermost; an EndStep without a BeginStep does nothing.
  void BeginStep() noexcept;
  void EndStep() noexcept;

  // Records a new move: it joins the open step or starts a step of its own, and drops
  // what was undone.
  void Record(const Entry& entry);
  // Removes the most recent entry; its step shortens, or goes when it held only that
  // entry. The redo list is left alone: the caller says whether this is an undo (then
  // it keeps the entry with KeepUndone) or part of a new move (then DropRedo).
  std::optional<Entry> Pop();
  // Keeps an undone step, first made first, as the next one to redo. An empty step is
  // not kept.
  void KeepUndone(std::vector<Entry> step);
  void DropRedo() noexcept { redo_.clear(); }
  // Takes the last undone step off the redo list and records it again as one step
  // (joining the open step, if any), without dropping the other undone steps; returns
  // its entries, first made first, for the caller to apply. Empty when nothing is kept.
  std::vector<Entry> Redo();

  // No entries, no steps, nothing to redo, no open step.
  void Clear() noexcept;

 private:
  void Push(const Entry& entry);

  std::vector<Entry> entries_;
  // Index of each step's first entry, ascending; every step holds at least one entry.
  std::vector<std::size_t> starts_;
  // Undone steps, the next to redo last; each first made first.
  std::vector<std::vector<Entry>> redo_;
  int depth_ = 0;          // open BeginStep calls
  bool joinLast_ = false;  // the open step has an entry: the next one joins the last step
};

}  // namespace LogicPuzzle
