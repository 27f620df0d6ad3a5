/*
 * Describes the game screen to a screen reader by comparing the board, once a frame, with a stored
 * picture of it. Build names the view's objects and takes that picture whenever the view or the
 * board is another object; Follow then finds the differences, updates the descriptions, speaks
 * them and stores the new state. UpdateFocus runs last and points the reader at the cursor's cell
 * or clue. Follow relies on its order: the old step count, history and hint flag are read before
 * they are overwritten.
 */
#include "screens/board_accessibility.h"

#include <algorithm>

#include "base/format.h"
#include "engine/accessibility.h"
#include "framework/view_controller_manager.h"
#include "puzzle/conflict_check.h"
#include "screens/board_view.h"
#include "screens/in_game_aids.h"
#include "screens/in_game_view_controller.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

namespace Platform = Orvek::Platform;
using Orvek::TextData;
using Platform::Accessible;
using Platform::AccessibleRole;
using Platform::GameObject;
namespace Accessibility = Platform::Accessibility;

namespace {

// The text table's words when it has them, English otherwise.
std::string Word(std::string_view id, std::string_view english) {
  if (auto text = TextData::Optional(id)) return *text;
  return std::string(english);
}

std::size_t ConflictCount(const LogicGrid& board) {
  // Zero while conflicts are not shown, so the reader is told no more than the screen tells.
  return InGameAids::ConflictsShown() ? ConflictCheck::Find(board).size() : 0;
}

// The shown texts of a screen laid over the game (the hint card), joined.
std::string TextsOf(const GameObject& object) {
  std::string out;
  // Describe covers the whole scene, so the nodes are narrowed to text nodes below the given
  // object; texts of the board behind the card stay out.
  for (const Platform::AccessibleNode& node : Accessibility::Describe(*object.GetScene())) {
    if (node.role != AccessibleRole::Text || !node.object || !node.object->IsChildOf(&object)) continue;
    if (!out.empty()) out += ' ';
    out += node.name;
  }
  return out;
}

}  // namespace

BoardAccessibility& BoardAccessibility::Attach(InGameViewController& screen) {
  // Reuses the component when there is one, as a second would announce each change twice.
  if (auto* own = screen.GetComponent<BoardAccessibility>()) return *own;
  return *screen.Object()->AddComponent<BoardAccessibility>();
}

std::string BoardAccessibility::MarkWord(LogicGrid::CellState state) {
  switch (state) {
    case LogicGrid::CellState::VCheck: return Word("A11Y_MATCH", "match");
    case LogicGrid::CellState::XCheck: return Word("A11Y_EXCLUDED", "excluded");
    case LogicGrid::CellState::None: break;
  }
  return Word("A11Y_EMPTY", "empty");
}

std::string BoardAccessibility::CellName(const LogicGrid& board, GridPos pos) {
  // The row's item comes first, then the column's.
  return Accessibility::PlainText(board.GetCategoryItem(pos.vcat, pos.vidx).ToReadableString()) + ", " +
         Accessibility::PlainText(board.GetCategoryItem(pos.hcat, pos.hidx).ToReadableString());
}

std::string BoardAccessibility::CellState(const LogicGrid& board, GridPos pos) {
  return MarkWord(board.GetCellState(pos));
}

InGameViewController* BoardAccessibility::Screen() const { return GetComponent<InGameViewController>(); }

void BoardAccessibility::OnAfterFrame() {
  InGameViewController* screen = Screen();
  // Until the screen has both a view and a board there is nothing to describe, and the functions
  // below dereference both unchecked.
  if (!screen || !screen->View() || !screen->logicGrid) return;
  // Compared by address. Build takes the new board's state as already known, so the Follow after
  // it does not read a whole fresh board out as changes.
  if (screen->View() != view_ || screen->logicGrid.get() != board_) Build(*screen);
  Follow(*screen);
  UpdateFocus(*screen);
}

