#pragma once
// Automatic layout: layout elements (size hints), grid / vertical / horizontal groups
// that place their children, and a fitter that sizes its own object to its content.
// The pass (Ui::UpdateLayout) asks every element for its minimum, preferred and
// flexible sizes bottom-up, then lets groups and fitters set sizes top-down, first
// widths, then heights (text height depends on its width).
#include "engine/ui_element.h"

namespace Orvek::Platform {

// Padding as a template field ("left", "right", "top", "bottom").
struct LayoutPadding : Padding {
  void VisitFields(FieldVisitor& v);
};

// Size hints of one element; a negative value means "not set" and leaves that hint
// to the element's other widgets (a text label's own size, a group's content).
class LayoutElement : public UiComponent {
 public:
  LayoutElement() : UiComponent(Kind::LayoutElement) {}

  float MinWidth() const noexcept { return minWidth; }
  void SetMinWidth(float v);
  float MinHeight() const noexcept { return minHeight; }
  void SetMinHeight(float v);
  float PreferredWidth() const noexcept { return preferredWidth; }
  void SetPreferredWidth(float v);
  float PreferredHeight() const noexcept { return preferredHeight; }
  void SetPreferredHeight(float v);
  float FlexibleWidth() const noexcept { return flexibleWidth; }
  void SetFlexibleWidth(float v);
  float FlexibleHeight() const noexcept { return flexibleHeight; }
  void SetFlexibleHeight(float v);
  // Groups skip an element that ignores layout; it keeps its own placement.
  bool IgnoreLayout() const noexcept { return ignoreLayout; }
  void SetIgnoreLayout(bool v);

  void VisitFields(FieldVisitor& v) override;

  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  bool ignoreLayout = false;
};

// Where a group puts its children when they take less room than it has.
using ChildAlignment = Alignment;

class LayoutGroup : public UiComponent {
 public:
  LayoutGroup() : UiComponent(Kind::LayoutGroup) {}

  const Padding& GetPadding() const noexcept { return padding; }
  void SetPadding(Padding p);
  ChildAlignment GetChildAlignment() const noexcept { return childAlignment; }
  void SetChildAlignment(ChildAlignment a);

  void VisitFields(FieldVisitor& v) override;

  LayoutPadding padding;
  ChildAlignment childAlignment = ChildAlignment::UpperLeft;
};

// Equal cells row by row from the top-left corner.
class GridLayout final : public LayoutGroup {
 public:
  Vec2 CellSize() const noexcept { return cellSize; }
  void SetCellSize(Vec2 v);
  Vec2 Spacing() const noexcept { return spacing; }
  void SetSpacing(Vec2 v);
  // Fixed number of columns; 0 or less: as many as fit the width (its preferred
  // width is then that of a square-ish block, ceil(sqrt(count)) columns).
  int ColumnCount() const noexcept { return columnCount; }
  void SetColumnCount(int n);

  GridSpec Spec() const { return {cellSize, spacing, columnCount, padding}; }
  void VisitFields(FieldVisitor& v) override;

  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  int columnCount = 0;
};

// Children one after another along one axis.
class LinearLayout : public LayoutGroup {
 public:
  explicit LinearLayout(bool vertical) : vertical_(vertical) {}
  bool IsVertical() const noexcept { return vertical_; }

  float Spacing() const noexcept { return spacing; }
  void SetSpacing(float v);
  // Whether the group sets its children's widths / heights from their size hints.
  bool ControlChildWidth() const noexcept { return controlChildWidth; }
  void SetControlChildWidth(bool v);
  bool ControlChildHeight() const noexcept { return controlChildHeight; }
  void SetControlChildHeight(bool v);
  // Whether children take up the room left over (each at least weight 1).
  bool ForceExpandWidth() const noexcept { return forceExpandWidth; }
  void SetForceExpandWidth(bool v);
  bool ForceExpandHeight() const noexcept { return forceExpandHeight; }
  void SetForceExpandHeight(bool v);

  void VisitFields(FieldVisitor& v) override;

  float spacing = 0;
  bool controlChildWidth = true;
  bool controlChildHeight = true;
  bool forceExpandWidth = false;
  bool forceExpandHeight = false;

 private:
  bool vertical_;
};

class VerticalLayout final : public LinearLayout {
 public:
  VerticalLayout() : LinearLayout(true) {}
};

class HorizontalLayout final : public LinearLayout {
 public:
  HorizontalLayout() : LinearLayout(false) {}
};

// Sizes its own object on each axis to the minimum or preferred size of its content.
class ContentSizeFitter final : public UiComponent {
 public:
  enum class FitMode : int { Unconstrained, MinSize, PreferredSize };
  ContentSizeFitter() : UiComponent(Kind::SizeFitter) {}

  FitMode HorizontalFit() const noexcept { return horizontalFit; }
  void SetHorizontalFit(FitMode m);
  FitMode VerticalFit() const noexcept { return verticalFit; }
  void SetVerticalFit(FitMode m);

  void VisitFields(FieldVisitor& v) override;

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace Orvek::Platform
