#pragma once
// Arranges the in-game screen for the shape of its window. Upright windows keep the
// template's arrangement; wider-than-tall ones put the board on the left over the full
// height and the header, the clue list and the buttons in a column on the right, with
// sub-grids sized so the board fits beside the clues where it can (never with cells
// smaller than a finger or mouse target). In both shapes the lines between cells are at
// least one screen pixel wide. It re-arranges whenever its rectangle changes size.
//
// The board's size is read from the built view: the outer grid's column count (the
// sub-grids per row) and a sub-grid's column count (the items).
//
// Ownership: a component on the screen's root object; the references are borrowed
// from the same tree. Main thread only.
#include <array>

#include "engine/fields.h"
#include "engine/ui_element.h"
#include "engine/ui_layout.h"

namespace LogicPuzzle {

class InGameLayout final : public Orvek::Platform::UiComponent {
 public:
  InGameLayout() : UiComponent(Kind::SizeListener) {}

  // ---- set in the template
  Orvek::Platform::Ref<Orvek::Platform::RectTransform> header;
  Orvek::Platform::Ref<Orvek::Platform::RectTransform> corner;
  Orvek::Platform::Ref<Orvek::Platform::RectTransform> columns;
  Orvek::Platform::Ref<Orvek::Platform::RectTransform> rows;
  Orvek::Platform::Ref<Orvek::Platform::RectTransform> board;
  Orvek::Platform::Ref<Orvek::Platform::RectTransform> clues;
  Orvek::Platform::Ref<Orvek::Platform::RectTransform> footer;
  // The outer grid of sub-grids, and the contents holding the row and column titles.
  Orvek::Platform::Ref<Orvek::Platform::GridLayout> grid;
  Orvek::Platform::Ref<Orvek::Platform::RectTransform> rowTitles;
  Orvek::Platform::Ref<Orvek::Platform::RectTransform> columnTitles;
  // Landscape: the share of the width the board may take at most, the largest and the
  // smallest sub-grid cell in layout units, and the smallest cell in screen pixels.
  float boardShare = 0.7f;
  float maxCell = 120;
  float minCell = 64;
  float minCellPixels = 36;

  // Arranges for the current size (the board view must be built for the sub-grids).
  void Arrange();
  bool Landscape() const noexcept { return landscape_; }
  // The sub-grid size and the line width between cells last applied, in layout units.
  float BlockSize() const noexcept { return block_; }
  float LineWidth() const noexcept { return line_; }

  void OnRectSizeChanged() override { Arrange(); }
  void VisitFields(Orvek::Platform::FieldVisitor& v) override;

 protected:
  void OnFrame() override;

 private:
  struct Placement {
    Orvek::Platform::Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  };
  // The template's placements of the seven groups, taken on the first arrangement.
  std::array<Placement, 7> upright_{};
  float uprightBlock_ = 0;
  bool recorded_ = false;
  bool landscape_ = false;
  float block_ = 0;
  float line_ = 0;
  float arrangedScale_ = 0;
  int items_ = 1;

  std::array<Orvek::Platform::RectTransform*, 7> Groups() const;
  void ApplyBlock(float block, float line);
};

}  // namespace LogicPuzzle
