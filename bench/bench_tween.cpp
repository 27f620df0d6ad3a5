// Tween costs per frame: a screen's worth of playing tweens stepped headlessly, and
// the per-frame "is the transition over" question a tweened screen asks of its tree.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/headless/headless_engine.h"
#include "engine/ui_graphics.h"
#include "framework/tween/tween_alpha.h"
#include "framework/tween/tween_color.h"
#include "framework/tween/tween_position.h"
#include "framework/tween/tween_scale.h"

using namespace Orvek;
using Orvek::Platform::GameObject;

namespace {

// A screen of rows of cells: every cell fades, moves, scales and tints.
GameObject* BuildScreen(int cells) {
  GameObject* screen = GameObject::Create("Screen");
  for (int i = 0; i < cells; ++i) {
    GameObject* cell = GameObject::Create("C" + std::to_string(i), screen);
    cell->AddComponent<Platform::Image>();
    for (Tween* t : std::initializer_list<Tween*>{cell->AddComponent<TweenAlpha>(), cell->AddComponent<TweenPosition>(),
                                                  cell->AddComponent<TweenScale>(), cell->AddComponent<TweenColor>()}) {
      t->style = Tween::Style::PingPongLoop;
      t->easing = Tween::Easing::BackInOut;
      t->label = "Push";
    }
  }
  return screen;
}

void BM_StepPlayingTweens(benchmark::State& state) {
  Platform::Headless::HeadlessEngine engine;
  BuildScreen(static_cast<int>(state.range(0)));
  engine.Step();
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}
BENCHMARK(BM_StepPlayingTweens)->Arg(50)->Arg(500);

void BM_TargetIsPlayingNoneLeft(benchmark::State& state) {
  Platform::Headless::HeadlessEngine engine;
  GameObject* screen = BuildScreen(static_cast<int>(state.range(0)));
  Tween::TargetStopLabel(screen, "", true);
  for (auto _ : state) benchmark::DoNotOptimize(Tween::TargetIsPlaying(screen, "Push", true));
}
BENCHMARK(BM_TargetIsPlayingNoneLeft)->Arg(50)->Arg(500);

}  // namespace

BENCHMARK_MAIN();
