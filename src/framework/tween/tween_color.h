#pragma once
// Tints the drawable widgets of an object (and, with isRecusive, of its active
// descendants): either sets their colour, or multiplies it with the colour each had
// when the tween first applied a value.
#include <utility>
#include <vector>

#include "engine/ui_graphics.h"
#include "framework/tween/tween.h"

namespace Orvek {

class TweenColor : public Tween {
 public:
  Platform::Rgba from{1, 1, 1, 1};
  Platform::Rgba to{1, 1, 1, 1};
  bool isOverride = false;
  bool isRecusive = true;

  void VisitFields(Platform::FieldVisitor& v) override;

 protected:
  void CaptureFrom() override;
  void OnSetValue(float par) override;

 private:
  // Widgets added after the capture are not tinted.
  std::vector<std::pair<Platform::Ref<Platform::Graphic>, Platform::Rgba>> childGraps;
};

}  // namespace Orvek
