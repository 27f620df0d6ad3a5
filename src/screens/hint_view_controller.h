#pragma once
// The hint dialog: shows the hint's sentence over the game. However it closes (the
// back key, its close control, or the "back" the game sends when a cell is tapped),
// it closes through OnBack, which then runs the game's apply action ("act").
//
// Ownership: owned by its scene object; the label is borrowed from its own tree; the
// action is shared with the game screen that made it. Main thread only.
#include "engine/ui_graphics.h"
#include "framework/tween_view_controller.h"

namespace LogicPuzzle {

class HintViewController : public Orvek::TweenViewController {
 public:
  Orvek::Platform::Ref<Orvek::Platform::TextLabel> hintText;

  // Closes, then runs "act" when it holds an action, then plays the click.
  BackResult OnBack() override;

  void VisitFields(Orvek::Platform::FieldVisitor& v) override;

 protected:
  void OnShow() override;
};

}  // namespace LogicPuzzle
