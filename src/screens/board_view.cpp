/*
 * Builds the puzzle board on the game screen by cloning one row title, one column title, one
 * sub-grid and one clue line, then draws marks on it. The constructor first completes the inside
 * of each original, its labels or cells, and only then copies it, so recorded child paths find the
 * same parts in every copy. Those finds fill tables that the lookups read in both directions:
 * position to object through Key, object to position through maps checked against the tables.
 * Drawing goes through MarkImage, which caches each cell's image, and reads the marks from the
 * board passed to the call.
 */
#include "screens/board_view.h"

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "base/format.h"
#include "engine/ui_element.h"
#include "engine/ui_layout.h"
#include "framework/tween/tween_alpha.h"
#include "screens/stretched_image.h"

namespace LogicPuzzle {

namespace Platform = Orvek::Platform;
using Orvek::Utility::Rgba;
using Platform::GameObject;
using Platform::Image;
using Platform::Ref;
using Platform::TextLabel;
using CellState = LogicGrid::CellState;

namespace {

std::string Str(int i) { return std::to_string(i); }

// Child indices from root down to obj: the same path finds the same object in a copy
// of root, whatever the objects are called.
std::vector<std::size_t> PathOf(const GameObject* root, const GameObject* obj) {
  // Indices are put in front while climbing, so the path reads from root downwards. When obj is
  // root itself the path is empty, which Fill takes to mean that there is no label.
  std::vector<std::size_t> path;
  for (const GameObject* o = obj; o && o != root; o = o->Parent())
    path.insert(path.begin(), static_cast<std::size_t>(o->SiblingIndex()));
  return path;
}

GameObject* At(GameObject* root, const std::vector<std::size_t>& path) {
  GameObject* o = root;
  // Once a step is missing o stays null for the rest of the path, so a copy with fewer children
  // gives null rather than a wrong object.
  for (std::size_t i : path) o = o && i < o->ChildCount() ? o->Child(i) : nullptr;
  return o;
}

TextLabel* FirstText(GameObject* obj) { return obj ? obj->GetComponentInChildren<TextLabel>(true) : nullptr; }

}  // namespace

BoardView::BoardView(const LogicGrid& board, const Originals& o) {
  GameObject* vEntry = o.rowTitle;
  GameObject* hEntry = o.columnTitle;
  GameObject* mEntry = o.subGrid;
  GameObject* cEntry = o.clueLine;
  // Checked before anything is renamed or copied, so a throw leaves the template as it was. The
  // parents are needed too, since the copies are added to them.
  if (!vEntry || !hEntry || !mEntry || !cEntry || !mEntry->Parent() || !cEntry->Parent())
    throw Orvek::Utility::InvalidOperationError("The game screen's template lacks a board entry.");
  categories_ = board.CountCategory();
  items_ = board.CountItem();
  const int n = categories_ - 1;
  const int m = items_;
  outer_ = Ref<GameObject>(mEntry->Parent());
  clueList_ = Ref<GameObject>(cEntry->Parent());
  rowTitles_ = Ref<GameObject>(vEntry->Parent());
  columnTitles_ = Ref<GameObject>(hEntry->Parent());

  // Item labels, then the titles' copies, which take the labels with them.
  GameObject* vCell = vEntry->Find("Cell");
  GameObject* hCell = hEntry->Find("Cell");
  std::vector<GameObject*> vLabels{vCell}, hLabels{hCell};
  // A template without a "Cell" still gets m entries, all null, so that list index and item number
  // stay equal.
  for (int i = 1; i < m; ++i) {
    GameObject* v = vCell ? GameObject::Instantiate(*vCell, vCell->Parent()) : nullptr;
    GameObject* h = hCell ? GameObject::Instantiate(*hCell, hCell->Parent()) : nullptr;
    if (v) v->SetName("C" + Str(i));
    if (h) h->SetName("C" + Str(i));
    vLabels.push_back(v);
    hLabels.push_back(h);
  }
  if (vCell) vCell->SetName("C0");
  if (hCell) hCell->SetName("C0");
  std::vector<std::vector<std::size_t>> vPaths, hPaths;
  // Paths are taken after all labels exist, and an empty one stands for a missing label.
  for (GameObject* l : vLabels) vPaths.push_back(l ? PathOf(vEntry, l) : std::vector<std::size_t>{});
  for (GameObject* l : hLabels) hPaths.push_back(l ? PathOf(hEntry, l) : std::vector<std::size_t>{});

  Platform::GridLayout* outerGrid = mEntry->Parent()->GetComponentInParent<Platform::GridLayout>(true);
  if (outerGrid) outerGrid->SetColumnCount(n);
  if (auto* grid = mEntry->GetComponent<Platform::GridLayout>()) {
    grid->SetColumnCount(m);
    if (outerGrid) {
      const Platform::Vec2 wh = outerGrid->CellSize();
      const float fm = static_cast<float>(m);
      // Lines between cells are 2 units, so they stay at least a pixel wide on a
      // half-size window; the sub-grid's padding is 2 on each side.
      const Platform::Vec2 gap = grid->Spacing();
      // What is left after the gaps and padding is shared evenly: a sub-grid 150 wide with 5 items
      // and a gap of 2 gives (150 - 4 * 2 - 4) / 5 = 27.6 for each cell.
      grid->SetCellSize({(wh.x - (fm - 1) * gap.x - 4) / fm, (wh.y - (fm - 1) * gap.y - 4) / fm});
    }
  }

  // The cells of the first sub-grid, row by row; every copy holds them at the same paths.
  std::vector<std::vector<std::size_t>> cellPaths;
  if (GameObject* mCell = mEntry->Find("Cell")) {
    cellPaths.push_back(PathOf(mEntry, mCell));
    // Starts at 1 because the original is cell 0. The order is row by row: with 3 items, i = 5 is
    // row 1, column 2, named "C12".
    for (int i = 1; i < m * m; ++i) {
      GameObject* c = GameObject::Instantiate(*mCell, mEntry);
      c->SetName("C" + Str(i / m) + Str(i % m));
      cellPaths.push_back(PathOf(mEntry, c));
    }
    mCell->SetName("C00");
  }

  const auto C = static_cast<std::size_t>(categories_);
  const auto M = static_cast<std::size_t>(m);
  // Sized for every pair of categories, though only pairs with vcat < hcat are cells. The other
  // slots keep a null Ref, which trades some space for a plain index formula.
  cells_.assign(C * C * M * M, {});
  marks_.assign(cells_.size(), {});
  subGrids_.assign(C * C, {});
  rowLabels_.assign(C * M, {});
  columnLabels_.assign(C * M, {});
  // Registers one sub-grid in both directions. The index in cellPaths gives the position, so the
  // paths must stay in row order: with 3 items, path 5 becomes vidx 1, hidx 2.
  auto addSubGrid = [&](GameObject* grid, int vcat, int hcat) {
    subGrids_[static_cast<std::size_t>(vcat * categories_ + hcat)] = Ref<GameObject>(grid);
    for (std::size_t i = 0; i < cellPaths.size(); ++i) {
      GameObject* cell = At(grid, cellPaths[i]);
      if (!cell) continue;
      const GridPos pos(hcat, vcat, static_cast<int>(i % M), static_cast<int>(i / M));
      cells_[Key(pos)] = Ref<GameObject>(cell);
      cellKeys_[cell] = Key(pos);
    }
  };

  // Rows carry categories 0 to n - 1, and the original serves as category 0.
  for (int i = 1; i < n; ++i) {
    GameObject* copy = GameObject::Instantiate(*vEntry, vEntry->Parent());
    copy->SetName("VT" + Str(i));
    Fill(board, copy, i, rowLabels_, vPaths);
  }
  vEntry->SetName("VT0");
  Fill(board, vEntry, 0, rowLabels_, vPaths);

  // Counts down because columns run from the last category on the left to category 1, with the
  // original kept as category n. Category 0 has no column title, just as category n has no row
  // title.
  for (int k = n - 1; k >= 1; --k) {
    GameObject* copy = GameObject::Instantiate(*hEntry, hEntry->Parent());
    copy->SetName("HT" + Str(k));
    Fill(board, copy, k, columnLabels_, hPaths);
  }
  hEntry->SetName("HT" + Str(n));
  Fill(board, hEntry, n, columnLabels_, hPaths);

  // Row i of sub-grids runs from the last category leftwards; placeholders fill the
  // staircase's lower right.
  GameObject* outer = mEntry->Parent();
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      // The top left place belongs to the original sub-grid, registered after the loops.
      if (i == 0 && j == 0) continue;
      // The same test as vcat < hcat, with vcat = i and hcat = n - j. With n = 3, row 0 holds
      // columns 3, 2, 1, row 1 holds 3, 2 and one placeholder, and row 2 holds 3 and two
      // placeholders. The placeholders keep each row n entries long, so the next row starts in the
      // first column.
      if (i + j < n) {
        GameObject* copy = GameObject::Instantiate(*mEntry, outer);
        copy->SetName("MT" + Str(i) + Str(n - j));
        addSubGrid(copy, i, n - j);
      } else {
        GameObject* e = GameObject::Create("E" + Str(i) + Str(n - j), outer);
        auto* le = e->AddComponent<Platform::LayoutElement>();
        le->SetPreferredWidth(150);
        le->SetPreferredHeight(150);
      }
    }
  }
  mEntry->SetName("MT0" + Str(n));
  addSubGrid(mEntry, 0, n);

  // Sized before any line is filled, because FillClue stores by index and does not grow the table.
  clueLines_.assign(static_cast<std::size_t>(board.CountClue()), {});
  for (int id = 1; id < board.CountClue(); ++id)
    FillClue(board, GameObject::Instantiate(*cEntry, cEntry->Parent()), id);
  if (board.CountClue() > 0) FillClue(board, cEntry, 0);
}

