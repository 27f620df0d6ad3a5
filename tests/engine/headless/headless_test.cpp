/*
 * Runs a whole screen without a window: a template is loaded as the scene root, and the test then
 * plays the user and the operating system through HeadlessEngine. Taps and keys go in through the
 * engine, reach the Board component by way of handlers or its frame call, and are read back from
 * Board's public fields. Sounds, opened addresses and the scene dump are read from the engine
 * itself. Key presses and queued work take effect in the next Step(), while taps, pause and quit
 * act at once.
 */
#include <gtest/gtest.h>

#include "engine/fields.h"
#include "engine/headless/headless_engine.h"
#include "engine/templates.h"
#include "engine/ui_element.h"
#include "engine/ui_event_system.h"
#include "engine/ui_graphics.h"
#include "platform/resource_store.h"
#include "platform/tasks.h"

using namespace Orvek::Platform;
using Orvek::Platform::Headless::HeadlessEngine;

namespace {

// The screen under test: records the cells tapped and reads keys each frame.
class Board : public Component {
 public:
  Ref<GameObject> grid;
  Ref<TextLabel> title;
  std::vector<std::string> tapped;
  std::vector<int> keys;
  int frames = 0;
  float time = 0;
  bool paused = false;
  bool quit = false;

  // These names are also the keys under which the dump test finds the two references.
  void VisitFields(FieldVisitor& v) override {
    v.Field("grid", grid);
    v.Field("title", title);
  }
  void OnCell(GameObject* cell) { tapped.push_back(cell->Name()); }
  void OnKey(int code) { keys.push_back(code); }

 protected:
  void OnFrame() override {
    ++frames;
    time += FrameTime::Delta();
    // The checks run in a fixed order, so two keys pressed for the same frame are recorded as
    // Escape, then MouseBack, whichever was pressed first.
    if (Keys::WentDown(KeyCode::Escape)) keys.push_back(KeyCode::Escape);
    if (Keys::WentDown(KeyCode::MouseBack)) keys.push_back(KeyCode::MouseBack);
  }
  void OnAppPause(bool p) override { paused = p; }
  void OnAppQuit() override { quit = true; }
};

const ComponentRegistrar<Board> kBoard("Board", [](ComponentTypeBuilder<Board>& t) {
  t.Method("OnCell", &Board::OnCell);
  t.Method("OnKey", &Board::OnKey);
});

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string f = __FILE__;
    // The resource root has to point at the data folder beside this source file before LoadRoot
    // looks up the template.
    ResourceStore::SetResourceRoot(f.substr(0, f.rfind('/')) + "/data");
    engine.SetScreenSize({1080, 1920});
    root = engine.LoadRoot("Prefabs/TestBoard");
    ASSERT_NE(root, nullptr);
    board = root->GetComponent<Board>();
    // This first step counts: Board already has one frame and 1/60 s on its clock when a test body
    // starts.
    engine.Step();
  }
  void TearDown() override {
    ResourceStore::SetResourceRoot({});
    Templates::ClearCache();
  }
  HeadlessEngine engine;
  GameObject* root = nullptr;
  Board* board = nullptr;
};

// Needs an object with a RectTransform under a canvas; neither is checked.
Rect ScreenRect(GameObject* o) {
  auto* rt = o->GetComponent<RectTransform>();
  return rt->GetCanvas()->ScreenRectOf(*rt);
}

}  // namespace

TEST_F(HeadlessTest, TemplateSceneLaysOutAtTheScreenScale) {
  // 540 x 960 units on a 1080 x 1920 screen: everything doubles.
  EXPECT_EQ(ScreenRect(root->Find("Grid")), (Rect{340, 760, 400, 400}));
  // Y grows upwards: the grid spans 760 to 1160, so C0 at 960 to 1160 is in the top row and C3 at
  // 760 in the bottom one.
  EXPECT_EQ(ScreenRect(root->Find("Grid/C0")), (Rect{340, 960, 200, 200})) << "grid fills from the top left";
  EXPECT_EQ(ScreenRect(root->Find("Grid/C3")), (Rect{540, 760, 200, 200}));
  EXPECT_EQ(ScreenRect(root->Find("Back")), (Rect{900, 20, 160, 160}));
  // Fixed metrics: "Hi" bold 2 x 0.6 em, " there" 6 x 0.5 em, at 20 units.
  ASSERT_NE(board->title.Get(), nullptr);
  // In numbers: 2 x 0.6 x 20 = 24 for the bold run and 6 x 0.5 x 20 = 60 for the rest, 84
  // together.
  EXPECT_FLOAT_EQ(board->title->PreferredWidth(), 84);
}

