// The desktop host drawing a 2,000-object widget tree at 1080x1920 with the software
// renderer offscreen: one frame is the engine step (updates, layout) plus drawing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "backends/sdl/sdl_host.h"
#include "base/json/json_operation.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "platform/android.h"
#include "platform/resource_store.h"
#include "platform/settings.h"
#include "puzzle/logic_grid.h"
#include "puzzle/puzzle_data.h"
#include "puzzle/randomizer_xorshift.h"

using namespace Orvek::Platform;

namespace {

// A canvas with a 20-column grid of 400 cells (cell image, mark image, label, and a
// tap target each: 5 objects per cell) = 2,001 objects.
void BuildGallery() {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>()->SetReferenceResolution({1080, 1920});
  canvas->AddComponent<EventSystem>();
  GameObject* grid = GameObject::Create("Grid", canvas);
  auto* rt = grid->AddComponent<RectTransform>();
  rt->SetSizeDelta({1000, 1800});
  auto* layout = grid->AddComponent<GridLayout>();
  layout->SetCellSize({50, 90});
  layout->SetColumnCount(20);
  for (int i = 0; i < 400; ++i) {
    GameObject* cell = GameObject::Create("C" + std::to_string(i), grid);
    cell->AddComponent<RectTransform>();
    cell->AddComponent<Image>()->SetColor({0.9f, 0.9f, 0.85f, 1});
    GameObject* mark = GameObject::Create("Mark", cell);
    mark->AddComponent<RectTransform>()->SetSizeDelta({30, 30});
    auto* img = mark->AddComponent<Image>();
    img->SetColor({0.2f, 0.5f, 0.3f, 1});
    GameObject* label = GameObject::Create("Label", cell);
    label->AddComponent<RectTransform>()->SetSizeDelta({50, 30});
    label->AddComponent<TextLabel>()->SetText(std::to_string(i % 10));
    GameObject* tap = GameObject::Create("Tap", cell);
    tap->AddComponent<RectTransform>();
    tap->AddComponent<TapArea>();
    GameObject::Create("Spare", cell)->AddComponent<RectTransform>();
  }
}

void BM_GalleryFrame(benchmark::State& state) {
  Sdl::HostOptions o;
  o.offscreen = true;
  o.width = 1080;
  o.height = 1920;
  Sdl::Host host(o);
  BuildGallery();
  host.Frame(1.0f / 60);
  for (auto _ : state) host.Frame(1.0f / 60);
}
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond);

// Start-up to the first drawn frame: fonts, renderer, scene, layout and drawing.
void BM_StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    Sdl::HostOptions o;
    o.offscreen = true;
    o.width = 1080;
    o.height = 1920;
    Sdl::Host host(o);
    BuildGallery();
    host.Frame(1.0f / 60);
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame of the real game at 1280x720 on the level-3 board while a tween plays (the
// hint's pulsing cell under the hint card): step, layout and drawing. Zoomed: the board
// pinched to its largest cells first, so it draws clipped and larger.
void Level3TweenFrame(benchmark::State& state, bool zoomed) {
  const auto dir = std::filesystem::temp_directory_path() / ("logicgrid_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  LogicPuzzle::LogicGrid board(3, LogicPuzzle::PuzzleData(6, 5, LogicPuzzle::RandomizerXorshift(11)));
  std::ofstream(dir / "continue") << Orvek::Utility::JsonOperation::objectToJson(
      Orvek::Utility::JsonValue(board.SerializeDictionary()));
  Android::SetFilesDir(dir.string());
  Settings::Reload();
  ResourceStore::SetResourceRoot(LOGICGRID_RESOURCES_DIR);
  {
    Sdl::HostOptions o;
    o.offscreen = true;
    o.width = 1280;
    o.height = 720;
    Sdl::Host host(o);
    Templates::Load("Scenes/Main")->Instantiate();
    for (int i = 0; i < 30; ++i) host.Frame(1.0f / 60);
    if (zoomed) host.Pinch(400, 400, 3);
    // The first ask names the clue; the second shows the cell, which pulses.
    host.PressKey("shift+h");
    for (int i = 0; i < 30; ++i) host.Frame(1.0f / 60);
    host.PressKey("shift+h");
    for (int i = 0; i < 30; ++i) host.Frame(1.0f / 60);
    for (auto _ : state) host.Frame(1.0f / 60);
  }
  std::filesystem::remove_all(dir);
}
void BM_Level3TweenFrame(benchmark::State& state) { Level3TweenFrame(state, false); }
void BM_Level3ZoomedTweenFrame(benchmark::State& state) { Level3TweenFrame(state, true); }
BENCHMARK(BM_Level3TweenFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Level3ZoomedTweenFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
