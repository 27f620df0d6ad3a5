/*
 * Turns the widget trees of a scene's root canvases into a flat list of draw items in window
 * pixels. CollectWidgets lays out each root canvas and walks its objects depth first, gathering
 * graphics with the group state and clip they inherit. BuildDrawList then settles shared font
 * sizes and converts the entries to items. RefreshTexts redoes the text part of an earlier list
 * from the rectangles the last layout left behind. The fingerprints hash finished items, so frames
 * can be compared. Layout has to come before the walk, because clips and items both read placed
 * rectangles.
 */
#include "engine/ui_draw_list.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "engine/ui_layout_pass.h"
#include "engine/ui_scroll_view.h"

namespace Orvek::Platform {

namespace detail {
namespace {
// Sibling indices from the scene root down: scene order as a sortable key.
std::vector<int> OrderKey(const GameObject* o) {
  // Gathered from the object upward, then reversed so the root's index comes first. Vectors
  // compare element by element and a prefix sorts first, so {0, 2} < {0, 2, 1} < {1}: a parent
  // comes before its children.
  std::vector<int> key;
  for (; o; o = o->Parent()) key.push_back(o->SiblingIndex());
  std::reverse(key.begin(), key.end());
  return key;
}

// Appends to out in drawing order. Group state and clip are passed by value, so what one object
// changes reaches its own subtree and not its siblings.
struct Walker {
  std::vector<WidgetEntry>& out;
  std::vector<const GameObject*> viewports;

