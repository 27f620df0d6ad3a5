#pragma once
// Rotates an object between two sets of angles in degrees. The progress is clamped to
// 0..1, so overshooting easings stop at the ends instead of spinning past them.
#include "framework/tween/tween.h"

namespace Orvek {

class TweenRotation : public Tween {
 public:
  Platform::Vec3 from{0, 0, 0};
  Platform::Vec3 to{0, 0, 0};
  // Interpolates the two rotations instead of the angles: the shorter way round,
  // never more than half a turn.
  bool quaternionLerp = false;

  void VisitFields(Platform::FieldVisitor& v) override;

 protected:
  void OnSetValue(float par) override;
};

}  // namespace Orvek
