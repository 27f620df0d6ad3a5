// Hints on the real screen. Without ads (the desktop's and the browser's setting) a
// player can peek and decline: the card opens on the clue, a second ask shows the cell,
// only Enter or the apply button makes the move. With ads the card applies as it
// closes. The hints a game used go with it through pause and continue and a restart,
// and a solve with hints keeps no best time.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/json/json_operation.h"
#include "base/json/json_reader.h"
#include "base/log.h"
#include "engine/services.h"
#include "framework/tween/tween_color.h"
#include "ingame_fixture.h"
#include "platform/settings.h"
#include "screens/build_settings.h"
#include "screens/hint_presenter.h"
#include "screens/hint_view_controller.h"
#include "screens/play_statistics.h"
#include "screens/saved_game.h"
#include "storage/text_data.h"

namespace InGameTest {
namespace {

namespace Key = Orvek::Platform::KeyCode;
using LogicPuzzle::BuildSettings;
using LogicPuzzle::HintPresenter;
using LogicPuzzle::HintViewController;
using Orvek::TextData;
using Orvek::Utility::JsonOperation;

class HintCardTest : public InGameFixture {
 protected:
  void Press(int code) {
    engine->PressKey(code);
    Settle();
  }
  HintViewController* Card() const {
    return root->GetStackCount() > 1 ? dynamic_cast<HintViewController*>(root->GetStackTopViewController())
                                     : nullptr;
  }
  bool TapCard(const std::string& path) {
    const bool hit = engine->Tap(root->GetStackTopViewController()->Object()->Path() + "/" + path);
    Settle();
    return hit;
  }
  // The board as a record without its clock: every mark, clue mark and history entry.
  std::string Board() const {
    JsonObject record = Game()->logicGrid->SerializeDictionary();
    record.Remove("time");
    return JsonOperation::objectToJson(JsonValue(record));
  }
  GridPos Hinted() const {
    const auto hint = Game()->logicGrid->GetHint();
    return Game()->logicGrid->GetCrossPosition(hint->ci1, hint->ci2);
  }
  bool Pulses(GridPos pos) const { return Cell(pos)->GetComponent<Orvek::TweenColor>() != nullptr; }
  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Marks every match of the answer until the result opens.
  void Solve() {
    LogicGrid& board = *Game()->logicGrid;
    for (int v = 0; v < board.CountCategory() - 1; ++v)
      for (int h = v + 1; h < board.CountCategory(); ++h)
        for (int r = 0; r < board.CountItem(); ++r)
          for (int c = 0; c < board.CountItem(); ++c)
            if (const GridPos p(h, v, c, r); board.IsCorrect(p) && root->GetStackCount() == 1)
              Game()->SetCell(p, CellState::VCheck);
    Settle();
  }
};

// Keys typed while the card is still coming in reach it once it is up: Escape declines,
// Enter makes the move. Nothing typed in the change is lost.
TEST_F(HintCardTest, KeysTypedWhileTheCardOpensReachIt) {
  UseAds(BuildSettings::AdServices::Off);
  StartPlaying();
  const std::string before = Board();
  for (const int key : {27, int(Key::Return)}) {
    SCOPED_TRACE(key);
    engine->PressKey('h' | Key::Shift);
    engine->Steps(2);
    ASSERT_NE(Card(), nullptr);
    engine->PressKey(key);
    Settle();
    EXPECT_EQ(StackNames(), std::vector<std::string>{"InGame"});
    if (key == 27) EXPECT_EQ(Board(), before);
    else EXPECT_NE(Board(), before) << "the hinted move is made";
  }
}

// Shift+H then Escape leaves the board's history as it was; so
// does a second look, a board tap and ×. The same hint asked again counts once.
TEST_F(HintCardTest, WithoutAdsAHintCanBeSeenAndDeclined) {
  UseAds(BuildSettings::AdServices::Off);
  StartPlaying();
  InGameViewController& game = *Game();
  const std::string before = Board();
  const GridPos hinted = Hinted();
  const auto hint = *game.logicGrid->GetHint();

  Press('h' | Key::Shift);
  HintViewController* card = Card();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(game.openHint);
  EXPECT_EQ(card->hintText->Text(), HintPresenter::ClueText(hint)) << "first the clue, not the cell";
  EXPECT_NE(card->hintText->Text(), hint.ToReadableString());
  EXPECT_FALSE(Pulses(hinted));
  EXPECT_EQ(card->noteText->Text(), TextData::Text("HINT_NOTE_KEYS"));
  EXPECT_EQ(card->noteText->Text().find("Tap"), std::string::npos) << "no taps for a keyboard player";
  Press(27);
  EXPECT_EQ(StackNames(), std::vector<std::string>{"InGame"});
  EXPECT_FALSE(game.openHint);
  EXPECT_EQ(Board(), before);
  EXPECT_EQ(game.HintsUsed(), 1);

  // The second look pulses the cell and tells the whole hint; Escape still declines.
  Press('h' | Key::Shift);
  Press('h' | Key::Shift);
  card = Card();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(Pulses(hinted));
  EXPECT_EQ(card->hintText->Text(), hint.ToReadableString());
  EXPECT_EQ(card->noteText->Text(), TextData::Text("HINT_NOTE_KEYS_SHOWN"));
  Press(27);
  EXPECT_EQ(Board(), before);
  EXPECT_FALSE(Pulses(hinted));
  EXPECT_EQ(game.HintsUsed(), 1) << "the same hint again is not a second one";

  // A board tap and × close without a move, and mark nothing.
  for (const char* how : {"board tap", "close"}) {
    SCOPED_TRACE(how);
    ASSERT_TRUE(TapGame("Footer/Hint"));
    Settle();
    ASSERT_NE(Card(), nullptr);
    if (std::string(how) == "close")
      ASSERT_TRUE(TapCard("Panel/Close"));
    else
      ASSERT_TRUE(TapCell(GridPos(2, 0, 3, 3)));
    Settle();
    EXPECT_EQ(StackNames(), std::vector<std::string>{"InGame"});
    EXPECT_EQ(Board(), before);
  }

  // Enter makes the move: one step of the history.
  const std::size_t steps = game.logicGrid->StepCount();
  Press('h' | Key::Shift);
  Press(Key::Return);
  EXPECT_EQ(StackNames(), std::vector<std::string>{"InGame"});
  EXPECT_EQ(game.logicGrid->StepCount(), steps + 1);
  EXPECT_NE(game.logicGrid->GetCellState(hinted), CellState::None);
  EXPECT_EQ(game.HintsUsed(), 1);

  // The next hint is a new one.
  Press('h' | Key::Shift);
  Press(27);
  EXPECT_EQ(game.HintsUsed(), 2);
  EXPECT_EQ(Orvek::Platform::Settings::GetInt("HintCount", -1), -1) << "no allowance without ads";
}

// The card raises the clue it cites to the top of the list; declined, it leaves the list
// where the player had it.
TEST_F(HintCardTest, ADeclinedHintPutsTheClueListBack) {
  UseAds(BuildSettings::AdServices::Off);
  StartLevel(3);
  auto* list = Game()->View()->ClueList()->GetComponent<Orvek::Platform::RectTransform>();
  // Hints are made until one cites a clue the list has to scroll to.
  Orvek::Platform::Vec2 before = list->AnchoredPosition();
  for (int i = 0; i < 40; ++i) {
    before = list->AnchoredPosition();
    Press('h' | Key::Shift);
    ASSERT_NE(Card(), nullptr);
    if (list->AnchoredPosition().y != before.y) break;
    Press(Key::Return);
  }
  ASSERT_NE(list->AnchoredPosition().y, before.y) << "no hint scrolled the list: the test shows nothing";
  Press(27);
  EXPECT_EQ(list->AnchoredPosition().x, before.x);
  EXPECT_EQ(list->AnchoredPosition().y, before.y);
}

// By finger or mouse the card's buttons show the cell and make the move, and its words
// speak of taps or clicks.
TEST_F(HintCardTest, TheCardsWordsAndButtonsFollowThePointer) {
  UseAds(BuildSettings::AdServices::Off);
  StartPlaying();
  InGameViewController& game = *Game();
  const GridPos hinted = Hinted();

  Orvek::Platform::Pointer::SetPosition(std::nullopt);
  ASSERT_TRUE(TapGame("Footer/Hint"));
  Settle();
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->noteText->Text(), TextData::Text("HINT_NOTE_TOUCH"));
  ASSERT_TRUE(TapCard("Panel/Actions/Show"));
  EXPECT_TRUE(Pulses(hinted));
  EXPECT_FALSE(Card()->showButton->ActiveInHierarchy());
  Press(27);

