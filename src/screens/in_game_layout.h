#pragma once
// Arranges the in-game screen for the shape of its window. Upright windows keep the
// template's arrangement, the board and its column titles taking any width beyond the
// template's; wider-than-tall ones put the board on the left over the full height and
// the header, the clue list and the buttons in a column on the right, with sub-grids
// sized so the whole board fits beside the clues where its cells stay readable (the
// column titles give up some height for that). In both shapes the lines between cells
// are at least one screen pixel wide; upright windows (phones) give each clue line a
// finger's height. Near-square windows take the wide arrangement too, the side column
// keeping room for its parts, and a small board fits whole there with smaller cells
// than a mouse's where that is what it takes. It re-arranges whenever its rectangle
// changes size.
//
// The board zooms between that fitted size and large cells (a finger's width and more):
// about a screen point, keeping the cell under it there, the titles and their labels
// following. The board's scroll view pans what the zoom pushes out of view; a pinch
// and ZoomAt reach the layout through the scroll view's zoom handler.
//
// The player's text size (text_scale.h) grows the item labels, the titles and the clue
// lines, and the room they sit in (the row titles' width, the column titles' height, the
// clue numbers' column) by its factor, the board giving up that room and fitting again;
// a change of the setting re-arranges on the next frame.
//
// The board's size is read from the built view: the outer grid's column count (the
// sub-grids per row) and a sub-grid's column count (the items).
//
// Ownership: a component on the screen's root object; the references are borrowed
// from the same tree. Main thread only.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "engine/fields.h"
#include "engine/ui_element.h"
#include "engine/ui_layout.h"
#include "engine/ui_scroll_view.h"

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
  float minCell = 40;
  float minCellPixels = 22;
  // A cell at the largest zoom, in the window's own units (CSS pixels in a browser).
  float largeCellPixels = 60;

  // Arranges for the current size (the board view must be built for the sub-grids).
  void Arrange();
  bool Landscape() const noexcept { return landscape_; }
  // The width of a wide window's right-hand column (header, clues, buttons) in layout
  // units; 0 in the upright arrangement.
  float SideWidth() const noexcept { return sideWidth_; }
  // The sub-grid size and the line width between cells last applied, in layout units.
  float BlockSize() const noexcept { return block_; }
  float LineWidth() const noexcept { return line_; }
  // The sub-grid size of the fitted board, in layout units.
  float FittedBlockSize() const noexcept { return fitted_; }
  // The text size factor last applied (1 before the first arrangement).
  float TextFactor() const noexcept { return text_; }

  // The zoom: 1 is the fitted board, MaxZoom() the largest cells.
  // A zoom kept from a larger window reads as this window's largest.
  float Zoom() const noexcept { return std::min(zoom_, MaxZoom()); }
  float MaxZoom() const noexcept;
  // Zooms to zoom (clamped) about a screen point, by default the board's centre.
  void SetZoom(float zoom, std::optional<Orvek::Platform::Vec2> screenPoint = std::nullopt);
  void ZoomBy(float factor, std::optional<Orvek::Platform::Vec2> screenPoint = std::nullopt) {
    SetZoom(Zoom() * factor, screenPoint);
  }
  // The board's scroll position (0..1 each way, y 1 the top), for keeping with the game.
  Orvek::Platform::Vec2 BoardScroll() const;
  void SetBoardScroll(Orvek::Platform::Vec2 normalized);
  // A kept zoom and scroll, applied once the board is arranged.
  void RestoreView(float zoom, Orvek::Platform::Vec2 scroll);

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
  float sideWidth_ = 0;
  float block_ = 0;
  float fitted_ = 0;
  float large_ = 0;
  float zoom_ = 1;
  std::optional<Orvek::Platform::Vec2> pendingScroll_;
  // The item labels' size in the template.
  float labelFont_ = 0;
  float line_ = 0;
  float arrangedScale_ = 0;
  int items_ = 1;
  // The text factor and the setting's generation it was read at.
  float text_ = 1;
  // The share of it the titles' room takes (less where the board would not fit).
  float room_ = 1;
  std::uint64_t textGeneration_ = 0;
  // The template's measures that grow with the text, taken before the first change.
  struct TextMeasures {
    float rowPad = 0, rowTitle = 0;        // a row title's room for its category, and its width
    float columnPad = 0, columnTitle = 0;  // the same of a column title, heights
    float titleFont = 0;                   // the category titles
    float clueFont = 0;                    // a clue line's text
    Orvek::Platform::Vec2 clueNo{};        // its number's box
    int clueIndent = 0;                    // the clue list's left padding, where the numbers are
    bool taken = false;
  } measures_;

  void TakeTextMeasures();
  // The category titles and the clue lines at the text factor.
  void ApplyText();

  std::array<Orvek::Platform::RectTransform*, 7> Groups() const;
  void ApplyBlock(float block, float line);
  Orvek::Platform::ScrollView* BoardScrollView() const;
  // Every clue line at least minHeight layout units tall (0: as its text).
  void SizeClueLines(float minHeight);
  // The sub-grid size at a zoom.
  float BlockFor(float zoom) const;
};

}  // namespace LogicPuzzle