void BoardView::Fill(const LogicGrid& board, GameObject* title, int category, std::vector<Ref<GameObject>>& labels,
                     const std::vector<std::vector<std::size_t>>& labelPaths) {
  if (TextLabel* t = FirstText(title->Find("Title"))) t->SetText(board.GetCategory(category).ToReadableString());
  // label index i is also the item number, and the slot is category * items_ + i: with 5 items,
  // item 3 of category 2 goes to slot 13.
  for (int i = 0; i < items_ && static_cast<std::size_t>(i) < labelPaths.size(); ++i) {
    GameObject* label =
        labelPaths[static_cast<std::size_t>(i)].empty() ? nullptr : At(title, labelPaths[static_cast<std::size_t>(i)]);
    if (!label) continue;
    labels[static_cast<std::size_t>(category * items_ + i)] = Ref<GameObject>(label);
    if (TextLabel* t = FirstText(label)) t->SetText(board.GetCategoryItem(category, i).ToReadableString());
  }
}

void BoardView::FillClue(const LogicGrid& board, GameObject* line, int no) {
  // Clue numbers count from 0 in the code and from 1 on the screen.
  if (TextLabel* t = FirstText(line->Find("No"))) t->SetText(Orvek::Utility::Format("<b>{0}.</b>", no + 1));
  if (auto* text = line->GetComponent<TextLabel>()) text->SetText(board.GetClue(no).ToReadableString());
  line->SetName("CL" + Str(no));
  clueLines_[static_cast<std::size_t>(no)] = Ref<GameObject>(line);
  clueNos_[line] = no;
}