  Orvek::Platform::Pointer::SetPosition(Orvek::Platform::Vec2{5, 5});
  ASSERT_TRUE(TapGame("Footer/Hint"));
  Settle();
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->noteText->Text(), TextData::Text("HINT_NOTE_MOUSE"));
  const std::size_t steps = game.logicGrid->StepCount();
  ASSERT_TRUE(TapCard("Panel/Actions/Apply"));
  Orvek::Platform::Pointer::SetPosition(std::nullopt);
  EXPECT_EQ(StackNames(), std::vector<std::string>{"InGame"});
  EXPECT_EQ(game.logicGrid->StepCount(), steps + 1);
  EXPECT_NE(game.logicGrid->GetCellState(hinted), CellState::None);
  EXPECT_FALSE(Pulses(hinted));
}

// With ads a hint is paid for from the allowance: the card tells it at once and any
// close applies it, in words for the input used.
TEST_F(HintCardTest, WithAdsEveryCloseAppliesThePaidHint) {
  StartPlaying();
  InGameViewController& game = *Game();
  const auto hint = *game.logicGrid->GetHint();
  const std::size_t steps = game.logicGrid->StepCount();
  Press('h' | Key::Shift);
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->hintText->Text(), hint.ToReadableString());
  EXPECT_FALSE(Card()->actions->ActiveInHierarchy());
  EXPECT_EQ(Card()->noteText->Text(), TextData::Text("HINT_NOTE_APPLY_KEYS"));
  Press(27);
  EXPECT_EQ(game.logicGrid->StepCount(), steps + 1);
  EXPECT_EQ(game.hintCount, 9);
  EXPECT_EQ(game.HintsUsed(), 1);
}

