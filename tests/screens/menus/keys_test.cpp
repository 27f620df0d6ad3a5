// The dialogs played by keys: the ring's walk (template order, arrows by position,
// where it starts), Enter pressing through the same tap as a finger, only the top
// screen taking keys, typing and pasting a puzzle code, a long page scrolled by keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services.h"
#include "engine/ui_graphics.h"
#include "engine/ui_scroll_view.h"
#include "menus_fixture.h"
#include "screens/enter_code_view_controller.h"
#include "screens/key_focus.h"

namespace MenusTest {
namespace {

namespace Key = Orvek::Platform::KeyCode;
using LogicPuzzle::KeyFocus;
using Strings = std::vector<std::string>;

class KeysTest : public MenusFixture {
 protected:
  void Press(int code) {
    engine->PressKey(code);
    engine->Step();
  }
  static KeyFocus* FocusOf(ViewController* view) { return view ? view->GetComponent<KeyFocus>() : nullptr; }
  // The path below the screen's root of the button with the ring; "" for none.
  static std::string Ringed(ViewController* view) {
    Orvek::Platform::Button* b = FocusOf(view) ? FocusOf(view)->Focused() : nullptr;
    if (!b) return "";
    std::string path;
    for (const GameObject* o = b->Object(); o && o != view->Object(); o = o->Parent()) path = "/" + o->Name() + path;
    return path.substr(1);
  }
  static JsonObject GridArgs(int level) {
    JsonObject args;
    args.Add("grid", JsonValue::Opaque(Board(level, 3 + level, 4 + (level > 1))));
    return args;
  }
};

TEST_F(KeysTest, TheRingWalksTheNewGameMenuAndEnterPressesWhatItIsOn) {
  ViewController* menu = Open("NewGame", GridArgs(2));
  ASSERT_NE(FocusOf(menu), nullptr);
  // Enter before any other key only shows where the ring starts: the level being played.
  Press(Key::Return);
  EXPECT_EQ(Ringed(menu), "Panel/Levels23/Level2");
  EXPECT_EQ(Take(), Strings{});
  GameObject* ring = menu->Object()->Find("Panel/Levels23/Level2/KeyRing");
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->ActiveInHierarchy());
  EXPECT_TRUE(ring->GetComponent<Orvek::Platform::Image>()->BehindParent());

  struct Step {
    int key;
    const char* lands;
  };
  for (const Step& s :
       {Step{Key::Right, "Panel/Levels23/Level3"}, Step{Key::Right, "Panel/Levels23/Level3"},
        Step{Key::Down, "Panel/Levels45/Level5"}, Step{Key::Down, "Panel/Daily/EnterCode"},
        Step{Key::Left, "Panel/Daily/Today"}, Step{Key::Up, "Panel/Levels45/Level4"},
        Step{Key::Up, "Panel/Levels23/Level2"}, Step{Key::Tab | Key::Shift, "Panel/Levels01/Level1"},
        Step{Key::Tab, "Panel/Levels23/Level2"}, Step{Key::Down, "Panel/Levels45/Level4"},
        Step{Key::Down, "Panel/Daily/Today"}, Step{Key::Down, "Panel/Restart"},
        Step{Key::Down, "Panel/Extras/Conflicts"}}) {
    Press(s.key);
    EXPECT_EQ(Ringed(menu), s.lands) << "after key " << s.key;
  }
  // The ring moves with its button; the old one keeps none.
  EXPECT_EQ(menu->Object()->Find("Panel/Levels23/Level2/KeyRing"), nullptr);
  // Tab runs on from the last button to the first.
  Press(Key::Tab);
  Press(Key::Tab);
  EXPECT_EQ(Ringed(menu), "Panel/Close");
  Press(Key::Tab);
  EXPECT_EQ(Ringed(menu), "Panel/Levels01/Level0");

