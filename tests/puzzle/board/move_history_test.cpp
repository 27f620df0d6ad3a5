// Undo and redo by steps: a player's move, a stroke or a hint is one step, and undoing
// it gives back exactly the board before it.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "puzzle/logic_grid.h"

namespace LogicPuzzle {
namespace {

using Testing::BoardView;
using Testing::Cell;
using Testing::Clues;
using Testing::Mark;
using Testing::SmallAnswer;
using Testing::ViewOf;
using CS = LogicGrid::CellState;
using CL = LogicGrid::ClueState;
using HT = LogicGrid::Hint::HintType;
using Entries = std::vector<LogicGrid::StepAction>;

// Replacing a match by an exclusion is one move with one entry, so a single undo must bring back
// both the match and what followed from it.
TEST(UndoStepTest, ExclusionOverAMatchUndoesToTheMatch) {
  LogicGrid g(SmallAnswer());
  const GridPos cell = Cell(g, "A1", "B3");
  const GridPos sameRow = Cell(g, "A1", "B1");
  Mark(g, "A1", "B3", CS::VCheck);
  const BoardView matched = ViewOf(g);
  Mark(g, "A1", "B3", CS::XCheck);
  // With the match gone, nothing excludes the neighbouring cell any more, and it reads as open.
  EXPECT_EQ(g.GetInferGrid(sameRow), 0);

  EXPECT_EQ(g.UndoStep(), (Entries{LogicGrid::StepAction(CS::XCheck, cell)}));
  EXPECT_EQ(g.GetCellState(cell), CS::VCheck);
  EXPECT_EQ(g.GetInferGrid(sameRow), 3);  // the match's exclusions are back too
  EXPECT_EQ(ViewOf(g), matched);

  EXPECT_EQ(g.UndoStep(), (Entries{LogicGrid::StepAction(CS::VCheck, cell)}));
  // Once both moves are undone the board must look the same as one that was never played on.
  EXPECT_EQ(ViewOf(g), ViewOf(LogicGrid(SmallAnswer())));
  EXPECT_FALSE(g.CanUndo());
  EXPECT_TRUE(g.UndoStep().empty());
}

TEST(UndoStepTest, AStrokeUndoesAndRedoesAsOneStep) {
  LogicGrid g(SmallAnswer());
  // The stroke below clears this mark again, so undoing the stroke has to restore an exclusion and
  // not merely empty its cells.
  Mark(g, "A2", "B2", CS::XCheck);
  const BoardView before = ViewOf(g);
  g.BeginStep();
  // Elements of a braced list are evaluated from left to right, so the entries stand in the order
  // in which the moves were made.
  const Entries made{g.SetCellState(Cell(g, "A1", "B1"), CS::XCheck), g.SetCellState(Cell(g, "A1", "B2"), CS::XCheck),
                     g.SetCellState(Cell(g, "A2", "B2"), CS::None)};
  g.EndStep();
  const BoardView after = ViewOf(g);
  // The single mark is one step and the three moves between BeginStep and EndStep are another.
  EXPECT_EQ(g.StepCount(), 2u);

  EXPECT_EQ(g.UndoStep(), (Entries{made[2], made[1], made[0]}));  // last made first
  EXPECT_EQ(ViewOf(g), before);
  EXPECT_TRUE(g.CanRedo());
  EXPECT_EQ(g.RedoStep(), made);  // first made first
  EXPECT_EQ(ViewOf(g), after);
  EXPECT_FALSE(g.CanRedo());
  EXPECT_TRUE(g.RedoStep().empty());
  EXPECT_EQ(g.StepCount(), 2u);
  // Redone, it is still one step.
  EXPECT_EQ(g.UndoStep().size(), 3u);
  EXPECT_EQ(ViewOf(g), before);
}

TEST(UndoStepTest, HintsAreOneStepEach) {
  LogicGrid g(SmallAnswer(), Clues({"A1==B3"}));
  Mark(g, "B4", "c7", CS::XCheck);  // wrong: they belong together
  const BoardView wrong = ViewOf(g);
  // A wrong mark is reported ahead of the clue, so this hint removes the mark, and that removal is
  // recorded as a step.
  g.DoHint(g.GetHint());  // takes the wrong mark away
  const BoardView fixed = ViewOf(g);
  // The wrong mark is gone and the clue A1==B3 is still unmatched, so there is a hint to
  // dereference.
  g.ExecHint(*g.GetHint());  // the clue's match
  EXPECT_EQ(g.GetCellState(Cell(g, "A1", "B3")), CS::VCheck);
  // The three steps are the wrong mark, its removal and the match from the clue.
  EXPECT_EQ(g.StepCount(), 3u);

  g.UndoStep();
  EXPECT_EQ(ViewOf(g), fixed);
  g.UndoStep();
  EXPECT_EQ(ViewOf(g), wrong);
  EXPECT_EQ(g.GetCellState(Cell(g, "B4", "c7")), CS::XCheck);
}

TEST(UndoStepTest, RedoReplaysUndoneStepsNewestUndoneFirst) {
  LogicGrid g(SmallAnswer());
  // Both moves are on one cell, so the order of redo is visible in the mark: a must come back
  // before b, or the cell would end as an exclusion.
  const auto a = g.SetCellState(Cell(g, "A1", "B1"), CS::XCheck);
  const auto b = g.SetCellState(Cell(g, "A1", "B1"), CS::VCheck);
  g.UndoStep();
  g.UndoStep();
  EXPECT_EQ(g.RedoStep(), Entries{a});
  EXPECT_EQ(g.GetCellState(Cell(g, "A1", "B1")), CS::XCheck);
  EXPECT_EQ(g.RedoStep(), Entries{b});
  EXPECT_EQ(g.GetCellState(Cell(g, "A1", "B1")), CS::VCheck);
  EXPECT_EQ(g.History(), (Entries{a, b}));
}

TEST(UndoStepTest, AnyNewMoveDropsWhatWasUndone) {
  const std::vector<std::pair<std::string, std::function<void(LogicGrid&)>>> moves = {
      {"cell", [](LogicGrid& g) { Mark(g, "A3", "B3", CS::XCheck); }},
      {"same cell again", [](LogicGrid& g) { Mark(g, "A1", "B1", CS::XCheck); }},
      {"clue", [](LogicGrid& g) { g.SetClueState(CL::Used, 0); }},
      {"DoHint", [](LogicGrid& g) { g.DoHint(LogicGrid::Hint(HT::XCheck, CategoryItem("A3"), CategoryItem("B1"))); }},
      {"ExecHint",
       [](LogicGrid& g) { g.ExecHint(LogicGrid::Hint(HT::VCheck, CategoryItem("A1"), CategoryItem("B3"))); }},
  };
  for (const auto& [name, move] : moves) {
    SCOPED_TRACE(name);
    LogicGrid g(SmallAnswer(), Clues({"A1==B3"}));
    Mark(g, "A1", "B1", CS::XCheck);
    Mark(g, "A2", "B1", CS::XCheck);
    // Two marks are made and the second undone, so one step is waiting for redo when the new move
    // arrives.
    g.UndoStep();
    ASSERT_TRUE(g.CanRedo());
    move(g);
    EXPECT_FALSE(g.CanRedo());
    const BoardView now = ViewOf(g);
    // A redo after the new move must return nothing and leave the board as it is, not merely
    // report that none is available.
    EXPECT_TRUE(g.RedoStep().empty());
    EXPECT_EQ(ViewOf(g), now);
  }
}

TEST(UndoStepTest, ClueToggledTwiceLeavesNothing) {
  LogicGrid g(SmallAnswer(), Clues({"A1==B3", "A2!=c5"}));
  Mark(g, "A1", "B1", CS::XCheck);
  g.SetClueState(CL::Used, 1);
  // The second toggle takes the first one's entry back out, so both the history and the step count
  // fall back to the single cell move.
  g.SetClueState(CL::None, 1);
  EXPECT_EQ(g.History().size(), 1u);
  EXPECT_EQ(g.StepCount(), 1u);
  EXPECT_EQ(g.GetClueState(1), CL::None);
  // The next undo takes back the cell, not a clue tap.
  EXPECT_EQ(g.UndoStep().front().GetCheckPos(), Cell(g, "A1", "B1"));
  EXPECT_FALSE(g.CanUndo());

  // A toggle undone and redone is one step like any other.
  const auto used = g.SetClueState(CL::Used, 0);
  EXPECT_EQ(g.UndoStep(), Entries{used});
  EXPECT_EQ(g.GetClueState(0), CL::None);
  EXPECT_EQ(g.RedoStep(), Entries{used});
  EXPECT_EQ(g.GetClueState(0), CL::Used);
}

TEST(UndoStepTest, NestedPairsJoinTheOutermostAndStrayEndsDoNothing) {
  LogicGrid g(SmallAnswer());
  // An end without a begin must not upset the nesting count, or the next BeginStep would not open
  // a step properly.
  g.EndStep();  // nothing open: ignored
  g.BeginStep();
  Mark(g, "A1", "B1", CS::XCheck);
  g.BeginStep();
  Mark(g, "A1", "B2", CS::XCheck);
  g.EndStep();
  // The inner EndStep leaves the outer step open, so this mark still belongs to it. Had the inner
  // one closed it, the count below would be 3 instead of 2.
  Mark(g, "A1", "B4", CS::XCheck);
  g.EndStep();
  g.EndStep();  // one too many: ignored
  Mark(g, "A2", "B1", CS::XCheck);
  EXPECT_EQ(g.StepCount(), 2u);

  g.BeginStep();  // records nothing: no step
  g.EndStep();
  EXPECT_EQ(g.StepCount(), 2u);
  // The newest step is the lone mark on A2, and the one before it holds the three marks of the
  // nested strokes.
  EXPECT_EQ(g.UndoStep().size(), 1u);
  EXPECT_EQ(g.UndoStep().size(), 3u);
  EXPECT_FALSE(g.CanUndo());
}

TEST(UndoStepTest, SingleEntryUndoShortensItsStep) {
  LogicGrid g(SmallAnswer());
  Mark(g, "A3", "B3", CS::XCheck);
  g.BeginStep();
  Mark(g, "A1", "B1", CS::XCheck);
  Mark(g, "A1", "B2", CS::XCheck);
  g.EndStep();
  // Undo takes back one entry, here the mark on A1 and B2. The stroke keeps its other entry and so
  // still counts as a step.
  g.Undo();
  EXPECT_EQ(g.StepCount(), 2u);
  EXPECT_EQ(g.UndoStep().size(), 1u);  // what is left of the stroke
  EXPECT_EQ(g.GetCellState(Cell(g, "A1", "B1")), CS::None);
  EXPECT_EQ(g.GetCellState(Cell(g, "A3", "B3")), CS::XCheck);
  // Removing the last entry of a step must remove the step as well, otherwise an empty one would
  // remain to be undone.
  g.Undo();  // the whole of a one-entry step
  EXPECT_EQ(g.StepCount(), 0u);
  EXPECT_FALSE(g.CanUndo());
}

TEST(UndoStepTest, UndoInsideAnOpenStepTakesWhatItHoldsSoFar) {
  LogicGrid g(SmallAnswer());
  Mark(g, "A3", "B3", CS::XCheck);
  g.BeginStep();
  Mark(g, "A1", "B1", CS::XCheck);
  // The undo stops at the start of the open step and does not reach the mark on A3 and B3.
  EXPECT_EQ(g.UndoStep().size(), 1u);
  // The step is still open after the undo, so these two marks join into one step when it ends.
  Mark(g, "A1", "B2", CS::XCheck);
  Mark(g, "A1", "B4", CS::XCheck);
  g.EndStep();
  EXPECT_EQ(g.StepCount(), 2u);
  EXPECT_EQ(g.UndoStep().size(), 2u);
  EXPECT_EQ(g.GetCellState(Cell(g, "A3", "B3")), CS::XCheck);
}

// Random play by moves, strokes, hints and clue taps, undone and redone at random: every
// undo must give back the very board before its step and every redo the one after.
TEST(UndoStepTest, RandomPlayUndoesAndRedoesToTheExactBoards) {
  LogicGrid g(SmallAnswer(), Clues({"A1==B3", "A2!=c5", "B1<_c5", "c7==A3"}));
  const auto cells = g.GetEmptyCell();
  std::mt19937 rng(11);
  // The two lists model the history from outside the grid: an undo moves a board from one to the
  // other, and a redo moves it back.
  std::vector<BoardView> before;  // the board before each step still in the history
  std::vector<BoardView> after;   // the board after each undone step, next to redo last
  // The chosen state may equal the current one. That is still a recorded move, so cases 0 and 1
  // can add a board without looking at the history.
  auto anyMove = [&] { g.SetCellState(cells[rng() % cells.size()], static_cast<CS>(rng() % 3)); };
  for (int turn = 0; turn < 600; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    const BoardView now = ViewOf(g);
    const std::size_t entries = g.History().size();
    switch (rng() % 7) {
      case 0:
      case 1:
        anyMove();
        before.push_back(now);
        after.clear();
        break;
      case 2: {
        g.BeginStep();
        // The stroke has 0 to 3 moves, some wrapped in an inner pair that must not split it.
        for (int k = static_cast<int>(rng() % 4); k > 0; --k) {
          if (rng() % 3 == 0) {
            g.BeginStep();
            anyMove();
            g.EndStep();
          } else {
            anyMove();
          }
        }
        g.EndStep();
        // A stroke without moves records no step and leaves the redo steps in place, so both lists
        // stay as they are.
        if (g.History().size() > entries) {
          before.push_back(now);
          after.clear();
        }
        break;
      }
      case 3: {
        auto hint = g.GetHint();
        if (!hint) break;
        g.DoHint(hint);
        before.push_back(now);
        after.clear();
        break;
      }
      case 4: {
        const int clue = static_cast<int>(rng() % 4);
        g.SetClueState(g.GetClueState(clue) == CL::Used ? CL::None : CL::Used, clue);
        // Any tap drops the undone steps, even one that cancels the tap before it.
        after.clear();
        // The history gets shorter when the tap cancels the newest entry. The board must then
        // match the one saved before the first tap, and that step is gone.
        if (g.History().size() < entries) {
          // Tapped right back: as if neither tap had happened.
          ASSERT_EQ(ViewOf(g), before.back());
          before.pop_back();
        } else {
          before.push_back(now);
        }
        break;
      }
      case 5: {
        const Entries undone = g.UndoStep();
        if (before.empty()) {
          ASSERT_TRUE(undone.empty());
          break;
        }
        ASSERT_EQ(ViewOf(g), before.back());
        // The entries returned must account for exactly those that left the history.
        ASSERT_EQ(g.History().size() + undone.size(), entries);
        before.pop_back();
        // The board as it was before the undo is what a redo of this step has to produce.
        after.push_back(now);
        break;
      }
      default: {
        const Entries redone = g.RedoStep();
        if (after.empty()) {
          ASSERT_TRUE(redone.empty());
          break;
        }
        ASSERT_EQ(ViewOf(g), after.back());
        after.pop_back();
        before.push_back(now);
        break;
      }
    }
    // Checked after every turn, so a step that is lost, split or added is noticed in the turn that
    // caused it.
    ASSERT_EQ(g.StepCount(), before.size());
    ASSERT_EQ(g.CanRedo(), !after.empty());
  }
}

}  // namespace
}  // namespace LogicPuzzle