// The hints used live in the side file beside "continue": read back on continuing,
// left out when they belong to another puzzle, set aside with an unusable save.
TEST_F(HintCardTest, HintsUsedSurvivePauseContinueAndRestart) {
  UseAds(BuildSettings::AdServices::Off);
  StartPlaying();
  Press('h' | Key::Shift);
  Press(Key::Return);
  Press('h' | Key::Shift);
  Press(27);
  ASSERT_EQ(Game()->HintsUsed(), 2);
  const std::string record = Board();
  engine->Pause();
  const std::filesystem::path side = Dir() / "continue.extra";
  ASSERT_TRUE(std::filesystem::exists(side));
  const JsonValue written = Orvek::Platform::ReadJson(ReadFile(side));
  ASSERT_TRUE(written.IsObject());
  EXPECT_EQ(JsonOperation::objectToInt(written.AsObject().At("hints"), 0), 2);
  EXPECT_EQ(written.AsObject().At("seenHints").AsArray().Count(), 2u);
  EXPECT_EQ(Orvek::Platform::ReadJson(ReadContinue()).AsObject().Keys(),
            (std::vector<std::string>{"level", "mtx", "clue", "undo", "time"}))
      << "the record keeps its five keys";
  Stop();

  Start();
  EXPECT_EQ(Game()->HintsUsed(), 2);
  EXPECT_EQ(Board(), record);
  // The hint declined before the pause, asked again, is still the same one.
  Press('h' | Key::Shift);
  Press(27);
  EXPECT_EQ(Game()->HintsUsed(), 2);

  // A restart does not unlearn them.
  ASSERT_TRUE(Game()->OnResult(nullptr, JsonValue("Restart")));
  Settle();
  ASSERT_EQ(StackNames(), (std::vector<std::string>{"InGame", "Confirm"}));
  ASSERT_TRUE(TapCard("Panel/Buttons/Yes"));
  Settle();
  EXPECT_TRUE(Game()->logicGrid->History().empty());
  EXPECT_EQ(Game()->HintsUsed(), 2);
  // From no marks the first hint is the first one again.
  Press('h' | Key::Shift);
  Press(27);
  EXPECT_EQ(Game()->HintsUsed(), 2);
  Stop();

  // A side file of another puzzle is not this game's.
  {
    Orvek::Utility::CapturingLogSink log;
    std::ofstream(side, std::ios::binary) << R"({"of":"0000000000000000","hints":7})";
    Start();
    EXPECT_EQ(Game()->HintsUsed(), 0);
    const auto warnings = log.Texts(Orvek::Utility::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("continue.extra"), std::string::npos) << warnings[0];
    Stop();
  }

  // An unusable save takes its side file with it.
  WriteContinue("{not json");
  std::ofstream(side, std::ios::binary) << R"({"hints":3})";
  Start();
  EXPECT_EQ(Game()->HintsUsed(), 0);
  EXPECT_TRUE(std::filesystem::exists(Dir() / "continue.extra.bad"));
  EXPECT_FALSE(std::filesystem::exists(side));
}

