/*
 * Drives the real game scene in a headless engine so that tests can tap it, send it keys and read
 * its state back. SetUp only resets process-wide state; a test then picks one of the Start
 * functions, which build the engine and fetch the root manager. The tap and query helpers go from
 * that root to the game screen and on to its cells and labels, so they need a started scene. Saved
 * games pass between test and game through the "continue" file in the private folder.
 */
#include "ingame_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "base/format.h"
#include "base/json/json_operation.h"
#include "engine/templates.h"
#include "framework/view_controller_manager.h"
#include "platform/ads.h"
#include "platform/android.h"
#include "platform/resource_store.h"
#include "platform/settings.h"
#include "puzzle/puzzle_data.h"
#include "puzzle/randomizer_xorshift.h"
#include "screens/ad_util.h"
#include "screens/binding_color_asset.h"
#include "screens/board_view.h"
#include "screens/build_settings.h"
#include "storage/text_data.h"

namespace InGameTest {

using namespace Orvek;

// The process id keeps test processes running at the same time out of each other's folder.
std::filesystem::path InGameFixture::Dir() {
  // The private folder is located once per process, so all tests share one.
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("screens_ingame_" + std::to_string(::getpid()));
  return dir;
}

void InGameFixture::SetUp() {
  // Emptied first, because the tests of one process share the folder and an aborted run may have
  // left files in it.
  std::filesystem::remove_all(Dir());
  std::filesystem::create_directories(Dir());
  Platform::Android::SetFilesDir(Dir().string());
  Platform::Settings::Reload();
  Platform::ResourceStore::SetResourceRoot(LOGICGRID_RESOURCES_DIR);
  Platform::Templates::ClearCache();
  BindingColorAsset::ClearCache();
  TextData::Reset();
  TextData::SetLanguage("en");
  // The shipped settings with the ad flow on but no service behind it, so the hint
  // allowance applies; tests of other choices set their own.
  LogicPuzzle::BuildSettings::Reset();
  LogicPuzzle::BuildSettings settings = LogicPuzzle::BuildSettings::Current();
  settings.adServices = LogicPuzzle::BuildSettings::AdServices::None;
  LogicPuzzle::BuildSettings::SetCurrent(settings);
  LogicPuzzle::AdUtil::Reset();
  ViewControllerManager::inputModule.Reset();
  ViewControllerManager::ForceTransitionInputUnlock();
}

void InGameFixture::TearDown() {
  // The scene goes first, while the resource root, texts and folder it runs on are still in place.
  Stop();
  LogicPuzzle::BuildSettings::Reset();
  Orvek::Platform::Ads::SetService(nullptr);
  Orvek::Platform::Ads::SetVideoService(nullptr);
  Platform::ResourceStore::SetResourceRoot({});
  Platform::Templates::ClearCache();
  TextData::Reset();
  std::filesystem::remove_all(Dir());
}

void InGameFixture::Start() {
  // The assignment builds the new engine before it destroys an old one, so a test that restarts
  // the game calls Stop() first.
  engine = std::make_unique<Platform::Headless::HeadlessEngine>();
  engine->SetScreenSize({1080, 1920});
  ASSERT_NE(engine->LoadRoot("Scenes/Main"), nullptr);
  root = RootViewControllerManager::instance();
  ASSERT_NE(root, nullptr);
  Settle();
}

void InGameFixture::StartPlaying() {
  Start();
  // The page is closed only if it is on top; anything else left on the stack fails the check
  // below.
  if (root->GetStackCount() > 1 && root->GetStackTopViewController()->Object()->Name() == "HowToPlay") {
    root->PopChildViewController();
    Settle();
  }
  ASSERT_EQ(StackNames(), std::vector<std::string>{"InGame"});
}

void InGameFixture::StartLevel(int level) {
  const LogicPuzzle::LevelSize size = LogicPuzzle::PuzzleSizeOfLevel(level);
  LogicGrid board(level, LogicPuzzle::PuzzleData(size.categories, size.items, LogicPuzzle::RandomizerXorshift(11)));
  // The save has to be on disk before Start(), since the scene picks it up while loading. The
  // constant seed gives the same puzzle on every run.
  WriteContinue(Utility::JsonOperation::objectToJson(JsonValue(board.SerializeDictionary())));
  Start();
}

void InGameFixture::Stop() {
  engine.reset();
  // The pointer is not owned and would dangle once the engine is gone; Game() then returns null.
  root = nullptr;
  ViewControllerManager::inputModule.Reset();
  ViewControllerManager::ForceTransitionInputUnlock();
}

InGameViewController* InGameFixture::Game() const {
  return root && root->GetStackCount() > 0 ? dynamic_cast<InGameViewController*>(root->GetStackViewController(0))
                                           : nullptr;
}

std::vector<std::string> InGameFixture::StackNames() const {
  std::vector<std::string> out;
  for (auto* v : root->viewStack) out.push_back(v->Object()->Name());
  return out;
}

// The name puts the vertical indices first, while GridPos takes the horizontal ones first:
// GridPos(1, 0, 2, 3) is "MT01/C32".
GameObject* InGameFixture::Cell(GridPos pos) const {
  return Game()->OuterGrid()->Find(Utility::Format("MT{0}{1}/C{2}{3}", pos.vcat, pos.hcat, pos.vidx, pos.hidx));
}

bool InGameFixture::TapCell(GridPos pos) {
  GameObject* cell = Cell(pos);
  const bool hit = cell && engine->Tap(cell->Path());
  // Past the click's rate limit, so every tap is heard.
  engine->Steps(4);
  return hit;
}

bool InGameFixture::TapGame(const std::string& path) {
  const bool hit = engine->Tap(Game()->Object()->Path() + "/" + path);
  engine->Steps(4);
  return hit;
}

// Counts over the engine's list of played sounds, so tests compare two readings.
int InGameFixture::Clicks() const {
  int n = 0;
  for (const auto& s : engine->PlayedSounds()) n += s.path == "Sounds/click";
  return n;
}

void InGameFixture::UseAds(LogicPuzzle::BuildSettings::AdServices services) {
  LogicPuzzle::BuildSettings s = LogicPuzzle::BuildSettings::Current();
  s.adServices = services;
  LogicPuzzle::BuildSettings::SetCurrent(s);
  s.Apply();
}

// Stays at 1e9 when no label has a text component.
float InGameFixture::SmallestLabel() const {
  float smallest = 1e9f;
  const LogicPuzzle::BoardView& view = *Game()->View();
  for (int cat = 0; cat < view.Categories(); ++cat)
    for (int i = 0; i < view.Items(); ++i)
      for (GameObject* label : {view.RowLabel(cat, i), view.ColumnLabel(cat, i)}) {
        auto* text = label ? label->GetComponentInChildren<Platform::TextLabel>(true) : nullptr;
        if (!text) continue;
        const Platform::Rect box = text->GetComponent<Platform::RectTransform>()->GetRect();
        smallest = std::min(smallest, text->FitFontSize(box.width, box.height));
      }
  return smallest;
}

float InGameFixture::Scale() const {
  return Game()->CEntry->GetComponent<Platform::RectTransform>()->GetCanvas()->ScaleFactor();
}

GameObject* InGameFixture::OpenKeysDialog() {
  engine->PressKey(Platform::KeyCode::F1);
  GameObject* dialog = nullptr;
  // Looks the dialog up again after each frame and stops at the first one that finds it active,
  // five at most.
  for (int i = 0; i < 5 && !(dialog && dialog->ActiveInHierarchy()); ++i) {
    engine->Step();
    dialog = engine->GetScene().Find("Main/Root/CommonDialog");
  }
  return dialog && dialog->ActiveInHierarchy() ? dialog->Find("Panel") : nullptr;
}

// The object's own group counts too: 0.5 inside a parent of 0.8 gives 0.4. Disabled groups are
// skipped.
float InGameFixture::DrawnAlpha(const GameObject* o) {
  float a = 1;
  for (; o; o = o->Parent())
    if (auto* g = o->GetComponent<Platform::WidgetGroup>(); g && g->Enabled()) a *= g->Alpha();
  return a;
}

void InGameFixture::WriteContinue(const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // a following Start() reads them.
  std::ofstream(Dir() / "continue", std::ios::binary) << bytes;
}

bool InGameFixture::ContinueExists() { return std::filesystem::exists(Dir() / "continue"); }

// A missing file reads as an empty string; ContinueExists() tells it from an empty one.
std::string InGameFixture::ReadContinue() {
  std::ifstream in(Dir() / "continue", std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

Mark MarkOf(InGameViewController& game, GridPos pos) {
  Mark m;
  Platform::Image* img = game.GetCellImage(pos);
  // A cell without an image gives the defaults: not shown, no sprite path.
  if (!img) return m;
  m.shown = img->Enabled();
  m.sprite = img->GetSprite() ? img->GetSprite()->path : "";
  m.color = img->Color();
  return m;
}

}  // namespace InGameTest
