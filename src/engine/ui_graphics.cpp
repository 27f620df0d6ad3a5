/*
 * Holds the state of drawable widgets and widget groups, and measures text for layout and drawing.
 * Text setters mark the layout dirty only on a real change, while the measuring methods are const
 * and fill mutable caches keyed by their inputs. Those keys include the address of the current
 * text metrics, so switching metrics causes a new measurement. Group state is not cached: it is
 * gathered by climbing from an object to the root, and a counter tells controls when to look
 * again.
 */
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
// Needs no dirty mark, since no measurement here depends on the alignment.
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

const VerticalColumn& TextLabel::Column(float size) const {
  ITextMetrics& metrics = TextMetrics::Current();
  ColumnCache& c = columnCache_;
  // The text is compared last, so the cheap checks can settle a miss first.
  if (c.metrics != &metrics || c.fontSize != size || c.text != text) {
    c.column = LayoutVertical(
        text, size, [&metrics, size](std::string_view run, bool bold) { return metrics.RunWidth(run, bold, size); });
    c.text = text;
    c.fontSize = size;
    c.metrics = &metrics;
  }
  return c.column;
}

float TextLabel::LineHeight(float size) const { return TextMetrics::Current().LineHeight(size); }

const std::vector<TextLine>& TextLabel::Lines(float width, float size) const {
  return LinesAt(wrap ? width : 0.0f, size);
}

const std::vector<TextLine>& TextLabel::LinesAt(float width, float size) const {
  ITextMetrics& metrics = TextMetrics::Current();
  // Negative widths become 0, the unwrapped case, and so share one cache entry.
  float w = std::max(width, 0.0f);
  // Unwrapped lines are asked for on every layout pass; keep them apart from the
  // wrapped ones so the two do not evict each other.
  Cache& c = w <= 0 ? widthCache_ : cache_;
  if (c.metrics != &metrics || c.fontSize != size || c.width != w || c.text != text) {
    c.lines = LayoutText(
        text, w, [&metrics, size](std::string_view run, bool bold) { return metrics.RunWidth(run, bold, size); },
        "en", minFontSize > 0);
    c.text = text;
    c.fontSize = size;
    c.width = w;
    c.metrics = &metrics;
    c.preferredWidth = 0;
    // The widest line is the label's natural width; PreferredWidth reads it from the unwrapped
    // cache.
    for (const auto& line : c.lines) c.preferredWidth = std::max(c.preferredWidth, line.width);
  }
  return c.lines;
}

float TextLabel::FitFontSize(float width, float height) const {
  // Shrinking is off, has no range to work in, or has nothing to measure.
  if (minFontSize <= 0 || minFontSize >= fontSize || text.empty()) return fontSize;
  ITextMetrics& metrics = TextMetrics::Current();
  FitCache& c = fitCache_;
  if (c.metrics == &metrics && c.text == text && c.fontSize == fontSize && c.minFontSize == minFontSize &&
      c.width == width && c.height == height && c.wrap == wrap && c.vertical == vertical)
    return c.size;
  // A hair of slack, so a text that fits exactly is not shrunk by rounding.
  const float w = width + 0.01f, h = height + 0.01f;
  auto fits = [&](float size, bool wrapped) {
    auto measure = [&metrics, size](std::string_view run, bool bold) { return metrics.RunWidth(run, bold, size); };
    if (vertical) {
      const VerticalColumn col = LayoutVertical(text, size, measure);
      return col.width <= w && col.height <= h;
    }
    const auto lines = LayoutText(text, wrapped ? width : 0.0f, measure, "en", true);
    for (const auto& l : lines)
      if (l.width > w) return false;
    // Three lines of height 20 need 60, so a height of 59.995 still passes thanks to the slack.
    return float(lines.size()) * metrics.LineHeight(size) <= h;
  };
  // The largest size that fits, by halving the range: fitting grows no easier as the
  // text grows, so the sizes that fit form one range from the minimum up.
  auto largest = [&](bool wrapped) {
    // Trying the full size first spares the search for labels that fit; 0 means that not even the
    // minimum fits.
    if (fits(fontSize, wrapped)) return fontSize;
    if (!fits(minFontSize, wrapped)) return 0.0f;
    float lo = minFontSize, hi = fontSize;
    // lo has been tested and fits, hi does not, so the result is at most 0.25 below the true
    // limit. From 8 to 14 this takes five halvings.
    while (hi - lo > 0.25f) {
      const float mid = (lo + hi) * 0.5f;
      (fits(mid, wrapped) ? lo : hi) = mid;
    }
    return lo;
  };
  float size = largest(false);
  // Wrapping is tried only when one line fails even at the minimum, so a small single line wins
  // over larger wrapped text.
  if (size <= 0 && wrap && !vertical) size = largest(true);
  if (size <= 0) size = minFontSize;
  // The values must follow the member order of FitCache.
  c = {text, fontSize, minFontSize, width, height, wrap, vertical, &metrics, size};
  return size;
}

float TextLabel::PreferredWidth() const {
  if (vertical) return Column().width;
  // Called for its effect: width 0 selects widthCache_ and brings it up to date for the next line.
  LinesAt(0, fontSize);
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
  v.Field("minFontSize", minFontSize);
  v.Field("fitGroup", fitGroup);
}

namespace {
std::uint64_t gInteractivity = 1;
}
void WidgetGroup::SetInteractable(bool v) {
  if (v == interactable) return;
  interactable = v;
  ++gInteractivity;
}
// A change in either counter moves the sum, so controls compare one value. Structure counts
// because moving an object can put it under other groups.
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
      // A disabled group adds nothing, and its ignoreParentGroups does not stop the climb either.
      if (!g || !g->Enabled()) continue;
      // Nested alphas multiply: 0.5 inside 0.5 gives 0.25.
      s.alpha *= g->alpha;
      s.interactable = s.interactable && g->interactable;
      s.blocksTaps = s.blocksTaps && g->blocksTaps;
      stop = stop || g->ignoreParentGroups;
    }
    // Checked after the whole object, so groups beside the stopping one still count and only those
    // higher up are left out.
    if (stop) break;
  }
  return s;
}

static ComponentRegistrar<Image> gImageType("Image");
static ComponentRegistrar<TextLabel> gTextLabelType("TextLabel");
static ComponentRegistrar<TapArea> gTapAreaType("TapArea");
static ComponentRegistrar<WidgetGroup> gWidgetGroupType("WidgetGroup");

// Empty, but referring to it links this file and its registrars in from a static library.
void detail::LinkGraphics() {}

}  // namespace Orvek::Platform
