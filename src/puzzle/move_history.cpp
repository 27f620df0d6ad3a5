/*
 * Stores moves in one flat list plus the index where each step starts, so a step needs no
 * container of its own. Record and Redo both append through Push, but only Record drops the undone
 * steps. Undoing is split: the caller takes entries off with Pop and hands them back through
 * KeepUndone.
 */
#include "puzzle/move_history.h"

#include <utility>

#include "puzzle/logic_grid.h"

namespace LogicPuzzle {

template <class Entry>
std::size_t MoveHistory<Entry>::LastStepSize() const noexcept {
  return starts_.empty() ? 0 : entries_.size() - starts_.back();
}

template <class Entry>
void MoveHistory<Entry>::BeginStep() noexcept {
  if (depth_++ == 0) joinLast_ = false;
}

template <class Entry>
void MoveHistory<Entry>::EndStep() noexcept {
  if (depth_ == 0) return;
  if (--depth_ == 0) joinLast_ = false;
}

template <class Entry>
void MoveHistory<Entry>::Push(const Entry& entry) {
  if (!joinLast_) starts_.push_back(entries_.size());
  entries_.push_back(entry);
  joinLast_ = depth_ > 0;
}

template <class Entry>
void MoveHistory<Entry>::Record(const Entry& entry) {
  redo_.clear();
  Push(entry);
}

template <class Entry>
std::optional<Entry> MoveHistory<Entry>::Pop() {
  if (entries_.empty()) return std::nullopt;
  Entry entry = entries_.back();
  entries_.pop_back();
  // With starts 0 and 2 and three entries, a pop leaves size 2, so the last step is now empty and
  // must go.
  if (starts_.back() == entries_.size()) {
    starts_.pop_back();
    // The open step, if it was this one, is gone: its next move starts it afresh.
    joinLast_ = false;
  }
  return entry;
}

template <class Entry>
void MoveHistory<Entry>::KeepUndone(std::vector<Entry> step) {
  if (!step.empty()) redo_.push_back(std::move(step));
}

template <class Entry>
std::vector<Entry> MoveHistory<Entry>::Redo() {
  if (redo_.empty()) return {};
  std::vector<Entry> step = std::move(redo_.back());
  redo_.pop_back();
  // The pair makes the entries one step; Push is used because Record would clear the remaining
  // undone steps.
  BeginStep();
  for (const Entry& entry : step) Push(entry);
  EndStep();
  return step;
}

template <class Entry>
void MoveHistory<Entry>::Clear() noexcept {
  entries_.clear();
  starts_.clear();
  redo_.clear();
  depth_ = 0;
  joinLast_ = false;
}

template class MoveHistory<LogicGrid::StepAction>;

}  // namespace LogicPuzzle
