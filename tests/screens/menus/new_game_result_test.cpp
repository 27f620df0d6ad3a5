#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "base/json/json_operation.h"
#include "framework/view_controller_manager.h"
#include "menus_fixture.h"
#include "screens/new_game_view_controller.h"
#include "screens/result_view_controller.h"
#include "storage/text_data.h"

namespace MenusTest {
namespace {

using LogicPuzzle::LogicGrid;
using Orvek::Platform::Ref;
using Orvek::Platform::TextLabel;
using Strings = std::vector<std::string>;

JsonObject GridArgs(const std::shared_ptr<LogicGrid>& board) {
  JsonObject args;
  args.Add("grid", JsonValue::Opaque(board));
  return args;
}

std::string TextOf(GameObject* o) {
  auto* t = o ? o->GetComponentInChildren<TextLabel>(true) : nullptr;
  return t ? t->Text() : "<none>";
}

using NewGameTest = MenusFixture;

TEST_F(NewGameTest, LevelButtonReplacesTheUnfinishedGameWithANewOneOfThatLevel) {
  auto board = Board(0, 3, 4);
  board->SetCellState(LogicPuzzle::GridPos(2, 0, 1, 1), LogicGrid::CellState::XCheck);  // a game in progress
  const Ref<GameObject> oldGame(Game()->Object());
  Open("NewGame", GridArgs(board));
  ASSERT_EQ(StackNames(), (Strings{"InGame", "NewGame"}));

  ASSERT_TRUE(TapOn("Panel/Levels23/Level2"));
  EXPECT_EQ(StackNames(), Strings{"InGame"});
  EXPECT_FALSE(oldGame);  // swapped out, with nothing sent to it first
  ASSERT_NE(Game(), nullptr);
  ASSERT_TRUE(Game()->Args().has_value());
  EXPECT_EQ(Orvek::Utility::JsonOperation::getInt(JsonValue(*Game()->Args()), "lv", -1), 2);
  EXPECT_EQ(Take(), Strings{"audio:click"});
  EXPECT_TRUE(Orvek::ViewControllerManager::IsEventSystemEnabled());
}

TEST_F(NewGameTest, EveryLevelButtonPassesItsLevel) {
  for (int lv = 0; lv < 4; ++lv) {
    Open("NewGame", GridArgs(Board(0, 3, 4)));
    // Two levels to a row.
    ASSERT_TRUE(TapOn(std::string(lv < 2 ? "Panel/Levels01/Level" : "Panel/Levels23/Level") + std::to_string(lv)));
    ASSERT_EQ(StackNames(), Strings{"InGame"});
    EXPECT_EQ(Orvek::Utility::JsonOperation::getInt(JsonValue(*Game()->Args()), "lv", -1), lv);
  }
}

TEST_F(NewGameTest, RestartAsksTheGameWhoseSwapClosesTheMenu) {
  Open("NewGame", GridArgs(Board(0, 3, 4)));
  ASSERT_TRUE(TapOn("Panel/Restart"));
  EXPECT_EQ(Take(), (Strings{"audio:click", "Restart (open)"}));
  EXPECT_EQ(StackNames(), Strings{"InGame"});
  EXPECT_TRUE(Game()->Args()->ContainsKey("data"));
}

TEST_F(NewGameTest, BackKeyAndCloseControlCloseOnlyTheMenu) {
  for (const char* how : {"key", "control"}) {
    SCOPED_TRACE(how);
    const Ref<GameObject> game(Game()->Object());
    Open("NewGame", GridArgs(Board(0, 3, 4)));
    if (std::string(how) == "key")
      Back();
    else
      ASSERT_TRUE(TapOn("Panel/Close"));
    EXPECT_EQ(Take(), Strings{"audio:click"});
    EXPECT_EQ(StackNames(), Strings{"InGame"});
    EXPECT_TRUE(game);
  }
}

using ResultTest = MenusFixture;

TEST_F(ResultTest, ShowsLevelTimeAndTheSolutionOneLinePerCategory) {
  auto board = Board(1, 4, 4);
  board->UpdateTime(3725.5f);
  auto* result = dynamic_cast<LogicPuzzle::ResultViewController*>(Open("Result", GridArgs(board)));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(Take(), Strings{"audio:clear"});
  EXPECT_EQ(result->logicGrid, board);
  EXPECT_EQ(result->categoryCount, 4);
  EXPECT_EQ(result->itemCount, 4);
  EXPECT_EQ(result->titleText->Text(), Orvek::TextData::Text("LV1"));
  EXPECT_EQ(result->timeText->Text(), "01:02:05");

  GameObject* table = result->LEntry->Parent();
  ASSERT_EQ(table->ChildCount(), 4u);
  const Strings lineNames{"Line", "HT1", "HT2", "HT3"};
  for (int c = 0; c < 4; ++c) {
    GameObject* line = table->Child(static_cast<std::size_t>(c));
    EXPECT_EQ(line->Name(), lineNames[static_cast<std::size_t>(c)]);
    EXPECT_EQ(TextOf(line->Find("Title")), board->GetCategory(c).ToReadableString());
    EXPECT_EQ(line->Find("Cell"), nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_NE(line->Find("C" + std::to_string(i)), nullptr);
    EXPECT_EQ(line->Find("C4"), nullptr);
  }
  // Reading down one column gives one group of the answer, the columns in the order
  // the board lists the first category's items.
  for (int i = 0; i < 4; ++i) {
    const auto first = board->GetCategoryItem(0, i);
    for (int c = 0; c < 4; ++c) {
      const auto partner = board->FindAnswerCategoryItem(first, board->GetCategory(c));
      EXPECT_EQ(TextOf(table->Child(static_cast<std::size_t>(c))->Find("C" + std::to_string(i))),
                partner.ToReadableString())
          << "category " << c << ", group " << i;
    }
  }
}

TEST_F(ResultTest, LargestBoardFillsSixLinesOfFive) {
  auto board = Board(3, 6, 5);
  auto* result = dynamic_cast<LogicPuzzle::ResultViewController*>(Open("Result", GridArgs(board)));
  GameObject* table = result->LEntry->Parent();
  ASSERT_EQ(table->ChildCount(), 6u);
  GameObject* last = table->Child(5);
  EXPECT_EQ(last->Name(), "HT5");
  EXPECT_EQ(TextOf(last->Find("C4")), board->GetAnswerCategoryItem(5, 4).ToReadableString());
}

TEST_F(ResultTest, OkAndBackRequestTheAdThenCloseThenAskForTheNextPuzzle) {
  for (const char* how : {"OK", "back"}) {
    SCOPED_TRACE(how);
    Open("Result", GridArgs(Board(0, 3, 4)));
    Take();
    if (std::string(how) == "OK")
      ASSERT_TRUE(TapOn("Panel/OK"));
    else
      Back();
    EXPECT_EQ(Take(), (Strings{"InterstitialAd (open)", "audio:click", "Next (closing)"}));
    EXPECT_EQ(StackNames(), Strings{"InGame"});
    EXPECT_TRUE(Orvek::ViewControllerManager::IsEventSystemEnabled());
  }
}

TEST_F(ResultTest, BackAnswersDone) {
  auto* result = Open("Result", GridArgs(Board(0, 3, 4)));
  EXPECT_EQ(result->OnBack(), ViewController::BackResult::Done);
}

// The engine logs a component that throws and goes on; the screen stays unbuilt.
TEST_F(ResultTest, WithoutTheBoardTheScreenCannotBeBuilt) {
  JsonObject notABoard;
  notABoard.Add("grid", JsonValue::Opaque(std::make_shared<int>(3)));
  for (const ViewArgs& args : {ViewArgs{}, ViewArgs{JsonObject()}, ViewArgs{notABoard}}) {
    log.Clear();
    auto* result = dynamic_cast<LogicPuzzle::ResultViewController*>(Open("Result", args));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->logicGrid, nullptr);
    EXPECT_EQ(result->LEntry->Parent()->ChildCount(), 1u);
    bool reported = false;
    for (const auto& text : log.Texts(Orvek::Utility::LogLevel::Error))
      reported = reported || text.find("needs the solved board") != std::string::npos;
    EXPECT_TRUE(reported);
    Back();
    EXPECT_EQ(StackNames(), Strings{"InGame"});
    Take();
  }
}

}  // namespace
}  // namespace MenusTest
