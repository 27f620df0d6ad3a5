// Engine costs per frame and per template copy. Targets: one headless frame of a
// 2,000-object widget tree (updates and layout) within 0.5 ms; a copy of a
// 600-object template within 1 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/headless/headless_engine.h"
#include "engine/templates.h"
#include "engine/ui_element.h"
#include "engine/ui_event_system.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"

using namespace Orvek::Platform;

namespace {

// A canvas holding 40 grids of 49 buttons (cells with an image and a label holder):
// 2,000 objects in all, shaped like the board screen.
GameObject* BuildTree() {
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>()->SetReferenceResolution({1080, 1920});
  root->AddComponent<EventSystem>();
  GameObject* outer = GameObject::Create("Board", root);
  outer->AddComponent<RectTransform>()->SetSizeDelta({1000, 1800});
  outer->AddComponent<GridLayout>()->SetColumnCount(5);
  int count = 3;
  for (int g = 0; g < 40; ++g) {
    GameObject* grid = GameObject::Create("MT" + std::to_string(g), outer);
    grid->AddComponent<RectTransform>();
    auto* layout = grid->AddComponent<GridLayout>();
    layout->SetColumnCount(7);
    layout->SetCellSize({14, 14});
    ++count;
    // The count covers grids as well as cells. It starts at 3 and a full grid adds 50, so the last
    // of the 40 grids enters this loop at 1954 and stops at 2000 after 46 cells.
    for (int c = 0; c < 49 && count < 2000; ++c, ++count) {
      GameObject* cell = GameObject::Create("C" + std::to_string(c), grid);
      cell->AddComponent<RectTransform>();
      cell->AddComponent<Image>();
      cell->AddComponent<Button>();
    }
  }
  return root;
}

// One step is taken untimed so that first-frame work is not measured. The timed steps then run on
// a tree that nothing in the loop changes, which makes this the baseline for the relayout
// benchmark.
void BM_HeadlessFrame(benchmark::State& state) {
  Headless::HeadlessEngine engine;
  BuildTree();
  engine.Step();
  for (auto _ : state) engine.Step();
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

// The same frame when something changed the layout every frame.
void BM_HeadlessFrameRelayout(benchmark::State& state) {
  Headless::HeadlessEngine engine;
  GameObject* root = BuildTree();
  auto* board = root->Find("Board")->GetComponent<RectTransform>();
  engine.Step();
  float w = 1000;
  for (auto _ : state) {
    // Swaps between 999 and 1000, so each pass sets a width other than the last. w starts at the
    // 1000 that BuildTree set, so even the first pass is a change.
    w = w == 1000 ? 999 : 1000;
    board->SetSizeDelta({w, 1800});
    engine.Step();
  }
}
BENCHMARK(BM_HeadlessFrameRelayout)->Unit(benchmark::kMicrosecond);

// Builds the JSON of a "Screen" object with rows of up to 24 buttons. made counts the root, the
// rows and the cells: for 600, the root and 23 full rows of 25 give 576, and the last row adds
// itself and 23 cells.
std::string TemplateText(int objects) {
  std::string cells;
  int made = 1;
  std::string rows;
  for (int r = 0; made < objects; ++r) {
    std::string row = R"({"name":"Row)" + std::to_string(r) + R"(","components":[{"type":"RectTransform"},)" +
                      R"({"type":"GridLayout","columnCount":5}],"children":[)";
    ++made;
    for (int c = 0; c < 24 && made < objects; ++c, ++made) {
      if (c) row += ",";
      // targetGraphic names the button's own cell, path first and then component, such as
      // Row0/C3#Image.
      row += R"({"name":"C)" + std::to_string(c) +
             R"(","components":[{"type":"RectTransform","sizeDelta":[40,40]},{"type":"Image","color":[1,0,0,1]},)" +
             R"({"type":"Button","targetGraphic":"Row)" + std::to_string(r) + "/C" + std::to_string(c) +
             R"(#Image"}]})";
    }
    // Closes the children list and the object that the row's opening text left open.
    rows += (rows.empty() ? "" : ",") + row + "]}";
  }
  return R"({"name":"Screen","components":[{"type":"RectTransform"}],"children":[)" + rows + "]}";
}

void BM_InstantiateTemplate(benchmark::State& state) {
  Headless::HeadlessEngine engine;
  auto t = Templates::FromText(TemplateText(static_cast<int>(state.range(0))), "bench.json");
  GameObject* parent = GameObject::Create("Canvas");
  parent->AddComponent<RectTransform>();
  parent->AddComponent<Canvas>();
  for (auto _ : state) {
    GameObject* copy = t->Instantiate(parent);
    benchmark::DoNotOptimize(copy);
    // Only Instantiate is timed. The copy is destroyed and flushed with the clock stopped, so
    // copies don't pile up under the parent from pass to pass.
    state.PauseTiming();
    GameObject::Destroy(copy);
    engine.GetScene().FlushDestroyed();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InstantiateTemplate)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
