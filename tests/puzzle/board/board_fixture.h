#pragma once
// Shared boards and helpers for the board tests.
#include <initializer_list>
#include <string>
#include <vector>

#include "base/json/json_operation.h"
#include "platform/resource_store.h"
#include "puzzle/logic_grid.h"
#include "storage/text_data.h"

namespace LogicPuzzle::Testing {

inline AnswerMatrix Answer(std::initializer_list<std::initializer_list<const char*>> rows) {
  AnswerMatrix m;
  for (auto row : rows) {
    std::vector<CategoryItem> items;
    for (const char* text : row) items.emplace_back(text);
    m.push_back(items);
  }
  return m;
}

inline std::vector<Clue> Clues(std::initializer_list<const char*> texts) {
  std::vector<Clue> clues;
  for (const char* t : texts) clues.emplace_back(t);
  return clues;
}

// Three categories of four items. Answer groups by row; c is numeric and its column is
// deliberately out of order (sorted: c1 c2 c5 c7).
inline AnswerMatrix SmallAnswer() {
  return Answer({{"A1", "B3", "c5"}, {"A2", "B1", "c2"}, {"A3", "B4", "c7"}, {"A4", "B2", "c1"}});
}

inline GridPos Cell(const LogicGrid& g, const char* a, const char* b) {
  return g.GetCrossPosition(CategoryItem(a), CategoryItem(b));
}

inline void Mark(LogicGrid& g, const char* a, const char* b, LogicGrid::CellState s) {
  g.SetCellState(Cell(g, a, b), s);
}

// Everything a player or the hint engine can see of a board: every cell's mark and
// matrix code, the clue marks, the history and the first hint (which also shows the
// order the marks are kept in, since the first wrong mark found comes first).
struct BoardView {
  std::vector<int> marks;
  std::vector<int> codes;
  std::vector<int> clues;
  std::vector<int> history;
  std::string hint;
  bool operator==(const BoardView&) const = default;
};

inline BoardView ViewOf(const LogicGrid& g) {
  BoardView view;
  const int size = g.CountItem() * (g.CountCategory() - 1);
  for (int h = 0; h < size; ++h) {
    for (int v = 0; v < size; ++v) {
      const GridPos p = g.GetInferGridPos(h, v);
      if (!p.IsRegular()) continue;
      view.marks.push_back(static_cast<int>(g.GetCellState(p)));
      view.codes.push_back(g.GetInferGrid(p));
    }
  }
  for (int i = 0; i < g.CountClue(); ++i) view.clues.push_back(static_cast<int>(g.GetClueState(i)));
  for (const auto& e : g.History()) view.history.push_back(e.Serialize());
  if (auto hint = g.GetHint()) {
    view.hint = std::to_string(static_cast<int>(hint->hint)) + hint->ci1.ToString() + hint->ci2.ToString();
    for (const auto& reason : hint->reason) {
      view.hint += Orvek::Utility::JsonOperation::objectToJson(Orvek::Utility::JsonValue(reason));
    }
  }
  return view;
}

// Points the text table at the small table beside the tests, in English.
class FixtureTexts {
 public:
  FixtureTexts() {
    Orvek::Platform::ResourceStore::SetResourceRoot(BOARD_TEXT_DIR);
    Orvek::TextData::Reset();
    Orvek::TextData::ChangeLanguage("en");
  }
  ~FixtureTexts() {
    Orvek::TextData::Reset();
    Orvek::Platform::ResourceStore::SetResourceRoot({});
  }
};

}  // namespace LogicPuzzle::Testing
