#pragma once
// BoardView: the board's objects on the game screen and the one place that knows which
// object shows which cell, sub-grid, item label or clue line. It is built once from the
// board and the template's first row title, column title, sub-grid and clue line, which
// serve as the originals of all the others, and every lookup either way goes through
// its tables: nothing reads a position or a clue number out of an object's name.
//
// The objects keep the names templates, scripts, dumps and tests use (n = categories -
// 1, m = items): row titles "VT0".."VT{n-1}", column titles "HT{n}".."HT1" from left to
// right, each with item labels "C{i}"; sub-grids "MT{v}{h}" (v < h) and placeholders
// "E{v}{h}" in the outer grid, cells "C{r}{c}" with the mark image "Check"; clue lines
// "CL{no}" with the number label "No".
//
// It draws what the board holds: the marks of a sub-grid and the colour of a clue line.
//
// Ownership: owned by the game screen. The objects belong to the screen's tree and are
// held by Ref, so a destroyed one reads as null; the board is borrowed for each call.
// Main thread only.
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/json/json_value.h"
#include "engine/fields.h"
#include "engine/scene.h"
#include "engine/ui_element.h"
#include "engine/ui_graphics.h"
#include "puzzle/grid_pos.h"
#include "puzzle/logic_grid.h"

namespace LogicPuzzle {

class BoardView {
 public:
  using GameObject = Orvek::Platform::GameObject;
  using Image = Orvek::Platform::Image;

  // The template's first row title, column title, sub-grid and clue line.
  struct Originals {
    GameObject* rowTitle = nullptr;
    GameObject* columnTitle = nullptr;
    GameObject* subGrid = nullptr;
    GameObject* clueLine = nullptr;
  };
  // How marks look: sprites borrowed from the screen's template.
  struct MarkStyle {
    const Orvek::Platform::AssetRef<Orvek::Platform::Sprite>* match = nullptr;
    const Orvek::Platform::AssetRef<Orvek::Platform::Sprite>* exclusion = nullptr;
    Orvek::Utility::Rgba matchColor{0, 0.8f, 0, 1};
    Orvek::Utility::Rgba exclusionColor{1, 0, 0, 1};
    Orvek::Utility::Rgba autoExclusionColor{0.5f, 0.5f, 0.5f, 0.5f};
  };

  BoardView() = default;
  // Makes the copies, names them and fills the titles and clue lines from the board.
  // InvalidOperationError when an original is missing.
  BoardView(const LogicGrid& board, const Originals& originals);

  int Categories() const noexcept { return categories_; }
  int Items() const noexcept { return items_; }
  bool IsCell(GridPos pos) const noexcept;

  // The outer grid (the sub-grids' parent), the clue list (the clue lines' parent) and
  // the contents holding the row and the column titles.
  GameObject* OuterGrid() const noexcept { return outer_.Get(); }
  GameObject* ClueList() const noexcept { return clueList_.Get(); }
  GameObject* RowTitles() const noexcept { return rowTitles_.Get(); }
  GameObject* ColumnTitles() const noexcept { return columnTitles_.Get(); }

  GameObject* Cell(GridPos pos) const;
  // The board position of a cell object; none for any other object.
  std::optional<GridPos> CellPos(const GameObject* obj) const;
  GameObject* SubGrid(int vcat, int hcat) const;
  // The label of item idx of category vcat in the row titles, of category hcat in the
  // column titles; null when that category has no such title.
  GameObject* RowLabel(int vcat, int idx) const;
  GameObject* ColumnLabel(int hcat, int idx) const;
  int ClueCount() const noexcept { return static_cast<int>(clueLines_.size()); }
  GameObject* ClueLine(int no) const;
  // The number of a clue line; -1 for any other object.
  int ClueNo(const GameObject* obj) const;
  // The clue line obj is, or lies in; -1 when none.
  int ClueNoAt(const GameObject* obj) const;

  // Where an object lies on the screen: the smallest rectangle holding its corners, in
  // screen points.
  static Orvek::Platform::Rect ScreenRectOf(const Orvek::Platform::RectTransform& rt);
  // The screen rectangle of a cell; none when it is not on the view.
  std::optional<Orvek::Platform::Rect> CellScreenRect(GridPos pos) const;
  // Whether the cell's rectangle shares area with the board's viewport (a cell
  // scrolled out of view is not the one a tap meant).
  bool CellInView(GridPos pos) const;

  // The mark image of a cell (made on first use when the cell has none); null when the
  // cell is not on the view.
  Image* MarkImage(GridPos pos);
  // Redraws the sub-grid of pos from the board; the cell pos fades over time seconds
  // when time > 0.
  void DrawSubGrid(const LogicGrid& board, GridPos pos, float time, const MarkStyle& style);
  // Each sub-grid holding a mark, drawn at once (a restored board).
  void DrawMarkedSubGrids(const LogicGrid& board, const MarkStyle& style);

 private:
  std::size_t Key(GridPos pos) const noexcept;
  void Fill(const LogicGrid& board, GameObject* title, int category,
            std::vector<Orvek::Platform::Ref<GameObject>>& labels,
            const std::vector<std::vector<std::size_t>>& labelPaths);
  void FillClue(const LogicGrid& board, GameObject* line, int no);

  int categories_ = 0;
  int items_ = 0;
  Orvek::Platform::Ref<GameObject> outer_;
  Orvek::Platform::Ref<GameObject> clueList_;
  Orvek::Platform::Ref<GameObject> rowTitles_;
  Orvek::Platform::Ref<GameObject> columnTitles_;
  // By Key(pos); the null Ref where the key is no cell.
  std::vector<Orvek::Platform::Ref<GameObject>> cells_;
  std::vector<Orvek::Platform::Ref<Image>> marks_;
  std::unordered_map<const GameObject*, std::size_t> cellKeys_;
  // [vcat * categories + hcat]
  std::vector<Orvek::Platform::Ref<GameObject>> subGrids_;
  // [category * items + idx]
  std::vector<Orvek::Platform::Ref<GameObject>> rowLabels_;
  std::vector<Orvek::Platform::Ref<GameObject>> columnLabels_;
  std::vector<Orvek::Platform::Ref<GameObject>> clueLines_;
  std::unordered_map<const GameObject*, int> clueNos_;
};

}  // namespace LogicPuzzle
