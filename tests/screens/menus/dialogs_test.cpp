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

class HintTest : public MenusFixture {
 protected:
  // Opens the dialog as the game does: the hint state set, an action that ends it.
  LogicPuzzle::HintViewController* OpenHint(const char* text) {
    // Set before the dialog opens, because this state makes a tap on the board close the card. The
    // action below has to clear it, or the board would go on treating taps that way.
    Game()->openHint = true;
    JsonObject args;
    // A null text leaves the argument out instead of passing an empty one.
    if (text) args.Add("hint", text);
    StandInGame* game = Game();
    args.Add("act", JsonValue::Action([game] {
               // transHide describes the screen now being hidden. The dialog counts as closing
               // only if there is such a screen, it is not the game itself, and it leaves by a
               // Pop, so the journal shows whether the action ran before or after the close began.
               const auto& hide = game->manager->transHide;
               const bool closing =
                   hide.view() && hide.view() != game && hide.type() == ViewController::TransitionType::Pop;
               Journal().push_back(closing ? "apply (closing)" : "apply (open)");
               game->openHint = false;
             }));
    // The cast gives null if another kind of screen was opened, which the callers can assert on.
    return dynamic_cast<LogicPuzzle::HintViewController*>(Open("Hint", args));
  }
};

TEST_F(HintTest, ShowsTheHintText) {
  auto* hint = OpenHint("Hint: clue 2 says so.");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->hintText->Text(), "Hint: clue 2 says so.");
  // Opening a hint plays no click, unlike the confirm and common dialogs, which click as they
  // open.
  EXPECT_EQ(Take(), Strings{});
}

// However the dialog closes, the hint is applied once, after the close began, then the
// click plays; afterwards the board takes taps again.
TEST_F(HintTest, EveryWayOfClosingAppliesTheHintOnceAndGivesInputBack) {
  for (const char* how : {"back key", "close control", "cell tap"}) {
    SCOPED_TRACE(how);
    // Opened anew in each round, since each way of closing uses up the dialog.
    OpenHint("text");
    const std::string h = how;
    if (h == "back key")
      Back();
    else if (h == "close control")
      ASSERT_TRUE(TapOn("Panel/Close"));
    else
      ASSERT_TRUE(engine->Tap("Canvas/Root/InGame/Cell"));  // the card leaves the board free
    Settle();
    // The action comes before the click, and each appears once. In the cell tap round there is
    // also no "cell" entry, so the tap that closes the card does not reach the board as a move.
    EXPECT_EQ(Take(), (Strings{"apply (closing)", "audio:click"}));
    EXPECT_EQ(StackNames(), Strings{"InGame"});
    EXPECT_FALSE(Game()->openHint);
    EXPECT_TRUE(ViewControllerManager::IsEventSystemEnabled());
    // An ordinary tap now gives "cell", which proves that the board really takes input and not
    // only that the flags were reset.
    ASSERT_TRUE(engine->Tap("Canvas/Root/InGame/Cell"));
    EXPECT_EQ(Take(), Strings{"cell"});
  }
}

TEST_F(HintTest, MissingTextAndActionAreSkipped) {
  JsonObject args;
  // A value of the wrong type under "act" is treated like a missing one: closing still works and
  // leaves just the click.
  args.Add("act", "not an action");
  auto* hint = dynamic_cast<LogicPuzzle::HintViewController*>(Open("Hint", args));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->hintText->Text(), "");
  Back();
  EXPECT_EQ(Take(), Strings{"audio:click"});
  EXPECT_EQ(StackNames(), Strings{"InGame"});

  // Opened with no argument object at all, which has to end in the same empty text.
  hint = dynamic_cast<LogicPuzzle::HintViewController*>(Open("Hint"));
  EXPECT_EQ(hint->hintText->Text(), "");
  Back();
  EXPECT_EQ(StackNames(), Strings{"InGame"});
}