void BoardAccessibility::Build(const InGameViewController& screen) {
  const BoardView& view = *screen.View();
  const LogicGrid& board = *screen.logicGrid;
  view_ = &view;
  board_ = &board;
  cells_.clear();
  marks_.clear();
  const int n = view.Categories();
  const int m = view.Items();
  GameObject* grid = view.OuterGrid();
  if (grid) {
    Accessible& a = Accessible::Of(*grid);
    a.SetRole(AccessibleRole::Grid);
    a.SetName(Word("A11Y_BOARD", "Board"));
  }
  // The item titles head the table's rows and columns, so a reader moving along a row
  // hears the column's item and moving down a column the row's.
  const auto item = [&](int category, int idx) {
    return Accessibility::PlainText(board.GetCategoryItem(category, idx).ToReadableString());
  };
  // Rows belong to categories 0 to n-2. With 5 items, item 2 of category 1 heads row 1 * 5 + 2 =
  // 7; the -1 stands in for the column a row header does not have.
  for (int vcat = 0; vcat < n - 1; ++vcat)
    for (int vidx = 0; vidx < m; ++vidx)
      if (GameObject* label = view.RowLabel(vcat, vidx)) {
        Accessible& a = Accessible::Of(*label);
        a.SetRole(AccessibleRole::RowHeader);
        a.SetName(item(vcat, vidx));
        a.SetCellPosition(vcat * m + vidx, -1);
        a.SetHeaderOf(grid);
      }
  // Columns start at the last category and go down to 1. With 4 categories of 5 items, item 3 of
  // category 2 heads column (3 - 2) * 5 + 3 = 8.
  for (int hcat = n - 1; hcat > 0; --hcat)
    for (int hidx = 0; hidx < m; ++hidx)
      if (GameObject* label = view.ColumnLabel(hcat, hidx)) {
        Accessible& a = Accessible::Of(*label);
        a.SetRole(AccessibleRole::ColumnHeader);
        a.SetName(item(hcat, hidx));
        a.SetCellPosition(-1, ((n - 1) - hcat) * m + hidx);
        a.SetHeaderOf(grid);
      }
  // The table the cursor walks: rows by category and item, columns by sub-grid from the left.
  for (int vcat = 0; vcat < n - 1; ++vcat)
    for (int vidx = 0; vidx < m; ++vidx)
      for (int hcat = n - 1; hcat > vcat; --hcat)
        for (int hidx = 0; hidx < m; ++hidx) {
          const GridPos pos(hcat, vcat, hidx, vidx);
          GameObject* cell = view.Cell(pos);
          // Skipped before either push_back, so cells_ and marks_ stay parallel: the same index
          // means the same cell in both, which Follow depends on.
          if (!cell) continue;
          Accessible& a = Accessible::Of(*cell);
          a.SetRole(AccessibleRole::Cell);
          a.SetName(CellName(board, pos));
          a.SetState(CellState(board, pos));
          a.SetCellPosition(vcat * m + vidx, ((n - 1) - hcat) * m + hidx);
          cells_.push_back(pos);
          marks_.push_back(board.GetCellState(pos));
        }
  if (GameObject* list = view.ClueList()) {
    Accessible& a = Accessible::Of(*list);
    a.SetRole(AccessibleRole::List);
    a.SetName(Word("A11Y_CLUES", "Clues"));
  }
  // Sized by the board's clues, not by the lines found, so a clue without a line is still watched
  // and announced.
  clues_.assign(static_cast<std::size_t>(board.CountClue()), LogicGrid::ClueState::None);
  for (int no = 0; no < board.CountClue(); ++no) {
    clues_[static_cast<std::size_t>(no)] = board.GetClueState(no);
    GameObject* line = view.ClueLine(no);
    if (!line) continue;
    Accessible& a = Accessible::Of(*line);
    a.SetRole(AccessibleRole::ListItem);
    // The sentence without its number, which the list's order says.
    a.SetName(Accessibility::PlainText(board.GetClue(no).ToReadableString()));
    a.SetState(board.GetClueState(no) == LogicGrid::ClueState::Used ? Word("A11Y_USED", "used") : std::string());
  }
  steps_ = board.StepCount();
  history_ = board.History();
  // Steps undone before this point are not known here, so redoing one of them is announced as a
  // plain move.
  undoneSteps_.clear();
  hintOpen_ = screen.openHint;
  // A board that is already solved when first described is not announced as solved.
  solved_ = board.IsClear();
  conflicts_ = ConflictCount(board);
}

