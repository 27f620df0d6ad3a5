#pragma once
// A small label naming what an icon button does and its key ("Undo (Ctrl+Z)"), shown
// above the button once the mouse has rested on it for half a second, below it when
// there is no room above; gone when the mouse leaves or presses. Touch never hovers,
// so phones never see one.
//
// Ownership: a component on the button's object; the label is an object of the same
// canvas, made on first use and destroyed with this component. Main thread only.
#include <string>

#include "engine/fields.h"
#include "engine/scene.h"

namespace LogicPuzzle {

class Tooltip final : public Orvek::Platform::Component {
 public:
  std::string text;                      // a text id
  static constexpr float kDelay = 0.5f;  // seconds

  bool Shown() const;
  // The label object once made (a child of the canvas); null before.
  Orvek::Platform::GameObject* Label() const { return tip_.Get(); }

  void VisitFields(Orvek::Platform::FieldVisitor& v) override;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  float rested_ = 0;
  bool dismissed_ = false;  // clicked: no label again until the mouse leaves
  Orvek::Platform::Ref<Orvek::Platform::GameObject> tip_;
  void Show();
  void Hide();
};

}  // namespace LogicPuzzle
