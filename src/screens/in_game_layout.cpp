#include "screens/in_game_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui_scroll_view.h"

namespace LogicPuzzle {

namespace Platform = Orvek::Platform;
using Platform::GameObject;
using Platform::RectTransform;
using Platform::Vec2;

namespace {

const Platform::ComponentRegistrar<InGameLayout> kInGameLayoutType("InGameLayout",
                                                                   [](Platform::ComponentTypeBuilder<InGameLayout>& t) {
                                                                     t.Method("Arrange", &InGameLayout::Arrange);
                                                                   });

// The template's fixed measures of the board view, in layout units.
constexpr float kTitleWidth = 220;    // row titles
constexpr float kTitleHeight = 260;   // column titles
constexpr float kHeaderHeight = 120;  // title, clock, hint count
constexpr float kFooterHeight = 176;  // buttons
constexpr float kBlockGap = 8;        // between sub-grids
constexpr float kMargin = 16;
constexpr float kClueLineHeight = 48;  // one line of clue text

void Place(RectTransform* rt, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta) {
  if (!rt) return;
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  rt->SetPivot(pivot);
  rt->SetAnchoredPosition(anchoredPosition);
  rt->SetSizeDelta(sizeDelta);
}

// A rectangle x, y, w, h from the parent's top-left corner (y downward).
void PlaceTopLeft(RectTransform* rt, float x, float y, float w, float h) {
  Place(rt, {0, 1}, {0, 1}, {0, 1}, {x, -y}, {w, h});
}

}  // namespace

void InGameLayout::VisitFields(Platform::FieldVisitor& v) {
  UiComponent::VisitFields(v);
  v.Field("header", header);
  v.Field("corner", corner);
  v.Field("columns", columns);
  v.Field("rows", rows);
  v.Field("board", board);
  v.Field("clues", clues);
  v.Field("footer", footer);
  v.Field("grid", grid);
  v.Field("rowTitles", rowTitles);
  v.Field("columnTitles", columnTitles);
  v.Field("boardShare", boardShare);
  v.Field("maxCell", maxCell);
  v.Field("minCell", minCell);
  v.Field("minCellPixels", minCellPixels);
}

std::array<RectTransform*, 7> InGameLayout::Groups() const {
  return {header.Get(), corner.Get(), columns.Get(), rows.Get(), board.Get(), clues.Get(), footer.Get()};
}

void InGameLayout::Arrange() {
  auto* own = GetComponent<RectTransform>();
  Platform::GridLayout* outer = grid.Get();
  if (!own || !outer) return;
  const Platform::Rect r = own->GetRect();
  if (r.width <= 0 || r.height <= 0) return;
  const Platform::Canvas* canvas = own->GetCanvas();
  const float scale = canvas ? std::max(canvas->ScaleFactor(), 1e-3f) : 1.0f;
  arrangedScale_ = scale;

  const auto groups = Groups();
  if (!recorded_) {
    for (std::size_t i = 0; i < groups.size(); ++i)
      if (RectTransform* g = groups[i])
        upright_[i] = {g->AnchorMin(), g->AnchorMax(), g->Pivot(), g->AnchoredPosition(), g->SizeDelta()};
    uprightBlock_ = outer->CellSize().x;
    recorded_ = true;
  }

  // Lines are 2 units, in whole pixels and never thinner than one: 2 units vanish once
  // a unit is under half a pixel, and a line of 1.3 pixels would draw 1 or 2 wide.
  const float line = std::max(1.0f, std::round(2.0f * scale)) / scale;
  int blocks = std::max(1, outer->ColumnCount());
  int items = 1;
  for (std::size_t i = 0; i < outer->Object()->ChildCount(); ++i)
    if (auto* sub = outer->Object()->Child(i)->GetComponent<Platform::GridLayout>()) {
      items = std::max(1, sub->ColumnCount());
      break;
    }

  items_ = items;
  landscape_ = r.width > r.height;
  if (!landscape_) {
    for (std::size_t i = 0; i < groups.size(); ++i) {
      const Placement& p = upright_[i];
      Place(groups[i], p.anchorMin, p.anchorMax, p.pivot, p.anchoredPosition, p.sizeDelta);
    }
    ApplyBlock(uprightBlock_, line);
    return;
  }

  // The whole board in view where it fits, with cells between the two limits; a board
  // too big for that scrolls.
  const float fb = static_cast<float>(blocks), fi = static_cast<float>(items);
  const float frame = (fi - 1) * line + 2 * std::ceil(line);
  const float smallest = fi * std::max(minCell, minCellPixels / scale) + frame;
  const float largest = fi * maxCell + frame;
  const float maxBoard = r.width * boardShare;
  const float byHeight = (r.height - kTitleHeight - kMargin) / fb - kBlockGap;
  const float byWidth = (maxBoard - kTitleWidth - kMargin) / fb - kBlockGap;
  const float block = std::max(std::ceil(smallest), std::floor(std::min({byHeight, byWidth, largest})));
  const float boardWidth = std::min(maxBoard, kTitleWidth + fb * block + (fb - 1) * kBlockGap + kMargin + 2 * line);
  const float gridWidth = boardWidth - kTitleWidth;

  PlaceTopLeft(corner.Get(), 0, 0, kTitleWidth, kTitleHeight);
  PlaceTopLeft(columns.Get(), kTitleWidth, 0, gridWidth, kTitleHeight);
  PlaceTopLeft(rows.Get(), 0, kTitleHeight, kTitleWidth, r.height - kTitleHeight);
  PlaceTopLeft(board.Get(), kTitleWidth, kTitleHeight, gridWidth, r.height - kTitleHeight);
  // The right column: header along the top, buttons along the bottom, clues between.
  Place(header.Get(), {0, 1}, {1, 1}, {0, 1}, {boardWidth, 0}, {-boardWidth, kHeaderHeight});
  Place(footer.Get(), {0, 0}, {1, 0}, {0, 0}, {boardWidth, 0}, {-boardWidth, kFooterHeight});
  const float left = boardWidth + kMargin, top = kHeaderHeight + kMargin;
  Place(clues.Get(), {0, 0}, {1, 1}, {0, 1}, {left, -top}, {-(left + kMargin), -(top + kFooterHeight + kMargin)});
  ApplyBlock(block, line);
}

void InGameLayout::OnFrame() {
  // A window of the same shape but another size keeps the layout units and so sends no
  // size change, yet the lines' width in pixels changed.
  auto* own = GetComponent<RectTransform>();
  const Platform::Canvas* canvas = own ? own->GetCanvas() : nullptr;
  if (canvas && recorded_ && canvas->ScaleFactor() != arrangedScale_) Arrange();
}

void InGameLayout::ApplyBlock(float block, float line) {
  Platform::GridLayout* outer = grid.Get();
  if (!outer) return;
  block_ = block;
  line_ = line;
  outer->SetCellSize({block, block});
  const int pad = static_cast<int>(std::ceil(line));
  for (std::size_t i = 0; i < outer->Object()->ChildCount(); ++i) {
    auto* sub = outer->Object()->Child(i)->GetComponent<Platform::GridLayout>();
    if (!sub) continue;
    const float m = static_cast<float>(std::max(1, sub->ColumnCount()));
    const float cell = (block - (m - 1) * line - 2 * static_cast<float>(pad)) / m;
    sub->SetPadding({pad, pad, pad, pad});
    sub->SetSpacing({line, line});
    sub->SetCellSize({cell, cell});
  }
  // A wheel notch scrolls about three rows of cells, on the board and its titles alike.
  const float cellStep = block / static_cast<float>(std::max(1, items_)) * 3;
  for (RectTransform* g : {board.Get(), rows.Get(), columns.Get()})
    if (auto* scroll = g ? g->GetComponent<Platform::ScrollView>() : nullptr) scroll->SetWheelStep(cellStep);
  if (auto* scroll = clues ? clues->GetComponent<Platform::ScrollView>() : nullptr)
    scroll->SetWheelStep(3 * kClueLineHeight);
  // Titles follow their sub-grids: a row title is as high as one, a column title as wide.
  // Their item labels keep in step with the cells.
  auto sizeTitles = [block, line, pad](RectTransform* content, bool height) {
    if (!content) return;
    for (std::size_t i = 0; i < content->Object()->ChildCount(); ++i) {
      GameObject* title = content->Object()->Child(i);
      if (auto* le = title->GetComponent<Platform::LayoutElement>()) {
        if (height)
          le->SetPreferredHeight(block);
        else
          le->SetPreferredWidth(block);
      }
      if (auto* lin = title->GetComponent<Platform::LinearLayout>()) {
        Platform::Padding p = lin->GetPadding();
        (height ? p.top : p.left) = pad;
        (height ? p.bottom : p.right) = pad;
        lin->SetPadding(p);
        lin->SetSpacing(line);
      }
    }
  };
  sizeTitles(rowTitles.Get(), true);
  sizeTitles(columnTitles.Get(), false);
}

}  // namespace LogicPuzzle
