#pragma once
// Grows a dialog with the player's text size (text_scale.h), within its window: every
// text in `panel` grows its font by the factor, and the boxes that hold text (layout
// elements with a text on or below them, the cells of a grid of keys) grow with it; a
// box whose text wraps to more lines than it had room for grows to hold them. The
// panel's own fixed width grows too (growWidth), up to its parent's width less `margin`
// each side; a panel whose width its screen sets (the hint card) leaves it alone.
// Where the grown panel would be taller than its parent allows (fitHeight), the factor
// is stepped down until it fits, never below the normal size. Texts listed in `labels`
// (outside the panel: a page's title, its footer's buttons) grow their font alone.
// Sizes are taken from the panel as it is first seen; objects added later (copies of
// a grown template) count by what they were copied from.
//
// Applied before the layout of the frame the dialog first shows, and again whenever the
// setting changes, the dialog's rectangle changes size or a text in it changes (a text
// id bound, a line filled in).
//
// Ownership: a component on a dialog's root object; the panel and labels are borrowed
// from the same tree. Main thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/fields.h"
#include "engine/ui_element.h"
#include "engine/ui_graphics.h"

namespace LogicPuzzle {

class TextScaler final : public Orvek::Platform::UiComponent {
 public:
  TextScaler() : UiComponent(Kind::SizeListener) {}
  ~TextScaler() override;

  Orvek::Platform::Ref<Orvek::Platform::RectTransform> panel;
  std::vector<Orvek::Platform::Ref<Orvek::Platform::TextLabel>> labels;
  float margin = 24;  // layout units
  bool fitHeight = true;
  bool growWidth = true;

  // The factor last applied (1: the template's sizes).
  float Applied() const noexcept { return applied_; }
  // Grows the panel for the current setting and window now.
  void Apply();

  void OnRectSizeChanged() override { pending_ = true; }
  void VisitFields(Orvek::Platform::FieldVisitor& v) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  struct Sizes {
    Orvek::Platform::Ref<Orvek::Platform::Component> component;
    // A text's font size; a layout element's min and preferred width and height; a
    // grid's cell size (x, y) and its layout element's preferred height (z).
    float a = 0, b = 0, c = 0, d = 0;
  };
  std::vector<Sizes> sizes_;
  float panelWidth_ = -1;  // the panel's fixed width as first seen; -1: stretched
  float applied_ = 1;
  bool pending_ = true;
  std::uint64_t generation_ = 0;
  std::size_t texts_ = 0;
  int hook_ = -1;
  Orvek::Platform::Scene* hookScene_ = nullptr;

  void Take();
  void ScaleTo(float factor);
  // Grows what the laid-out panel shows is too small: a grid too wide for its row, a
  // box shorter than its wrapped text.
  void FitBoxes(float factor);
  void RemoveHook();
  std::size_t TextsNow() const;
};

}  // namespace LogicPuzzle