  // Lists o and what is below it; returns whether o's widgets go behind its parent's.
  bool Walk(const GameObject& o, GroupState gs, bool clipped, Rect clip) {
    // An inactive object hides its whole subtree; false tells the parent there is nothing to move.
    if (!o.ActiveSelf()) return false;
    std::size_t first = out.size();
    bool behind = false;
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
      auto* ui = dynamic_cast<UiComponent*>(o.ComponentAt(i));
      if (!ui || !ui->Enabled()) continue;
      if (ui->UiKind() == UiComponent::Kind::Graphic) {
        auto* g = static_cast<Graphic*>(ui);
        out.push_back({g, gs, clipped, clip});
        behind = behind || g->BehindParent();
      } else if (ui->UiKind() == UiComponent::Kind::Group) {
        auto* g = static_cast<WidgetGroup*>(ui);
        // Ignoring the groups above starts from a fresh state, but this group's own values still
        // apply below. Otherwise alphas multiply: 0.5 inside 0.5 gives 0.25.
        if (g->ignoreParentGroups) gs = GroupState{};
        gs.alpha *= g->alpha;
        gs.interactable = gs.interactable && g->interactable;
        gs.blocksTaps = gs.blocksTaps && g->blocksTaps;
      }
    }
    // A group applies to the widgets on its own object wherever it stands among them.
    for (std::size_t i = first; i < out.size(); ++i) out[i].group = gs;
    // This comes after o's own widgets were listed with the old clip, so a viewport clips its
    // children and not itself. Nested viewports intersect.
    if (std::find(viewports.begin(), viewports.end(), &o) != viewports.end()) {
      if (auto* rt = o.GetComponent<RectTransform>(); rt && rt->GetCanvas()) {
        Rect r = rt->GetCanvas()->ScreenRectOf(*rt);
        clip = clipped ? clip.Intersect(r) : r;
        clipped = true;
      }
    }
    // What a child puts behind o moves in front of o's own widgets, in child order.
    std::size_t behindEnd = first;
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
      const std::size_t start = out.size();
      if (!Walk(*o.Child(i), gs, clipped, clip)) continue;
      // With o's widgets A B, an ordinary child C and a behind child D E, out is A B C D E; the
      // rotation from index 3 to 0 gives D E A B C. behindEnd then becomes 2, so the next behind
      // child lands after E and child order is kept.
      std::rotate(out.begin() + static_cast<std::ptrdiff_t>(behindEnd),
                  out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
      behindEnd += out.size() - start;
    }
    return behind;
  }
};
}  // namespace

std::vector<Canvas*> RootCanvasesInOrder(const Scene* scene) {
  std::vector<std::pair<std::pair<int, std::vector<int>>, Canvas*>> keyed;
  for (Canvas* c : EnabledCanvases()) {
    // A null scene takes the canvases of all scenes.
    if (scene && c->Object()->GetScene() != scene) continue;
    if (!c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
    keyed.push_back({{c->sortOrder, OrderKey(c->Object())}, c});
  }
  // Compares the sort order first, then the scene position; the canvas pointer is left out, since
  // addresses say nothing about drawing order.
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Canvas*> out;
  for (auto& k : keyed) out.push_back(k.second);
  return out;
}

std::vector<WidgetEntry> CollectWidgets(const Scene* scene) {
  std::vector<WidgetEntry> out;
  Walker w{out, {}};
  // The viewport of a disabled or inactive scroll view is not collected, so it clips nothing.
  for (ScrollView* sv : EnabledScrollViews())
    if (RectTransform* v = sv->Viewport(); v && sv->IsActiveAndEnabled()) w.viewports.push_back(v->Object());
  for (Canvas* c : RootCanvasesInOrder(scene)) {
    // Must run before Walk, which reads screen rectangles for clipping. BuildDrawList also relies
    // on it when it reads Layout().rect directly.
    LayoutRootCanvas(*c, true);
    w.Walk(*c->Object(), GroupState{}, false, Rect{});
  }
  return out;
}
}  // namespace detail

namespace {
// Applied to a transformed unit axis, this gives the world scale along that axis whatever the
// rotation.
float Length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The text of a label's item: its runs laid out in its local rectangle at size, scaled
// by the item's world scale (sx, sy).
void FillText(DrawItem& item, const TextLabel& label, const Rect& local, float size, float sx, float sy) {
  item.kind = DrawItem::Kind::Text;
  item.text = label.Text();
  item.fontSize = size * sy;
  item.lineHeight = label.LineHeight(size) * sy;
  item.alignment = label.Alignment();
  item.lines.clear();
  // Vertical text gives one DrawTextLine per cell. The column block is aligned as a whole: width
  // 200, a column of 40 and fraction 0.5 make left 80, and each cell is offset from there.
  if (label.Vertical()) {
    const VerticalColumn& col = label.Column(size);
    const float left = (local.width - col.width) * AlignmentFraction(label.Alignment(), 0);
    const float top = (local.height - col.height) * AlignmentFraction(label.Alignment(), 1);
    for (const auto& cell : col.cells) {
      DrawTextLine dl;
      dl.runs = {{cell.text, cell.bold}};
      dl.x = (left + cell.x) * sx;
      dl.y = (top + cell.y) * sy;
      dl.width = cell.width * sx;
      dl.height = cell.height * sy;
      dl.quarterTurns = cell.sideways ? 3 : 0;
      item.lines.push_back(std::move(dl));
    }
    return;
  }
  // Wrapped at the unscaled width and size, so scaling an element up or down does not change its
  // line breaks.
  const auto& lines = label.Lines(local.width, size);
  const float lineHeight = label.LineHeight(size);
  float total = float(lines.size()) * lineHeight;
  // Text taller than its box makes this negative: height 100 with 120 of lines, aligned to the
  // middle, starts at -10 and overflows equally above and below.
  float top = (local.height - total) * AlignmentFraction(label.Alignment(), 1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    DrawTextLine dl;
    dl.runs = lines[i].runs;
    dl.width = lines[i].width * sx;
    dl.x = (local.width - lines[i].width) * AlignmentFraction(label.Alignment(), 0) * sx;
    dl.y = (top + float(i) * lineHeight) * sy;
    item.lines.push_back(std::move(dl));
  }
}
}  // namespace

std::vector<DrawItem> BuildDrawList(const Scene& scene) {
  std::vector<DrawItem> items;
  const float screenHeight = Ui::ScreenSize().y;
  // Flips a y-up rectangle with a bottom-left origin into a y-down one with a top-left origin. On
  // a screen 1920 high, y 100 with height 50 has its top at 150 and becomes y 1770.
  auto toWindow = [screenHeight](Rect r) { return Rect{r.x, screenHeight - r.YMax(), r.width, r.height}; };
  const auto entries = detail::CollectWidgets(&scene);
  // Labels of one fit group are drawn at one size: the smallest any of them needs.
  std::map<std::string, float> groupSize;
  // Runs over the whole list before any item is made, because a later label can still lower its
  // group's size: 40 followed by 32 gives 32 for both. Colour is not looked at, so a label faded
  // to nothing still counts.
  for (const auto& e : entries) {
    auto* label = dynamic_cast<TextLabel*>(e.graphic);
    if (!label || label->minFontSize <= 0 || label->fitGroup.empty() || label->Text().empty()) continue;
    auto* rt = label->GetComponent<RectTransform>();
    if (!rt) continue;
    const float size = label->FitFontSize(rt->Layout().rect.width, rt->Layout().rect.height);
    auto [it, fresh] = groupSize.emplace(label->fitGroup, size);
    if (!fresh) it->second = std::min(it->second, size);
  }
  // Without a minimum size the label's own size stands. An empty fit group is never a key in
  // groupSize, so such a label falls through to its own fit.
  auto shownSize = [&](const TextLabel& label, const Rect& local) {
    if (label.minFontSize <= 0) return label.FontSize();
    if (auto it = groupSize.find(label.fitGroup); it != groupSize.end()) return it->second;
    return label.FitFontSize(local.width, local.height);
  };
  for (const auto& e : entries) {
    Graphic& g = *e.graphic;
    if (!g.Draws()) continue;
    auto* rt = g.GetComponent<RectTransform>();
    if (!rt) continue;
    Rgba c = g.Color(), t = g.Tint();
    // Overshooting tweens may push channels outside 0..1; what is drawn stays inside.
    auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    Rgba color{unit(c.r * t.r), unit(c.g * t.g), unit(c.b * t.b), unit(c.a * t.a * e.group.alpha)};
    // Tested on the final product, so a widget inside a group of alpha 0 yields no item.
    if (color.a <= 0) continue;
    Rect local = rt->Layout().rect;  // laid out by CollectWidgets
    const Matrix4& m = g.Object()->WorldMatrix();
    Vec2 lc = local.Center();
    // The centre is the one point a turn about it leaves in place, so the unturned rectangle is
    // built around it and the turn is kept separately.
    Vec3 centre = m.TransformPoint({lc.x, lc.y, 0});
    Vec3 ax = m.TransformVector({1, 0, 0}), ay = m.TransformVector({0, 1, 0});
    float sx = Length(ax), sy = Length(ay);
    DrawItem item;
    item.object = g.Object();
    item.color = color;
    float w = local.width * sx, h = local.height * sy;
    item.rect = toWindow({centre.x - w * 0.5f, centre.y - h * 0.5f, w, h});
    // The angle of the transformed x axis, rounded to the nearest quarter turn. The double modulo
    // keeps it in 0..3: -90 degrees gives -1, and (-1 % 4 + 4) % 4 is 3.
    double turns = std::atan2(double(ax.y), double(ax.x)) / (std::numbers::pi / 2);
    item.quarterTurns = int(((std::lround(turns) % 4) + 4) % 4);
    item.clipped = e.clipped;
    item.clip = toWindow(e.clip);
    if (e.clipped) {
      // Nothing of it shows: scrolled out of its viewport. (The footprint of an odd
      // quarter turn has its sides exchanged.)
      Rect foot = item.rect;
      // An item of 100 by 40 covers 40 by 100 once turned. Its y is left at 0 here because the
      // next line works it out for both cases.
      if (item.quarterTurns % 2 == 1) foot = {centre.x - h * 0.5f, 0, h, w};
      foot.y = screenHeight - centre.y - foot.height * 0.5f;
      if (!foot.Overlaps(item.clip)) continue;
    }
    if (auto* image = dynamic_cast<Image*>(&g)) {
      item.kind = DrawItem::Kind::Image;
      if (const Sprite* s = image->GetSprite()) item.sprite = s->path;
      // One radius serves both axes, so it follows the horizontal scale alone.
      item.cornerRadius = image->CornerRadius() * sx;
    } else if (auto* label = dynamic_cast<TextLabel*>(&g)) {
      if (label->Text().empty()) continue;
      FillText(item, *label, local, shownSize(*label, local), sx, sy);
    } else {
      // Graphics that are neither image nor label have no item kind and are left out.
      continue;
    }
    items.push_back(std::move(item));
  }
  return items;
}

// Rectangle, colour and clip of an item stay as built; just the text fields are refilled. Items
// changed before a false return keep their new text, so the caller must then rebuild the list.
bool RefreshTexts(std::vector<DrawItem>& items) {
  for (DrawItem& item : items) {
    if (item.kind != DrawItem::Kind::Text || !item.object) continue;
    const auto* label = item.object->GetComponent<TextLabel>();
    if (!label || label->Text() == item.text) continue;
    // What the label's new text could move besides itself needs the whole pass: a size
    // shared with a group, a box a layout or a fitter sizes by the text, no text at all.
    const GameObject* parent = item.object->Parent();
    const auto* group = parent ? parent->GetComponent<LayoutGroup>() : nullptr;
    const auto* fitter = item.object->GetComponent<ContentSizeFitter>();
    if (label->Text().empty() || !label->fitGroup.empty() || (group && group->Enabled()) ||
        (fitter && fitter->Enabled()))
      return false;
    auto* rt = label->GetComponent<RectTransform>();
    if (!rt) return false;
    // Read as last placed, without asking for a layout pass, which is why the cases that could
    // resize the box were turned away above.
    const Rect local = rt->Layout().rect;
    const Matrix4& m = item.object->WorldMatrix();
    const float sx = Length(m.TransformVector({1, 0, 0})), sy = Length(m.TransformVector({0, 1, 0}));
    // Fit groups have been ruled out by now, so the label's own fit is the right size.
    const float size = label->minFontSize > 0 ? label->FitFontSize(local.width, local.height) : label->FontSize();
    FillText(item, *label, local, size, sx, sy);
  }
  return true;
}

// Empty on purpose: the load hook in ui_element.cpp calls it, and that reference makes a linker
// keep this object file when it comes from a static library.
void detail::LinkDrawList() {}

namespace {
// FNV-1a over the bytes of what an item draws.
struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void Mix(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    // The product wraps modulo 2^64, which is well defined for unsigned integers.
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void Value(const T& v) {
    // Hashes the raw bytes, so pass types without padding, whose bytes are indeterminate.
    // Rectangles and colours are therefore fed field by field.
    Mix(&v, sizeof v);
  }
  void Text(const std::string& s) {
    // The length goes in first so neighbouring strings cannot run together: "ab", "c" and "a",
    // "bc" hash differently.
    Value(s.size());
    Mix(s.data(), s.size());
  }
  void Box(const Rect& r) { Value(r.x), Value(r.y), Value(r.width), Value(r.height); }
};
}  // namespace

// A new field of DrawItem that a backend reads must be added here, or a change to it alone would
// go unnoticed.
std::uint64_t DrawItemFingerprint(const DrawItem& d) {
  Fnv f;
  f.Value(d.kind);
  f.Box(d.rect);
  f.Value(d.quarterTurns);
  f.Value(d.color.r), f.Value(d.color.g), f.Value(d.color.b), f.Value(d.color.a);
  f.Text(d.sprite);
  f.Value(d.cornerRadius);
  f.Text(d.text);
  f.Value(d.fontSize), f.Value(d.lineHeight), f.Value(d.alignment);
  f.Value(d.lines.size());
  for (const auto& l : d.lines) {
    f.Value(l.runs.size());
    for (const auto& r : l.runs) f.Text(r.text), f.Value(r.bold);
    f.Value(l.x), f.Value(l.y), f.Value(l.width), f.Value(l.height), f.Value(l.quarterTurns);
  }
  f.Value(d.clipped);
  // The clip of an unclipped item has no effect, so it is kept out of the hash.
  if (d.clipped) f.Box(d.clip);
  return f.h;
}

std::uint64_t DrawListFingerprint(const std::vector<DrawItem>& items) {
  Fnv f;
  // Order counts, so the same items stacked differently give another value.
  for (const auto& d : items) f.Value(DrawItemFingerprint(d));
  return f.h;
}

}  // namespace Orvek::Platform
