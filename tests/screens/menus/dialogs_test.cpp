/*
 * Opens the hint, add-hint and common dialogs over the StandInGame screen, closes them in their
 * different ways, and checks texts, effects and the stack left behind. Open puts a dialog up by
 * name with optional arguments; Back or a tap on one of its controls ends it. Clicks, results,
 * cell taps and the hint action are written to one journal, and Take hands over what has gathered
 * since the last call. The checks therefore cover order as well as content, and a test has to
 * empty the journal before a step whose entries it wants to see alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/view_controller_manager.h"
#include "menus_fixture.h"
#include "screens/add_hint_view_controller.h"
#include "screens/common_dialog_view_controller.h"
#include "screens/hint_view_controller.h"

namespace MenusTest {
namespace {

using LogicPuzzle::AddHintViewController;
using Orvek::ViewControllerManager;
using Strings = std::vector<std::string>;

// Supplies the two things the hint dialog expects from the game beneath it: the openHint flag, and
// an action that notes at which moment it was called.
class HintTest : public MenusFixture {
 protected:
  // Opens the dialog as the game does: the hint state set, an action that ends it.
  LogicPuzzle::HintViewController* OpenHint(const char* text) {
    Game()->openHint = true;
    JsonObject args;
    if (text) args.Add("hint", text);
    StandInGame* game = Game();
    // The action keeps a plain pointer to the game, which stays on the stack below the dialog for
    // as long as the action can run.
    args.Add("act", JsonValue::Action([game] {
               const auto& hide = game->manager->transHide;
               // True once the manager is hiding a view other than the game through a Pop, which
               // means the dialog is already on its way out. A call made too early is journalled
               // as "apply (open)" and fails the comparison.
               const bool closing =
                   hide.view() && hide.view() != game && hide.type() == ViewController::TransitionType::Pop;
               Journal().push_back(closing ? "apply (closing)" : "apply (open)");
               game->openHint = false;
             }));
    return dynamic_cast<LogicPuzzle::HintViewController*>(Open("Hint", args));
  }
};

TEST_F(HintTest, ShowsTheHintText) {
  auto* hint = OpenHint("Hint: clue 2 says so.");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->hintText->Text(), "Hint: clue 2 says so.");
  // Opening the hint is silent, unlike the common dialog, which clicks when it appears.
  EXPECT_EQ(Take(), Strings{});
}

// However the dialog closes, the hint is applied once, after the close began, then the
// click plays; afterwards the board takes taps again.
TEST_F(HintTest, EveryWayOfClosingAppliesTheHintOnceAndGivesInputBack) {
  for (const char* how : {"back key", "close control", "cell tap"}) {
    SCOPED_TRACE(how);
    OpenHint("text");
    const std::string h = how;
    if (h == "back key")
      Back();
    else if (h == "close control")
      ASSERT_TRUE(TapOn("Panel/Close"));
    else
      ASSERT_TRUE(engine->Tap("Canvas/Root/InGame/Cell"));  // the card leaves the board free
    Settle();
    // The exact list rules out a second application. In the cell tap round it also shows that the
    // tap was spent on closing, as no "cell" entry appears.
    EXPECT_EQ(Take(), (Strings{"apply (closing)", "audio:click"}));
    EXPECT_EQ(StackNames(), Strings{"InGame"});
    EXPECT_FALSE(Game()->openHint);
    EXPECT_TRUE(ViewControllerManager::IsEventSystemEnabled());
    // The same tap that closed the dialog before now reaches the cell, so the flag and the input
    // are both back to normal.
    ASSERT_TRUE(engine->Tap("Canvas/Root/InGame/Cell"));
    EXPECT_EQ(Take(), Strings{"cell"});
  }
}

TEST_F(HintTest, MissingTextAndActionAreSkipped) {
  JsonObject args;
  // A string where an action belongs must be ignored; closing then leaves just the click.
  args.Add("act", "not an action");
  auto* hint = dynamic_cast<LogicPuzzle::HintViewController*>(Open("Hint", args));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->hintText->Text(), "");
  Back();
  EXPECT_EQ(Take(), Strings{"audio:click"});
  EXPECT_EQ(StackNames(), Strings{"InGame"});

  // No arguments at all is a separate case from arguments with the text missing.
  hint = dynamic_cast<LogicPuzzle::HintViewController*>(Open("Hint"));
  EXPECT_EQ(hint->hintText->Text(), "");
  Back();
  EXPECT_EQ(StackNames(), Strings{"InGame"});
}

using AddHintTest = MenusFixture;

// Presses go through the dialog's own hidden control.
TEST_F(AddHintTest, ResultsDependOnPressesOfTheHiddenControl) {
  // Taken from the dialog, so the cases below stay valid if the number of presses changes.
  const int n = AddHintViewController::UnlockCount();
  struct Case {
    int presses;
    bool watch;
    Strings expected;
  };
  // The count must match exactly: n - 1 and n + 1 presses give nothing. HideRewardedAd is sent
  // while the dialog is still open and before the click, RewardedAd after the click with the close
  // under way, so n presses and a watch give both.
  const Case cases[] = {
      {0, false, {"audio:click"}},
      {n - 1, false, {"audio:click"}},
      {n, false, {"HideRewardedAd (open)", "audio:click"}},
      {n + 1, false, {"audio:click"}},
      {0, true, {"audio:click", "RewardedAd (closing)"}},
      {n, true, {"HideRewardedAd (open)", "audio:click", "RewardedAd (closing)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.presses) + (c.watch ? " presses, watch" : " presses, back"));
    auto* dialog = dynamic_cast<AddHintViewController*>(Open("AddHint"));
    ASSERT_NE(dialog, nullptr);
    // The presses are not carried over from the dialog opened in the case before.
    EXPECT_EQ(dialog->hideCount, 0);
    for (int i = 0; i < c.presses; ++i) ASSERT_TRUE(TapOn("Panel/Top/Icon"));
    EXPECT_EQ(dialog->hideCount, c.presses);
    EXPECT_EQ(Take(), Strings{});  // a press shows and plays nothing
    if (c.watch)
      ASSERT_TRUE(TapOn("Panel/Watch"));
    else
      Back();
    EXPECT_EQ(Take(), c.expected);
    EXPECT_EQ(StackNames(), Strings{"InGame"});
  }
}

TEST_F(AddHintTest, CloseControlClosesLikeBack) {
  Open("AddHint");
  ASSERT_TRUE(TapOn("Panel/Cancel"));
  EXPECT_EQ(Take(), Strings{"audio:click"});
  EXPECT_EQ(StackNames(), Strings{"InGame"});
}

using CommonDialogTest = MenusFixture;

TEST_F(CommonDialogTest, ShowsItsArgumentsAndClicksOnOpeningAndClosing) {
  JsonObject args;
  args.Add("title", "Thank you!");
  args.Add("message", "You earned more hints.");
  auto* dialog = dynamic_cast<LogicPuzzle::CommonDialogViewController*>(Open("CommonDialog", args));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->title->Text(), "Thank you!");
  EXPECT_EQ(dialog->message->Text(), "You earned more hints.");
  // This click belongs to the opening; taking it here lets the next check see the closing click
  // alone.
  EXPECT_EQ(Take(), Strings{"audio:click"});
  Back();
  EXPECT_EQ(Take(), Strings{"audio:click"});
  EXPECT_EQ(StackNames(), Strings{"InGame"});
}

TEST_F(CommonDialogTest, MissingTextsAreEmptyAndOkCloses) {
  auto* dialog = dynamic_cast<LogicPuzzle::CommonDialogViewController*>(Open("CommonDialog"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->title->Text(), "");
  EXPECT_EQ(dialog->message->Text(), "");
  // Drops the opening click, which the test above covers.
  Take();
  ASSERT_TRUE(TapOn("Panel/OK"));
  EXPECT_EQ(Take(), Strings{"audio:click"});
  EXPECT_EQ(StackNames(), Strings{"InGame"});
}

}  // namespace
}  // namespace MenusTest
