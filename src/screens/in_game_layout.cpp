#include "screens/in_game_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui_element.h"
#include "engine/ui_event_system.h"
#include "engine/ui_graphics.h"
#include "engine/ui_scroll_view.h"
#include "screens/text_scale.h"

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
constexpr float kTitleWidth = 220;        // row titles
constexpr float kTitleHeight = 260;       // column titles
constexpr float kShortTitleHeight = 200;  // column titles of a board that fits only so
constexpr float kHeaderHeight = 120;      // title, clock, hint count
constexpr float kFooterHeight = 176;      // buttons
constexpr float kBlockGap = 8;            // between sub-grids
constexpr float kMargin = 16;
// The wide arrangement's right-hand column at least: a quarter of it holds a 150-unit
// button with a gap, its header the title and the clock side by side, and its clue
// lines a clue's longest unbroken run at the largest text.
constexpr float kMinSideWidth = 700;
constexpr float kClueLineHeight = 48;   // one line of clue text
constexpr float kTemplateWidth = 1080;  // the upright arrangement's width
// A clue line in an upright (phone) window is at least this tall, in screen pixels:
// a finger's target.
constexpr float kFingerLinePixels = 40;
// Item labels grow with the zoom up to this many times their size on the fitted board.
constexpr float kMaxLabelGrowth = 2;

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
  textGeneration_ = TextScale::Generation();
  text_ = TextScale::Factor();
  const float ts = text_;

  const auto groups = Groups();
  if (!recorded_) {
    for (std::size_t i = 0; i < groups.size(); ++i)
      if (RectTransform* g = groups[i])
        upright_[i] = {g->AnchorMin(), g->AnchorMax(), g->Pivot(), g->AnchoredPosition(), g->SizeDelta()};
    uprightBlock_ = outer->CellSize().x;
    recorded_ = true;
  }
  TakeTextMeasures();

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
  // Near-square windows too: stacked, the template's fixed heights leave a square window
  // a small scale (the canvas gives such windows a square reference to match).
  // The same windows as the canvas's square reference, at least so many times as wide as tall.
  const float wideFrom = canvas ? canvas->SquareFrom() : Platform::Canvas::kSquareFrom;
  landscape_ = r.width >= wideFrom * r.height;
  const float fb = static_cast<float>(blocks), fi = static_cast<float>(items);
  const float frame = (fi - 1) * line + 2 * std::ceil(line);
  // Cells of the largest zoom, and never a zoom that makes them smaller; in the window's
  // units, so a phone's browser (2 or 3 device pixels to one) zooms as far.
  const float largeCell = largeCellPixels * Platform::Ui::PixelDensity() / scale;
  auto large = [&](float fitted) { return std::max(fitted, std::ceil(fi * largeCell + frame)); };
  if (!landscape_) {
    for (std::size_t i = 0; i < groups.size(); ++i) {
      const Placement& p = upright_[i];
      Place(groups[i], p.anchorMin, p.anchorMax, p.pivot, p.anchoredPosition, p.sizeDelta);
    }
    // A window wider than the template's gives the board and its column titles the
    // width (a tablet's, a square desktop window's).
    const float spare = r.width - kTemplateWidth;
    for (RectTransform* g : {columns.Get(), board.Get()})
      if (g && spare > 0) g->SetSizeDelta({g->SizeDelta().x + spare, g->SizeDelta().y});
    const RectTransform* cornerRt = corner.Get();
    const Vec2 templateBoard = board ? board->SizeDelta() : Vec2{};
    fitted_ = uprightBlock_;
    // Larger text widens the row titles and heightens the column titles; the board
    // keeps its bottom edge and gives up the room. A board that fitted its area fits
    // the smaller one.
    if (cornerRt && ts != 1) {
      const Vec2 titles = cornerRt->SizeDelta();
      const float dx = std::round(titles.x * (ts - 1)), dy = std::round(titles.y * (ts - 1));
      auto grow = [](RectTransform* g, Vec2 move, Vec2 size) {
        if (!g) return;
        g->SetAnchoredPosition({g->AnchoredPosition().x + move.x, g->AnchoredPosition().y + move.y});
        g->SetSizeDelta({g->SizeDelta().x + size.x, g->SizeDelta().y + size.y});
      };
      grow(corner.Get(), {0, 0}, {dx, dy});
      grow(columns.Get(), {dx, 0}, {-dx, dy});
      grow(rows.Get(), {0, -dy}, {dx, -dy});
      grow(board.Get(), {dx, -dy}, {-dx, -dy});
      const float before = std::min(templateBoard.x, templateBoard.y);
      const float after = std::min(board->SizeDelta().x, board->SizeDelta().y);
      if (fb * uprightBlock_ + (fb - 1) * kBlockGap <= before)
        fitted_ = std::min(uprightBlock_, std::floor((after - (fb - 1) * kBlockGap) / fb));
    }
    sideWidth_ = 0;
    room_ = ts;
    ApplyText();
    large_ = large(fitted_);
    SizeClueLines(kFingerLinePixels / scale);
    ApplyBlock(BlockFor(zoom_), line);
    return;
  }

  // The whole board in view where it fits with cells between the two limits (the column
  // titles shortened if that is what it takes); a board too big for that scrolls.
  float smallest = fi * std::max(minCell, minCellPixels / scale) + frame;
  const float largest = fi * maxCell + frame;
  // The side column keeps room for the four buttons in a row, the title beside the
  // clock and the longest unbroken run of a clue at the largest text, which a small
  // window's share alone would not leave.
  const float maxBoard = std::min(r.width * boardShare, r.width - kMinSideWidth);
  // The titles' room at a text factor t, and the block it leaves (before the smallest).
  float titleWidth = 0, titleHeight = 0;
  auto solve = [&](float t) {
    titleWidth = std::round(kTitleWidth * t);
    const float byWidth = (maxBoard - titleWidth - kMargin) / fb - kBlockGap;
    auto fit = [&](float height) {
      const float byHeight = (r.height - height - kMargin) / fb - kBlockGap;
      return std::floor(std::min({byHeight, byWidth, largest}));
    };
    titleHeight = std::round(kTitleHeight * t);
    float b = fit(titleHeight);
    // Short titles only where the cells would stay small without them.
    if (const float roomy = fi * 2 * minCellPixels / scale + frame; b < roomy) {
      titleHeight = std::round(kShortTitleHeight * t);
      b = std::min(fit(titleHeight), std::max(b, roomy));
    }
    return b;
  };
  // Larger text takes title room only while the whole board still fits: where it
  // would not, the labels are held to their cells' size anyway. A board that scrolls
  // even with the template's titles gives them all the room they ask.
  auto fitBoard = [&] {
    room_ = ts;
    float b = solve(room_);
    if (b < std::ceil(smallest) && solve(1) >= std::ceil(smallest)) {
      do {
        room_ = std::max(1.0f, room_ - 0.05f);
        b = solve(room_);
      } while (room_ > 1 && b < std::ceil(smallest));
    } else {
      b = solve(room_);
    }
    return b;
  };
  float block = fitBoard();
  // A small window whose board fits whole only with cells under a mouse's size there
  // (yet of the template's smallest) shows it whole, as the upright arrangement did.
  if (maxBoard < r.width * boardShare && block < std::ceil(smallest)) {
    const float keep = smallest;
    smallest = fi * minCell + frame;
    block = fitBoard();
    if (block < std::ceil(smallest)) {
      smallest = keep;
      block = fitBoard();
    }
  }
  block = std::max(std::ceil(smallest), block);
  const float boardWidth = std::min(maxBoard, titleWidth + fb * block + (fb - 1) * kBlockGap + kMargin + 2 * line);
  const float gridWidth = boardWidth - titleWidth;

  PlaceTopLeft(corner.Get(), 0, 0, titleWidth, titleHeight);
  PlaceTopLeft(columns.Get(), titleWidth, 0, gridWidth, titleHeight);
  PlaceTopLeft(rows.Get(), 0, titleHeight, titleWidth, r.height - titleHeight);
  PlaceTopLeft(board.Get(), titleWidth, titleHeight, gridWidth, r.height - titleHeight);
  // The right column: header along the top, buttons along the bottom, clues between.
  Place(header.Get(), {0, 1}, {1, 1}, {0, 1}, {boardWidth, 0}, {-boardWidth, kHeaderHeight});
  Place(footer.Get(), {0, 0}, {1, 0}, {0, 0}, {boardWidth, 0}, {-boardWidth, kFooterHeight});
  const float left = boardWidth + kMargin, top = kHeaderHeight + kMargin;
  Place(clues.Get(), {0, 0}, {1, 1}, {0, 1}, {left, -top}, {-(left + kMargin), -(top + kFooterHeight + kMargin)});
  sideWidth_ = r.width - boardWidth;
  fitted_ = block;
  ApplyText();
  large_ = large(fitted_);
  SizeClueLines(0);
  ApplyBlock(BlockFor(zoom_), line);
}

