#pragma once
// Drawable widgets (image, text label, an invisible tap area) and the widget group
// that fades and locks a whole subtree. They hold what to draw; the draw list
// (ui_draw_list.h) turns them into backend-neutral items.
#include <string>
#include <vector>

#include "engine/services.h"
#include "engine/text_layout.h"
#include "engine/ui_element.h"
#include "engine/vertical_text.h"

namespace Orvek::Platform {

// A widget with a colour that may take taps.
class Graphic : public UiComponent {
 public:
  Graphic() : UiComponent(Kind::Graphic) {}

  Rgba Color() const noexcept { return color; }
  void SetColor(Rgba c) { color = c; }
  // Whether taps stop at this widget (the event dispatcher only hits tap targets).
  bool TapTarget() const noexcept { return tapTarget; }
  void SetTapTarget(bool v) { tapTarget = v; }
  // A multiplier set by controls (a button's state colour); not part of Color().
  Rgba Tint() const noexcept { return tint_; }
  void SetTint(Rgba c) { tint_ = c; }
  // False for widgets that occupy their rectangle without drawing.
  virtual bool Draws() const { return true; }
  // Drawn before the widgets of the parent object, not after them: a wash under the
  // parent's text. Its own children follow it as usual.
  bool BehindParent() const noexcept { return behindParent_; }
  void SetBehindParent(bool v) { behindParent_ = v; }

  void VisitFields(FieldVisitor& v) override;

  Rgba color{1, 1, 1, 1};
  bool tapTarget = true;

 private:
  Rgba tint_{1, 1, 1, 1};
  bool behindParent_ = false;
};

class Image : public Graphic {
 public:
  const Sprite* GetSprite() const noexcept { return sprite.Get(); }
  const AssetRef<Sprite>& SpriteRef() const noexcept { return sprite; }
  void SetSprite(AssetRef<Sprite> s) { sprite = std::move(s); }
  void SetSprite(std::shared_ptr<Sprite> s) { sprite.asset = std::move(s); }
  // Radius of rounded corners in layout units (0: square).
  float CornerRadius() const noexcept { return cornerRadius; }
  void SetCornerRadius(float r) { cornerRadius = r; }

  void VisitFields(FieldVisitor& v) override;

  AssetRef<Sprite> sprite;
  float cornerRadius = 0;
};

// Occupies its rectangle as a tap target and draws nothing (a larger or invisible
// touch area).
class TapArea : public Graphic {
 public:
  bool Draws() const override { return false; }
};

using TextAlignment = Alignment;
// Horizontal and vertical fractions (0 left/top, 1 right/bottom).

// A text label; "<b>...</b>" marks bold runs. Sizes come from the current text
// metrics (services.h), so headless runs lay text out with fixed metrics.
class TextLabel : public Graphic {
 public:
  const std::string& Text() const noexcept { return text; }
  void SetText(std::string t);
  float FontSize() const noexcept { return fontSize; }
  void SetFontSize(float s);
  TextAlignment Alignment() const noexcept { return alignment; }
  void SetAlignment(TextAlignment a);
  // Wraps at the rectangle's width; otherwise one line per line feed.
  bool Wrap() const noexcept { return wrap; }
  void SetWrap(bool w);
  // Set upright in one column, top to bottom (vertical_text.h); no wrapping.
  bool Vertical() const noexcept { return vertical; }
  void SetVertical(bool v);

  // Width of the text on one line, and the height when wrapped at `width` (for a
  // vertical label: the column's width and height).
  float PreferredWidth() const;
  float PreferredHeight(float width) const;
  // The lines at `width` (cached per text, size and width), at the label's font size
  // or at another (the size it is drawn at).
  const std::vector<TextLine>& Lines(float width) const { return Lines(width, fontSize); }
  const std::vector<TextLine>& Lines(float width, float size) const;
  // The column of a vertical label (cached per text and size).
  const VerticalColumn& Column() const { return Column(fontSize); }
  const VerticalColumn& Column(float size) const;
  float LineHeight() const { return LineHeight(fontSize); }
  float LineHeight(float size) const;

  // Shrinking to fit (minFontSize > 0): the largest size from fontSize down to
  // minFontSize at which the text fits width x height, first on one line, then
  // wrapped at ordinary breaks; minFontSize when nothing fits. Such a label never
  // breaks a word: one too wide even then stays whole. Labels that share a fitGroup
  // are drawn at the smallest size any of them needs (ui_draw_list.h), so a board's
  // labels stay even.
  float FitFontSize(float width, float height) const;

  void VisitFields(FieldVisitor& v) override;

  std::string text;
  float fontSize = 14;
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool wrap = true;
  bool vertical = false;
  float minFontSize = 0;
  std::string fitGroup;

 private:
  struct FitCache {
    std::string text;
    float fontSize = -1, minFontSize = -1, width = -1, height = -1;
    bool wrap = false, vertical = false;
    const ITextMetrics* metrics = nullptr;
    float size = 0;
  };
  mutable FitCache fitCache_;
  struct ColumnCache {
    std::string text;
    float fontSize = -1;
    const ITextMetrics* metrics = nullptr;
    VerticalColumn column;
  };
  mutable ColumnCache columnCache_;
  struct Cache {
    std::string text;
    float fontSize = -1;
    float width = -1;
    bool wrap = false;
    const ITextMetrics* metrics = nullptr;
    std::vector<TextLine> lines;
    float preferredWidth = 0;
  };
  mutable Cache cache_;
  mutable Cache widthCache_;
  // width <= 0: no wrapping.
  const std::vector<TextLine>& LinesAt(float width, float size) const;
};

// Alpha and interactivity for the subtree it is on. Nested groups multiply their
// alpha and combine their flags, unless a group ignores the groups above it.
class WidgetGroup : public UiComponent {
 public:
  WidgetGroup() : UiComponent(Kind::Group) {}

  float Alpha() const noexcept { return alpha; }
  void SetAlpha(float a) { alpha = a; }
  bool Interactable() const noexcept { return interactable; }
  void SetInteractable(bool v);
  // Bumped whenever a group's interactivity may have changed, so controls refresh
  // their look only then.
  static std::uint64_t InteractivityGeneration();
  // False lets taps pass through the subtree to what lies below.
  bool BlocksTaps() const noexcept { return blocksTaps; }
  void SetBlocksTaps(bool v) { blocksTaps = v; }
  bool IgnoreParentGroups() const noexcept { return ignoreParentGroups; }
  void SetIgnoreParentGroups(bool v) { ignoreParentGroups = v; }

  void VisitFields(FieldVisitor& v) override;

  float alpha = 1;
  bool interactable = true;
  bool blocksTaps = true;
  bool ignoreParentGroups = false;
};

// What the enabled groups on an object and above it add up to.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksTaps = true;
};
GroupState CombinedGroupState(const GameObject& object);

}  // namespace Orvek::Platform