// Without ads the card can be declined: it opens on the clue, shows the sentence on the
// second look, and only its apply button makes the move; every other close runs "close".
class DeclinableHintTest : public MenusFixture {
 protected:
  LogicPuzzle::HintViewController* OpenCard() {
    Game()->openHint = true;
    StandInGame* game = Game();
    // Makes an action that journals its own name. Only the pointer is captured, which is enough
    // because the names passed in are string literals and outlive the dialog.
    auto note = [](const char* what) {
      return JsonValue::Action([what] { Journal().push_back(what); });
    };
    JsonObject args{{"clue", JsonValue("Read clue 2 again.")},
                    {"hint", JsonValue("Clue 2 says so.")},
                    {"note", JsonValue("first note")},
                    {"shownNote", JsonValue("second note")},
                    {"show", note("show")},
                    {"act", JsonValue::Action([game] {
                       // "act" and "close" both clear openHint, since the hint state has to end
                       // whichever of the two runs.
                       Journal().push_back("apply");
                       game->openHint = false;
                     })},
                    {"close", JsonValue::Action([game] {
                       Journal().push_back("decline");
                       game->openHint = false;
                     })}};
    return dynamic_cast<LogicPuzzle::HintViewController*>(Open("Hint", args));
  }
};

TEST_F(DeclinableHintTest, OpensOnTheClueAndTheShowButtonRevealsTheSentenceOnce) {
  auto* card = OpenCard();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->hintText->Text(), "Read clue 2 again.");
  EXPECT_EQ(card->noteText->Text(), "first note");
  EXPECT_TRUE(card->actions->ActiveInHierarchy());
  EXPECT_FALSE(card->CellShown());
  ASSERT_TRUE(TapOn("Panel/Actions/Show"));
  // The button clicks first and then runs "show", the reverse of closing, where the action comes
  // before the click.
  EXPECT_EQ(Take(), (Strings{"audio:click", "show"}));
  EXPECT_EQ(card->hintText->Text(), "Clue 2 says so.");
  EXPECT_EQ(card->noteText->Text(), "second note");
  EXPECT_FALSE(card->showButton->ActiveInHierarchy());
  EXPECT_TRUE(card->CellShown());
  // The button is hidden by now and cannot be tapped, so the handler is called directly. A second
  // call must neither click nor run "show" again.
  card->OnShowCell();
  EXPECT_EQ(Take(), Strings{});
}

TEST_F(DeclinableHintTest, OnlyTheApplyButtonMakesTheMove) {
  for (const char* how : {"back key", "close control", "cell tap", "apply button"}) {
    SCOPED_TRACE(how);
    OpenCard();
    const std::string h = how;
    if (h == "back key")
      Back();
    else if (h == "close control")
      ASSERT_TRUE(TapOn("Panel/Close"));
    else if (h == "cell tap")
      ASSERT_TRUE(engine->Tap("Canvas/Root/InGame/Cell"));
    else
      ASSERT_TRUE(TapOn("Panel/Actions/Apply"));
    Settle();
    // Exactly one of the two actions runs, before the click. A tap on the board declines here,
    // whereas on the card without buttons the same tap applies the hint.
    EXPECT_EQ(Take(), (Strings{h == "apply button" ? "apply" : "decline", "audio:click"}));
    EXPECT_EQ(StackNames(), Strings{"InGame"});
    EXPECT_FALSE(Game()->openHint);
    EXPECT_TRUE(ViewControllerManager::IsEventSystemEnabled());
  }
}

// OpenHint passes no "clue" and no "close", and that makes the card the applying kind: the
// sentence is there from the start and the note is the built-in one.
TEST_F(HintTest, TheCardThatAppliesHasNoButtonsAndShowsTheSentenceAtOnce) {
  auto* hint = OpenHint("Clue 2 says so.");
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(hint->actions->ActiveInHierarchy());
  EXPECT_TRUE(hint->CellShown());
  EXPECT_EQ(hint->noteText->Text(), "Tap the board or close this card to make this move.");
}