void BoardAccessibility::Follow(InGameViewController& screen) {
  const BoardView& view = *screen.View();
  const LogicGrid& board = *screen.logicGrid;
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    const LogicGrid::CellState now = board.GetCellState(cells_[i]);
    // Storing the new mark right away makes each change count in one frame only.
    if (now == marks_[i]) continue;
    marks_[i] = now;
    changed.push_back(i);
    if (GameObject* cell = view.Cell(cells_[i])) Accessible::Of(*cell).SetState(MarkWord(now));
  }
  std::vector<int> toggled;
  for (std::size_t no = 0; no < clues_.size(); ++no) {
    const LogicGrid::ClueState now = board.GetClueState(static_cast<int>(no));
    if (now == clues_[no]) continue;
    clues_[no] = now;
    toggled.push_back(static_cast<int>(no));
    if (GameObject* line = view.ClueLine(static_cast<int>(no)))
      Accessible::Of(*line).SetState(now == LogicGrid::ClueState::Used ? Word("A11Y_USED", "used") : std::string());
  }

  const bool undone = board.StepCount() < steps_;
  // FollowRedo alters undoneSteps_, so it must run only when steps were added, and before history_
  // is replaced below, because it compares against the old history.
  const bool redone = board.StepCount() > steps_ && FollowRedo(board);
  if (undone) {
    // What went, kept to know its redo; the history holds what is left.
    const std::size_t left = std::min(board.History().size(), history_.size());
    // With 7 entries before and 4 after, left is 4 and entries 4 to 6 are kept as the undone step.
    undoneSteps_.emplace_back(history_.begin() + static_cast<std::ptrdiff_t>(left), history_.end());
  }
  if (!board.CanRedo()) undoneSteps_.clear();
  // The copy is made only when the length differs, which spares copying the history on every
  // frame.
  if (board.History().size() != history_.size()) history_ = board.History();
  // The card was open last frame and is closed now, so a change seen in this same frame is spoken
  // as the hint's move. This needs hintOpen_ from the last frame, which is updated further down.
  const bool hinted = hintOpen_ && !screen.openHint;
  if (!changed.empty() || !toggled.empty()) {
    std::string text;
    if (!changed.empty()) {
      // The cell the move was made on speaks first; the board's own exclusions follow.
      const GridPos cursor = screen.CursorPos();
      auto first = std::find_if(changed.begin(), changed.end(), [&](std::size_t i) { return cells_[i] == cursor; });
      // When the cursor's cell is not among the changes, the first changed cell in scan order
      // speaks instead.
      if (first == changed.end()) first = changed.begin();
      const GridPos pos = cells_[*first];
      text = CellName(board, pos) + ": " + MarkWord(board.GetCellState(pos));
      // With 5 changed cells one is named and the text ends in "and 4 more cells".
      if (changed.size() > 1)
        text += Orvek::Utility::Format(Word("A11Y_MORE_CELLS", ", and {0} more cells"), changed.size() - 1);
    }
    for (int no : toggled) {
      if (!text.empty()) text += ". ";
      text += Orvek::Utility::Format(board.GetClueState(no) == LogicGrid::ClueState::Used
                                         ? Word("A11Y_CLUE_USED", "Clue {0} used")
                                         : Word("A11Y_CLUE_UNUSED", "Clue {0} not used"),
                                     no + 1);
    }
    if (undone) text = Word("A11Y_UNDONE", "Undone") + ": " + text;
    else if (redone) text = Word("A11Y_REDONE", "Redone") + ": " + text;
    else if (hinted) text = Word("A11Y_HINT_APPLIED", "Hint") + ": " + text;
    Accessibility::Announce(std::move(text));

    const std::size_t conflicts = ConflictCount(board);
    // Only a rise is spoken: going from 1 to 2 is announced, from 2 to 1 is not. The count is
    // taken only after a change, as it searches the whole board.
    if (conflicts > conflicts_) Accessibility::Announce(Word("A11Y_CONFLICT", "Conflict: a mark contradicts the clues"));
    conflicts_ = conflicts;
  }
  steps_ = board.StepCount();

  // The card's text once it is the top screen.
  if (screen.openHint && !hintOpen_) hintPending_ = true;
  // The request stays pending over frames, because the card may not yet be on top or active when
  // openHint is set. Closing the card first drops it, and an empty text is tried again next frame.
  if (hintPending_) {
    Orvek::ViewControllerManager* manager = screen.manager.Get();
    Orvek::ViewController* top = manager ? manager->GetStackTopViewController() : nullptr;
    if (!screen.openHint) {
      hintPending_ = false;
    } else if (top && top != &screen && top->Object()->ActiveInHierarchy()) {
      if (std::string text = TextsOf(*top->Object()); !text.empty()) {
        Accessibility::Announce(Word("A11Y_HINT", "Hint") + ": " + text);
        hintPending_ = false;
      }
    }
  }
  hintOpen_ = screen.openHint;

  const bool solved = board.IsClear();
  // Spoken on the step from unsolved to solved, so not on every frame after it, but again if the
  // board is undone and solved once more.
  if (solved && !solved_) Accessibility::Announce(Word("RESULT_CLEAR", "Solved!"));
  solved_ = solved;
}

bool BoardAccessibility::FollowRedo(const LogicGrid& board) {
  if (undoneSteps_.empty()) return false;
  const std::vector<LogicGrid::StepAction>& step = undoneSteps_.back();
  const std::vector<LogicGrid::StepAction>& now = board.History();
  // The size test has to come first: it proves that the new history is long enough for the range
  // std::equal reads. With 4 old entries and an undone step of 3, there must be 7 now, and entries
  // 4 to 6 must match the step.
  const bool same = now.size() == history_.size() + step.size() &&
                    std::equal(step.begin(), step.end(), now.begin() + static_cast<std::ptrdiff_t>(history_.size()));
  if (!same) {
    // A new move: nothing undone is left to redo.
    undoneSteps_.clear();
    return false;
  }
  // The step is back in the history; the one undone before it becomes the next candidate.
  undoneSteps_.pop_back();
  return true;
}

void BoardAccessibility::UpdateFocus(const InGameViewController& screen) {
  Orvek::ViewControllerManager* manager = screen.manager.Get();
  // While another screen or the hint card is on top the focus is left alone, so the reader is not
  // pulled back to the board.
  if (!manager || manager->GetStackTopViewController() != &screen || screen.openHint) return;
  const BoardView& view = *screen.View();
  GameObject* target = screen.ClueFocus() ? view.ClueLine(screen.ClueCursor()) : view.Cell(screen.CursorPos());
  if (target) Accessibility::SetFocus(target);
}

}  // namespace LogicPuzzle
