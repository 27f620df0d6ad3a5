#pragma once
// Internal to the widget system: the layout pass over one root canvas and the
// registry of enabled canvases. Not for use outside src/engine.
#include <cstdint>
#include <vector>

#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"

namespace Orvek::Platform {

class ScrollView;

struct Canvas::LayoutCache {
  struct Node {
    GameObject* object = nullptr;
    RectTransform* rt = nullptr;
    int parent = -1;
    std::vector<int> children;  // nodes, in child order
    LayoutElement* element = nullptr;
    TextLabel* text = nullptr;
    LayoutGroup* group = nullptr;
    ContentSizeFitter* fitter = nullptr;
    std::vector<UiComponent*> listeners;  // every widget component, for size changes
    // Per pass, per axis (0 x, 1 y).
    float minimum[2] = {0, 0}, preferred[2] = {0, 0}, flexible[2] = {0, 0};
    float size[2] = {0, 0};
    bool driven[2] = {false, false};
    float offset[2] = {0, 0};
  };
  std::vector<Node> nodes;
  // Life tokens of everything the nodes point at: a pass never touches freed memory,
  // even when a component's override skipped the notifications of UiComponent.
  std::vector<std::shared_ptr<detail::Life>> lives;
  std::uint64_t signature = 0;
  std::uint64_t structureGeneration = 0;
  std::uint64_t layoutGeneration = 0;
  Vec2 screen{-1, -1};
  const void* metrics = nullptr;
  std::uint64_t shapeFrame = ~0ull;  // scene frame of the last shape check
  bool valid = false;
};

namespace detail {
// Each widget source file defines one; the layout hook calls them all so that a
// program linking any widget links every widget type's registration (templates name
// types the code may never mention).
void LinkGraphics();
void LinkLayout();
void LinkScrollView();
void LinkEventSystem();
void LinkDrawList();

void RegisterCanvas(Canvas* canvas, bool enabled);
// Enabled canvases, in the order they were enabled.
const std::vector<Canvas*>& EnabledCanvases();
// Lays out the tree of a root canvas when something in it changed. Moves and
// reorders of objects are found by walking the tree's shape, done when verifyShape
// is set and otherwise at most once per frame (widget components coming, going or
// switching are always seen at once).
void LayoutRootCanvas(Canvas& canvas, bool verifyShape);

void RegisterScrollView(ScrollView* view, bool enabled);
const std::vector<ScrollView*>& EnabledScrollViews();

// One drawable or tappable widget as the walk over the canvases meets it.
struct WidgetEntry {
  Graphic* graphic = nullptr;
  GroupState group;
  bool clipped = false;
  Rect clip;  // screen pixels
};
// Root canvases of the scene (null: every scene) in drawing order.
std::vector<Canvas*> RootCanvasesInOrder(const Scene* scene);
// Every enabled graphic under the active objects of the root canvases, in drawing
// order (later on top). Brings layout up to date first.
std::vector<WidgetEntry> CollectWidgets(const Scene* scene);
}  // namespace detail

}  // namespace Orvek::Platform
