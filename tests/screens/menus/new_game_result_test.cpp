#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "base/json/json_operation.h"
#include "framework/view_controller_manager.h"
#include "menus_fixture.h"
#include "puzzle/aids/longer_levels.h"
#include "puzzle/level_table.h"
#include "screens/key_focus.h"
#include "screens/new_game_view_controller.h"
#include "screens/result_view_controller.h"
#include "storage/text_data.h"

namespace MenusTest {
namespace {

using LogicPuzzle::LogicGrid;
using Orvek::Platform::Ref;
using Orvek::Platform::TextLabel;
using Strings = std::vector<std::string>;

// The board travels as a shared pointer inside an opaque value, not as text, so the screen gets
// this very object; the result test compares the pointers.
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
  // Taken before the menu opens, since the level button replaces this object. The Ref turns false
  // when its object is gone, where a plain pointer would dangle.
  const Ref<GameObject> oldGame(Game()->Object());
  Open("NewGame", GridArgs(board));
  ASSERT_EQ(StackNames(), (Strings{"InGame", "NewGame"}));

  ASSERT_TRUE(TapOn("Panel/Levels23/Level2"));
  EXPECT_EQ(StackNames(), Strings{"InGame"});
  EXPECT_FALSE(oldGame);  // swapped out, with nothing sent to it first
  ASSERT_NE(Game(), nullptr);
  ASSERT_TRUE(Game()->Args().has_value());
  // The default is -1 because 0 is a real level: a missing "lv" must not pass for level 0.
  EXPECT_EQ(Orvek::Utility::JsonOperation::getInt(JsonValue(*Game()->Args()), "lv", -1), 2);
  EXPECT_EQ(Take(), Strings{"audio:click"});
  EXPECT_TRUE(Orvek::ViewControllerManager::IsEventSystemEnabled());
}

TEST_F(NewGameTest, EveryLevelButtonPassesItsLevel) {
  // Two levels to a row; scripts, templates and tests name the buttons by these paths.
  const Strings paths{"Panel/Levels01/Level0", "Panel/Levels01/Level1", "Panel/Levels23/Level2",
                      "Panel/Levels23/Level3", "Panel/Levels45/Level4", "Panel/Levels45/Level5"};
  // The paths above are written out by hand for six levels, so a table of another length stops the
  // test here, before the loop indexes them.
  ASSERT_EQ(LogicPuzzle::LevelTable::Count(), 6);
  for (int lv = 0; lv < 6; ++lv) {
    const std::string& path = paths[static_cast<std::size_t>(lv)];
    EXPECT_EQ(LogicPuzzle::NewGameViewController::LevelButtonPath(lv), path);
    // Each pass opens the menu over the game the previous pass started, so the stack must be back
    // to the game alone every time. The board stays at level 0, so the level that comes out can
    // only be that of the button.
    ViewController* menu = Open("NewGame", GridArgs(Board(0, 3, 4)));
    EXPECT_EQ(TextOf(menu->Object()->Find(path)), Orvek::TextData::Text("LV" + std::to_string(lv)));
    ASSERT_TRUE(TapOn(path));
    ASSERT_EQ(StackNames(), Strings{"InGame"});
    EXPECT_EQ(Orvek::Utility::JsonOperation::getInt(JsonValue(*Game()->Args()), "lv", -1), lv);
  }
}

// Names of the children of the menu's panel, in order.
Strings PanelChildren(ViewController* menu) {
  Strings names;
  GameObject* panel = menu->Object()->Find("Panel");
  // Without a panel the list stays empty, which fails the caller's comparison.
  for (std::size_t i = 0; panel && i < panel->ChildCount(); ++i) names.push_back(panel->Child(i)->Name());
  return names;
}

// With a fifth and a sixth level in the table and no other edit, the menu has a third
// row of buttons that start those levels, the keys start on the level being played,
// and today's puzzle and the statistics name it.
TEST_F(NewGameTest, ALongerLevelTableGrowsTheMenu) {
  LogicPuzzle::LevelTable::ScopedOverride longer(LogicPuzzle::Testing::LongerLevels());
  ViewController* menu = Open("NewGame", GridArgs(Board(5, 7, 6)));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(PanelChildren(menu),
            (Strings{"Title", "Message", "Levels01", "Levels23", "Levels45", "Daily", "Restart", "Extras", "Close"}));
  GameObject* row = menu->Object()->Find("Panel/Levels45");
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->ChildCount(), 2u);
  EXPECT_EQ(row->Child(0)->Name(), "Level4");
  EXPECT_EQ(TextOf(row->Child(1)), Orvek::TextData::Text("LV5"));
  auto* focus = menu->GetComponent<LogicPuzzle::KeyFocus>();
  ASSERT_NE(focus, nullptr);
  // The board is of level 5 and this row holds levels 4 and 5, so the ring has to start on child
  // 1.
  EXPECT_EQ(focus->first.Get(), row->Child(1)->GetComponent<Orvek::Platform::Button>());
  EXPECT_NE(TextOf(menu->Object()->Find("Panel/Daily/Today")).find(Orvek::TextData::Text("LV5")), std::string::npos);
  const std::string stats = LogicPuzzle::NewGameViewController::StatisticsText();
  for (int lv = 0; lv < 6; ++lv)
    EXPECT_NE(stats.find("<b>" + Orvek::TextData::Text("LV" + std::to_string(lv)) + "</b>"), std::string::npos) << lv;

