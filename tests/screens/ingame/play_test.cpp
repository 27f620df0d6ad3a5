// Playing on the real screen: the tap cycle and its marks, undo, solving, the results
// from the screens above, the hint prompt on a full wrong board, hints and menus.
#include "base/json/json_operation.h"
#include "engine/ui_scroll_view.h"
#include "framework/tween/tween_alpha.h"
#include "framework/tween/tween_color.h"
#include "ingame_fixture.h"
#include "platform/settings.h"
#include "screens/binding_color.h"

namespace InGameTest {
namespace {

using ClueState = LogicGrid::ClueState;
// The marks' theme roles, as the how-to-play legend shows them (Data/Themes).
constexpr Rgba Hex(unsigned rgb) {
  // Each channel is one byte of 0xRRGGBB divided by 255, with alpha fixed at 1: 0xB3261E gives
  // 179, 38 and 30 over 255. Same compares floats exactly, so an expected colour must come out bit
  // for bit equal to the one drawn.
  return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, 1};
}
constexpr Rgba kRed = Hex(0xB3261E);    // ExclusionMark
constexpr Rgba kGreen = Hex(0x1B7A39);  // MatchMark
constexpr Rgba kGrey = Hex(0x7D8492);   // AutoExclusionMark

// Adds to the fixture a walk over the whole board and a way to win by tapping; both read the
// puzzle from the running game, so they work at any level.
class PlayTest : public InGameFixture {
 protected:
  // Every cell position of the board, sub-grid by sub-grid.
  std::vector<GridPos> AllCells() const {
    // Pairing each v with only the larger h visits every pair of categories once: 4 categories of
    // 4 items give 6 sub-grids and 96 positions. The constructor takes the column category, row
    // category, column item, then row item, so the innermost loop runs along a row.
    std::vector<GridPos> out;
    const LogicGrid& g = *Game()->logicGrid;
    for (int v = 0; v < g.CountCategory() - 1; ++v)
      for (int h = v + 1; h < g.CountCategory(); ++h)
        for (int r = 0; r < g.CountItem(); ++r)
          for (int c = 0; c < g.CountItem(); ++c) out.emplace_back(h, v, c, r);
    return out;
  }
  // Taps the matches of the answer, twice each (exclusion, then match), until the board
  // counts as solved (category 0 against all others decides the rest).
  void SolveByTaps() {
    // The stack count stops the taps once the result screen lies over the game, where a further
    // tap would not reach a cell. A failed ASSERT leaves only this helper, not the test that
    // called it, so callers check the outcome themselves.
    for (GridPos p : AllCells())
      if (Game()->logicGrid->IsCorrect(p) && root->GetStackCount() == 1) {
        ASSERT_TRUE(TapCell(p)) << p.GetHashCode();
        ASSERT_TRUE(TapCell(p)) << p.GetHashCode() << " " << StackNames().back();
      }
  }
};

// JSON values are compared as text, which also makes a failed comparison print both sides
// readably.
std::string Json(const JsonValue& v) { return Orvek::Utility::JsonOperation::objectToJson(v); }

// No tolerance is allowed, and alpha counts too, so a mark caught halfway through a fade does not
// pass as its full colour.
bool Same(Rgba a, Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Each tap is one undo step: undo walks the cell back through every mark it had, the
// match with its automatic exclusions included.
TEST_F(PlayTest, ThreeTapsCycleTheMarkAndEachTapIsOneUndoStep) {
  StartPlaying();
  InGameViewController& game = *Game();
  // Column category 2, row category 1, column item 1, row item 2. The click count is taken after
  // the start so that only the taps below are measured.
  const GridPos pos(2, 1, 1, 2);
  const int clicks = Clicks();
  // The match's row and column in its sub-grid, drawn in the same redraw as the match;
  // cells elsewhere stay empty.
  auto expectMatchDrawn = [&] {
    const Mark m = MarkOf(game, pos);
    EXPECT_EQ(m.sprite, "Sprites/mark_match");
    EXPECT_TRUE(Same(m.color, kGreen));
    for (GridPos p : AllCells()) {
      if (p == pos) continue;
      // Automatic exclusions stay inside the match's own sub-grid. For this match (2, 1, 0, 2)
      // shares the row and (2, 1, 1, 0) the column, so both are excluded, while (2, 1, 0, 0)
      // shares neither and must stay empty.
      const bool sameGrid = p.hcat == pos.hcat && p.vcat == pos.vcat;
      const bool line = sameGrid && (p.hidx == pos.hidx || p.vidx == pos.vidx);
      const Mark auto_ = MarkOf(game, p);
      // Checked both ways: a cell on the lines without a mark fails, and so does a marked cell off
      // them.
      EXPECT_EQ(auto_.shown, line) << p.GetHashCode();
      if (line) {
        EXPECT_EQ(auto_.sprite, "Sprites/mark_exclude");
        EXPECT_TRUE(Same(auto_.color, kGrey));
      }
    }
  };
  auto expectExclusionOnly = [&] {
    const Mark m = MarkOf(game, pos);
    EXPECT_TRUE(m.shown);
    EXPECT_EQ(m.sprite, "Sprites/mark_exclude");
    EXPECT_TRUE(Same(m.color, kRed));
    for (GridPos p : AllCells()) {
      // After a single exclusion no other cell may show anything, which also proves that stepping
      // back from a match removes its grey marks.
      if (p == pos) continue;
      EXPECT_FALSE(MarkOf(game, p).shown) << p.GetHashCode();
    }
  };

  ASSERT_TRUE(TapCell(pos));
  expectExclusionOnly();
  ASSERT_TRUE(TapCell(pos));
  expectMatchDrawn();
  ASSERT_TRUE(TapCell(pos));
  for (GridPos p : AllCells()) EXPECT_FALSE(MarkOf(game, p).shown) << p.GetHashCode();
  // Three taps leave three entries although the second also drew a row and a column of exclusions:
  // those belong to the match's step and add none of their own.
  EXPECT_EQ(game.logicGrid->History().size(), 3u);
  EXPECT_EQ(Clicks() - clicks, 3);

  // Undo by the button, one tap at a time, the fades run out between.
  ASSERT_TRUE(TapGame("Footer/Undo"));
  Settle(20);
  EXPECT_EQ(game.logicGrid->GetCellState(pos), CellState::VCheck);
  expectMatchDrawn();
  ASSERT_TRUE(TapGame("Footer/Undo"));
  Settle(20);
  EXPECT_EQ(game.logicGrid->GetCellState(pos), CellState::XCheck);
  expectExclusionOnly();
  ASSERT_TRUE(TapGame("Footer/Undo"));
  Settle(20);
  EXPECT_EQ(game.logicGrid->GetCellState(pos), CellState::None);
  EXPECT_FALSE(MarkOf(game, pos).shown);
  EXPECT_TRUE(game.logicGrid->History().empty());
}

TEST_F(PlayTest, UndoFadesTheCellAndEmptyHistoryOnlyClicks) {
  StartPlaying();
  InGameViewController& game = *Game();
  const GridPos pos(1, 0, 3, 0);
  const int before = Clicks();
  // Nothing has been marked yet, so the button has nothing to take back, but the press still
  // counts as one click.
  ASSERT_TRUE(TapGame("Footer/Undo"));
  EXPECT_EQ(Clicks() - before, 1);
  EXPECT_TRUE(game.logicGrid->History().empty());

  ASSERT_TRUE(TapCell(pos));
  // Called directly, with no steps after it, so the tween is read as undo set it up, before this
  // test advances any of its 0.2 seconds.
  game.OnUndo();
  Orvek::Platform::Image* img = game.GetCellImage(pos);
  auto* fade = img->Object()->GetComponent<Orvek::TweenAlpha>();
  ASSERT_NE(fade, nullptr);
  EXPECT_TRUE(fade->Enabled());
  EXPECT_FLOAT_EQ(fade->duration, 0.2f);
  EXPECT_FLOAT_EQ(fade->from, 1);
  EXPECT_FLOAT_EQ(fade->to, 0);
  engine->Steps(6, 0.02f);  // 0.12 s: fading, still shown
  EXPECT_TRUE(img->Enabled());
  EXPECT_LT(img->Color().a, 1.0f);
  // Twelve steps of 0.02 s make 0.24 s, past the 0.2 s duration: the end of the fade has to switch
  // off both the image and the tween.
  engine->Steps(6, 0.02f);
  EXPECT_FALSE(img->Enabled());
  EXPECT_FALSE(fade->Enabled());

  // A mark tapped again after the fade shows at full strength.
  ASSERT_TRUE(TapCell(pos));
  // The fade ended at alpha 0, so enabling the image is not enough; a new mark must also restore
  // its alpha or it would be invisible.
  EXPECT_TRUE(img->Enabled());
  EXPECT_FLOAT_EQ(img->Color().a, 1);

  // Tapped again while the undo still fades it out, the new mark stays.
  game.OnUndo();
  // 0.06 s leaves the fade unfinished when the tap comes. The 0.4 s that follow outlast it, so a
  // tween left running would have hidden the new mark by the time it is checked.
  engine->Steps(3, 0.02f);
  ASSERT_TRUE(TapCell(pos));
  engine->Steps(20, 0.02f);
  EXPECT_EQ(game.logicGrid->GetCellState(pos), CellState::XCheck);
  EXPECT_TRUE(img->Enabled());
  EXPECT_FLOAT_EQ(img->Color().a, 1);
}

TEST_F(PlayTest, UndoScrollsALargeBoardToTheSubGrid) {
  StartPlaying();
  // The swap replaces the controller, so the reference to the game is taken only after it has
  // settled.
  root->SwapChildViewController(Game(), "InGame", JsonObject{{"lv", JsonValue(3)}});
  Settle();
  InGameViewController& game = *Game();
  auto* scroll = game.OuterGrid()->Parent()->Parent()->GetComponent<Orvek::Platform::ScrollView>();
  ASSERT_NE(scroll, nullptr);
  // Level 3 has 6 categories, so column category 4 and row category 2 should scroll to x = 1 - 3/4
  // = 0.25 and y = 1 - 2/4 = 0.5.
  game.SetCell(GridPos(4, 2, 0, 0), CellState::XCheck);
  // Normalized y runs from 0 at the bottom to 1 at the top, so this is the lower right corner. The
  // cell must be out of view first, because undo leaves the board alone when the cell can already
  // be seen.
  scroll->SetNormalizedPosition({1, 0});
  Settle(2);
  game.OnUndo();
  // x = 1 - (hcat - 1) / (categories - 2), y = 1 - vcat / (categories - 2).
  EXPECT_NEAR(scroll->NormalizedPosition().x, 0.25f, 1e-4);
  EXPECT_NEAR(scroll->NormalizedPosition().y, 0.5f, 1e-4);
  Settle(2);
  // The titles follow the board.
  auto* columns = game.HEntry->Parent()->Parent()->Parent()->GetComponent<Orvek::Platform::ScrollView>();
  // Only x is compared, since the column titles share just the sideways scroll with the board.
  // They are read after two more settled frames and with a looser tolerance than the board itself.
  EXPECT_NEAR(columns->NormalizedPosition().x, 0.25f, 1e-3);
}

TEST_F(PlayTest, SolvingByTapsOpensResultWithTheBoard) {
  StartPlaying();
  SolveByTaps();
  Settle();
  ASSERT_EQ(StackNames(), (std::vector<std::string>{"InGame", "Result"}));
  const JsonValue* grid = root->GetStackTopViewController()->Args()->Find("grid");
  ASSERT_NE(grid, nullptr);
  // The result screen must receive the very grid the game holds, not a copy with equal contents.
  EXPECT_EQ(grid->AsOpaque<LogicGrid>(), Game()->logicGrid);
  EXPECT_FALSE(Game()->hintBrink->Enabled());
}

TEST_F(PlayTest, RestartReplaysThePuzzleAndNextKeepsTheLevel) {
  StartPlaying();
  // A level other than 0 is used so that a restart or a next game falling back to level 0 would be
  // noticed.
  root->SwapChildViewController(Game(), "InGame", JsonObject{{"lv", JsonValue(1)}});
  Settle();
  InGameViewController* game = Game();
  // A mark, a used clue and a running clock are the three kinds of progress that the restart has
  // to clear; each is checked again further down.
  game->SetCell(GridPos(3, 0, 0, 0), CellState::XCheck);
  game->OnClue(game->CEntry.Get());
  Settle(120);
  // Without time on the clock the later check for 00:00:00 would prove nothing.
  ASSERT_NE(game->logicGrid->GetPlayTime(), "00:00:00");
  // The puzzle is recorded now because the restart replaces this controller and the grid it shows.
  const JsonObject before = game->logicGrid->SerializeDictionary();

  // The marks would be gone for good: the game asks first.
  EXPECT_TRUE(game->OnResult(nullptr, JsonValue("Restart")));
  Settle();
  ASSERT_EQ(StackNames(), (std::vector<std::string>{"InGame", "Confirm"}));
  ASSERT_TRUE(engine->Tap(root->GetStackTopViewController()->Object()->Path() + "/Panel/Buttons/Yes"));
  Settle();
  InGameViewController* restarted = Game();
  ASSERT_NE(restarted, game);
  const JsonObject now = restarted->logicGrid->SerializeDictionary();
  // The same answer and the same clues mean the same puzzle, while the history, clue state and
  // clock below must start afresh.
  EXPECT_EQ(Json(now.At("mtx")), Json(before.At("mtx")));
  EXPECT_EQ(Json(now.At("clue")), Json(before.At("clue")));
  EXPECT_TRUE(restarted->logicGrid->History().empty());
  EXPECT_EQ(restarted->logicGrid->GetClueState(0), ClueState::None);
  EXPECT_EQ(restarted->TimeText->Text(), "00:00:00");
  EXPECT_EQ(restarted->logicGrid->GetLevel(), 1);

  // The restarted game has no marks to lose, so this swap goes through without the confirmation
  // that Restart needed above.
  EXPECT_TRUE(restarted->OnResult(nullptr, JsonValue("Next")));
  Settle();
  InGameViewController* next = Game();
  ASSERT_NE(next, restarted);
  EXPECT_EQ(next->logicGrid->GetLevel(), 1);
  EXPECT_EQ(next->logicGrid->CountCategory(), 4);
  EXPECT_EQ(next->logicGrid->CountItem(), 4);
  EXPECT_TRUE(next->logicGrid->History().empty());
  EXPECT_EQ(StackNames(), std::vector<std::string>{"InGame"});
}

TEST_F(PlayTest, MenuRestartAndResultOkSwapInAFreshGame) {
  StartPlaying();
  InGameViewController* game = Game();
  game->SetCell(GridPos(2, 0, 0, 0), CellState::XCheck);
  const std::string puzzle = Json(game->logicGrid->SerializeDictionary().At("mtx"));

  engine->PressKey(27);
  Settle();
  ASSERT_EQ(StackNames(), (std::vector<std::string>{"InGame", "NewGame"}));
  ASSERT_TRUE(engine->Tap(root->GetStackTopViewController()->Object()->Path() + "/Panel/Restart"));
  Settle();
  // Cancel keeps the game and its marks, back in the menu.
  ASSERT_EQ(StackNames(), (std::vector<std::string>{"InGame", "NewGame", "Confirm"}));
  ASSERT_TRUE(engine->Tap(root->GetStackTopViewController()->Object()->Path() + "/Panel/Buttons/No"));
  Settle();
  ASSERT_EQ(StackNames(), (std::vector<std::string>{"InGame", "NewGame"}));
  // The pointer is compared, not just the puzzle: after No the same controller must still be
  // running, not a fresh one with equal contents.
  ASSERT_EQ(Game(), game);
  EXPECT_EQ(game->logicGrid->GetCellState(GridPos(2, 0, 0, 0)), CellState::XCheck);
  ASSERT_TRUE(engine->Tap(root->GetStackTopViewController()->Object()->Path() + "/Panel/Restart"));
  Settle();
  ASSERT_TRUE(engine->Tap(root->GetStackTopViewController()->Object()->Path() + "/Panel/Buttons/Yes"));
  Settle();
  // Yes has to clear both the confirmation and the menu beneath it, leaving only the new game.
  ASSERT_EQ(StackNames(), std::vector<std::string>{"InGame"});
  ASSERT_NE(Game(), game);
  EXPECT_EQ(Json(Game()->logicGrid->SerializeDictionary().At("mtx")), puzzle);
  EXPECT_TRUE(Game()->logicGrid->History().empty());
  EXPECT_FALSE(MarkOf(*Game(), GridPos(2, 0, 0, 0)).shown);

  // The pointer is taken again because the restart swapped the controller; the check after OK must
  // compare with the game that was solved, not with the first one.
  game = Game();
  SolveByTaps();
  Settle();
  ASSERT_EQ(StackNames(), (std::vector<std::string>{"InGame", "Result"}));
  ASSERT_TRUE(engine->Tap(root->GetStackTopViewController()->Object()->Path() + "/Panel/OK"));
  Settle();
  ASSERT_EQ(StackNames(), std::vector<std::string>{"InGame"});
  ASSERT_NE(Game(), game);
  EXPECT_EQ(Game()->logicGrid->GetLevel(), 0);
  EXPECT_TRUE(Game()->logicGrid->History().empty());
  EXPECT_FALSE(Game()->logicGrid->IsClear());
}

TEST_F(PlayTest, OtherResultsAreDeclined) {
  StartPlaying();
  InGameViewController& game = *Game();
  EXPECT_FALSE(game.OnResult(nullptr, JsonValue("Other")));
  // A result that is not a string must be declined like an unknown name, so the type matters
  // before any comparison of names.
  EXPECT_FALSE(game.OnResult(nullptr, JsonValue(3)));
  EXPECT_TRUE(game.OnResult(nullptr, JsonValue("InterstitialAd")));
  // The stored count is lowered to tell a refill from an addition: adding 10 to it would give 12,
  // but the field, the label and the setting must all read 10.
  Orvek::Platform::Settings::SetInt("HintCount", 2);
  EXPECT_TRUE(game.OnResult(nullptr, JsonValue("HideRewardedAd")));
  EXPECT_EQ(game.hintCount, 10);
  EXPECT_EQ(game.HintText->Text(), "x10");
  EXPECT_EQ(Orvek::Platform::Settings::GetInt("HintCount", 0), 10);
}

TEST_F(PlayTest, FullWrongBoardPulsesTheHintButtonUntilACellEmpties) {
  StartPlaying();
  InGameViewController& game = *Game();
  const std::vector<GridPos> cells = AllCells();
  // Exclusions everywhere fill the board without a single match, so it is complete and certainly
  // wrong.
  for (GridPos p : cells) game.SetCell(p, CellState::XCheck);
  ASSERT_TRUE(game.logicGrid->IsFill());
  EXPECT_TRUE(game.hintBrink->Enabled());
  Settle(10);
  GameObject* button = game.hintBrink->Object();
  // The scale must have left 1 by now, or the reset checked below would pass without any pulse
  // having run.
  EXPECT_NE(button->LocalScale().x, 1.0f);

  game.SetCell(cells[5], CellState::None);
  EXPECT_FALSE(game.hintBrink->Enabled());
  // Emptying one cell must put the scale back to exactly 1 at once, since a tween merely switched
  // off would leave the button at whatever size the pulse had reached.
  EXPECT_EQ(button->LocalScale().x, 1.0f);
  EXPECT_EQ(button->LocalScale().y, 1.0f);
  EXPECT_EQ(StackNames(), std::vector<std::string>{"InGame"});
}

TEST_F(PlayTest, HintPulsesTheCellAndACellTapAppliesIt) {
  StartPlaying();
  InGameViewController& game = *Game();
  // The hint is asked for before the tap and the board stays unchanged in between, so the dialog
  // is expected to show this same one.
  const std::optional<LogicGrid::Hint> expected = game.logicGrid->GetHint();
  ASSERT_TRUE(expected.has_value());
  const GridPos hinted = game.logicGrid->GetCrossPosition(expected->ci1, expected->ci2);
  auto* face = Cell(hinted)->GetComponent<Orvek::Platform::Image>();
  // Remembered before the pulse tints the cell, to check at the end that the colour comes back.
  const Rgba faceColor = face->Color();

  ASSERT_TRUE(TapGame("Footer/Hint"));
  Settle();
  ASSERT_EQ(StackNames(), (std::vector<std::string>{"InGame", "Hint"}));
  EXPECT_TRUE(game.openHint);
  // The hint is paid for when the dialog opens, before it is applied: the count goes from 10 to 9
  // in the field, on the label and in the settings.
  EXPECT_EQ(game.hintCount, 9);
  EXPECT_EQ(game.HintText->Text(), "x9");
  EXPECT_EQ(Orvek::Platform::Settings::GetInt("HintCount", 0), 9);
  const JsonObject& args = *root->GetStackTopViewController()->Args();
  EXPECT_EQ(args.At("hint").AsString(), expected->ToReadableString());
  auto* pulse = Cell(hinted)->GetComponent<Orvek::TweenColor>();
  ASSERT_NE(pulse, nullptr);
  EXPECT_EQ(pulse->style, Orvek::Tween::Style::SyncPingPongLoop);
  EXPECT_FALSE(pulse->isRecusive);

  // While the dialog is open the other controls do nothing.
  const auto history = game.logicGrid->History().size();
  game.OnUndo();
  game.OnClue(game.CEntry.Get());
  game.OnNewGame();
  EXPECT_EQ(game.logicGrid->History().size(), history);
  EXPECT_EQ(game.logicGrid->GetClueState(0), ClueState::None);

  // A cell tap closes the dialog through its back handling and applies the hint, but
  // does not mark the tapped cell.
  GridPos other = hinted;
  // A cell from another sub-grid is chosen because a hinted match may place automatic exclusions
  // in its own; a mark on this one could only come from the tap.
  for (GridPos p : AllCells())
    if (p.hcat != hinted.hcat || p.vcat != hinted.vcat) {
      other = p;
      break;
    }
  ASSERT_TRUE(TapCell(other));
  Settle();
  EXPECT_EQ(StackNames(), std::vector<std::string>{"InGame"});
  EXPECT_FALSE(game.openHint);
  EXPECT_EQ(game.logicGrid->GetCellState(other), CellState::None);
  EXPECT_EQ(game.logicGrid->History().size(), history + 1);
  // The hint may be an exclusion or a match, so the test asks only that the cell is no longer
  // empty and keeps the actual state for the redo check.
  EXPECT_NE(game.logicGrid->GetCellState(hinted), CellState::None);
  EXPECT_TRUE(MarkOf(game, hinted).shown);
  Settle(2);
  // The pulse must be removed as a component, not just stopped, and the cell's colour from before
  // the dialog restored.
  EXPECT_EQ(Cell(hinted)->GetComponent<Orvek::TweenColor>(), nullptr);
  EXPECT_TRUE(Same(face->Color(), faceColor));

  // The hint is one step of the history: undo takes it back, redo makes it again.
  const CellState made = game.logicGrid->GetCellState(hinted);
  game.OnUndo();
  Settle(20);
  EXPECT_EQ(game.logicGrid->GetCellState(hinted), CellState::None);
  EXPECT_EQ(game.logicGrid->History().size(), history);
  EXPECT_FALSE(MarkOf(game, hinted).shown);
  game.OnRedo();
  EXPECT_EQ(game.logicGrid->GetCellState(hinted), made);
  EXPECT_TRUE(MarkOf(game, hinted).shown);
}

TEST_F(PlayTest, NoAllowanceOpensAddHintWithoutAskingTheBoard) {
  // Set before the game starts, so that it opens with no hints left.
  Orvek::Platform::Settings::SetInt("HintCount", 0);
  StartPlaying();
  InGameViewController& game = *Game();
  ASSERT_TRUE(TapGame("Footer/Hint"));
  Settle();
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"InGame", "AddHint"}));
  // The flag that blocks the other controls belongs to the hint dialog, so AddHint must leave it
  // unset, and the count must not drop below zero.
  EXPECT_FALSE(game.openHint);
  EXPECT_EQ(game.hintCount, 0);
}