TEST_F(HeadlessTest, TapsReachHandlersUnlessCoveredOrLocked) {
  // Tap paths begin with the root's own name, unlike root->Find, which starts below it.
  EXPECT_TRUE(engine.Tap("Canvas/Grid/C2"));
  EXPECT_TRUE(engine.TapAt({440, 1060}));  // the centre of C0
  EXPECT_FALSE(engine.Tap("Canvas/Grid/Missing"));
  EXPECT_TRUE(engine.Tap("Canvas/Back"));
  EXPECT_EQ(board->tapped, (std::vector<std::string>{"C2", "C0"}));
  // The tap on Back leaves 27 in the same list that the Escape key fills.
  EXPECT_EQ(board->keys, (std::vector<int>{27}));

  root->Find("Cover")->SetActive(true);
  engine.Step();
  EXPECT_FALSE(engine.Tap("Canvas/Grid/C1")) << "the cover takes the tap";
  root->Find("Cover")->SetActive(false);
  engine.Step();

  EventSystem::Current()->Module()->SetEnabled(false);  // the input lock
  EXPECT_FALSE(engine.Tap("Canvas/Grid/C1"));
  EventSystem::Current()->Module()->SetEnabled(true);
  EXPECT_TRUE(engine.Tap("Canvas/Grid/C1"));
  // C1 appears once although it was tapped three times, so neither refused tap reached the
  // handler.
  EXPECT_EQ(board->tapped, (std::vector<std::string>{"C2", "C0", "C1"}));
}

TEST_F(HeadlessTest, FramesKeysTimeAndApplicationEvents) {
  const int before = board->frames;
  FrameTime::SetScale(0.5f);
  engine.Steps(4, 0.25f);
  FrameTime::SetScale(1);
  EXPECT_EQ(board->frames - before, 4);
  // Four steps of 0.25 s at half scale give 0.5; the 1/60 is the step made in SetUp at full scale.
  EXPECT_FLOAT_EQ(board->time, 0.5f + 1.0f / 60.0f);

  engine.PressKey(KeyCode::Escape);
  engine.PressKey(KeyCode::MouseBack);
  engine.Step();
  engine.Step();
  EXPECT_EQ(board->keys, (std::vector<int>{27, 326})) << "each key counts in one frame only";

  engine.Pause();
  EXPECT_TRUE(board->paused);
  engine.Resume();
  EXPECT_FALSE(board->paused);
  engine.Quit();
  EXPECT_TRUE(board->quit);
}

TEST_F(HeadlessTest, MainQueueWorkRunsInTheNextFrame) {
  int ran = 0;
  RunTask([&] { MainQueue()->Post([&] { ++ran; }); });
  // Waits until the task has posted its work, so the zero below shows that the queue holds it back
  // and not that the task is late.
  WaitForTasks();
  EXPECT_EQ(ran, 0);
  engine.Step();
  EXPECT_EQ(ran, 1);
}

TEST_F(HeadlessTest, DumpShowsTheSceneWithPathsAndRecordersCatchSoundAndUrls) {
  const std::string yaml = engine.DumpYaml();
  EXPECT_NE(yaml.find("Board"), std::string::npos);
  const auto dump = engine.Dump();
  const auto& rootJson = dump.At("roots").AsArray()[0].AsObject();
  const auto& comps = rootJson.At("components").AsArray();
  const auto& boardJson = comps[3].AsObject();
  EXPECT_EQ(boardJson.At("grid").AsString(), "Grid");
  // A reference to a component is written as the object's path, "#" and the component type; a
  // reference to an object is the path alone.
  EXPECT_EQ(boardJson.At("title").AsString(), "Title#TextLabel");

  SoundClip click;
  click.path = "Sounds/click";
  Sound::SetMasterVolume(0.25f);
  Sound::PlayOneShot(&click, 2.0f);
  Url::Open("market://details?id=x");
  ASSERT_EQ(engine.PlayedSounds().size(), 1u);
  EXPECT_EQ(engine.PlayedSounds()[0].path, "Sounds/click");
  // The requested 2.0 is capped at 1, and the master volume of 0.25 is recorded separately, not
  // multiplied in.
  EXPECT_EQ(engine.PlayedSounds()[0].volume, 1.0f);
  EXPECT_EQ(engine.MasterVolume(), 0.25f);
  EXPECT_EQ(engine.OpenedUrls(), (std::vector<std::string>{"market://details?id=x"}));
  // The master volume is static, so it is put back for later tests.
  Sound::SetMasterVolume(1);
}