// ---------------------------------------------------------------- lookups

bool BoardView::IsCell(GridPos p) const noexcept {
  // Each pair of categories appears once, with the smaller one as the row, so a position with vcat
  // equal to or above hcat is refused.
  return p.vcat >= 0 && p.vcat < p.hcat && p.hcat < categories_ && p.vidx >= 0 && p.vidx < items_ && p.hidx >= 0 &&
         p.hidx < items_;
}

// Mixed-radix index, valid only for positions that pass IsCell. With 4 categories and 5 items,
// vcat 1, hcat 3, vidx 2, hidx 4 gives ((1 * 4 + 3) * 5 + 2) * 5 + 4 = 189.
std::size_t BoardView::Key(GridPos p) const noexcept {
  const auto C = static_cast<std::size_t>(categories_);
  const auto M = static_cast<std::size_t>(items_);
  return ((static_cast<std::size_t>(p.vcat) * C + static_cast<std::size_t>(p.hcat)) * M +
          static_cast<std::size_t>(p.vidx)) *
             M +
         static_cast<std::size_t>(p.hidx);
}

GameObject* BoardView::Cell(GridPos pos) const { return IsCell(pos) ? cells_[Key(pos)].Get() : nullptr; }

std::optional<GridPos> BoardView::CellPos(const GameObject* obj) const {
  const auto it = obj ? cellKeys_.find(obj) : cellKeys_.end();
  // A key left by a destroyed cell whose address came back for another object.
  if (it == cellKeys_.end() || cells_[it->second].Get() != obj) return std::nullopt;
  const auto M = static_cast<std::size_t>(items_);
  const auto C = static_cast<std::size_t>(categories_);
  const std::size_t k = it->second;
  // Undoes Key: with 4 categories and 5 items, 189 / 25 = 7 gives hcat 7 % 4 = 3 and vcat 7 / 4 =
  // 1, then hidx 189 % 5 = 4 and vidx 37 % 5 = 2.
  const std::size_t grid = k / (M * M);
  return GridPos(static_cast<int>(grid % C), static_cast<int>(grid / C), static_cast<int>(k % M),
                 static_cast<int>(k / M % M));
}

