#pragma once
// Keeps a stretched panel readable in a wide window: once the object's rectangle is so
// wide that the panel would be wider than maxWidth, the panel is centred at maxWidth
// instead; in narrower windows it stretches as its template made it. Applied whenever
// the object's rectangle changes size.
//
// Ownership: a component on the panel's parent; the panel is borrowed from the same tree.
// Main thread only.
#include "engine/fields.h"
#include "engine/ui_element.h"

namespace LogicPuzzle {

class WidthLimit final : public Orvek::Platform::UiComponent {
 public:
  WidthLimit() : UiComponent(Kind::SizeListener) {}

  Orvek::Platform::Ref<Orvek::Platform::RectTransform> panel;
  float maxWidth = 1800;  // layout units

  void Apply();
  // Whether the panel is held at maxWidth now.
  bool Limited() const noexcept { return limited_; }

  void OnRectSizeChanged() override { Apply(); }
  void VisitFields(Orvek::Platform::FieldVisitor& v) override;

 private:
  bool recorded_ = false, limited_ = false;
  Orvek::Platform::Vec2 anchorMin_, anchorMax_, sizeDelta_;
};

}  // namespace LogicPuzzle
