#pragma once
// A message dialog with a title and a message, both given as arguments ("title",
// "message"). It clicks when it opens and again when it closes.
//
// Ownership: owned by its scene object; the labels are borrowed from its own tree.
// Main thread only.
#include "engine/ui_graphics.h"
#include "framework/tween_view_controller.h"

namespace LogicPuzzle {

class CommonDialogViewController : public Orvek::TweenViewController {
 public:
  Orvek::Platform::Ref<Orvek::Platform::TextLabel> title;
  Orvek::Platform::Ref<Orvek::Platform::TextLabel> message;

  BackResult OnBack() override;

  void VisitFields(Orvek::Platform::FieldVisitor& v) override;

 protected:
  void OnShow() override;
};

}  // namespace LogicPuzzle