GameObject* BoardView::SubGrid(int vcat, int hcat) const {
  if (vcat < 0 || vcat >= hcat || hcat >= categories_) return nullptr;
  return subGrids_[static_cast<std::size_t>(vcat * categories_ + hcat)].Get();
}

GameObject* BoardView::RowLabel(int vcat, int idx) const {
  // A category inside the range but without a row title passes this check and reads a null Ref
  // from its slot.
  if (vcat < 0 || vcat >= categories_ || idx < 0 || idx >= items_) return nullptr;
  return rowLabels_[static_cast<std::size_t>(vcat * items_ + idx)].Get();
}

GameObject* BoardView::ColumnLabel(int hcat, int idx) const {
  if (hcat < 0 || hcat >= categories_ || idx < 0 || idx >= items_) return nullptr;
  return columnLabels_[static_cast<std::size_t>(hcat * items_ + idx)].Get();
}

GameObject* BoardView::ClueLine(int no) const {
  return no >= 0 && no < ClueCount() ? clueLines_[static_cast<std::size_t>(no)].Get() : nullptr;
}

int BoardView::ClueNo(const GameObject* obj) const {
  const auto it = obj ? clueNos_.find(obj) : clueNos_.end();
  // The table must still hold this very object, since the map's key is a bare address that may
  // outlive its line.
  return it != clueNos_.end() && ClueLine(it->second) == obj ? it->second : -1;
}

int BoardView::ClueNoAt(const GameObject* obj) const {
  const GameObject* list = ClueList();
  // Climbs until the direct child of the list is reached. The list itself, an object outside it or
  // a missing list gives -1.
  for (const GameObject* o = obj; o && list && o != list; o = o->Parent())
    if (o->Parent() == list) return ClueNo(o);
  return -1;
}

