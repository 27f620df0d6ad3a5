// The player's text size on the real screens: each step grows the board's labels and
// the clue lines and still fits the window (cells in view, no text out of its box), the
// dialogs grow within the window, the choice is made on the how-to-play page, applies
// at once and is kept across a restart; reduced motion is switched there too.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/accessibility.h"
#include "engine/services.h"
#include "engine/text_layout.h"
#include "engine/ui.h"
#include "framework/root_view_controller_manager.h"
#include "ingame_fixture.h"
#include "platform/settings.h"
#include "screens/board_view.h"
#include "screens/display_options.h"
#include "screens/in_game_layout.h"
#include "screens/key_focus.h"
#include "screens/text_scale.h"
#include "screens/text_scaler.h"
#include "storage/text_data.h"

namespace InGameTest {
namespace {

namespace Key = Orvek::Platform::KeyCode;
namespace Accessibility = Orvek::Platform::Accessibility;
namespace TextScale = LogicPuzzle::TextScale;
using Orvek::Platform::Rect;
using Orvek::Platform::RectTransform;
using Orvek::Platform::TextLabel;
using Orvek::Platform::Vec2;
using Orvek::TextData;

struct Window {
  Vec2 size;
  const char* name;
};
const Window kWindows[] = {{{360, 740}, "360x740"}, {{540, 960}, "540x960"}, {{1280, 720}, "1280x720"},
                           {{740, 360}, "740x360"}, {{400, 400}, "400x400"}, {{3840, 2160}, "3840x2160"}};

Rect ScreenOf(const GameObject& o) { return LogicPuzzle::BoardView::ScreenRectOf(*o.GetComponent<RectTransform>()); }

bool Inside(const Rect& r, const Rect& in, float slack = 0.5f) {
  return r.x >= in.x - slack && r.y >= in.y - slack && r.XMax() <= in.XMax() + slack && r.YMax() <= in.YMax() + slack;
}

std::string Describe(const Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height);
}

// Whether a label's text, at the size it is drawn at, lies within its own box: every
// line no wider, the lines together no taller. Labels that shrink are measured at the
// size they shrink to (with keepWords, as they lay out).
::testing::AssertionResult TextFits(const TextLabel& label) {
  const Rect box = label.GetComponent<RectTransform>()->GetRect();
  if (label.Text().empty() || label.Vertical()) return ::testing::AssertionSuccess();
  const float size = label.minFontSize > 0 ? label.FitFontSize(box.width, box.height) : label.FontSize();
  auto& metrics = Orvek::Platform::TextMetrics::Current();
  // The label's own lines (its language's rules); a label that shrinks keeps its words.
  const auto& lines = label.Lines(label.Wrap() ? box.width : 0.0f, size);
  float widest = 0;
  for (const auto& l : lines) widest = std::max(widest, l.width);
  const float tall = float(lines.size()) * metrics.LineHeight(size);
  if (widest <= box.width + 0.5f && tall <= box.height + 0.5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << label.Object()->Path() << " \"" << label.Text() << "\" at " << size << ": "
                                       << widest << "x" << tall << " in " << box.width << "x" << box.height;
}

// Every button of a panel a finger's size on a phone (the tap-target rule).
void ExpectFingerTargets(const GameObject& panel) {
  for (auto* button : panel.GetComponentsInChildren<Orvek::Platform::Button>()) {
    const Rect r = ScreenOf(*button->Object());
    EXPECT_GE(r.width, 44 - 0.01f) << button->Object()->Path();
    EXPECT_GE(r.height, 44 - 0.01f) << button->Object()->Path();
  }
}

class TextSizeTest : public InGameFixture {
 protected:
  void TearDown() override {
    Accessibility::SetPlayerReducesMotion(std::nullopt);
    Accessibility::SetSystemReducesMotion(false);
    TextData::Reset();
    InGameFixture::TearDown();
  }
  void StartIn(const char* lang, int level) {
    TextData::Reset();
    TextData::SetLanguage(lang);
    StartLevel(level);
  }
  void Resize(Vec2 pixels) {
    engine->SetScreenSize(pixels);
    Settle(2);
  }
  GameObject* Top() const { return root->GetStackTopViewController()->Object(); }
  // Opens a screen over the game and lets it settle.
  GameObject* Open(const std::string& name) {
    // The board a result shows, and the words of the restart question for a message.
    JsonObject args;
    args.Add("grid", JsonValue::Opaque(Game()->logicGrid));
    args.Add("title", JsonValue(TextData::Text("RESTART_TITLE")));
    args.Add("message", JsonValue(TextData::Text("RESTART_MESSAGE")));
    args.Add("yes", JsonValue(TextData::Text("RESTART_YES")));
    root->PushChildViewController(name, args);
    Settle(40);
    return Top();
  }
  void Close() {
    root->PopChildViewController();
    Settle(40);
  }
};

// Level 0 fits its board area in every window, so every cell must stay in view as the
// titles take more room; level 3 fits whole only in wide desktop windows, and must go on
// fitting there.
TEST_F(TextSizeTest, EachStepGrowsTheLabelsAndCluesAndTheBoardStillFits) {
  for (const char* lang : {"en", "jp"})
    for (const Window& w : kWindows)
      for (const int level : {0, 3}) {
        StartIn(lang, level);
        Resize(w.size);
        float lastClue = 0, lastLabel = 0, firstLabel = 0;
        bool fitsAtNormal = false;
        for (int step = 0; step < TextScale::kSteps; ++step) {
          SCOPED_TRACE(testing::Message() << lang << " " << w.name << " level " << level << " step " << step);
          TextScale::SetStep(step);
          Settle(2);
          auto& layout = *Game()->Object()->GetComponent<LogicPuzzle::InGameLayout>();
          EXPECT_FLOAT_EQ(layout.TextFactor(), TextScale::FactorAt(step));
          const Rect screen{0, 0, w.size.x, w.size.y};

          // Clue text grows by the factor; labels grow or, held by their cells, stay.
          const float clue = Game()->CEntry->GetComponent<TextLabel>()->FontSize() * Scale();
          const float label = SmallestLabel() * Scale();
          if (step == 0) firstLabel = label;
          EXPECT_GT(clue, lastClue * 1.1f);
          // (A hair smaller where the titles' room takes a little from cells that hold
          // the labels to their size.)
          EXPECT_GE(label, lastLabel * 0.98f);
          lastClue = clue;
          lastLabel = label;

          // The board's view inside the window, clear of the clues; its cells inside it.
          const Rect view = ScreenOf(*Game()->Object()->Find("Board/Viewport"));
          const Rect clues = ScreenOf(*Game()->Object()->Find("Clues/Viewport"));
          EXPECT_TRUE(Inside(view, screen)) << Describe(view);
          EXPECT_TRUE(Inside(clues, screen)) << Describe(clues);
          if (layout.Landscape()) {
            EXPECT_LE(view.XMax(), clues.x + 0.5f);
          } else {
            EXPECT_GE(view.y, clues.YMax() - 0.5f);
          }
          // A board that fits its view at the normal size fits it at every size.
          bool allIn = true;
          const int n = Game()->categoryCount, m = Game()->itemCount;
          for (int v = 0; v < n - 1; ++v)
            for (int h = v + 1; h < n - v; ++h)
              for (GridPos p : {GridPos(h, v, 0, 0), GridPos(h, v, m - 1, m - 1)})
                allIn = allIn && Inside(ScreenOf(*Cell(p)), view);
          if (step == 0) fitsAtNormal = allIn;
          EXPECT_TRUE(allIn || !fitsAtNormal);
          if (level == 0) {
            EXPECT_TRUE(allIn);
          }

          // Each clue line holds its wrapped text and its number; titles and labels
          // hold theirs.
          for (int no = 0; no < Game()->logicGrid->CountClue(); ++no) {
            GameObject* line = Game()->View()->ClueLine(no);
            EXPECT_TRUE(TextFits(*line->GetComponent<TextLabel>()));
            EXPECT_TRUE(TextFits(*line->Find("No")->GetComponent<TextLabel>()));
            const Rect at = ScreenOf(*line);
            EXPECT_GE(at.x, clues.x - 0.5f);
            EXPECT_LE(at.XMax(), clues.XMax() + 0.5f);
          }
          const LogicPuzzle::BoardView& board = *Game()->View();
          for (int cat = 0; cat < board.Categories(); ++cat)
            for (int i = 0; i < board.Items(); ++i)
              for (GameObject* l : {board.RowLabel(cat, i), board.ColumnLabel(cat, i)})
                if (auto* text = l ? l->GetComponentInChildren<TextLabel>(true) : nullptr) {
                  EXPECT_TRUE(TextFits(*text));
                }
        }
        // A board of few items has labels with room to grow in every window, and so has
        // a board that scrolls anyway; one kept whole in its view may hold them.
        if (level == 0 || !fitsAtNormal) {
          EXPECT_GT(lastLabel, firstLabel * 1.2f) << lang << " " << w.name;
        }
        Stop();
        TextScale::SetStep(0);
      }
}

TEST_F(TextSizeTest, DialogsGrowInsideTheirWindowAndKeepTheirTextsInTheirBoxes) {
  for (const char* lang : {"en", "jp"})
    for (const Window& w : kWindows) {
      StartIn(lang, 3);
      Resize(w.size);
      const Rect screen{0, 0, w.size.x, w.size.y};
      for (const char* name : {"Result", "CommonDialog", "Confirm", "EnterCode", "AddHint", "HowToPlay"}) {
        SCOPED_TRACE(testing::Message() << lang << " " << w.name << " " << name);
        float lastTitle = 0, firstTitle = 0;
        for (int step = 0; step < TextScale::kSteps; ++step) {
          SCOPED_TRACE(testing::Message() << " step " << step);
          TextScale::SetStep(step);
          GameObject* dialog = Open(name);
          ASSERT_EQ(dialog->Name(), name);
          // The how-to-play page is a page that scrolls, not a panel.
          GameObject* panel = dialog->Find(std::string(name) == "HowToPlay" ? "Page" : "Panel");
          const Rect at = ScreenOf(*panel);
          EXPECT_TRUE(Inside(at, screen)) << Describe(at);
          for (TextLabel* text : panel->GetComponentsInChildren<TextLabel>()) EXPECT_TRUE(TextFits(*text));
          if (w.size.x == 360) ExpectFingerTargets(*panel);
          // Grown by what the window leaves room for, never shrunk.
          const auto* scaler = dialog->GetComponent<LogicPuzzle::TextScaler>();
          ASSERT_NE(scaler, nullptr);
          EXPECT_GE(scaler->Applied(), 1.0f);
          EXPECT_LE(scaler->Applied(), TextScale::FactorAt(step));
          const float title = panel->GetComponentInChildren<TextLabel>()->FontSize();
          EXPECT_GE(title, lastTitle);
          if (step == 0) firstTitle = title;
          lastTitle = title;
          Close();
        }
        // A message has room to grow on a phone and in a desktop window (the result and
        // the keypad already fill a wide window's height).
        const std::string n = name;
        if (n == "CommonDialog" || n == "Confirm" || n == "AddHint" || n == "HowToPlay" || w.size.y > w.size.x) {
          EXPECT_FLOAT_EQ(lastTitle / firstTitle, 1.5f);
        }
        TextScale::SetStep(0);
      }
      Stop();
    }
}

// The hint card sets its own panel's width and place; a scaler that leaves the width
// alone grows its texts and its height only, inside the window.
TEST_F(TextSizeTest, ACardWhoseScreenSetsItsWidthGrowsItsTextsAndHeightOnly) {
  for (const Window& w : {kWindows[0], kWindows[2]}) {
    SCOPED_TRACE(w.name);
    StartIn("en", 3);
    Resize(w.size);
    TextScale::SetStep(2);
    Settle(2);
    engine->PressKey('h' | Key::Shift);
    Settle(40);
    GameObject* card = Top();
    ASSERT_EQ(card->Name(), "Hint");
    GameObject* panel = card->Find("Panel");
    const Rect before = ScreenOf(*panel);
    auto* text = panel->Find("Text")->GetComponent<TextLabel>();
    const float font = text->FontSize();
    auto* scaler = card->AddComponent<LogicPuzzle::TextScaler>();
    scaler->panel = Orvek::Platform::Ref<RectTransform>(panel->GetComponent<RectTransform>());
    scaler->growWidth = false;
    Settle(4);
    const Rect after = ScreenOf(*panel);
    EXPECT_FLOAT_EQ(after.width, before.width);
    EXPECT_GT(after.height, before.height);
    EXPECT_GT(text->FontSize(), font);
    EXPECT_TRUE(Inside(after, Rect{0, 0, w.size.x, w.size.y})) << Describe(after);
    for (TextLabel* t : panel->GetComponentsInChildren<TextLabel>()) EXPECT_TRUE(TextFits(*t));
    Stop();
    TextScale::SetStep(0);
  }
}

// The new-game menu with a scaler as the other dialogs carry one (added here while its
// template has none): it grows within every window, its texts in their boxes.
TEST_F(TextSizeTest, TheNewGameMenuGrowsWithinItsWindowGivenAScaler) {
  for (const char* lang : {"en", "jp"})
    for (const Window& w : kWindows) {
      SCOPED_TRACE(testing::Message() << lang << " " << w.name);
      StartIn(lang, 3);
      Resize(w.size);
      TextScale::SetStep(2);
      Settle(2);
      engine->PressKey(Key::Escape);
      Settle(40);
      GameObject* menu = Top();
      ASSERT_EQ(menu->Name(), "NewGame");
      GameObject* panel = menu->Find("Panel");
      auto* scaler = menu->GetComponent<LogicPuzzle::TextScaler>();
      if (!scaler) {
        scaler = menu->AddComponent<LogicPuzzle::TextScaler>();
        scaler->panel = Orvek::Platform::Ref<RectTransform>(panel->GetComponent<RectTransform>());
      }
      Settle(4);
      EXPECT_GE(scaler->Applied(), 1.0f);
      const Rect at = ScreenOf(*panel);
      EXPECT_TRUE(Inside(at, Rect{0, 0, w.size.x, w.size.y})) << Describe(at);
      for (TextLabel* t : panel->GetComponentsInChildren<TextLabel>()) EXPECT_TRUE(TextFits(*t));
      if (w.size.x == 360) ExpectFingerTargets(*panel);
      Stop();
      TextScale::SetStep(0);
    }
}

// A change while a dialog is open grows it on the next frame, and a window made
// smaller takes back what no longer fits.
TEST_F(TextSizeTest, AnOpenDialogFollowsTheSettingAndTheWindow) {
  StartIn("en", 3);
  Resize({360, 740});
  GameObject* dialog = Open("Result");
  const auto* scaler = dialog->GetComponent<LogicPuzzle::TextScaler>();
  const float normal = ScreenOf(*dialog->Find("Panel")).height;
  TextScale::SetStep(2);
  engine->Step();
  EXPECT_GT(scaler->Applied(), 1.0f);
  EXPECT_GT(ScreenOf(*dialog->Find("Panel")).height, normal);
  const float onPhone = scaler->Applied();
  Resize({1280, 720});
  EXPECT_LT(scaler->Applied(), onPhone) << "a result as tall as a wide window has no room to grow";
  EXPECT_TRUE(Inside(ScreenOf(*dialog->Find("Panel")), Rect{0, 0, 1280, 720}));
  TextScale::SetStep(0);
}

// The how-to-play page's button steps the size round; the game under it follows at
// once and a new start keeps the choice.
TEST_F(TextSizeTest, ThePagesButtonStepsTheSizeAtOnceAndARestartKeepsIt) {
  TextScale::SetStep(0);
  Start();
  ASSERT_EQ(StackNames(), (std::vector<std::string>{"InGame", "HowToPlay"}));
  const float clue = Game()->CEntry->GetComponent<TextLabel>()->FontSize();
  auto* label = Top()->Find("Page/Scroll/Viewport/Content/TextSize/Label")->GetComponent<TextLabel>();
  EXPECT_EQ(label->Text(), "Text size: Normal");
  const std::vector<std::string> names{"Text size: Large", "Text size: Largest", "Text size: Normal"};
  const std::vector<float> factors{1.25f, 1.5f, 1.0f};
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The button lies at the foot of the page: End scrolls there first.
    engine->PressKey(Key::End);
    Settle(10);
    ASSERT_TRUE(engine->Tap(Top()->Find("Page/Scroll/Viewport/Content/TextSize")->Path()));
    engine->Step();
    EXPECT_EQ(label->Text(), names[i]);
    EXPECT_EQ(Orvek::Platform::Settings::GetInt(TextScale::kTextSizeOption, -1), static_cast<int>(i + 1) % 3);
    engine->Step();
    EXPECT_FLOAT_EQ(Game()->CEntry->GetComponent<TextLabel>()->FontSize(), clue * factors[i]);
  }
  engine->PressKey(Key::End);
  Settle(10);
  ASSERT_TRUE(engine->Tap(Top()->Find("Page/Scroll/Viewport/Content/TextSize")->Path()));
  Settle(4);
  Stop();

  // A new process reads the settings file again.
  Orvek::Platform::Settings::Reload();
  Start();
  EXPECT_EQ(TextScale::Step(), 1);
  EXPECT_FLOAT_EQ(Game()->CEntry->GetComponent<TextLabel>()->FontSize(), clue * 1.25f);
  EXPECT_EQ(Top()->Find("Page/Scroll/Viewport/Content/TextSize/Label")->GetComponent<TextLabel>()->Text(),
            "Text size: Large");
  TextScale::SetStep(0);
}

// Both controls by keys alone, and named for a screen reader by what they say.
TEST_F(TextSizeTest, TheControlsAreReachedByTabAndPressedByEnterAndNamedByTheirChoice) {
  TextScale::SetStep(0);
  Accessibility::SetPlayerReducesMotion(false);
  StartPlaying();
  ASSERT_TRUE(TapGame("Footer/Menu"));
  Settle(40);
  auto* keys = Top()->GetComponent<LogicPuzzle::KeyFocus>();
  ASSERT_NE(keys, nullptr);
  for (const char* control : {"TextSize", "Motion"}) {
    SCOPED_TRACE(control);
    GameObject* button = Top()->Find(std::string("Page/Scroll/Viewport/Content/") + control);
    bool reached = false;
    for (int i = 0; i < 12 && !reached; ++i) {
      engine->PressKey(Key::Tab);
      engine->Step();
      reached = keys->Focused() && keys->Focused()->Object() == button;
    }
    ASSERT_TRUE(reached);
    engine->PressKey(Key::Return);
    Settle(2);
    const std::string name = button->Find("Label")->GetComponent<TextLabel>()->Text();
    bool named = false;
    for (const auto& node : Accessibility::Describe(engine->GetScene()))
      named |= node.object == button && node.role == Orvek::Platform::AccessibleRole::Button && node.name == name;
    EXPECT_TRUE(named) << name;
  }
  EXPECT_EQ(TextScale::Step(), 1);
  EXPECT_TRUE(Accessibility::ReducedMotion());
  TextScale::SetStep(0);
}

// Reduced motion switched on the menu's page (over the system's preference either way):
// the next dialog is whole and in its place on the frame after it opens.
TEST_F(TextSizeTest, ReduceMotionSwitchedInTheMenuHoldsTheNextDialogStill) {
  for (const bool system : {false, true}) {
    SCOPED_TRACE(system ? "the system reduces motion" : "the system plays motion");
    Accessibility::SetPlayerReducesMotion(std::nullopt);
    Accessibility::SetSystemReducesMotion(system);
    StartPlaying();
    ASSERT_TRUE(TapGame("Footer/Menu"));
    Settle(40);
    ASSERT_EQ(Top()->Name(), "HowToPlay");
    auto* label = Top()->Find("Page/Scroll/Viewport/Content/Motion/Label")->GetComponent<TextLabel>();
    EXPECT_EQ(label->Text(), system ? "Reduce motion: on" : "Reduce motion: off");
    // The player's choice is the opposite of the system's, then back to it.
    for (const bool reduced : {!system, system}) {
      engine->PressKey(Key::End);
      Settle(10);
      ASSERT_TRUE(engine->Tap(Top()->Find("Page/Scroll/Viewport/Content/Motion")->Path()));
      engine->Step();
      EXPECT_EQ(Accessibility::ReducedMotion(), reduced);
      EXPECT_EQ(label->Text(), reduced ? "Reduce motion: on" : "Reduce motion: off");
      EXPECT_TRUE(Orvek::Platform::Settings::HasKey(Accessibility::kReduceMotionOption));
    }
    // Reduced motion on, the page closed: a dialog's first frame is its last.
    if (!Accessibility::ReducedMotion()) {
      engine->PressKey(Key::End);
      Settle(10);
      ASSERT_TRUE(engine->Tap(Top()->Find("Page/Scroll/Viewport/Content/Motion")->Path()));
      engine->Step();
    }
    ASSERT_TRUE(Accessibility::ReducedMotion());
    root->PopChildViewController();
    Settle(40);
    GameObject* panel = OpenKeysDialog();
    ASSERT_NE(panel, nullptr);
    engine->Step();
    const float alpha = DrawnAlpha(panel);
    const Rect first = ScreenOf(*panel);
    Settle(60);
    const Rect last = ScreenOf(*panel);
    EXPECT_FLOAT_EQ(alpha, 1.0f);
    EXPECT_EQ(Describe(first), Describe(last));
    Stop();
  }
}

}  // namespace
}  // namespace InGameTest