TEST_F(PlayTest, ClueTapTogglesItsColourAndMenusOpen) {
  StartPlaying();
  InGameViewController& game = *Game();
  GameObject* line = game.CEntry->Parent()->Find("CL1");
  ASSERT_TRUE(TapGame("Clues/Viewport/Content/CL1"));
  EXPECT_EQ(game.logicGrid->GetClueState(1), ClueState::Used);
  auto* binding = line->GetComponent<Orvek::BindingColor>();
  // The binding must point at the shared theme colour itself, not at an equal value; the next
  // check confirms that the colour has also reached the text.
  EXPECT_EQ(binding->color, game.halfTextColor);
  EXPECT_TRUE(Same(line->GetComponent<Orvek::Platform::TextLabel>()->Color(), game.halfTextColor->color));
  ASSERT_TRUE(TapGame("Clues/Viewport/Content/CL1"));
  EXPECT_EQ(game.logicGrid->GetClueState(1), ClueState::None);
  EXPECT_EQ(binding->color, game.normalTextColor);

  ASSERT_TRUE(TapGame("Footer/Menu"));
  Settle();
  ASSERT_EQ(StackNames(), (std::vector<std::string>{"InGame", "HowToPlay"}));
  EXPECT_EQ(root->GetStackTopViewController()->Args()->At("moreGame"), JsonValue(true));
  // The dialog is closed first so that the key press reaches the game, which answers it by opening
  // its menu.
  root->PopChildViewController();
  Settle();

  engine->PressKey(27);
  Settle();
  ASSERT_EQ(StackNames(), (std::vector<std::string>{"InGame", "NewGame"}));
  EXPECT_EQ(root->GetStackTopViewController()->Args()->At("grid").AsOpaque<LogicGrid>(), game.logicGrid);
}

TEST_F(PlayTest, ClockRunsOnlyWhileTheGameIsOnTop) {
  StartPlaying();
  InGameViewController& game = *Game();
  // 65 steps of 1/30 s are about 2.17 s, far enough past the second mark that rounding in the
  // steps cannot change the text.
  engine->Steps(65, 1.0f / 30);
  EXPECT_EQ(game.TimeText->Text(), "00:00:02");
  ASSERT_TRUE(TapGame("Footer/Menu"));
  Settle();
  const std::string covered = game.logicGrid->GetPlayTime();
  // Four more seconds pass under the dialog; a clock still running would show them in the play
  // time.
  engine->Steps(120, 1.0f / 30);
  EXPECT_EQ(game.logicGrid->GetPlayTime(), covered);
}

}  // namespace
}  // namespace InGameTest
