#pragma once
// Fades a widget group, or, when the object has none, a drawable widget's alpha.
#include "engine/ui_graphics.h"
#include "framework/tween/tween.h"

namespace Orvek {

class TweenAlpha : public Tween {
 public:
  float from = 1;
  float to = 1;

  void VisitFields(Platform::FieldVisitor& v) override;

 protected:
  void CaptureFrom() override;
  void OnSetValue(float par) override;

 private:
  Platform::Ref<Platform::Graphic> graphic;
  Platform::Ref<Platform::WidgetGroup> canvasGroup;
};

}  // namespace Orvek
