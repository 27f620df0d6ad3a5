// The aids on the real game screen: the puzzle's code and stars, the conflict check,
// the cited clue, today's puzzle and the statistics a game leaves.
#include "engine/services.h"
#include "engine/ui_draw_list.h"
#include "ingame_fixture.h"
#include "puzzle/daily_puzzle.h"
#include "puzzle/puzzle_code.h"
#include "screens/enter_code_view_controller.h"
#include "screens/in_game_aids.h"
#include "screens/new_game_view_controller.h"
#include "screens/play_statistics.h"
#include "screens/result_view_controller.h"
#include "storage/text_data.h"

namespace InGameTest {
namespace {

using LogicPuzzle::InGameAids;
using LogicPuzzle::PuzzleCode;
using LogicPuzzle::PuzzleData;
using S = LogicGrid::CellState;

// Each helper asks Game() anew and holds no pointer of its own, so the tests can go on using them
// after a Stop and Start.
class PlayAidsTest : public InGameFixture {
 protected:
  // A missing parent or child counts as not shown, so EXPECT_FALSE alone would also pass on a
  // misspelt name. Keep an EXPECT_TRUE for the same child name in the test, as "Conflict" and
  // "Cited" have.
  bool Shown(GameObject* parent, const char* child) const {
    GameObject* o = parent ? parent->Find(child) : nullptr;
    return o != nullptr && o->ActiveSelf();
  }
  // The lines are siblings of CEntry, named by the clue's index from 0: clue 4 is "CL4", the fifth
  // in the list.
  GameObject* ClueLine(int no) const { return Game()->CEntry->Parent()->Find("CL" + std::to_string(no)); }
  std::string InfoText() const {
    GameObject* info = Game()->Object()->Find("Header/Info");
    auto* label = info ? info->GetComponent<Orvek::Platform::TextLabel>() : nullptr;
    return label ? label->Text() : "";
  }
  // The board is read back through its own serialized form, so the comparison covers the answer
  // and the clues actually in play, not what the aids say about them.
  bool SamePuzzle(const PuzzleData& p) const {
    const PuzzleData shown(Game()->logicGrid->SerializeDictionary());
    return p.answer() == shown.answer() && p.clues() == shown.clues();
  }
};

TEST_F(PlayAidsTest, ANewGameHasACodeThatNamesItAndKeepsIt) {
  StartPlaying();
  const std::string code = Game()->Aids()->Code();
  const auto parsed = PuzzleCode::Parse(code);
  ASSERT_TRUE(parsed) << code;
  // The puzzle is rebuilt from the code's text alone. A code that parses but makes another puzzle
  // fails here.
  EXPECT_TRUE(SamePuzzle(parsed->MakePuzzle()));
  EXPECT_NE(InfoText().find(code), std::string::npos);
  EXPECT_NE(InfoText().find("\u2605"), std::string::npos);
  // A tap on it copies the code.
  ASSERT_TRUE(TapGame("Header/Info"));
  EXPECT_EQ(Orvek::Platform::Clipboard::LastText(), code);
  EXPECT_NE(InfoText().find(Orvek::TextData::Text("CODE_COPIED")), std::string::npos);
  // A continued game (a new process) and a restart show the same code.
  engine->Pause();
  Stop();
  Start();
  EXPECT_EQ(Game()->Aids()->Code(), code);
  // The screen is handed the result directly, without opening the dialog that would return it.
  EXPECT_TRUE(Game()->OnResult(nullptr, JsonValue("Restart")));
  Settle();
  EXPECT_EQ(Game()->Aids()->Code(), code);
  // "Next" is a new puzzle with a code of its own.
  EXPECT_TRUE(Game()->OnResult(nullptr, JsonValue("Next")));
  Settle();
  const auto next = PuzzleCode::Parse(Game()->Aids()->Code());
  ASSERT_TRUE(next);
  EXPECT_TRUE(SamePuzzle(next->MakePuzzle()));
  // Two starts: the first game and "Next". Continuing the saved game and restarting it must add
  // none.
  EXPECT_EQ(LogicPuzzle::PlayStatistics::Load().LevelStats(0).started, 2);
}

TEST_F(PlayAidsTest, ConflictsShowOnlyWhenSwitchedOnAndFollowTheMarks) {
  // Categories b, c, J; c1 == J1 is clue 4.
  WriteContinue(R"({"level":0,"mtx":[["b2","c4","J6"],["b5","c7","J3"],["b7","c1","J1"],["b3","c6","J2"]],)"
                R"("clue":["b7==J1","b3!=J3","J6<_b3","b5==c7","c1==J1","c4==J6"]})");
  StartPlaying();
  // The arguments are column category, row category, column, row. Both cells lie in row 0 of the
  // c/J sub-grid, and a row can hold only one match, so the pair conflicts.
  const GridPos a(2, 1, 0, 0), b(2, 1, 1, 0);  // c1 with J1 (right), c1 with J2: one row
  Game()->SetCell(a, S::VCheck);
  Game()->SetCell(b, S::VCheck);
  // The clash is already on the board here, which shows that the marks depend on the setting and
  // not only on the cells.
  EXPECT_FALSE(Shown(Cell(a), "Conflict"));
  InGameAids::SetConflictsShown(true);
  // The setting changed while the game was open, so the screen is told before the marks are read.
  EXPECT_TRUE(Game()->OnResult(nullptr, JsonValue("Conflicts")));
  EXPECT_TRUE(Shown(Cell(a), "Conflict"));
  EXPECT_TRUE(Shown(Cell(b), "Conflict"));
  // This is c1 with J3, in the same row but empty: only the clashing marks are flagged, not the
  // row.
  EXPECT_FALSE(Shown(Cell(GridPos(2, 1, 2, 0)), "Conflict"));
  EXPECT_TRUE(Shown(ClueLine(4), "Conflict"));
  EXPECT_FALSE(Shown(ClueLine(0), "Conflict"));
  // With J2 cleared, c1 with J1 stands alone and agrees with clue 4, so both cells and the clue
  // must lose their flags at once.
  Game()->SetCell(b, S::None);
  EXPECT_FALSE(Shown(Cell(a), "Conflict"));
  EXPECT_FALSE(Shown(Cell(b), "Conflict"));
  EXPECT_FALSE(Shown(ClueLine(4), "Conflict"));
}

TEST_F(PlayAidsTest, AContradictedClueIsFlaggedAndTheCitedClueIsHighlightedWhileTheHintShows) {
  // Ten clues, the last a match: more than the list shows at once.
  WriteContinue(
      R"({"level":0,"mtx":[["D5","E2","B4"],["D2","E4","B6"],["D3","E7","B5"],["D4","E6","B1"]],)"
      R"("clue":["E2!=B6","E6==B1","D4!=B4","D3!=B6","D4==E6","D5!=B5","D3!=B4","E7==B5","D4!=B6","D5==E2"]})");
  StartPlaying();
  // Set before any mark is made; the SetCell below then brings the flags up without a "Conflicts"
  // result.
  InGameAids::SetConflictsShown(true);
  LogicGrid& board = *Game()->logicGrid;
  // The last of the ten clues, index 9, is D5==E2. The assertion after it guards the premise,
  // since only a match clue is contradicted by an exclusion.
  const int equal = board.CountClue() - 1;
  ASSERT_EQ(board.GetClue(equal).op(), LogicPuzzle::Clue::Opecode::Equal);
  const GridPos cell = board.GetCrossPosition(board.GetClue(equal).v1(), board.GetClue(equal).v2());
  Game()->SetCell(cell, S::XCheck);
  EXPECT_TRUE(Shown(ClueLine(equal), "Conflict"));
  EXPECT_TRUE(Shown(Cell(cell), "Conflict"));

  ASSERT_TRUE(TapGame("Footer/Hint"));
  Settle();
  ASSERT_EQ(StackNames().back(), "Hint");
  EXPECT_TRUE(Shown(ClueLine(equal), "Cited"));
  for (int i = 0; i < board.CountClue(); ++i) {
    if (i == equal) continue;
    EXPECT_FALSE(Shown(ClueLine(i), "Cited")) << i;
  }
  // The line is inside the list's view.
  auto* view = Game()->CEntry->Parent()->Parent()->GetComponent<Orvek::Platform::RectTransform>();
  auto* line = ClueLine(equal)->GetComponent<Orvek::Platform::RectTransform>();
  const auto lineRect = InGameViewController::RectRransformToScreenRect(*line);
  // Any overlap is enough. The list cannot show ten clues at once, so the last line is in view
  // only if the list has moved to it.
  EXPECT_TRUE(InGameViewController::RectRransformToScreenRect(*view).Overlaps(lineRect));
  // ... and readable: no fade of the list lies over it more than faintly, and the
  // highlight is drawn under its text, not over it.
  for (const auto& item : Orvek::Platform::BuildDrawList(engine->GetScene())) {
    if (item.object == nullptr || item.object->Name() != "Strip") continue;
    const Orvek::Platform::Rect r = item.rect;
    // The line's rectangle counts y upwards from the bottom, the draw list downwards from the top.
    // On a screen 1000 high, a line from 200 to 260 has its top at 740.
    const float screenTop = Orvek::Platform::Ui::ScreenSize().y - lineRect.YMax();
    // Only heights are compared, and edges that merely touch do not count. For that line, 740 to
    // 800, a strip from 700 to 760 is over it and one from 800 on is not.
    const bool over = r.y < screenTop + lineRect.height && r.y + r.height > screenTop;
    EXPECT_FALSE(over && item.color.a > 0.1f) << "a fade strip of alpha " << item.color.a << " over the cited clue";
  }
  // Later items paint over earlier ones, so the expected order puts the highlight first, although
  // it is a child of the line. Comparing the whole list also catches an item drawn twice or not at
  // all.
  std::vector<std::string> order;
  for (const auto& item : Orvek::Platform::BuildDrawList(engine->GetScene()))
    if (item.object == ClueLine(equal) || item.object == ClueLine(equal)->Find("Cited") ||
        item.object == ClueLine(equal)->Find("No"))
      order.push_back(item.object->Name());
  EXPECT_EQ(order, (std::vector<std::string>{"Cited", "CL" + std::to_string(equal), "No"}));

  ASSERT_TRUE(TapCell(GridPos(2, 1, 3, 3)));  // closes the card, applying the hint
  Settle();
  EXPECT_FALSE(Shown(ClueLine(equal), "Cited"));
  EXPECT_FALSE(Shown(ClueLine(equal), "Conflict"));  // the wrong mark is gone
  // Showing the card and applying it make one hint, not two.
  EXPECT_EQ(LogicPuzzle::PlayStatistics::Load().LevelStats(0).hints, 1);
}

TEST_F(PlayAidsTest, TodayPlaysTheDatesPuzzleOfTheLevelBeingPlayed) {
  StartPlaying();
  ASSERT_TRUE(TapGame("Footer/NewGame"));
  Settle();
  auto* menu = dynamic_cast<LogicPuzzle::NewGameViewController*>(root->GetStackTopViewController());
  ASSERT_NE(menu, nullptr);
  menu->OnToday();
  Settle();
  ASSERT_EQ(StackNames(), std::vector<std::string>{"InGame"});
  const auto today = LogicPuzzle::LocalDate::Today();
  // The expected code is built independently of the menu, from level 0 and the date's seed cut to
  // 32 bits.
  const PuzzleCode daily(0, static_cast<std::uint32_t>(LogicPuzzle::DailySeed(today)));
  EXPECT_EQ(Game()->Aids()->Code(), daily.ToString());
  EXPECT_EQ(Game()->Aids()->Daily(), today.DayNumber());
  EXPECT_TRUE(SamePuzzle(daily.MakePuzzle()));
}

TEST_F(PlayAidsTest, AMistypedCodeGetsOneLineAndAGoodOnePlaysItsPuzzle) {
  StartPlaying();
  ASSERT_TRUE(TapGame("Footer/NewGame"));
  Settle();
  // The button belongs to the menu on top of the stack, so its path starts from that screen and
  // not from the game.
  ASSERT_TRUE(engine->Tap(root->GetStackTopViewController()->Object()->Path() + "/Panel/Daily/EnterCode"));
  Settle();
  auto* keypad = dynamic_cast<LogicPuzzle::EnterCodeViewController*>(root->GetStackTopViewController());
  ASSERT_NE(keypad, nullptr);
  const std::string code = PuzzleCode(2, 77).ToString();  // "2-222224F4"
  std::string typo = code;
  // The replacement must differ from the real last character. Here '4' becomes 'Q'; 'R' is for a
  // code that already ends in 'Q'.
  typo.back() = typo.back() == 'Q' ? 'R' : 'Q';
  for (char c : typo)
    if (c != '-') keypad->OnKey(std::string(1, c));
  keypad->OnPlay();
  Settle();
  EXPECT_EQ(keypad->errorText->Text(), Orvek::TextData::Text("CODE_CHECK"));
  // The dash was never typed, yet the shown text has it: the keypad puts it in. The refused code
  // also stays, ready to be corrected.
  EXPECT_EQ(keypad->codeText->Text(), typo);
  EXPECT_EQ(StackNames().back(), "EnterCode");
  // One erase and one key turn the typo into the real code, and the error line must be empty
  // before Play is pressed again.
  keypad->OnErase();
  keypad->OnKey(std::string(1, code.back()));
  EXPECT_EQ(keypad->errorText->Text(), "");
  keypad->OnPlay();
  Settle();
  ASSERT_EQ(StackNames(), std::vector<std::string>{"InGame"});
  EXPECT_EQ(Game()->Aids()->Code(), code);
  EXPECT_TRUE(SamePuzzle(PuzzleCode(2, 77).MakePuzzle()));
}

TEST_F(PlayAidsTest, TheResultShowsTheCodeStarsAndANewBestAndTheSolveIsCountedOnce) {
  StartPlaying();
  const std::string code = Game()->Aids()->Code();
  const LogicGrid& board = *Game()->logicGrid;
  // Each pair of categories is visited once, with v below h, and only the true matches are marked.
  // Once the result screen joins the stack the count is no longer 1, so no cell is set on a
  // finished game.
  for (int v = 0; v < board.CountCategory() - 1; ++v)
    for (int h = v + 1; h < board.CountCategory(); ++h)
      for (int r = 0; r < board.CountItem(); ++r)
        for (int c = 0; c < board.CountItem(); ++c)
          if (board.IsCorrect(GridPos(h, v, c, r)) && root->GetStackCount() == 1)
            Game()->SetCell(GridPos(h, v, c, r), S::VCheck);
  Settle();
  auto* result = dynamic_cast<LogicPuzzle::ResultViewController*>(root->GetStackTopViewController());
  ASSERT_NE(result, nullptr);
  EXPECT_NE(result->titleText->Text().find(code), std::string::npos);
  EXPECT_NE(result->titleText->Text().find("\u2605"), std::string::npos);
  GameObject* best = result->Object()->Find("Panel/Best");
  ASSERT_NE(best, nullptr);
  // The first solve of a level, made without hints, has no earlier time to beat and so counts as a
  // best.
  EXPECT_TRUE(best->ActiveSelf());
  // The saved solved game opens the result again on the next start, with its code and
  // without touching the statistics.
  engine->Pause();
  Stop();
  Start();
  // The screens were made anew by Start, so the result must be looked up again; the earlier
  // pointer belongs to the stopped run.
  result = dynamic_cast<LogicPuzzle::ResultViewController*>(root->GetStackTopViewController());
  ASSERT_NE(result, nullptr);
  EXPECT_NE(result->titleText->Text().find(code), std::string::npos);
  EXPECT_FALSE(result->Object()->Find("Panel/Best")->ActiveSelf());
  const auto stats = LogicPuzzle::PlayStatistics::Load().LevelStats(0);  // a copy: Load() is a temporary
  EXPECT_EQ(stats.started, 1);
  EXPECT_EQ(stats.solved, 1);
  EXPECT_EQ(stats.times.size(), 1u);
}

}  // namespace
}  // namespace InGameTest