Platform::Rect BoardView::ScreenRectOf(const Platform::RectTransform& rt) {
  // Without a canvas the world corners are taken as screen points unchanged.
  if (const Platform::Canvas* canvas = rt.GetCanvas()) return canvas->ScreenRectOf(rt);
  auto corners = rt.GetWorldCorners();
  float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
  for (const auto& c : corners) {
    x0 = std::min(x0, c.x);
    y0 = std::min(y0, c.y);
    x1 = std::max(x1, c.x);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<Platform::Rect> BoardView::CellScreenRect(GridPos pos) const {
  GameObject* cell = Cell(pos);
  auto* rt = cell ? cell->GetComponent<Platform::RectTransform>() : nullptr;
  if (!rt) return std::nullopt;
  return ScreenRectOf(*rt);
}

bool BoardView::CellInView(GridPos pos) const {
  const std::optional<Platform::Rect> cell = CellScreenRect(pos);
  if (!cell) return false;
  GameObject* viewport = OuterGrid() ? OuterGrid()->Parent() : nullptr;
  auto* viewRect = viewport ? viewport->GetComponent<Platform::RectTransform>() : nullptr;
  // With no viewport rectangle to compare against, a cell that exists counts as in view.
  return !viewRect || cell->Overlaps(ScreenRectOf(*viewRect));
}

// ---------------------------------------------------------------- drawing

Image* BoardView::MarkImage(GridPos pos) {
  if (!IsCell(pos)) return nullptr;
  // A reference into the table, so the assignment below fills the cache. If the image is destroyed
  // the Ref reads null and the next call finds or makes it again.
  Ref<Image>& kept = marks_[Key(pos)];
  if (Image* img = kept.Get()) return img;
  GameObject* cell = Cell(pos);
  if (!cell) return nullptr;
  GameObject* check = cell->Find("Check");
  if (!check) check = AddStretchedImage(cell, "Check")->Object();
  Image* img = check->GetComponent<Image>();
  if (!img) {
    img = check->AddComponent<Image>();
    // The mark lies over the cell, so it must not take the taps meant for the cell.
    img->SetTapTarget(false);
  }
  kept = Ref<Image>(img);
  return img;
}

void BoardView::DrawSubGrid(const LogicGrid& board, GridPos pos, float time, const MarkStyle& style) {
  for (int vidx = 0; vidx < items_; ++vidx) {
    for (int hidx = 0; hidx < items_; ++hidx) {
      const GridPos cell(pos.hcat, pos.vcat, hidx, vidx);
      Image* img = MarkImage(cell);
      if (!img) continue;
      const Platform::AssetRef<Platform::Sprite>* sprite = nullptr;
      Rgba color{1, 1, 1, 1};
      switch (board.GetCellState(cell)) {
        case CellState::VCheck:
          sprite = style.match;
          color = style.matchColor;
          break;
        case CellState::XCheck:
          sprite = style.exclusion;
          color = style.exclusionColor;
          break;
        case CellState::None:
          // An exclusion the board derives is not a stored state: the cell still reads None and
          // differs on screen only by its colour.
          if (board.IsXAuto(cell)) {
            sprite = style.exclusion;
            color = style.autoExclusionColor;
          }
          break;
      }

      Orvek::TweenAlpha* fade = nullptr;
      if (cell != pos || time <= 0) {
        // A fade still running would undo this drawing when it ends.
        if (auto* running = img->Object()->GetComponent<Orvek::TweenAlpha>(); running && running->Enabled()) {
          // Listeners go before Stop, so a fade-out cut short cannot switch off the image drawn
          // below.
          running->onFinished.RemoveAllListeners();
          running->Stop();
        }
      } else {
        fade = img->Object()->GetComponent<Orvek::TweenAlpha>();
        if (!fade) {
          fade = img->Object()->AddComponent<Orvek::TweenAlpha>();
          // Kept off until its range and duration are set; GotoAndPlay starts it.
          fade->SetEnabled(false);
        }
        fade->duration = time;
        // A listener left from an earlier fade-out would hide a mark that is now fading in.
        fade->onFinished.RemoveAllListeners();
      }
      if (sprite) {
        img->SetEnabled(true);
        img->SetSprite(*sprite);
        img->SetColor(color);
        if (fade) {
          fade->from = 0;
          // Ends at the colour's own alpha, so a half-transparent exclusion does not turn solid.
          fade->to = color.a;
          fade->GotoAndPlay(0);
        }
      } else if (fade) {
        fade->from = 1;
        fade->to = 0;
        // The image may be destroyed before the fade ends, so the listener holds a Ref and tests
        // it.
        Ref<Image> target(img);
        fade->onFinished.AddListener([target] {
          if (Image* i = target.Get()) i->SetEnabled(false);
        });
        fade->GotoAndPlay(0);
      } else {
        img->SetEnabled(false);
      }
    }
  }
}

// One marked cell is enough to redraw its whole sub-grid, so the search stops at the first. Time 0
// means no fades. Sub-grids without a mark are skipped, not cleared.
void BoardView::DrawMarkedSubGrids(const LogicGrid& board, const MarkStyle& style) {
  for (int vcat = 0; vcat <= categories_ - 2; ++vcat) {
    for (int hcat = categories_ - 1; hcat > vcat; --hcat) {
      bool found = false;
      for (int vidx = 0; vidx < items_ && !found; ++vidx) {
        for (int hidx = 0; hidx < items_ && !found; ++hidx) {
          const GridPos pos(hcat, vcat, hidx, vidx);
          if (board.GetCellState(pos) != CellState::None) {
            DrawSubGrid(board, pos, 0, style);
            found = true;
          }
        }
      }
    }
  }
}

}  // namespace LogicPuzzle