float InGameLayout::MaxZoom() const noexcept { return fitted_ > 0 ? std::max(1.0f, large_ / fitted_) : 1.0f; }

float InGameLayout::BlockFor(float zoom) const {
  // Whole layout units: a block of a fraction would leave the lines between cells blurred.
  return zoom <= 1 ? fitted_ : std::min(large_, std::round(fitted_ * zoom));
}

void InGameLayout::SizeClueLines(float minHeight) {
  auto* scroll = clues ? clues->GetComponent<Platform::ScrollView>() : nullptr;
  RectTransform* list = scroll ? scroll->Content() : nullptr;
  if (!list) return;
  for (std::size_t i = 0; i < list->Object()->ChildCount(); ++i) {
    GameObject* line = list->Object()->Child(i);
    if (!line->GetComponent<Platform::Button>()) continue;
    auto* le = line->GetComponent<Platform::LayoutElement>();
    if (!le && minHeight <= 0) continue;
    if (!le) le = line->AddComponent<Platform::LayoutElement>();
    const float min = minHeight > 0 ? minHeight : -1;  // -1: no minimum
    if (le->MinHeight() != min) le->SetMinHeight(min);
  }
}

Platform::ScrollView* InGameLayout::BoardScrollView() const {
  return board ? board->GetComponent<Platform::ScrollView>() : nullptr;
}

