#pragma once
// Scales an object; the scale jumps to `from` when the tween first applies a value.
#include "framework/tween/tween.h"

namespace Orvek {

class TweenScale : public Tween {
 public:
  Platform::Vec3 from{1, 1, 1};
  Platform::Vec3 to{1, 1, 1};

  void VisitFields(Platform::FieldVisitor& v) override;

 protected:
  void CaptureFrom() override;
  void OnSetValue(float par) override;
};

}  // namespace Orvek
