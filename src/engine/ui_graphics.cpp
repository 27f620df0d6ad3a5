#include "engine/ui_graphics.h"

#include <algorithm>

#include "engine/ui_layout_pass.h"

namespace Orvek::Platform {

void Graphic::VisitFields(FieldVisitor& v) {
  UiComponent::VisitFields(v);
  v.Field("color", color);
  v.Field("tapTarget", tapTarget);
}

void Image::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  v.Field("sprite", sprite);
  v.Field("cornerRadius", cornerRadius);
}

void TextLabel::SetText(std::string t) {
  if (t == text) return;
  text = std::move(t);
  Ui::MarkLayoutDirty();
}
void TextLabel::SetFontSize(float s) {
  if (s == fontSize) return;
  fontSize = s;
  Ui::MarkLayoutDirty();
}
void TextLabel::SetAlignment(TextAlignment a) { alignment = a; }
void TextLabel::SetWrap(bool w) {
  if (w == wrap) return;
  wrap = w;
  Ui::MarkLayoutDirty();
}

void TextLabel::SetVertical(bool v) {
  if (v == vertical) return;
  vertical = v;
  Ui::MarkLayoutDirty();
}

const VerticalColumn& TextLabel::Column() const {
  ITextMetrics& metrics = TextMetrics::Current();
  ColumnCache& c = columnCache_;
  if (c.metrics != &metrics || c.fontSize != fontSize || c.text != text) {
    const float size = fontSize;
    c.column = LayoutVertical(
        text, size, [&metrics, size](std::string_view run, bool bold) { return metrics.RunWidth(run, bold, size); });
    c.text = text;
    c.fontSize = fontSize;
    c.metrics = &metrics;
  }
  return c.column;
}

float TextLabel::LineHeight() const { return TextMetrics::Current().LineHeight(fontSize); }

const std::vector<TextLine>& TextLabel::Lines(float width) const { return LinesAt(wrap ? width : 0.0f); }

const std::vector<TextLine>& TextLabel::LinesAt(float width) const {
  ITextMetrics& metrics = TextMetrics::Current();
  float w = std::max(width, 0.0f);
  // Unwrapped lines are asked for on every layout pass; keep them apart from the
  // wrapped ones so the two do not evict each other.
  Cache& c = w <= 0 ? widthCache_ : cache_;
  if (c.metrics != &metrics || c.fontSize != fontSize || c.width != w || c.text != text) {
    float size = fontSize;
    c.lines = LayoutText(
        text, w, [&metrics, size](std::string_view run, bool bold) { return metrics.RunWidth(run, bold, size); });
    c.text = text;
    c.fontSize = fontSize;
    c.width = w;
    c.metrics = &metrics;
    c.preferredWidth = 0;
    for (const auto& line : c.lines) c.preferredWidth = std::max(c.preferredWidth, line.width);
  }
  return c.lines;
}

float TextLabel::PreferredWidth() const {
  if (vertical) return Column().width;
  LinesAt(0);
  return widthCache_.preferredWidth;
}

float TextLabel::PreferredHeight(float width) const {
  if (vertical) return Column().height;
  return float(Lines(width).size()) * LineHeight();
}

void TextLabel::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  v.Field("text", text);
  v.Field("fontSize", fontSize);
  v.Enum("alignment", alignment, AlignmentNames());
  v.Field("wrap", wrap);
  v.Field("vertical", vertical);
}

namespace {
std::uint64_t gInteractivity = 1;
}
void WidgetGroup::SetInteractable(bool v) {
  if (v == interactable) return;
  interactable = v;
  ++gInteractivity;
}
std::uint64_t WidgetGroup::InteractivityGeneration() { return gInteractivity + Ui::StructureGeneration(); }

void WidgetGroup::VisitFields(FieldVisitor& v) {
  UiComponent::VisitFields(v);
  v.Field("alpha", alpha);
  v.Field("interactable", interactable);
  v.Field("blocksTaps", blocksTaps);
  v.Field("ignoreParentGroups", ignoreParentGroups);
}

GroupState CombinedGroupState(const GameObject& object) {
  GroupState s;
  for (const GameObject* o = &object; o; o = o->Parent()) {
    bool stop = false;
    for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
      auto* g = dynamic_cast<WidgetGroup*>(o->ComponentAt(i));
      if (!g || !g->Enabled()) continue;
      s.alpha *= g->alpha;
      s.interactable = s.interactable && g->interactable;
      s.blocksTaps = s.blocksTaps && g->blocksTaps;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return s;
}

static ComponentRegistrar<Image> gImageType("Image");
static ComponentRegistrar<TextLabel> gTextLabelType("TextLabel");
static ComponentRegistrar<TapArea> gTapAreaType("TapArea");
static ComponentRegistrar<WidgetGroup> gWidgetGroupType("WidgetGroup");

void detail::LinkGraphics() {}

}  // namespace Orvek::Platform