  ASSERT_TRUE(TapOn("Panel/Levels45/Level5"));
  ASSERT_EQ(StackNames(), Strings{"InGame"});
  EXPECT_EQ(Orvek::Utility::JsonOperation::getInt(JsonValue(*Game()->Args()), "lv", -1), 5);
  EXPECT_EQ(Take(), Strings{"audio:click"});
}

// A table of an odd length ends with a row of one button (a table of one level too).
TEST_F(NewGameTest, AnOddLevelEndsTheMenuWithARowOfOne) {
  // Dropping the last entry leaves levels 0 to 4: two full rows, then level 4 by itself. A row is
  // named by the levels in it, hence "Levels4" and not "Levels45".
  std::vector<LogicPuzzle::LevelInfo> five = LogicPuzzle::Testing::LongerLevels();
  five.pop_back();
  const std::vector<LogicPuzzle::LevelInfo> one(1, LogicPuzzle::LevelTable::Builtin()[0]);
  struct Case {
    std::vector<LogicPuzzle::LevelInfo> table;
    Strings rows;
    std::string last;
  };
  for (const Case& c : {Case{five, {"Levels01", "Levels23", "Levels4"}, "Panel/Levels4/Level4"},
                        Case{one, {"Levels0"}, "Panel/Levels0/Level0"}}) {
    SCOPED_TRACE(c.last);
    // Declared inside the loop so that it ends with the pass, before the next table is put in
    // place.
    LogicPuzzle::LevelTable::ScopedOverride table(c.table);
    ViewController* menu = Open("NewGame", GridArgs(Board(0, 3, 4)));
    // The level rows belong between the message and the daily row; the children around them are
    // the same for every table.
    Strings expected{"Title", "Message"};
    expected.insert(expected.end(), c.rows.begin(), c.rows.end());
    expected.insert(expected.end(), {"Daily", "Restart", "Extras", "Close"});
    EXPECT_EQ(PanelChildren(menu), expected);
    const int last = LogicPuzzle::LevelTable::Last();
    EXPECT_EQ(LogicPuzzle::NewGameViewController::LevelButtonPath(last), c.last);
    ASSERT_EQ(menu->Object()->Find("Panel/" + c.rows.back())->ChildCount(), 1u);
    ASSERT_TRUE(TapOn(c.last));
    EXPECT_EQ(Orvek::Utility::JsonOperation::getInt(JsonValue(*Game()->Args()), "lv", -1), last);
  }
}

// Every level's name is in both languages and names its size as the table has it.
TEST_F(NewGameTest, EveryLevelHasANameThatGivesItsSize) {
  for (const char* lang : {"en", "jp"}) {
    Orvek::TextData::SetLanguage(lang);
    for (const LogicPuzzle::LevelInfo& level : LogicPuzzle::LevelTable::Levels()) {
      SCOPED_TRACE(std::string(lang) + " " + level.nameId);
      ASSERT_TRUE(Orvek::TextData::Has(level.nameId));
      // A name may hold no-break spaces where its button must not wrap.
      std::string text = Orvek::TextData::Text(level.nameId);
      // In UTF-8 a no-break space is two bytes, hence the 2 in replace. The plain space put in
      // never matches, so the search runs out.
      for (std::size_t at; (at = text.find("\u00a0")) != std::string::npos;) text.replace(at, 2, " ");
      // Three categories of four items must read "3 × 4" in English and "3×4" in Japanese, without
      // spaces.
      const std::string size = std::to_string(level.size.categories) + (std::string(lang) == "en" ? " × " : "×") +
                               std::to_string(level.size.items);
      EXPECT_NE(text.find(size), std::string::npos) << text;
    }
  }
}