  Press(Key::Tab | Key::Shift);
  Press(Key::Tab | Key::Shift);
  EXPECT_EQ(Ringed(menu), "Panel/Extras/Statistics");
  Press(Key::Space);
  Settle();
  EXPECT_EQ(StackNames(), (Strings{"InGame", "NewGame", "CommonDialog"}));
  EXPECT_EQ(Take(), (Strings{"audio:click", "audio:click"}));
}

TEST_F(KeysTest, OnlyTheTopScreenTakesKeysAndAMessageClosesOnEnter) {
  ViewController* menu = Open("NewGame", GridArgs(0));
  ASSERT_TRUE(TapOn("Panel/Extras/Statistics"));
  Settle();
  ViewController* card = root->GetStackTopViewController();
  ASSERT_EQ(StackNames(), (Strings{"InGame", "NewGame", "CommonDialog"}));
  Take();
  Press(Key::Tab);
  EXPECT_EQ(Ringed(menu), "");
  // The card's one button presses at the first Enter.
  Press(Key::Return);
  Settle();
  EXPECT_EQ(StackNames(), (Strings{"InGame", "NewGame"}));
  EXPECT_EQ(Take(), Strings{"audio:click"});
  EXPECT_NE(card, root->GetStackTopViewController());
  Press(Key::Tab);
  EXPECT_EQ(Ringed(menu), "Panel/Levels01/Level0");
}

TEST_F(KeysTest, ACodeIsTypedErasedAndPasted) {
  auto* dialog = dynamic_cast<LogicPuzzle::EnterCodeViewController*>(Open("EnterCode"));
  ASSERT_NE(dialog, nullptr);
  // Letters either case; the look-alikes the keypad leaves out type nothing.
  for (int key : {int{'3'}, int{'x'}, int{'i'}, int{'o'}, 'k' | Key::Shift, int{'q'}}) Press(key);
  EXPECT_EQ(dialog->Typed(), "3XKQ");
  Press(Key::Backspace);
  Press(Key::Delete);
  EXPECT_EQ(dialog->Typed(), "3X");
  Take();
  Orvek::Platform::Clipboard::SetText(" 2-22ab x\n");
  Press('v' | Key::Ctrl);
  EXPECT_EQ(dialog->Typed(), "3X222ABX");
  EXPECT_EQ(Take(), Strings{"audio:click"});
  // Longer than a code: the rest is dropped.
  Orvek::Platform::Clipboard::SetText("ZZZZZZZZZZ");
  Press('v' | Key::Ctrl);
  EXPECT_EQ(dialog->Typed(), "3X222ABXZ");
  // Typed faster than frames: several keys before one frame keep their order.
  Press(Key::Backspace);
  while (!dialog->Typed().empty()) Press(Key::Backspace);
  for (int key : {int{'2'}, int{'y'}, int{'m'}, int{'a'}, int{'k'}, '9' | Key::Shift}) engine->PressKey(key);
  engine->Step();
  engine->Step();
  EXPECT_EQ(dialog->Typed(), "2YMAK9");
  // Space, before any other key, only shows the ring; it never presses Play.
  Press(Key::Space);
  EXPECT_TRUE(dialog->errorText->Text().empty());
  EXPECT_EQ(Ringed(dialog), "Panel/Play");
  for (int i = 0; i < 6; ++i) Press(Key::Backspace);
  Orvek::Platform::Clipboard::SetText("3XQ222ABXZ");
  Press('v' | Key::Ctrl);
  // Enter plays the code; this one is refused and says why.
  Press(Key::Return);
  EXPECT_EQ(StackNames(), (Strings{"InGame", "EnterCode"}));
  EXPECT_EQ(dialog->Typed(), "3XQ222ABX");
  EXPECT_FALSE(dialog->errorText->Text().empty());
  Orvek::Platform::Clipboard::SetText({});
}

// What a paste puts in: a whole code found in a text (full-width forms too), else the
// keypad's symbols in order, never more than asked for.
TEST(CodeSymbolsTest, APasteGivesTheCodeInItOrItsSymbols) {
  using LogicPuzzle::EnterCodeViewController;
  const struct {
    const char* text;
    std::size_t limit;
    const char* symbols;
  } cases[] = {
      {"2-abcd2345", 9, "2ABCD2345"},
      {"Try 2-ABCD2345 today", 9, "2ABCD2345"},  // the sentence's letters stay out
      {"Try 2-ABCD23456 today", 9, "TRY2ABCD2"},  // no whole code: symbols in order
      {"\xEF\xBC\x92\xEF\xBC\x8D\xEF\xBD\x81" "BCD2345", 9, "2ABCD2345"},  // full-width 2, dash, a
      {"I O i o", 9, ""},  // the look-alikes the keypad leaves out
      {"ZZZZZZZZZZZZ", 3, "ZZZ"},
      {"caf\xC3\xA9 42", 9, "CAF42"},
  };
  for (const auto& c : cases) EXPECT_EQ(EnterCodeViewController::Symbols(c.text, c.limit), c.symbols) << c.text;
  EXPECT_EQ(EnterCodeViewController::Symbols(std::string(3'000'000, 'Z'), 9), "ZZZZZZZZZ");
}

TEST_F(KeysTest, TheKeysScrollALongPageAndTabStillWalksItsButtons) {
  ViewController* help = Open("HowToPlay");
  auto* scroll = help->Object()->GetComponentInChildren<Orvek::Platform::ScrollView>();
  ASSERT_NE(scroll, nullptr);
  const float top = scroll->VerticalNormalizedPosition();
  Press(Key::Down);
  Press(Key::Down);
  const float down = scroll->VerticalNormalizedPosition();
  EXPECT_LT(down, top);
  Press(Key::Up);
  EXPECT_GT(scroll->VerticalNormalizedPosition(), down);
  EXPECT_EQ(Ringed(help), "");
  Press(Key::PageDown);
  const float paged = scroll->VerticalNormalizedPosition();
  EXPECT_LT(paged, down);
  Press(Key::End);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.0f);
  Press(Key::PageUp);
  EXPECT_GT(scroll->VerticalNormalizedPosition(), 0.0f);
  Press(Key::Home);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
  Press(Key::Tab);
  EXPECT_EQ(Ringed(help), "Page/Footer/OK");
  Press(Key::Return);
  Settle();
  EXPECT_EQ(StackNames(), Strings{"InGame"});
}

}  // namespace
}  // namespace MenusTest
