// Saving on pause and quit, continuing in a new process, and saved games that cannot
// be used.
#include <functional>

#include "base/json/json_operation.h"
#include "base/json/json_reader.h"
#include "base/log.h"
#include "ingame_fixture.h"
#include "puzzle/puzzle_data.h"
#include "puzzle/randomizer_xorshift.h"
#include "screens/binding_color.h"
#include "support/temp_dir.h"

namespace InGameTest {
namespace {

using Orvek::Utility::JsonArray;

class SavingTest : public InGameFixture {};

// The saved game is compared as one serialized record, so a field lost or altered on the way
// through the file fails the test without being named here.
TEST_F(SavingTest, PauseSavesAndANewProcessContinuesTheGame) {
  StartPlaying();
  InGameViewController* game = Game();
  const GridPos match(2, 0, 1, 1);
  // Two cell marks and one clue mark make three actions, which the history size of 3 further down
  // counts. The exclusions that come along with the match add no entries of their own.
  game->SetCell(match, CellState::VCheck);
  game->SetCell(GridPos(1, 0, 3, 2), CellState::XCheck);
  game->OnClue(game->CEntry->Parent()->Find("CL1"));
  // 200 steps of 1/50 s give 4 seconds of play, so the clock is clearly past zero and a lost play
  // time would show.
  engine->Steps(200, 1.0f / 50);
  // Taken before the pause with no steps in between, so the clock cannot move on and the file can
  // be compared with this record exactly.
  const JsonObject record = game->logicGrid->SerializeDictionary();
  ASSERT_NE(game->logicGrid->GetPlayTime(), "00:00:00");

  // With the file gone, its presence after Pause proves that the pause wrote it, and its absence
  // after Resume proves that resuming saves nothing.
  std::filesystem::remove(Dir() / "continue");
  engine->Resume();
  EXPECT_FALSE(ContinueExists());
  engine->Pause();
  ASSERT_TRUE(ContinueExists());
  EXPECT_EQ(ReadContinue(), Orvek::Utility::JsonOperation::objectToJson(JsonValue(record)));

  Stop();
  Start();
  EXPECT_EQ(StackNames(), std::vector<std::string>{"InGame"});
  InGameViewController& continued = *Game();
  // The clock went on from the saved time while the new process ran its first frames.
  JsonObject again = continued.logicGrid->SerializeDictionary();
  // 40 frames of 1/60 s add about 0.667 s. The tolerance of 0.001 absorbs float rounding but is
  // far below one frame (about 0.017), so a single frame too many or too few fails.
  EXPECT_NEAR(again.At("time").Get<float>(), record.At("time").Get<float>() + 40.0f / 60, 1e-3);
  // The time is the one field that may differ. Putting the saved value back lets the rest be
  // compared as text.
  again.Set("time", record.At("time"));
  EXPECT_EQ(Orvek::Utility::JsonOperation::objectToJson(JsonValue(again)),
            Orvek::Utility::JsonOperation::objectToJson(JsonValue(record)));
  EXPECT_EQ(continued.logicGrid->History().size(), 3u);
  EXPECT_EQ(continued.TimeText->Text(), continued.logicGrid->GetPlayTime());
  // Marks of the restored sub-grids are drawn, automatic exclusions included.
  EXPECT_EQ(MarkOf(continued, match).sprite, "Sprites/mark_match");
  // GridPos takes h, v, c, r. This cell shares sub-grid and column 1 with the match but lies in
  // row 3, so its mark can only be an automatic exclusion; the test never set it.
  EXPECT_TRUE(MarkOf(continued, GridPos(2, 0, 1, 3)).shown);
  EXPECT_TRUE(MarkOf(continued, GridPos(1, 0, 3, 2)).shown);
  GameObject* line = continued.CEntry->Parent()->Find("CL1");
  // The clue's mark shows as the half text colour, so it too has to be applied again to the new
  // clue list.
  EXPECT_EQ(line->GetComponent<Orvek::BindingColor>()->color, continued.halfTextColor);
}

TEST_F(SavingTest, QuitAndPauseUnderADialogSave) {
  StartPlaying();
  Game()->SetCell(GridPos(1, 0, 0, 0), CellState::XCheck);
  // Key 27 is Escape. It opens the NewGame dialog, so the game is no longer the top screen when
  // the pause arrives.
  engine->PressKey(27);
  Settle();
  ASSERT_EQ(StackNames(), (std::vector<std::string>{"InGame", "NewGame"}));
  std::filesystem::remove(Dir() / "continue");
  engine->Pause();
  EXPECT_TRUE(ContinueExists());
  // Removed a second time, or the file from the pause would hide a quit that saves nothing.
  std::filesystem::remove(Dir() / "continue");
  engine->Quit();
  ASSERT_TRUE(ContinueExists());
  const JsonValue saved = Orvek::Platform::ReadJson(ReadContinue());
  // The text is loaded into a grid again, which shows that the file is usable and holds the mark,
  // not merely that it exists.
  EXPECT_EQ(LogicGrid(saved.AsObject()).GetCellState(GridPos(1, 0, 0, 0)), CellState::XCheck);
}

TEST_F(SavingTest, SolvedSavedGameOpensTheResultAgain) {
  LogicGrid solved(0, LogicPuzzle::PuzzleData(3, 4, LogicPuzzle::RandomizerXorshift(5)));
  // With 3 categories the pairs (h, v) are (1,0), (2,0) and (2,1). Each sub-grid has 16 cells, and
  // only those the solution marks as correct are set.
  for (int v = 0; v < 2; ++v)
    for (int h = v + 1; h < 3; ++h)
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
          if (solved.IsCorrect(GridPos(h, v, c, r))) solved.SetCellState(GridPos(h, v, c, r), CellState::VCheck);
  // Guards the setup: if the grid did not count as both solved and filled, the Result screen
  // expected below would prove nothing.
  ASSERT_TRUE(solved.IsClear() && solved.IsFillGridLine());
  WriteContinue(Orvek::Utility::JsonOperation::objectToJson(JsonValue(solved.SerializeDictionary())));
  Start();
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"InGame", "Result"}));
}

