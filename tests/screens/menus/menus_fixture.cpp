#include "menus_fixture.h"

#include "commands/url_scheme.h"
#include "engine/fields.h"
#include "engine/templates.h"
#include "platform/resource_store.h"
#include "puzzle/puzzle_data.h"
#include "puzzle/randomizer_xorshift.h"
#include "storage/asset_manager.h"
#include "storage/text_data.h"

namespace MenusTest {

using namespace Orvek;

std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

namespace {

// Runs during static initialisation, before a test can instantiate the template. The two strings
// must match the "type" and "method" entries in kGameTemplate, or the cell's tap finds no target.
const Platform::ComponentRegistrar<StandInGame> kStandInType("StandInGame",
                                                             [](Platform::ComponentTypeBuilder<StandInGame>& t) {
                                                               t.Base<TweenViewController>();
                                                               t.Method("OnCell", &StandInGame::OnCell);
                                                             });

// The stand-in is served as "InGame", ahead of any game template in the resources.
const char* const kGameTemplate = R"({
  "name": "InGame",
  "components": [
    { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
    { "type": "WidgetGroup" },
    { "type": "StandInGame", "viewStyle": "Full" }
  ],
  "children": [
    { "name": "Cell",
      "components": [
        { "type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
          "anchoredPosition": [0, -200], "sizeDelta": [150, 150] },
        { "type": "Image" },
        { "type": "Button", "onClick": [ { "target": ".#StandInGame", "method": "OnCell" } ] }
      ] }
  ]
})";

class GameLoader : public AssetManager::IAssetLoader {
 public:
  bool IsSupported(const std::string& path) override { return path == "Prefabs/Menu/InGame"; }
  Platform::AssetObject Load(const std::string& path, Utility::AssetKind kind) override {
    // A request for another kind of asset under the same path gets null, just as an unknown path
    // does.
    if (!IsSupported(path) || kind != typeid(Platform::Template)) return nullptr;
    // Parsed once per process. The static keeps the template alive across the cache clearing in
    // SetUp and TearDown.
    static auto t = Platform::Templates::FromText(kGameTemplate, "InGame");
    return Platform::AssetObject::Of(t);
  }
  std::shared_ptr<Utility::AssetRequest> LoadAsync(const std::string&, Utility::AssetKind) override { return nullptr; }
  void AfterFrameUpdate() override {}
};

// Tells what the sender was doing at the moment of the call. Only a pop that hides this very view
// counts as "closing"; a view being hidden by another kind of transition still reads "open", and
// one without a manager reads "gone".
std::string State(ViewController* from) {
  auto* m = from ? from->manager.Get() : nullptr;
  if (!m) return "gone";
  return m->transHide.view() == from && m->transHide.type() == ViewController::TransitionType::Pop ? "closing" : "open";
}

}  // namespace

// Values that are not strings are refused without a journal entry. Strings are journaled even when
// the return value then refuses them, so an unexpected result shows up in a test.
bool StandInGame::OnResult(ViewController* from, const JsonValue& value) {
  if (!value.IsString()) return false;
  const std::string& s = value.AsString();
  // Written before the swap below, which could change the sender's state.
  Journal().push_back(s + " (" + State(from) + ")");
  if (s == "Restart") {
    // The "data" key marks the swapped-in game: the first game is pushed without arguments, so a
    // test can tell the two apart.
    JsonObject args;
    args.Add("data", JsonObject());
    manager->SwapChildViewController(this, "InGame", std::move(args));
  }
  return s == "Restart" || s == "Next" || s == "InterstitialAd" || s == "RewardedAd" || s == "HideRewardedAd";
}

ViewController::BackResult StandInGame::OnBack() {
  Journal().push_back("game back");
  return BackResult::Done;
}

// With a hint open the tap only sends back and leaves no "cell" entry, so the journal shows which
// way it went.
void StandInGame::OnCell() {
  if (openHint) {
    SendBack();
    return;
  }
  Journal().push_back("cell");
}

