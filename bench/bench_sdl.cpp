// The desktop host drawing a 2,000-object widget tree at 1080x1920 with the software
// renderer offscreen: one frame is the engine step (updates, layout) plus drawing.
#include <benchmark/benchmark.h>

#include <chrono>

#include "backends/sdl/sdl_host.h"
#include "engine/ui.h"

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

}  // namespace

BENCHMARK_MAIN();