TEST_F(SavingTest, APauseDuringTheRestartOrNextSwapSavesTheNewGame) {
  for (const char* result : {"Restart", "Next"}) {
    SCOPED_TRACE(result);
    StartPlaying();
    InGameViewController* old = Game();
    old->SetCell(GridPos(1, 0, 0, 0), CellState::XCheck);
    // Together with the mark, half a second of play makes the old game's record differ from that
    // of a game just begun.
    engine->Steps(30, 1.0f / 60);
    ASSERT_TRUE(old->OnResult(nullptr, JsonValue(result)));
    if (std::string(result) == "Restart") {
      // Asked first (the board has a mark): the swap follows the yes.
      Settle();
      ASSERT_TRUE(engine->Tap(root->GetStackTopViewController()->Object()->Path() + "/Panel/Buttons/Yes"));
      // Steps frame by frame and stops once the new game is in place. Settle() here would run the
      // fade to its end and miss the moment under test.
      for (int i = 0; i < 60 && Game() == old; ++i) engine->Step();
    }
    engine->Step();
    // Mid-fade: both screens are in the scene and both hear the pause.
    ASSERT_FALSE(root->IsReadyTransition());
    InGameViewController* fresh = Game();
    ASSERT_NE(fresh, old);
    // The old game must not write its own record over the new one, whichever of the two hears the
    // pause first.
    engine->Pause();
    ASSERT_TRUE(ContinueExists());
    EXPECT_EQ(ReadContinue(),
              Orvek::Utility::JsonOperation::objectToJson(JsonValue(fresh->logicGrid->SerializeDictionary())));
    // A fresh game has no history, while the old one has at least its mark, so an empty history
    // tells which game was saved.
    EXPECT_TRUE(LogicGrid(Orvek::Platform::ReadJson(ReadContinue()).AsObject()).History().empty());
    // The saved game is removed once the engine has stopped, so the next round starts without one
    // to continue.
    Stop();
    std::filesystem::remove(Dir() / "continue");
  }
}

// The record of a level-2 game with one mark, changed by edit.
std::string EditedRecord(const std::function<void(JsonObject&)>& edit) {
  LogicGrid good(2, LogicPuzzle::PuzzleData(5, 5, LogicPuzzle::RandomizerXorshift(9)));
  good.SetCellState(GridPos(1, 0, 0, 0), CellState::XCheck);
  JsonObject record = good.SerializeDictionary();
  // The edit is made on the serialized record, so the rest of the save stays valid and a rejection
  // comes from the edited field alone.
  edit(record);
  return Orvek::Utility::JsonOperation::objectToJson(JsonValue(record));
}