// Unlike a level button, Restart sends the game a result and leaves the swap to it. The result
// arrives while the menu is still open, and the new game's arguments carry "data".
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
    // The stack reads "InGame" after a swap too, so only this reference can show that the same
    // game is still there.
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
  // 3725.5 seconds are 1 hour, 2 minutes and 5.5 seconds; the half second is dropped, giving
  // 01:02:05.
  board->UpdateTime(3725.5f);
  auto* result = dynamic_cast<LogicPuzzle::ResultViewController*>(Open("Result", GridArgs(board)));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(Take(), Strings{"audio:clear"});
  EXPECT_EQ(result->logicGrid, board);
  EXPECT_EQ(result->categoryCount, 4);
  EXPECT_EQ(result->itemCount, 4);
  EXPECT_EQ(result->titleText->Text(), Orvek::TextData::Text("LV1"));
  EXPECT_EQ(result->timeText->Text(), "01:02:05");

  // LEntry is itself a child of the table, and the only one until a board is read. Four categories
  // then make four lines.
  GameObject* table = result->LEntry->Parent();
  ASSERT_EQ(table->ChildCount(), 4u);
  const Strings lineNames{"Line", "HT1", "HT2", "HT3"};
  for (int c = 0; c < 4; ++c) {
    GameObject* line = table->Child(static_cast<std::size_t>(c));
    EXPECT_EQ(line->Name(), lineNames[static_cast<std::size_t>(c)]);
    EXPECT_EQ(TextOf(line->Find("Title")), board->GetCategory(c).ToReadableString());
    // Columns run from C0 to C3 for four items; neither a child named "Cell" nor a C4 may be
    // there.
    EXPECT_EQ(line->Find("Cell"), nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_NE(line->Find("C" + std::to_string(i)), nullptr);
    EXPECT_EQ(line->Find("C4"), nullptr);
  }
  // Reading down one column gives one group of the answer, the columns in the order
  // the board lists the first category's items.
  for (int i = 0; i < 4; ++i) {
    const auto first = board->GetCategoryItem(0, i);
    for (int c = 0; c < 4; ++c) {
      // The expected text is looked up from the item heading the column, so a line that merely
      // listed its category's items in their own order would fail.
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
  // Indexes start at 0: the sixth line is child 5, and its fifth column is C4. This far corner is
  // missing if either count falls short.
  GameObject* last = table->Child(5);
  EXPECT_EQ(last->Name(), "HT5");
  EXPECT_EQ(TextOf(last->Find("C4")), board->GetAnswerCategoryItem(5, 4).ToReadableString());
}

TEST_F(ResultTest, OkAndBackRequestTheAdThenCloseThenAskForTheNextPuzzle) {
  for (const char* how : {"OK", "back"}) {
    SCOPED_TRACE(how);
    Open("Result", GridArgs(Board(0, 3, 4)));
    // Drops the "audio:clear" played on opening, so the list below starts with the closing.
    Take();
    if (std::string(how) == "OK")
      ASSERT_TRUE(TapOn("Panel/OK"));
    else
      Back();
    // The order matters: the ad is requested while the screen is still open, and "Next" reaches
    // the game only once the screen is closing. Both ways out must give the same list.
    EXPECT_EQ(Take(), (Strings{"InterstitialAd (open)", "audio:click", "Next (closing)"}));
    EXPECT_EQ(StackNames(), Strings{"InGame"});
    EXPECT_TRUE(Orvek::ViewControllerManager::IsEventSystemEnabled());
  }
}

TEST_F(ResultTest, BackAnswersDone) {
  auto* result = Open("Result", GridArgs(Board(0, 3, 4)));
  // Asked directly, because Back() goes through the engine and doesn't return the screen's answer.
  EXPECT_EQ(result->OnBack(), ViewController::BackResult::Done);
}

// The engine logs a component that throws and goes on; the screen stays unbuilt.
TEST_F(ResultTest, WithoutTheBoardTheScreenCannotBeBuilt) {
  JsonObject notABoard;
  notABoard.Add("grid", JsonValue::Opaque(std::make_shared<int>(3)));
  // Three ways to lack a board: no arguments at all, arguments without "grid", and a "grid"
  // holding some other type.
  for (const ViewArgs& args : {ViewArgs{}, ViewArgs{JsonObject()}, ViewArgs{notABoard}}) {
    // Cleared in each pass, or the error logged by an earlier one would satisfy the search below.
    log.Clear();
    auto* result = dynamic_cast<LogicPuzzle::ResultViewController*>(Open("Result", args));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->logicGrid, nullptr);
    // Only the template line is there, so no line was added before the failure.
    EXPECT_EQ(result->LEntry->Parent()->ChildCount(), 1u);
    bool reported = false;
    for (const auto& text : log.Texts(Orvek::Utility::LogLevel::Error))
      reported = reported || text.find("needs the solved board") != std::string::npos;
    EXPECT_TRUE(reported);
    // A screen that failed to build must still close by the back key and leave the game alone on
    // the stack.
    Back();
    EXPECT_EQ(StackNames(), Strings{"InGame"});
    Take();
  }
}

}  // namespace
}  // namespace MenusTest