// A solve with hints says how many and sets no best time; one without hints is a best.
TEST_F(HintCardTest, OnlySolvesWithoutHintsKeepATime) {
  UseAds(BuildSettings::AdServices::Off);
  StartPlaying();
  Press('h' | Key::Shift);
  Press(Key::Return);
  Solve();
  ASSERT_EQ(StackNames(), (std::vector<std::string>{"InGame", "Result"}));
  GameObject* result = root->GetStackTopViewController()->Object();
  const auto& args = *root->GetStackTopViewController()->Args();
  EXPECT_EQ(JsonOperation::objectToInt(args.At("hints"), -1), 1);
  EXPECT_EQ(args.Find("best"), nullptr);
  EXPECT_FALSE(result->Find("Panel/Best")->ActiveSelf());
  ASSERT_NE(result->Find("Panel/Hints"), nullptr);
  EXPECT_EQ(result->Find("Panel/Hints")->GetComponent<Orvek::Platform::TextLabel>()->Text(),
            TextData::Text("RESULT_HINTS_ONE"));
  const LogicPuzzle::PlayStatistics stats = LogicPuzzle::PlayStatistics::Load();
  EXPECT_EQ(stats.LevelStats(0).solved, 1);
  EXPECT_TRUE(stats.LevelStats(0).times.empty());

  // The next puzzle, solved without a hint, is the level's first best.
  ASSERT_TRUE(engine->Tap(result->Path() + "/Panel/OK"));
  Settle();
  ASSERT_EQ(StackNames(), std::vector<std::string>{"InGame"});
  EXPECT_EQ(Game()->HintsUsed(), 0);
  Solve();
  ASSERT_EQ(StackNames(), (std::vector<std::string>{"InGame", "Result"}));
  result = root->GetStackTopViewController()->Object();
  EXPECT_TRUE(result->Find("Panel/Best")->ActiveSelf());
  EXPECT_EQ(result->Find("Panel/Hints")->GetComponent<Orvek::Platform::TextLabel>()->Text(),
            TextData::Text("RESULT_HINTS_NONE"));
  EXPECT_EQ(LogicPuzzle::PlayStatistics::Load().LevelStats(0).times.size(), 1u);
}

// A restart asks only when it would take marks away.
TEST_F(HintCardTest, RestartAsksOnlyWhenTheBoardHasMarks) {
  StartPlaying();
  InGameViewController* game = Game();
  ASSERT_FALSE(game->HasMarks());
  game->OnClue(game->CEntry.Get());
  EXPECT_TRUE(game->HasMarks()) << "a clue marked used is a mark";
  game->OnClue(game->CEntry.Get());
  ASSERT_FALSE(game->HasMarks());
  ASSERT_TRUE(game->OnResult(nullptr, JsonValue("Restart")));
  Settle();
  EXPECT_EQ(StackNames(), std::vector<std::string>{"InGame"});
  EXPECT_NE(Game(), game) << "nothing to lose: restarted at once";

  game = Game();
  game->SetCell(GridPos(1, 0, 0, 0), CellState::XCheck);
  ASSERT_TRUE(game->OnResult(nullptr, JsonValue("Restart")));
  Settle();
  ASSERT_EQ(StackNames(), (std::vector<std::string>{"InGame", "Confirm"}));
  Press(27);
  EXPECT_EQ(StackNames(), std::vector<std::string>{"InGame"});
  EXPECT_EQ(Game(), game);
  EXPECT_EQ(game->logicGrid->GetCellState(GridPos(1, 0, 0, 0)), CellState::XCheck);
}

}  // namespace
}  // namespace InGameTest
