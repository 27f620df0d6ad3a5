#pragma once
// The player's display choices on the how-to-play page: the text size (three steps,
// each press the next, text_scale.h) and reduced motion (on or off; once chosen here it
// holds over the system's preference, engine/accessibility.h). Each control's label
// says its current choice, which is also how a screen reader names it.
//
// Ownership: a component on the page's root object; the labels are borrowed from the
// same tree. Main thread only.
#include "engine/fields.h"
#include "engine/scene.h"
#include "engine/ui_graphics.h"

namespace LogicPuzzle {

class DisplayOptions final : public Orvek::Platform::Component {
 public:
  Orvek::Platform::Ref<Orvek::Platform::TextLabel> textSizeLabel;
  Orvek::Platform::Ref<Orvek::Platform::TextLabel> motionLabel;

  // The next text size, round to the first; the page grows at once (its TextScaler)
  // and keeps the button in view.
  void OnTextSize();
  // Reduced motion on when it is off now (by the player's or the system's choice), else off.
  void OnReduceMotion();
  // Both labels for the current choices.
  void Refresh();

  void VisitFields(Orvek::Platform::FieldVisitor& v) override;

 protected:
  void OnEnabled() override;
};

}  // namespace LogicPuzzle