void InGameLayout::RestoreView(float zoom, Vec2 scroll) {
  zoom_ = std::max(1.0f, zoom);
  pendingScroll_ = scroll;
  if (fitted_ > 0) Arrange();
}

void InGameLayout::SetZoom(float zoom, std::optional<Vec2> screenPoint) {
  zoom = std::clamp(zoom, 1.0f, MaxZoom());
  if (fitted_ <= 0 || BlockFor(zoom) == block_) {
    zoom_ = zoom;
    return;
  }
  Platform::ScrollView* scroll = BoardScrollView();
  Platform::RectTransform* viewport = scroll ? scroll->Viewport() : nullptr;
  if (!scroll || !viewport || !scroll->Content()) {
    zoom_ = zoom;
    ApplyBlock(BlockFor(zoom_), line_);
    return;
  }
  // The point of the board under the focus, as a share of the board, stays under it.
  const Platform::Rect view = scroll->ViewBounds();
  Vec2 focus{view.x + view.width / 2, view.y + view.height / 2};
  const Platform::Canvas* canvas = viewport->GetCanvas();
  if (const Platform::Rect onScreen = canvas ? canvas->ScreenRectOf(*viewport) : Platform::Rect{};
      screenPoint && onScreen.width > 0 && onScreen.height > 0) {
    const float sx = std::clamp((screenPoint->x - onScreen.x) / onScreen.width, 0.0f, 1.0f);
    const float sy = std::clamp((screenPoint->y - onScreen.y) / onScreen.height, 0.0f, 1.0f);
    focus = {view.x + sx * view.width, view.y + sy * view.height};
  }
  const Platform::Rect before = scroll->ContentBounds();
  const float fx = before.width > 0 ? (focus.x - before.x) / before.width : 0.5f;
  const float fy = before.height > 0 ? (focus.y - before.y) / before.height : 0.5f;
  zoom_ = zoom;
  ApplyBlock(BlockFor(zoom_), line_);
  Platform::Ui::EnsureLayout(Object());
  const Platform::Rect after = scroll->ContentBounds();
  scroll->ScrollBy({focus.x - fx * after.width - after.x, focus.y - fy * after.height - after.y});
  scroll->SetVelocity({0, 0});
  // A board that fits its view again rests at its top-left corner, where it started.
  const Platform::Rect view2 = scroll->ViewBounds();
  RectTransform* content = scroll->Content();
  const Vec2 at = content->AnchoredPosition();
  const Vec2 rest{after.width <= view2.width ? 0 : at.x, after.height <= view2.height ? 0 : at.y};
  if (rest.x != at.x || rest.y != at.y) content->SetAnchoredPosition(rest);
}