// Every case goes through the same cycle: the start finds the file, moves it aside, opens a level
// 0 board, and the next pause writes a usable save again.
TEST_F(SavingTest, UnusableSavedGameIsKeptAsideOnceAndANewLevelZeroPuzzleStarts) {
  const std::string text = EditedRecord([](JsonObject&) {});
  const JsonArray clues = Orvek::Platform::ReadJson(text).AsObject().At("clue").AsArray();
  // Cycles through the real clues: with k clues, entry i is clue i % k. Each entry is valid by
  // itself, so only the number of clues or the size of the text can be the reason for a rejection.
  auto repeatedClues = [&](std::size_t count) {
    return EditedRecord([&](JsonObject& r) {
      JsonArray many;
      while (many.Count() < count) many.Add(clues[many.Count() % clues.Count()]);
      r.Set("clue", JsonValue(std::move(many)));
    });
  };
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"garbage", "not json at all"},
      {"truncated", text.substr(0, text.size() / 2)},
      {"not an object", "[1, 2, 3]"},
      {"rejected by the record reader", R"({"level": 0, "mtx": ["A1,B9"], "clue": []})"},
      {"invalid UTF-8", std::string("{\"level\": \"\xff\xfe\"}")},
      {"empty", ""},
      {"time beyond the float range", EditedRecord([](JsonObject& r) { r.Set("time", JsonValue(1e308)); })},
      {"negative time", EditedRecord([](JsonObject& r) { r.Set("time", JsonValue(-5.0)); })},
      {"no clues", EditedRecord([](JsonObject& r) { r.Set("clue", JsonValue(JsonArray{})); })},
      {"level 99", EditedRecord([](JsonObject& r) { r.Set("level", JsonValue(99)); })},
      {"level -1", EditedRecord([](JsonObject& r) { r.Set("level", JsonValue(-1)); })},
      {"level 2147483647", EditedRecord([](JsonObject& r) { r.Set("level", JsonValue(2147483647)); })},
      {"two categories of one item", R"({"level":0,"mtx":[["A1","B1"]],"clue":["A1==B1"]})"},
      {"a category without text",
       R"({"level":0,"mtx":[["Z1","B1","C1"],["Z2","B2","C2"],["Z3","B3","C3"],["Z4","B4","C4"]],"clue":["Z1==B1"]})"},
      {"more clues than any level", repeatedClues(300)},
      {"over 1 MB of valid clues", repeatedClues(130000)},
      {"a history beyond any game", EditedRecord([](JsonObject& r) {
         JsonArray undo;
         // The bound is inclusive, so the list gets 100001 entries: 2000 at even i and 1000 at odd
         // i.
         for (int i = 0; i <= 100000; ++i) undo.Add(JsonValue(i % 2 ? 1000 : 2000));
         r.Set("undo", JsonValue(std::move(undo)));
       })},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    // A file left by the case before must not be taken for this case's result.
    std::filesystem::remove(Dir() / "continue.bad");
    WriteContinue(bytes);
    // Set up before Start() because the warning comes during the start, and anew for each case so
    // that the count of one holds.
    Orvek::Utility::CapturingLogSink log;
    Start();
    // The file existed, so this is no first start.
    EXPECT_EQ(StackNames(), std::vector<std::string>{"InGame"});
    const LogicGrid& board = *Game()->logicGrid;
    // The edited records come from a level 2 game of 5 categories and 5 items, so level 0 with 3
    // and 4 cannot be a partly loaded save.
    EXPECT_EQ(board.GetLevel(), 0);
    EXPECT_EQ(board.CountCategory(), 3);
    EXPECT_EQ(board.CountItem(), 4);
    EXPECT_TRUE(board.History().empty());
    // Kept aside as it was, said once.
    EXPECT_EQ(storage_test::ReadFile(Dir() / "continue.bad"), bytes);
    EXPECT_FALSE(ContinueExists());
    const auto warnings = log.Texts(Orvek::Utility::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // rfind with position 0 matches only at the start of the text, so the reason after the colon
    // may differ from case to case.
    EXPECT_EQ(warnings[0].rfind("Saved game continue unusable, kept as continue.bad : ", 0), 0u) << warnings[0];
    EXPECT_TRUE(log.Texts(Orvek::Utility::LogLevel::Error).empty());
    // And the game goes on, saving the new game at the next pause.
    ASSERT_TRUE(TapCell(GridPos(2, 0, 0, 0)));
    EXPECT_EQ(board.GetCellState(GridPos(2, 0, 0, 0)), CellState::XCheck);
    engine->Pause();
    EXPECT_EQ(LogicGrid(Orvek::Platform::ReadJson(ReadContinue()).AsObject()).GetCellState(GridPos(2, 0, 0, 0)),
              CellState::XCheck);
    // The new save goes to continue only; the file kept aside still has its bytes.
    EXPECT_EQ(storage_test::ReadFile(Dir() / "continue.bad"), bytes);
    Stop();
    std::filesystem::remove(Dir() / "continue");
  }
}

TEST_F(SavingTest, AHandedRecordOutOfBoundsStartsTheLevelInstead) {
  StartPlaying();
  const std::string noClues = EditedRecord([](JsonObject& r) { r.Set("clue", JsonValue(JsonArray{})); });
  // The record claims level 2 while "lv" asks for level 1. Ending at level 1 shows that the
  // requested level is used, not the record's and not the level 0 of an unusable file.
  root->SwapChildViewController(Game(), "InGame",
                                JsonObject{{"data", Orvek::Platform::ReadJson(noClues)}, {"lv", JsonValue(1)}});
  Settle();
  ASSERT_EQ(StackNames(), std::vector<std::string>{"InGame"});
  EXPECT_EQ(Game()->logicGrid->GetLevel(), 1);
  // One child per clue of the new puzzle, so the rejected record has left nothing in the list.
  EXPECT_EQ(static_cast<int>(Game()->CEntry->Parent()->ChildCount()), Game()->logicGrid->CountClue());
}

}  // namespace
}  // namespace InGameTest
