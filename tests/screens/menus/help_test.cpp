#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/templates.h"
#include "engine/ui_scroll_view.h"
#include "menus_fixture.h"
#include "platform/resource_store.h"
#include "screens/app_share.h"
#include "screens/binding_text_data.h"
#include "screens/help_view_controller.h"
#include "screens/width_limit.h"
#include "storage/text_data.h"

namespace MenusTest {
namespace {

using Strings = std::vector<std::string>;
using HelpTest = MenusFixture;

TEST_F(HelpTest, MoreGamesControlOnlyWhenAskedFor) {
  struct Case {
    const char* name;
    // Optional, so that opening without arguments and opening with an empty object are separate
    // cases.
    ViewArgs args;
    bool shown;
  };
  // The text "true" counts as asking for the control, but the number 1 does not, so the argument
  // is not simply tested for being non-zero.
  JsonObject yes, no, text, number;
  yes.Add("moreGame", true);
  no.Add("moreGame", false);
  text.Add("moreGame", "true");
  number.Add("moreGame", 1);
  const Case cases[] = {{"no arguments", std::nullopt, false},
                        {"empty", JsonObject(), false},
                        {"true", yes, true},
                        {"false", no, false},
                        {"text true", text, true},
                        {"a number", number, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* help = dynamic_cast<LogicPuzzle::HelpViewController*>(Open("HowToPlay", c.args));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->moreGameBtn->ActiveSelf(), c.shown);
    Back();
    EXPECT_EQ(StackNames(), Strings{"InGame"});
  }
}

TEST_F(HelpTest, MoreGamesOpensTheStorePage) {
  JsonObject args;
  args.Add("moreGame", true);
  Open("HowToPlay", args);
  ASSERT_TRUE(TapOn("Page/Footer/MoreGames"));
  EXPECT_EQ(Take(), Strings{"audio:click"});
  // The engine records the address instead of leaving the test, and the page stays open behind the
  // store.
  EXPECT_EQ(engine->OpenedUrls(), Strings{LogicPuzzle::AppShare::moreGamesUrl});
  EXPECT_EQ(StackNames(), (Strings{"InGame", "HowToPlay"}));
}

TEST_F(HelpTest, CloseControlsClickAndClose) {
  for (const char* control : {"Page/Footer/OK", "Page/Close"}) {
    SCOPED_TRACE(control);
    Open("HowToPlay");
    ASSERT_TRUE(TapOn(control));
    EXPECT_EQ(Take(), Strings{"audio:click"});
    EXPECT_EQ(StackNames(), Strings{"InGame"});
  }
}

// The page teaches with more than fits: its content must be taller than the view so it
// scrolls, and the example grid must be inside the scrolled content.
TEST_F(HelpTest, PageScrollsOverItsWorkedExample) {
  auto* help = Open("HowToPlay");
  auto* scroll = help->Object()->GetComponentInChildren<Orvek::Platform::ScrollView>();
  ASSERT_NE(scroll, nullptr);
  ASSERT_NE(scroll->Content(), nullptr);
  // With content no taller than the viewport there would be nothing to scroll.
  EXPECT_GT(scroll->Content()->Size().y, scroll->Viewport()->Size().y);
  // The search starts at the scrolled content, so an example grid placed elsewhere on the page
  // would not be found.
  EXPECT_TRUE(scroll->Content()->Object()->Find("Example/MT01/C00/Check"));
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);  // starts at the top
}

// Every text id the menu templates show exists in both languages.
TEST(MenuTextsTest, EveryBoundTextIdHasEnglishAndJapanese) {
  // The root has to be set before the templates and texts are loaded, since both are read from
  // there.
  Orvek::Platform::ResourceStore::SetResourceRoot(LOGICGRID_RESOURCES_DIR);
  Orvek::Platform::Headless::HeadlessEngine engine;
  for (const char* lang : {"en", "jp"}) {
    // Cleared before the language is chosen, so texts from the round before cannot stand in for
    // missing ones.
    Orvek::TextData::Reset();
    Orvek::TextData::SetLanguage(lang);
    for (const char* name : {"NewGame", "Result", "Hint", "AddHint", "CommonDialog", "HowToPlay"}) {
      auto t = Orvek::Platform::Templates::Load(std::string("Prefabs/Menu/") + name);
      ASSERT_NE(t, nullptr) << name;
      GameObject* copy = t->Instantiate();
      int bound = 0;
      for (auto* b : copy->GetComponentsInChildren<Orvek::BindingTextData>(true)) {
        // In a fresh copy the label still holds the text id, which is what gets looked up.
        const std::string id = b->Object()->GetComponent<Orvek::Platform::TextLabel>()->Text();
        // An id without a text comes back unchanged, so equality means that the entry is missing
        // in this language.
        EXPECT_NE(Orvek::TextData::Text(id), id) << name << ": " << id << " (" << lang << ")";
        ++bound;
      }
      // Without this, a template with no bound labels would pass with nothing checked.
      EXPECT_GT(bound, 0) << name;
      GameObject::Destroy(copy);
    }
  }
  // Language and resource root are global, so they are put back for the tests that run after this
  // one in the same process.
  Orvek::TextData::Reset();
  Orvek::Platform::ResourceStore::SetResourceRoot({});
}

// Each screen fades and moves in over several frames and back out when it closes; a
// template without its "Push" or "Pop" tweens would switch in a single frame.
using TransitionTest = MenusFixture;

TEST_F(TransitionTest, EveryScreenPlaysItsPushAndPopTweens) {
  // One set of arguments serves all the screens. The board travels as an opaque value, not as JSON
  // data.
  JsonObject grid;
  grid.Add("grid", JsonValue::Opaque(Board(0, 3, 4)));
  for (const char* name : {"NewGame", "Result", "Hint", "AddHint", "CommonDialog", "HowToPlay"}) {
    SCOPED_TRACE(name);
    // Pushed directly because Open() returns only after the transition has finished.
    root->PushChildViewController(name, grid);
    ViewController* view = root->GetStackTopViewController();
    auto* group = view->Object()->GetComponent<Orvek::Platform::WidgetGroup>();
    ASSERT_NE(group, nullptr);
    // Four frames land inside the fade: the alpha has left 0 and not yet reached 1. A switch in a
    // single frame would already be finished here.
    engine->Steps(4);
    EXPECT_FALSE(root->IsReadyTransition());
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_LT(group->Alpha(), 1.0f);
    Settle();
    EXPECT_TRUE(root->IsReadyTransition());
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(view->Object()->Find(name == std::string("HowToPlay") ? "Page" : "Panel")->LocalScale().x, 1.0f);
    // Only the hint card leaves the board free to tap.
    Take();
    engine->Tap("Canvas/Root/InGame/Cell");
    // openHint is not set in this test, so the tap under the hint card counts as an ordinary
    // "cell" and does not close the card. The other screens block it.
    EXPECT_EQ(Take(), name == std::string("Hint") ? Strings{"cell"} : Strings{});

    view->PopViewController();
    engine->Steps(4);
    EXPECT_FALSE(root->IsReadyTransition());
    EXPECT_LT(group->Alpha(), 1.0f);
    Settle();
    EXPECT_EQ(StackNames(), Strings{"InGame"});
    // Drops what closing has journalled, so the next screen starts with an empty list.
    Take();
  }
}

// A dialog opened over another dialog covers it and uncovers it again when it closes.
TEST_F(TransitionTest, DialogOverDialogCoversAndUncovers) {
  ViewController* below = Open("AddHint");
  auto* group = below->Object()->GetComponent<Orvek::Platform::WidgetGroup>();
  Open("CommonDialog");
  EXPECT_EQ(StackNames(), (Strings{"InGame", "AddHint", "CommonDialog"}));
  // The covered dialog stays on the stack but is fully faded out, so the same object can come back
  // with its state.
  EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
  Back();
  EXPECT_EQ(StackNames(), (Strings{"InGame", "AddHint"}));
  EXPECT_TRUE(below->Object()->ActiveInHierarchy());
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
  Take();
  // Being visible again is not enough; the uncovered dialog must also take taps, which closing it
  // by its own button shows.
  ASSERT_TRUE(TapOn("Panel/Cancel"));
  EXPECT_EQ(Take(), Strings{"audio:click"});
  EXPECT_EQ(StackNames(), Strings{"InGame"});
}

TEST_F(HelpTest, ThePageKeepsAReadableWidthInWideWindows) {
  // Upright it spans the window less its margins; wide, it is held at its width and
  // centred; upright again, it stretches again.
  auto* help = Open("HowToPlay");
  ASSERT_NE(help, nullptr);
  auto* limit = help->GetComponent<LogicPuzzle::WidthLimit>();
  ASSERT_NE(limit, nullptr);
  // Measured afresh at each call, because the layout changes with the window size.
  auto pageWidth = [&] {
    auto* page = help->Object()->Find("Page")->GetComponent<Orvek::Platform::RectTransform>();
    return page->Layout().rect.width;
  };
  auto ownWidth = [&] { return help->GetComponent<Orvek::Platform::RectTransform>()->Layout().rect.width; };
  const float upright = pageWidth();
  EXPECT_FALSE(limit->Limited());
  // The two side margins take 64 units together.
  EXPECT_NEAR(upright, ownWidth() - 64, 1);
  // The second round shows that limit and stretch can follow each other repeatedly; a limit that
  // lost its original layout after the first change would fail here.
  for (int round = 0; round < 2; ++round) {
    engine->SetScreenSize({1920, 1080});
    Settle();
    EXPECT_TRUE(limit->Limited());
    EXPECT_NEAR(pageWidth(), limit->maxWidth, 1);
    // Shows that the limit really takes effect at this size: a stretched page would be as wide as
    // the window less its margins.
    EXPECT_LT(pageWidth(), ownWidth() - 64);
    engine->SetScreenSize({1080, 1920});
    Settle();
    EXPECT_FALSE(limit->Limited());
    EXPECT_NEAR(pageWidth(), upright, 1);
  }
}

}  // namespace
}  // namespace MenusTest