Vec2 InGameLayout::BoardScroll() const {
  const Platform::ScrollView* scroll = BoardScrollView();
  return scroll ? scroll->NormalizedPosition() : Vec2{0, 1};
}

void InGameLayout::SetBoardScroll(Vec2 normalized) {
  if (Platform::ScrollView* scroll = BoardScrollView()) {
    Platform::Ui::EnsureLayout(Object());
    scroll->SetNormalizedPosition({std::clamp(normalized.x, 0.0f, 1.0f), std::clamp(normalized.y, 0.0f, 1.0f)});
  }
}

void InGameLayout::OnFrame() {
  // A window of the same shape but another size keeps the layout units and so sends no
  // size change, yet the lines' width in pixels changed.
  auto* own = GetComponent<RectTransform>();
  const Platform::Canvas* canvas = own ? own->GetCanvas() : nullptr;
  if (canvas && recorded_ && canvas->ScaleFactor() != arrangedScale_) Arrange();
  // The player chose another text size.
  else if (recorded_ && TextScale::Generation() != textGeneration_)
    Arrange();
  if (pendingScroll_ && fitted_ > 0) {
    SetBoardScroll(*pendingScroll_);
    pendingScroll_.reset();
  }
}

void InGameLayout::ApplyBlock(float block, float line) {
  Platform::GridLayout* outer = grid.Get();
  if (!outer) return;
  block_ = block;
  line_ = line;
  // The board's scroll view zooms this board (set here: the handler is no field, so a
  // copy of the template starts without it).
  if (Platform::ScrollView* scroll = BoardScrollView(); scroll && !scroll->Zooms()) {
    Platform::Ref<InGameLayout> self(this);
    scroll->SetZoomHandler([self](Vec2 point, float factor) {
      if (InGameLayout* layout = self.Get()) layout->ZoomBy(factor, point);
    });
  }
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
    scroll->SetWheelStep(3 * kClueLineHeight * text_);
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

  // Item labels follow the zoom (they still shrink to fit their titles).
  const float growth = std::clamp(fitted_ > 0 ? block / fitted_ : 1.0f, 1.0f, kMaxLabelGrowth);
  for (RectTransform* content : {rowTitles.Get(), columnTitles.Get()}) {
    if (!content) continue;
    for (std::size_t i = 0; i < content->Object()->ChildCount(); ++i) {
      GameObject* title = content->Object()->Child(i);
      for (std::size_t k = 0; k < title->ChildCount(); ++k) {
        GameObject* item = title->Child(k);
        if (item->Name() == "Title") continue;
        auto* text = item->GetComponentInChildren<Platform::TextLabel>(true);
        if (!text) continue;
        if (labelFont_ <= 0) labelFont_ = text->FontSize();
        if (const float size = labelFont_ * growth * text_; text->FontSize() != size) text->SetFontSize(size);
      }
    }
  }
}

