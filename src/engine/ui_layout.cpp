/*
 * Computes the size and place of the widgets under a root canvas. The setters compare, store and
 * mark the layout dirty; LayoutRootCanvas later notices the new generation and runs the pass. The
 * tree is flattened into an array with parents before children, so walking it backwards gathers
 * wanted sizes from the leaves up and walking it forwards hands real sizes down. Widths are
 * finished before heights start, because wrapped text and grid rows need them. PlaceAll then
 * writes the rectangles, and listeners of resized nodes are told last.
 */
#include "engine/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui_graphics.h"
#include "engine/ui_layout_pass.h"

namespace Orvek::Platform {

// ---------------------------------------------------------------- components

void LayoutPadding::VisitFields(FieldVisitor& v) {
  v.Field("left", left);
  v.Field("right", right);
  v.Field("top", top);
  v.Field("bottom", bottom);
}

namespace {
template <class T>
void SetDirty(T& field, T value) {
  // Storing an equal value leaves the generation alone, so a setter called every frame costs no
  // layout pass. Writing a field directly skips the mark.
  if (field == value) return;
  field = value;
  Ui::MarkLayoutDirty();
}
}  // namespace

void LayoutElement::SetMinWidth(float v) { SetDirty(minWidth, v); }
void LayoutElement::SetMinHeight(float v) { SetDirty(minHeight, v); }
void LayoutElement::SetPreferredWidth(float v) { SetDirty(preferredWidth, v); }
void LayoutElement::SetPreferredHeight(float v) { SetDirty(preferredHeight, v); }
void LayoutElement::SetFlexibleWidth(float v) { SetDirty(flexibleWidth, v); }
void LayoutElement::SetFlexibleHeight(float v) { SetDirty(flexibleHeight, v); }
void LayoutElement::SetIgnoreLayout(bool v) { SetDirty(ignoreLayout, v); }

void LayoutElement::VisitFields(FieldVisitor& v) {
  UiComponent::VisitFields(v);
  v.Field("minWidth", minWidth);
  v.Field("minHeight", minHeight);
  v.Field("preferredWidth", preferredWidth);
  v.Field("preferredHeight", preferredHeight);
  v.Field("flexibleWidth", flexibleWidth);
  v.Field("flexibleHeight", flexibleHeight);
  v.Field("ignoreLayout", ignoreLayout);
}


void LayoutGroup::SetPadding(Padding p) {
  if (p == padding) return;
  // The field's type derives from Padding and the argument is the plain base, so only the base
  // part is assigned.
  static_cast<Padding&>(padding) = p;
  Ui::MarkLayoutDirty();
}
void LayoutGroup::SetChildAlignment(ChildAlignment a) { SetDirty(childAlignment, a); }

void LayoutGroup::VisitFields(FieldVisitor& v) {
  UiComponent::VisitFields(v);
  v.Field("padding", padding);
  v.Enum("childAlignment", childAlignment, AlignmentNames());
}

void GridLayout::SetCellSize(Vec2 v) { SetDirty(cellSize, v); }
void GridLayout::SetSpacing(Vec2 v) { SetDirty(spacing, v); }
void GridLayout::SetColumnCount(int n) { SetDirty(columnCount, n); }

void GridLayout::VisitFields(FieldVisitor& v) {
  LayoutGroup::VisitFields(v);
  v.Field("cellSize", cellSize);
  v.Field("spacing", spacing);
  v.Field("columnCount", columnCount);
}

void LinearLayout::SetSpacing(float v) { SetDirty(spacing, v); }
void LinearLayout::SetControlChildWidth(bool v) { SetDirty(controlChildWidth, v); }
void LinearLayout::SetControlChildHeight(bool v) { SetDirty(controlChildHeight, v); }
void LinearLayout::SetForceExpandWidth(bool v) { SetDirty(forceExpandWidth, v); }
void LinearLayout::SetForceExpandHeight(bool v) { SetDirty(forceExpandHeight, v); }

void LinearLayout::VisitFields(FieldVisitor& v) {
  LayoutGroup::VisitFields(v);
  v.Field("spacing", spacing);
  v.Field("controlChildWidth", controlChildWidth);
  v.Field("controlChildHeight", controlChildHeight);
  v.Field("forceExpandWidth", forceExpandWidth);
  v.Field("forceExpandHeight", forceExpandHeight);
}

void ContentSizeFitter::SetHorizontalFit(FitMode m) { SetDirty(horizontalFit, m); }
void ContentSizeFitter::SetVerticalFit(FitMode m) { SetDirty(verticalFit, m); }

void ContentSizeFitter::VisitFields(FieldVisitor& v) {
  UiComponent::VisitFields(v);
  static const EnumNames modes{"Unconstrained", "MinSize", "PreferredSize"};
  v.Enum("horizontalFit", horizontalFit, modes);
  v.Enum("verticalFit", verticalFit, modes);
}

static ComponentRegistrar<LayoutElement> gLayoutElementType("LayoutElement");
static ComponentRegistrar<GridLayout> gGridLayoutType("GridLayout");
static ComponentRegistrar<VerticalLayout> gVerticalLayoutType("VerticalLayout");
static ComponentRegistrar<HorizontalLayout> gHorizontalLayoutType("HorizontalLayout");
static ComponentRegistrar<ContentSizeFitter> gContentSizeFitterType("ContentSizeFitter");

// ---------------------------------------------------------------- the pass

namespace detail {

namespace {
// Enabled canvases in the order they were enabled.
std::vector<Canvas*>& CanvasList() {
  static std::vector<Canvas*> list;
  return list;
}

using Cache = Canvas::LayoutCache;
using Node = Cache::Node;

// The result depends on the order of the calls, so swapping two siblings changes the fingerprint.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

// Cheap fingerprint of the tree's shape: moves, reorders and activation changes
// show up here even though no widget is told about them.
std::uint64_t Signature(const GameObject& o, std::uint64_t h) {
  h = Mix(h, reinterpret_cast<std::uintptr_t>(&o));
  // Bit 0 holds the active flag, the component count starts at bit 1 and the child count at bit
  // 17. An active object with 3 children and 2 components gives 393216 + 4 + 1 = 393221.
  h = Mix(h, (o.ChildCount() << 17) ^ (o.ComponentCount() << 1) ^ (o.ActiveSelf() ? 1u : 0u));
  // Flatten leaves inactive subtrees out as well, so changes inside them need no rebuild.
  if (!o.ActiveSelf()) return h;
  for (std::size_t i = 0; i < o.ChildCount(); ++i) h = Signature(*o.Child(i), h);
  return h;
}

// Appends the object before its children, so a parent's index is lower than theirs; CalculateInput
// and SetSizes both rely on this. An object without a rect transform, or an inactive one, drops
// out with everything below it.
void Flatten(Cache& cache, GameObject* o, int parent) {
  auto* rt = o->GetComponent<RectTransform>();
  if (!rt || !o->ActiveSelf()) return;
  int index = int(cache.nodes.size());
  cache.nodes.emplace_back();
  {
    // This reference must not outlive the block: the recursion below appends to the same vector
    // and may move its elements.
    Node& n = cache.nodes.back();
    n.object = o;
    n.rt = rt;
    n.parent = parent;
    // Nodes hold raw pointers, so the tokens of the object and its widgets are kept to find out
    // later whether any of them has died.
    cache.lives.push_back(o->LifeToken());
    for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
      auto* ui = dynamic_cast<UiComponent*>(o->ComponentAt(i));
      if (!ui) continue;
      cache.lives.push_back(ui->LifeToken());
      switch (ui->UiKind()) {
        case UiComponent::Kind::LayoutElement:
          // The first component of a kind wins; later ones on the same object are ignored here and
          // in the cases below.
          if (!n.element) n.element = static_cast<LayoutElement*>(ui);
          break;
        case UiComponent::Kind::Graphic:
          if (!n.text) n.text = dynamic_cast<TextLabel*>(ui);
          break;
        case UiComponent::Kind::LayoutGroup:
          if (!n.group) n.group = static_cast<LayoutGroup*>(ui);
          break;
        case UiComponent::Kind::SizeFitter:
          if (!n.fitter) n.fitter = static_cast<ContentSizeFitter*>(ui);
          break;
        default:
          break;
      }
      // Widgets other than the rect transform are collected to hear about size changes.
      if (ui->UiKind() != UiComponent::Kind::Rect) n.listeners.push_back(ui);
    }
  }
  // Links are indices because node addresses change while the array grows.
  if (parent >= 0) cache.nodes[std::size_t(parent)].children.push_back(index);
  for (std::size_t i = 0; i < o->ChildCount(); ++i) Flatten(cache, o->Child(i), index);
}

// The pass treats a disabled component as if it were missing.
bool On(const Component* c) { return c && c->Enabled(); }

// ignoreLayout counts only while its element is enabled; otherwise the child stays in its group.
bool TakesPart(const Node& n) { return !(On(n.element) && n.element->ignoreLayout); }

float AnchorSpan(const RectTransform& rt, int axis) {
  return axis == 0 ? rt.anchorMax.x - rt.anchorMin.x : rt.anchorMax.y - rt.anchorMin.y;
}
float Comp(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float& Slot(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

LinearSpec SpecFor(const LinearLayout& g, int axis, bool main) {
  LinearSpec s;
  const Padding& p = g.padding;
  s.paddingStart = float(axis == 0 ? p.left : p.top);
  s.paddingEnd = float(axis == 0 ? p.right : p.bottom);
  // Spacing lies between stacked children, so across the stacking direction it is 0.
  s.spacing = main ? g.spacing : 0;
  s.controlSize = axis == 0 ? g.controlChildWidth : g.controlChildHeight;
  s.forceExpand = axis == 0 ? g.forceExpandWidth : g.forceExpandHeight;
  s.alignment = AlignmentFraction(g.childAlignment, axis);
  return s;
}

// A child's own size on an axis when no group sets it.
float OwnSize(const Node& n, int axis) {
  // With both anchors together sizeDelta is the size itself. A stretched child uses its rectangle
  // from the last placement, since this pass rewrites rectangles only in PlaceAll.
  if (AnchorSpan(*n.rt, axis) == 0) return Comp(n.rt->sizeDelta, axis);
  const Rect& r = n.rt->Layout().rect;
  return axis == 0 ? r.width : r.height;
}

std::vector<LinearItem> Items(const Cache& cache, const Node& n, int axis, std::vector<int>* which) {
  std::vector<LinearItem> items;
  for (int c : n.children) {
    const Node& ch = cache.nodes[std::size_t(c)];
    if (!TakesPart(ch)) continue;
    items.push_back({ch.minimum[axis], ch.preferred[axis], ch.flexible[axis], OwnSize(ch, axis)});
    // Children that take no part are skipped, so position i among the items need not be child i;
    // which maps it back to the node.
    if (which) which->push_back(c);
  }
  return items;
}

void CalculateInput(Cache& cache, int axis) {
  // Backwards, so the children's figures are ready when their parent's group adds them up.
  for (std::size_t k = cache.nodes.size(); k-- > 0;) {
    Node& n = cache.nodes[k];
    float mn = 0, pf = 0, fx = 0;
    if (On(n.group)) {
      if (auto* grid = dynamic_cast<GridLayout*>(n.group)) {
        int count = 0;
        for (int c : n.children) count += TakesPart(cache.nodes[std::size_t(c)]) ? 1 : 0;
        GridSpec spec = grid->Spec();
        if (axis == 0) {
          // Without a fixed count the preferred shape is roughly square: 7 children give
          // ceil(2.65) = 3 columns.
          int cols = spec.columns > 0 ? spec.columns : std::max(1, int(std::ceil(std::sqrt(float(count)))));
          pf = GridContentSize(spec, cols, count).x;
          // A fixed column count cannot narrow, so its minimum equals its preferred width.
          // Otherwise one column is enough, or an empty grid when there are no children.
          mn = spec.columns > 0 ? pf : GridContentSize(spec, 1, std::min(count, 1)).x;
        } else {
          // The rows depend on how many columns the width allows, so this needs the final width
          // from the first axis.
          int cols = GridColumns(spec, n.size[0]);
          mn = pf = GridContentSize(spec, cols, count).y;
        }
      } else if (auto* lin = dynamic_cast<LinearLayout*>(n.group)) {
        // True along the stacking direction: height for a vertical layout, width for a horizontal
        // one.
        bool main = lin->IsVertical() == (axis == 1);
        LinearSpec spec = SpecFor(*lin, axis, main);
        auto items = Items(cache, n, axis, nullptr);
        AxisSizes s = main ? MainAxisSizes(items, spec) : CrossAxisSizes(items, spec);
        mn = s.minimum;
        pf = s.preferred;
        fx = s.flexible;
      }
    }
    if (On(n.text)) {
      // The height is measured at the width already given to the node. Text raises only the
      // preferred size, not the minimum.
      float t = axis == 0 ? n.text->PreferredWidth() : n.text->PreferredHeight(n.size[0]);
      pf = std::max(pf, t);
    }
    if (On(n.element)) {
      const LayoutElement& e = *n.element;
      float emin = axis == 0 ? e.minWidth : e.minHeight;
      float epref = axis == 0 ? e.preferredWidth : e.preferredHeight;
      float eflex = axis == 0 ? e.flexibleWidth : e.flexibleHeight;
      // Negative means unset, while 0 is a real value. A set value replaces the measured one: a
      // preferred width of 40 beats text that wants 120.
      if (emin >= 0) mn = emin;
      if (epref >= 0) pf = epref;
      if (eflex >= 0) fx = eflex;
    }
    n.minimum[axis] = mn;
    // The preferred size never falls below the minimum: preferred 40 with minimum 60 becomes 60.
    n.preferred[axis] = std::max(pf, mn);
    n.flexible[axis] = fx;
  }
}

void SetSizes(Cache& cache, int axis) {
  // Forwards, so a node's own size is settled, by its anchors or its parent's group, before it
  // sizes its children.
  for (std::size_t k = 0; k < cache.nodes.size(); ++k) {
    Node& n = cache.nodes[k];
    // The root got its size in RunPass and driven children got theirs from their group, so both
    // skip the anchors and the size fitter.
    if (n.parent >= 0 && !n.driven[axis]) {
      float parentSize = cache.nodes[std::size_t(n.parent)].size[axis];
      float span = AnchorSpan(*n.rt, axis) * parentSize;
      // Anchors 0 to 1 in a parent of 200 with a sizeDelta of -20 give 180.
      n.size[axis] = span + Comp(n.rt->sizeDelta, axis);
      if (On(n.fitter)) {
        auto mode = axis == 0 ? n.fitter->horizontalFit : n.fitter->verticalFit;
        if (mode != ContentSizeFitter::FitMode::Unconstrained) {
          float target = mode == ContentSizeFitter::FitMode::MinSize ? n.minimum[axis] : n.preferred[axis];
          // Stored as the difference from the span, so that placement arrives at the target again:
          // a span of 100 and a target of 130 store 30. Writing the field directly makes no dirty
          // mark from inside the pass.
          Slot(n.rt->sizeDelta, axis) = target - span;
          n.size[axis] = target;
        }
      }
    }
    if (!On(n.group)) continue;
    if (auto* grid = dynamic_cast<GridLayout*>(n.group)) {
      std::vector<int> kids;
      for (int c : n.children)
        if (TakesPart(cache.nodes[std::size_t(c)])) kids.push_back(c);
      GridSpec spec = grid->Spec();
      // Taken from the width on both axes, so the offsets across and down agree on the number of
      // columns.
      int cols = GridColumns(spec, n.size[0]);
      Vec2 content = GridContentSize(spec, cols, int(kids.size()));
      // Leftover space is shared out by alignment: width 300 with content 240, centred, starts at
      // 30. Content that is too large gives a negative lead and, when centred, overhangs both
      // sides equally.
      float lead = (n.size[axis] - Comp(content, axis)) * AlignmentFraction(grid->childAlignment, axis);
      for (std::size_t i = 0; i < kids.size(); ++i) {
        Node& ch = cache.nodes[std::size_t(kids[i])];
        ch.size[axis] = Comp(spec.cellSize, axis);
        ch.offset[axis] = Comp(GridCellOffset(spec, cols, int(i)), axis) + lead;
        ch.driven[axis] = true;
      }
    } else if (auto* lin = dynamic_cast<LinearLayout*>(n.group)) {
      bool main = lin->IsVertical() == (axis == 1);
      LinearSpec spec = SpecFor(*lin, axis, main);
      std::vector<int> kids;
      auto items = Items(cache, n, axis, &kids);
      std::vector<LinearSlot> slots;
      if (main) {
        slots = LayoutMainAxis(items, n.size[axis], spec);
      } else {
        // Across the stacking direction each child is placed alone, as siblings do not compete for
        // space there.
        for (const auto& it : items) slots.push_back(LayoutCrossAxis(it, n.size[axis], spec));
      }
      for (std::size_t i = 0; i < kids.size(); ++i) {
        Node& ch = cache.nodes[std::size_t(kids[i])];
        // Slots are in item order, which kids follows too, so one index serves both.
        ch.size[axis] = slots[i].size;
        ch.offset[axis] = slots[i].offset;
        ch.driven[axis] = true;
      }
    }
  }
}

// Returns the nodes whose size changed.
std::vector<std::size_t> PlaceAll(Cache& cache, Canvas& canvas) {
  std::vector<std::size_t> resized;
  for (std::size_t k = 0; k < cache.nodes.size(); ++k) {
    Node& n = cache.nodes[k];
    RectTransform& rt = *n.rt;
    auto& st = rt.Layout();
    Rect before = st.rect;
    // Read before placing, so that a node placed for the first time counts as resized even if its
    // size equals the initial one.
    bool wasPlaced = st.placed;
    st.drivenX = n.driven[0];
    st.drivenY = n.driven[1];
    if (n.parent < 0) {
      // The root canvas: its world space is the screen's pixels.
      float scale = canvas.ScaleFactor();
      Vec2 screen = Ui::ScreenSize();
      st.rect = RectAroundPivot({n.size[0], n.size[1]}, rt.pivot);
      st.placed = true;
      GameObject& o = *n.object;
      Vec3 lp = o.LocalPosition();
      // Puts the pivot at its share of the screen: 1920 x 1080 with pivot (0.5, 0.5) gives (960,
      // 540). Depth is kept.
      Vec3 want{screen.x * rt.pivot.x, screen.y * rt.pivot.y, lp.z};
      if (!(lp == want)) o.SetLocalPosition(want);
      Vec3 ls = o.LocalScale();
      if (!(ls == Vec3{scale, scale, 1})) o.SetLocalScale({scale, scale, 1});
      st.lastWritten = {want.x, want.y};
    } else {
      // The parent comes earlier in the array, so its rectangle already belongs to this pass.
      const Rect& parentRect = cache.nodes[std::size_t(n.parent)].rt->Layout().rect;
      // A direct move counts unless a group owns the placement.
      rt.AdoptObjectPosition();
      if (n.driven[0] || n.driven[1]) {
        // Turns the group's offset from the top left into anchored values. Both axes are computed,
        // but only driven ones are copied, so a free axis keeps its own settings. This must come
        // before Place, which reads them.
        DrivenRect d = TopLeftDriven(parentRect, rt.anchorMin, rt.anchorMax, rt.pivot, n.offset[0], n.offset[1],
                                     {n.size[0], n.size[1]});
        for (int a = 0; a < 2; ++a) {
          if (!n.driven[a]) continue;
          Slot(rt.anchoredPosition, a) = Comp(d.anchoredPosition, a);
          Slot(rt.sizeDelta, a) = Comp(d.sizeDelta, a);
        }
      }
      rt.Place(parentRect);
    }
    // A move without a change of size is not reported.
    if (!wasPlaced || before.width != st.rect.width || before.height != st.rect.height) resized.push_back(k);
  }
  return resized;
}

void RunPass(Cache& cache, Canvas& canvas) {
  if (cache.nodes.empty()) return;
  // Nodes are reused between passes; without this reset a child would stay driven after its group
  // was disabled.
  for (auto& n : cache.nodes) n.driven[0] = n.driven[1] = false;
  Node& root = cache.nodes[0];
  float scale = canvas.ScaleFactor();
  Vec2 screen = Ui::ScreenSize();
  // Turns pixels into layout units: 1920 at scale 2 is 960. A scale of 0 or less gives size 0 and
  // avoids the division.
  root.size[0] = scale > 0 ? screen.x / scale : 0;
  root.size[1] = scale > 0 ? screen.y / scale : 0;
  // The order of these four calls matters: each SetSizes needs the wanted sizes of its axis, and
  // the second CalculateInput needs final widths.
  CalculateInput(cache, 0);
  SetSizes(cache, 0);
  CalculateInput(cache, 1);
  SetSizes(cache, 1);
  // All nodes are placed before any listener runs, so a callback that reads another rectangle gets
  // this pass's value.
  std::vector<std::size_t> resized = PlaceAll(cache, canvas);
  // Listeners may resize their children; their changes show in the generation.
  for (std::size_t k : resized)
    for (UiComponent* c : cache.nodes[k].listeners)
      if (c->IsActiveAndEnabled()) c->OnRectSizeChanged();
}
}  // namespace

void RegisterCanvas(Canvas* canvas, bool enabled) {
  auto& list = CanvasList();
  // Removing first prevents a double entry when a canvas is registered again, and also serves as
  // the unregister step.
  list.erase(std::remove(list.begin(), list.end(), canvas), list.end());
  if (enabled) list.push_back(canvas);
}

const std::vector<Canvas*>& EnabledCanvases() { return CanvasList(); }

void LayoutRootCanvas(Canvas& canvas, bool verifyShape) {
  Cache& cache = *canvas.Cache();
  // Shared by all canvases, so a listener in one canvas cannot start a pass in another either.
  static int depth = 0;
  if (depth > 0) return;  // a listener reading a rect during the pass sees the pass's values
  ++depth;
  // Lowers the depth on every way out, including the early return inside the loop.
  struct Leave {
    ~Leave() { --depth; }
  } leave;
  Scene* scene = canvas.Object()->GetScene();
  std::uint64_t frame = scene ? scene->FrameCount() : 0;
  // Usually the first round lays out and the second finds nothing new and returns. Listeners that
  // change the layout cause further rounds, and the cap keeps ones that never settle from looping
  // forever.
  for (int round = 0; round < 4; ++round) {
    // The fingerprint walks the whole tree, so it is taken once per frame, on the caller's
    // request, or when the cache is invalid.
    bool checkShape = (verifyShape && round == 0) || frame != cache.shapeFrame || !cache.valid;
    std::uint64_t sig = checkShape ? Signature(*canvas.Object(), 0) : cache.signature;
    if (checkShape) cache.shapeFrame = frame;
    bool rebuild = !cache.valid || sig != cache.signature || cache.structureGeneration != Ui::StructureGeneration();
    if (rebuild) {
      cache.nodes.clear();
      cache.lives.clear();
      Flatten(cache, canvas.Object(), -1);
      cache.signature = sig;
      cache.structureGeneration = Ui::StructureGeneration();
      cache.valid = true;
    }
    const void* metrics = &TextMetrics::Current();
    // The pass is skipped only if the tree, the layout generation, the screen size and the text
    // metrics are all as they were at the last pass.
    if (!rebuild && cache.layoutGeneration == Ui::LayoutGeneration() && cache.screen == Ui::ScreenSize() &&
        cache.metrics == metrics)
      return;
    // A dead object would leave a dangling pointer in the nodes, so the pass is given up and the
    // next round flattens the tree anew. This uses up one of the four rounds.
    if (!std::all_of(cache.lives.begin(), cache.lives.end(), [](const auto& l) { return l->alive; })) {
      cache.valid = false;
      continue;
    }
    // Recorded before the pass: a mark made by a listener during it then differs from this value
    // and triggers another round. Recording it afterwards would lose that change.
    cache.layoutGeneration = Ui::LayoutGeneration();
    cache.screen = Ui::ScreenSize();
    cache.metrics = metrics;
    RunPass(cache, canvas);
  }
}

}  // namespace detail

Canvas::LayoutCache* Canvas::Cache() {
  // Built on first use and then kept with the canvas, so the flattened tree survives from one pass
  // to the next.
  if (!cache_) cache_ = std::make_unique<LayoutCache>();
  return cache_.get();
}

// Has no work of its own; a reference to it brings this file and its registrars into a static
// link.
void detail::LinkLayout() {}

}  // namespace Orvek::Platform