void MenusFixture::SetUp() {
  static bool loaderAdded = false;
  // The loader list outlives the fixture and TearDown does not empty it, so a second registration
  // would leave a duplicate.
  if (!loaderAdded) AssetManager::AddLoader(-40, std::make_shared<GameLoader>());
  loaderAdded = true;
  Platform::ResourceStore::SetResourceRoot(LOGICGRID_RESOURCES_DIR);
  Platform::Templates::ClearCache();
  TextData::Reset();
  TextData::SetLanguage("en");
  Journal().clear();
  Utility::UrlScheme::AddScheme(
      "audio", [](const std::string& url, const JsonValue&, Utility::ContextRef) { Journal().push_back(url); });
  // These two are static and survive a test. A reference or an input lock left by an earlier scene
  // would otherwise affect taps in this one.
  ViewControllerManager::inputModule.Reset();
  ViewControllerManager::ForceTransitionInputUnlock();

  engine = std::make_unique<Platform::Headless::HeadlessEngine>();
  // The same size as the canvas reference resolution below, so one canvas unit is one screen
  // pixel.
  engine->SetScreenSize({1080, 1920});
  canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Platform::RectTransform>();
  canvas->AddComponent<Platform::Canvas>()->SetReferenceResolution({1080, 1920});
  canvas->AddComponent<Platform::EventSystem>();
  canvas->AddComponent<Platform::InputModule>();
  GameObject* rootObject = GameObject::Create("Root", canvas);
  auto* rt = rootObject->AddComponent<Platform::RectTransform>();
  // Anchors at opposite corners with no extra size stretch the root over the whole canvas.
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetSizeDelta({0, 0});
  root = rootObject->AddComponent<RootViewControllerManager>();
  engine->Step();
  root->PushChildViewController("InGame");
  Settle();
  // A fatal failure here keeps the test body from running on a half-built scene. The clearing
  // after it drops what opening the game journaled.
  ASSERT_EQ(StackNames(), std::vector<std::string>{"InGame"});
  Journal().clear();
}

void MenusFixture::TearDown() {
  engine.reset();
  ViewControllerManager::inputModule.Reset();
  ViewControllerManager::ForceTransitionInputUnlock();
  Platform::ResourceStore::SetResourceRoot({});
  Platform::Templates::ClearCache();
  TextData::Reset();
}

ViewController* MenusFixture::Open(const std::string& name, ViewArgs args) {
  root->PushChildViewController(name, std::move(args));
  // Read before the frames run, so the result is the screen just pushed even if it leaves the
  // stack while settling.
  ViewController* v = root->GetStackTopViewController();
  Settle();
  return v;
}

bool MenusFixture::TapOn(const std::string& path) {
  // The path is taken below whichever screen is on top now. With an empty stack the answer is
  // false and no frames run.
  ViewController* top = root->GetStackTopViewController();
  if (!top) return false;
  const bool hit = engine->Tap(top->Object()->Path() + "/" + path);
  Settle();
  return hit;
}

// Empties the journal as it reads, so each call returns only the entries since the last one.
std::vector<std::string> MenusFixture::Take() {
  auto j = Journal();
  Journal().clear();
  return j;
}

std::vector<std::string> MenusFixture::StackNames() const {
  std::vector<std::string> out;
  for (auto* v : root->viewStack) out.push_back(v->Object()->Name());
  return out;
}

StandInGame* MenusFixture::Game() const {
  return root->GetStackCount() > 0 ? dynamic_cast<StandInGame*>(root->GetStackViewController(0)) : nullptr;
}

std::shared_ptr<LogicPuzzle::LogicGrid> MenusFixture::Board(int level, int categories, int items) {
  // The seed is fixed, so equal sizes give equal puzzles; the level is only handed to the grid and
  // does not affect generation.
  LogicPuzzle::PuzzleData puzzle(categories, items, LogicPuzzle::RandomizerXorshift(1234));
  return std::make_shared<LogicPuzzle::LogicGrid>(level, puzzle);
}

}  // namespace MenusTest
