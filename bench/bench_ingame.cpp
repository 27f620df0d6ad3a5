// The in-game screen at its largest level (6 categories of 5 items). Targets: building
// the screen (puzzle generation, board view, first layout) within 16 ms; a cell tap and
// the frame after it (updates and layout, headless) within 2 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/format.h"
#include "engine/headless/headless_engine.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "framework/root_view_controller_manager.h"
#include "platform/android.h"
#include "platform/resource_store.h"
#include "puzzle/grid_pos.h"
#include "screens/in_game_view_controller.h"
#include "storage/text_data.h"

using namespace Orvek;
using LogicPuzzle::InGameViewController;

namespace {

struct Scene {
  std::unique_ptr<Platform::Headless::HeadlessEngine> engine;
  RootViewControllerManager* root = nullptr;
  std::shared_ptr<Platform::Template> game;

  Scene() {
    const auto dir = std::filesystem::temp_directory_path() / "bench_ingame";
    std::filesystem::create_directories(dir);
    Platform::Android::SetFilesDir(dir.string());
    Platform::ResourceStore::SetResourceRoot(LOGICGRID_RESOURCES_DIR);
    TextData::SetLanguage("en");
    engine = std::make_unique<Platform::Headless::HeadlessEngine>();
    engine->SetScreenSize({1080, 1920});
    Platform::GameObject* canvas = Platform::GameObject::Create("Canvas");
    canvas->AddComponent<Platform::RectTransform>();
    canvas->AddComponent<Platform::Canvas>()->SetReferenceResolution({1080, 1920});
    canvas->AddComponent<Platform::EventSystem>();
    Platform::GameObject* rootObject = Platform::GameObject::Create("Root", canvas);
    auto* rt = rootObject->AddComponent<Platform::RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    root = rootObject->AddComponent<RootViewControllerManager>();
    game = Platform::Templates::Load("Prefabs/Menu/InGame");
    engine->Steps(2);
  }

  // A level-3 game screen entering the root's stack, laid out once.
  InGameViewController* Build() {
    Platform::GameObject* o = game->Instantiate(root->Object());
    auto* vc = o->GetComponent<InGameViewController>();
    vc->SetArgs(Utility::JsonObject{{"lv", Utility::JsonValue(3)}});
    root->InsertViewStack(vc);
    Platform::Ui::UpdateLayout();
    return vc;
  }
  void Drop(InGameViewController* vc) {
    root->RemoveViewStack(vc);
    Platform::GameObject::Destroy(vc->Object());
    engine->GetScene().FlushDestroyed();
  }
};

void BM_BuildLevel3Screen(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    InGameViewController* vc = s.Build();
    benchmark::DoNotOptimize(vc);
    state.PauseTiming();
    s.Drop(vc);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildLevel3Screen)->Unit(benchmark::kMillisecond);

void BM_TapAndNextFrameLevel3(benchmark::State& state) {
  Scene s;
  InGameViewController* vc = s.Build();
  s.engine->Steps(2);
  int i = 0;
  for (auto _ : state) {
    // Walk the cells of the middle sub-grid; each tap cycles one mark.
    const int cell = (i++ / 3) % 25;
    Platform::GameObject* btn = vc->OuterGrid()->Find(Utility::Format("MT23/C{0}{1}", cell / 5, cell % 5));
    vc->OnMCell(btn);
    s.engine->Step();
  }
}
BENCHMARK(BM_TapAndNextFrameLevel3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
