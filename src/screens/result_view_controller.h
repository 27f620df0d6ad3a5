#pragma once
// The result screen, pushed over the game when the board is solved: the level, the
// play time and the solution as a table (one line per category, one column per answer
// group). OK and back both request an interstitial, close and ask for the next puzzle.
// The game adds the difficulty, the code, a new best time ("best") and the hints the
// game used ("hints": a line under the best time's, saying best times count only
// solves without them).
//
// Ownership: owned by its scene object. The board is shared with the game screen that
// handed it over ("grid"); the labels and the table line are borrowed from the
// screen's own tree. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/ui_graphics.h"
#include "framework/tween_view_controller.h"
#include "puzzle/logic_grid.h"

namespace LogicPuzzle {

class ResultViewController : public Orvek::TweenViewController {
 public:
  Orvek::Platform::Ref<Orvek::Platform::TextLabel> titleText;
  Orvek::Platform::Ref<Orvek::Platform::TextLabel> timeText;
  // The first line of the table and the original of the others; its child "Cell" is
  // the original of the answer cells.
  Orvek::Platform::Ref<Orvek::Platform::GameObject> LEntry;

  std::shared_ptr<LogicGrid> logicGrid;
  std::int32_t categoryCount = 0;
  std::int32_t itemCount = 0;

  void OnOK();
  BackResult OnBack() override;
  // Category cat's name in obj's "Title", and in "C0", "C1", ... the items of that
  // category in the order of the answer groups.
  void SetCategoryName(Orvek::Platform::GameObject* obj, int cat);
  // The line of the hints used, made beside the best time's line.
  void ShowHintsUsed(Orvek::Platform::GameObject& bestLine, const Orvek::Utility::JsonValue& hints);

  void VisitFields(Orvek::Platform::FieldVisitor& v) override;

 protected:
  // Builds the table and plays the fanfare.
  void OnShow() override;
};

}  // namespace LogicPuzzle