void InGameLayout::TakeTextMeasures() {
  if (measures_.taken) return;
  TextMeasures& m = measures_;
  auto firstChild = [](RectTransform* content) -> GameObject* {
    return content && content->Object()->ChildCount() > 0 ? content->Object()->Child(0) : nullptr;
  };
  if (GameObject* entry = firstChild(rowTitles.Get())) {
    if (auto* lin = entry->GetComponent<Platform::LinearLayout>()) m.rowPad = float(lin->GetPadding().left);
    if (GameObject* title = entry->Find("Title")) {
      if (auto* rt = title->GetComponent<RectTransform>()) m.rowTitle = rt->SizeDelta().x;
      if (auto* text = title->GetComponentInChildren<Platform::TextLabel>(true)) m.titleFont = text->FontSize();
    }
  }
  if (GameObject* entry = firstChild(columnTitles.Get())) {
    if (auto* lin = entry->GetComponent<Platform::LinearLayout>()) m.columnPad = float(lin->GetPadding().top);
    if (GameObject* title = entry->Find("Title"))
      if (auto* rt = title->GetComponent<RectTransform>()) m.columnTitle = rt->SizeDelta().y;
  }
  auto* scroll = clues ? clues->GetComponent<Platform::ScrollView>() : nullptr;
  if (RectTransform* list = scroll ? scroll->Content() : nullptr) {
    if (auto* lin = list->GetComponent<Platform::LinearLayout>()) m.clueIndent = lin->GetPadding().left;
    for (std::size_t i = 0; i < list->Object()->ChildCount(); ++i) {
      GameObject* line = list->Object()->Child(i);
      auto* text = line->GetComponent<Platform::TextLabel>();
      if (!text || !line->GetComponent<Platform::Button>()) continue;
      m.clueFont = text->FontSize();
      if (GameObject* no = line->Find("No"))
        if (auto* rt = no->GetComponent<RectTransform>()) m.clueNo = rt->SizeDelta();
      break;
    }
  }
  m.taken = true;
}

void InGameLayout::ApplyText() {
  const TextMeasures& m = measures_;
  const float f = text_, room = room_;
  auto setPad = [](GameObject* o, bool left, float value) {
    auto* lin = o->GetComponent<Platform::LinearLayout>();
    if (!lin || value <= 0) return;
    Platform::Padding p = lin->GetPadding();
    int& side = left ? p.left : p.top;
    const int v = static_cast<int>(std::round(value));
    if (side == v) return;
    side = v;
    lin->SetPadding(p);
  };
  auto setFont = [](Platform::TextLabel* text, float size) {
    if (text && size > 0 && text->FontSize() != size) text->SetFontSize(size);
  };
  for (const bool isRow : {true, false}) {
    RectTransform* content = isRow ? rowTitles.Get() : columnTitles.Get();
    if (!content) continue;
    for (std::size_t i = 0; i < content->Object()->ChildCount(); ++i) {
      GameObject* entry = content->Object()->Child(i);
      setPad(entry, isRow, (isRow ? m.rowPad : m.columnPad) * room);
      GameObject* title = entry->Find("Title");
      if (!title) continue;
      if (auto* rt = title->GetComponent<RectTransform>(); rt && (isRow ? m.rowTitle : m.columnTitle) > 0) {
        const Vec2 size = rt->SizeDelta();
        const Vec2 want = isRow ? Vec2{m.rowTitle * room, size.y} : Vec2{size.x, m.columnTitle * room};
        if (want.x != size.x || want.y != size.y) rt->SetSizeDelta(want);
      }
      setFont(title->GetComponentInChildren<Platform::TextLabel>(true), m.titleFont * f);
    }
  }
  auto* scroll = clues ? clues->GetComponent<Platform::ScrollView>() : nullptr;
  RectTransform* list = scroll ? scroll->Content() : nullptr;
  if (!list) return;
  setPad(list->Object(), true, float(m.clueIndent) * f);
  for (std::size_t i = 0; i < list->Object()->ChildCount(); ++i) {
    GameObject* line = list->Object()->Child(i);
    if (!line->GetComponent<Platform::Button>()) continue;
    setFont(line->GetComponent<Platform::TextLabel>(), m.clueFont * f);
    if (GameObject* no = line->Find("No")) {
      setFont(no->GetComponent<Platform::TextLabel>(), m.clueFont * f);
      const Vec2 want{m.clueNo.x * f, m.clueNo.y * f};
      if (auto* rt = no->GetComponent<RectTransform>();
          rt && m.clueNo.x > 0 && (rt->SizeDelta().x != want.x || rt->SizeDelta().y != want.y))
        rt->SetSizeDelta(want);
    }
  }
}

}  // namespace LogicPuzzle
