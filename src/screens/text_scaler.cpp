#include "screens/text_scaler.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_set>

#include "engine/ui_event_system.h"
#include "engine/ui_layout.h"
#include "screens/text_scale.h"

namespace LogicPuzzle {

namespace Platform = Orvek::Platform;
using Platform::GameObject;
using Platform::GridLayout;
using Platform::LayoutElement;
using Platform::RectTransform;
using Platform::TextLabel;

namespace {

const Platform::ComponentRegistrar<TextScaler> kTextScalerType("TextScaler",
                                                               [](Platform::ComponentTypeBuilder<TextScaler>& t) {
                                                                 t.Method("Apply", &TextScaler::Apply);
                                                               });

// The factor is stepped down by this much at a time until the panel fits.
constexpr float kStep = 0.05f;

// A box that grows with its text: a text's own, a button's, or a row or grid laid out
// around texts. A box holding a drawing with texts placed in it (an example board) keeps
// its size.
bool HoldsText(const GameObject& o) {
  if (o.GetComponent<TextLabel>()) return true;
  const bool arranges = o.GetComponent<Platform::Button>() || o.GetComponent<Platform::LinearLayout>() ||
                        o.GetComponent<GridLayout>();
  return arranges && o.GetComponentInChildren<TextLabel>(true) != nullptr;
}

// A grid's rows of shown children.
int GridRows(const GridLayout& grid) {
  int shown = 0;
  for (std::size_t i = 0; i < grid.Object()->ChildCount(); ++i) shown += grid.Object()->Child(i)->ActiveSelf() ? 1 : 0;
  const int columns = std::max(1, grid.ColumnCount());
  return (shown + columns - 1) / columns;
}

float Scaled(float base, float factor) { return base > 0 ? base * factor : base; }

}  // namespace

TextScaler::~TextScaler() { RemoveHook(); }

void TextScaler::VisitFields(Platform::FieldVisitor& v) {
  UiComponent::VisitFields(v);
  v.Field("panel", panel);
  v.Field("labels", labels);
  v.Field("margin", margin);
  v.Field("fitHeight", fitHeight);
  v.Field("growWidth", growWidth);
}

void TextScaler::OnEnabled() {
  UiComponent::OnEnabled();
  pending_ = true;
  Platform::Scene* scene = Object()->GetScene();
  if (!scene || hook_ >= 0) return;
  // Run after the frame's updates (the screen has filled its panel) and before the
  // layout that first draws it, so no frame shows the panel at the wrong size.
  Platform::Ref<TextScaler> self(this);
  hookScene_ = scene;
  hook_ = scene->AddAfterFrameHook([self] {
    TextScaler* s = self.Get();
    if (s && s->IsActiveAndEnabled() &&
        (s->pending_ || s->generation_ != TextScale::Generation() || s->texts_ != s->TextsNow()))
      s->Apply();
  });
}

void TextScaler::OnDisabled() {
  RemoveHook();
  UiComponent::OnDisabled();
}

void TextScaler::RemoveHook() {
  if (hook_ >= 0 && hookScene_) hookScene_->RemoveAfterFrameHook(hook_);
  hook_ = -1;
  hookScene_ = nullptr;
}

void TextScaler::Take() {
  std::unordered_set<const Platform::Component*> known;
  for (const Sizes& s : sizes_)
    if (const Platform::Component* c = s.component.Get()) known.insert(c);
  // What was added since it was last seen was copied at the factor applied then.
  const float back = 1 / applied_;
  auto add = [&](Platform::Component* c, float a, float b, float cc, float d) {
    if (known.insert(c).second) sizes_.push_back({Platform::Ref<Platform::Component>(c), a, b, cc, d});
  };
  std::vector<TextLabel*> texts;
  for (const auto& l : labels)
    if (TextLabel* t = l.Get()) texts.push_back(t);
  GameObject* root = panel ? panel->Object() : nullptr;
  if (root) {
    if (panelWidth_ < 0 && panel->AnchorMin().x == panel->AnchorMax().x) panelWidth_ = panel->SizeDelta().x;
    for (TextLabel* t : root->GetComponentsInChildren<TextLabel>(true)) texts.push_back(t);
    for (GridLayout* g : root->GetComponentsInChildren<GridLayout>(true)) {
      if (!HoldsText(*g->Object())) continue;
      const auto* le = g->GetComponent<LayoutElement>();
      add(g, g->CellSize().x * back, g->CellSize().y * back, le ? Scaled(le->PreferredHeight(), back) : -1, 0);
    }
    for (LayoutElement* le : root->GetComponentsInChildren<LayoutElement>(true)) {
      if (le->IgnoreLayout() || le->GetComponent<GridLayout>() || !HoldsText(*le->Object())) continue;
      add(le, Scaled(le->MinWidth(), back), Scaled(le->MinHeight(), back), Scaled(le->PreferredWidth(), back),
          Scaled(le->PreferredHeight(), back));
    }
  }
  for (TextLabel* t : texts) add(t, t->FontSize() * back, 0, 0, 0);
}

void TextScaler::ScaleTo(float factor) {
  // Widths grow as far as the panel does: a panel held by its window's width keeps its
  // columns, and its texts wrap or shrink within them instead.
  float across = 1;
  if (panel && panelWidth_ > 0 && growWidth) {
    const auto* parent = panel->Object()->Parent() ? panel->Object()->Parent()->GetComponent<RectTransform>() : nullptr;
    const float room = parent ? parent->GetRect().width - 2 * margin : panelWidth_ * factor;
    // Never narrower than the template made it: a window too narrow for that is no
    // business of the text size.
    const float width = std::max(panelWidth_, std::min(panelWidth_ * factor, room));
    panel->SetSizeDelta({width, panel->SizeDelta().y});
    across = width / panelWidth_;
  }
  for (const Sizes& s : sizes_)
    if (auto* t = dynamic_cast<TextLabel*>(s.component.Get()); t && t->FontSize() != s.a * factor)
      t->SetFontSize(s.a * factor);
  for (const Sizes& s : sizes_) {
    Platform::Component* c = s.component.Get();
    if (auto* g = dynamic_cast<GridLayout*>(c)) {
      g->SetCellSize({std::round(s.a * factor), std::round(s.b * factor)});
      if (auto* le = g->GetComponent<LayoutElement>(); le && s.c > 0)
        le->SetPreferredHeight(s.c + static_cast<float>(GridRows(*g)) * (std::round(s.b * factor) - s.b));
    } else if (auto* le = dynamic_cast<LayoutElement*>(c)) {
      le->SetMinWidth(Scaled(s.a, across));
      le->SetMinHeight(Scaled(s.b, factor));
      float width = Scaled(s.c, across);
      // A text of a fixed width that does not shrink (a time, a caption) takes what it
      // needs on one line, as far as the factor.
      if (const auto* t = le->GetComponent<TextLabel>(); t && s.c > 0 && t->minFontSize <= 0)
        width = std::max(width, std::min(s.c * factor, std::ceil(t->PreferredWidth())));
      le->SetPreferredWidth(width);
      le->SetPreferredHeight(Scaled(s.d, factor));
    }
  }
}

void TextScaler::FitBoxes(float factor) {
  bool changed = false;
  for (const Sizes& s : sizes_) {
    if (auto* g = dynamic_cast<GridLayout*>(s.component.Get())) {
      // A grid of fixed columns stays within the row it is given.
      const int columns = g->ColumnCount();
      auto* rt = g->GetComponent<RectTransform>();
      if (columns <= 0 || !rt) continue;
      // The row a layout gives it (its own rectangle takes the grid's preferred width).
      float row = rt->GetRect().width;
      if (GameObject* up = g->Object()->Parent())
        if (const auto* lin = up->GetComponent<Platform::LinearLayout>(); lin && lin->IsVertical())
          if (const auto* upRt = up->GetComponent<RectTransform>())
            row = upRt->GetRect().width - float(lin->GetPadding().left + lin->GetPadding().right);
      const Platform::Padding& p = g->GetPadding();
      const float room = (row - float(p.left + p.right) - g->Spacing().x * float(columns - 1)) / float(columns);
      const float cell = std::floor(std::max(std::min(s.a, s.b), std::min(g->CellSize().x, room)));
      if (cell >= g->CellSize().x) continue;
      const float grown = cell / std::max(1.0f, s.a);
      const float height = std::round(s.b * grown);
      g->SetCellSize({cell, height});
      if (auto* le = g->GetComponent<LayoutElement>(); le && s.c > 0)
        le->SetPreferredHeight(s.c + static_cast<float>(GridRows(*g)) * (height - s.b));
      changed = true;
    } else if (auto* le = dynamic_cast<LayoutElement*>(s.component.Get())) {
      // A box of a fixed height holds its text as wrapped at its width.
      if (s.d <= 0 || factor <= 1) continue;
      auto* rt = le->GetComponent<RectTransform>();
      if (!rt) continue;
      const Platform::Rect box = rt->GetRect();
      float need = 0;
      auto measure = [&](const TextLabel* t, const RectTransform& at) {
        if (!t || !t->Wrap() || t->minFontSize > 0 || t->Vertical()) return;
        const Platform::Rect r = at.GetRect();
        need = std::max(need, t->PreferredHeight(r.width) + (box.height - r.height));
      };
      measure(le->GetComponent<TextLabel>(), *rt);
      for (std::size_t i = 0; i < le->Object()->ChildCount(); ++i) {
        GameObject* child = le->Object()->Child(i);
        auto* crt = child->GetComponent<RectTransform>();
        if (crt && child->ActiveSelf() && crt->AnchorMin().y == 0 && crt->AnchorMax().y == 1)
          measure(child->GetComponent<TextLabel>(), *crt);
      }
      if (need > le->PreferredHeight() + 0.5f) {
        le->SetPreferredHeight(std::ceil(need));
        changed = true;
      }
    }
  }
  if (changed) Platform::Ui::EnsureLayout(Object());
}

void TextScaler::Apply() {
  pending_ = false;
  generation_ = TextScale::Generation();
  Platform::Ui::EnsureLayout(Object());
  Take();
  const float wanted = TextScale::Factor();
  const auto* own = GetComponent<RectTransform>();
  const float limit = own ? own->GetRect().height - 2 * margin : 0;
  float factor = wanted;
  for (;;) {
    ScaleTo(factor);
    Platform::Ui::EnsureLayout(Object());
    FitBoxes(factor);
    if (!fitHeight || !panel || factor <= 1 || limit <= 0 || panel->GetRect().height <= limit) break;
    factor = std::max(1.0f, factor - kStep);
  }
  applied_ = factor;
  texts_ = TextsNow();
}

std::size_t TextScaler::TextsNow() const {
  // What the texts say and which show: a text bound after the panel grew (a text id
  // resolved, a line filled in) may need more room.
  std::size_t h = 0;
  const std::hash<std::string> hash;
  for (const Sizes& s : sizes_)
    if (const auto* t = dynamic_cast<const TextLabel*>(s.component.Get()))
      h = h * 1000003u ^ (hash(t->Text()) + (t->Object()->ActiveInHierarchy() ? 1u : 0u));
  return h;
}

}  // namespace LogicPuzzle
