#pragma once
// Shared boards and helpers for the board tests.
#include <initializer_list>
#include <string>
#include <vector>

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
