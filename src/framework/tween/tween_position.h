#pragma once
// Moves an object: a widget by its anchored position (so it stays relative to its
// anchors), any other object by its local position.
#include "engine/ui_element.h"
#include "framework/tween/tween.h"

namespace Orvek {

class TweenPosition : public Tween {
 public:
  Platform::Vec3 from{0, 0, 0};
  Platform::Vec3 to{0, 0, 0};

  void VisitFields(Platform::FieldVisitor& v) override;

 protected:
  void CaptureFrom() override;
  void OnSetValue(float par) override;

 private:
  Platform::Ref<Platform::RectTransform> rtrans;
};

}  // namespace Orvek