// A question before a step that cannot be taken back: only its go-ahead button runs the
// action, after the dialog began to close; Cancel and back only close.
class ConfirmTest : public MenusFixture {
 protected:
  void OpenConfirm() {
    JsonObject args{{"title", JsonValue("Start this puzzle over?")},
                    {"message", JsonValue("Every mark goes.")},
                    {"yes", JsonValue("Start over")},
                    {"act", JsonValue::Action([this] {
                       // Records whether a screen other than the game was already on its way out
                       // when the action ran, so going ahead too early would show as "yes (open)".
                       const auto& hide = Game()->manager->transHide;
                       Journal().push_back(hide.view() && hide.view() != Game() ? "yes (closing)" : "yes (open)");
                     })}};
    Open("Confirm", args);
  }
};

TEST_F(ConfirmTest, OnlyTheGoAheadButtonRunsTheAction) {
  for (const char* how : {"back key", "cancel", "yes"}) {
    SCOPED_TRACE(how);
    OpenConfirm();
    // Takes the opening click, so that the list compared after closing covers the closing alone.
    EXPECT_EQ(Take(), Strings{"audio:click"});
    // Looks up a label below the top screen. A missing object or label gives "(none)", so a
    // renamed path fails as a readable mismatch instead of a null access.
    auto text = [this](const std::string& path) {
      GameObject* o = root->GetStackTopViewController()->Object()->Find(path);
      auto* label = o ? o->GetComponent<Orvek::Platform::TextLabel>() : nullptr;
      return label ? label->Text() : std::string("(none)");
    };
    EXPECT_EQ(text("Panel/Title"), "Start this puzzle over?");
    EXPECT_EQ(text("Panel/Buttons/Yes/Label"), "Start over");
    EXPECT_EQ(text("Panel/Buttons/No/Label"), "Cancel");
    const std::string h = how;
    if (h == "back key")
      Back();
    else
      ASSERT_TRUE(TapOn(h == "yes" ? "Panel/Buttons/Yes" : "Panel/Buttons/No"));
    Settle();
    // Here the click comes before the action, unlike on the hint card. Back and Cancel leave the
    // click alone.
    EXPECT_EQ(Take(), h == "yes" ? (Strings{"audio:click", "yes (closing)"}) : Strings{"audio:click"});
    EXPECT_EQ(StackNames(), Strings{"InGame"});
  }
}

TEST_F(ConfirmTest, AStrayEnterNeverGoesAhead) {
  OpenConfirm();
  // Drops the opening click, so the single click expected at the end can only come from closing.
  Take();
  engine->PressKey(Orvek::Platform::KeyCode::Return);
  Settle();
  EXPECT_EQ(StackNames(), (Strings{"InGame", "Confirm"})) << "the first Enter only shows the ring";
  engine->PressKey(Orvek::Platform::KeyCode::Return);
  Settle();
  // No "yes" entry beside the click means that the second Enter pressed Cancel.
  EXPECT_EQ(Take(), Strings{"audio:click"}) << "the ring starts on Cancel";
  EXPECT_EQ(StackNames(), Strings{"InGame"});
}

using AddHintTest = MenusFixture;

// Presses go through the dialog's own hidden control.
TEST_F(AddHintTest, ResultsDependOnPressesOfTheHiddenControl) {
  // The press counts are built around the dialog's own limit, so the cases stay right if the limit
  // changes.
  const int n = AddHintViewController::UnlockCount();
  struct Case {
    int presses;
    bool watch;
    Strings expected;
  };
  // The hidden result needs exactly n presses: n - 1 and n + 1 both leave only the click. It is
  // reported while the dialog is still open, before the click, whereas the watch result follows
  // the click once closing has begun. With n presses and watch, both appear in that order.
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
    // The count belongs to one opening of the dialog, so presses from the round before must not
    // carry over.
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
  // Taken between opening and closing, so each of the two has to play its own click; a double
  // click on one side could not make up for silence on the other.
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
  // Discards the opening click, so the one checked below belongs to the OK button.
  Take();
  ASSERT_TRUE(TapOn("Panel/OK"));
  EXPECT_EQ(Take(), Strings{"audio:click"});
  EXPECT_EQ(StackNames(), Strings{"InGame"});
}

}  // namespace
}  // namespace MenusTest
