/*
 * Blends an opacity between two values and writes it to the target looked up once, before the
 * first value is applied.
 */
#include "framework/tween/tween_alpha.h"

namespace Orvek {

namespace {
const Platform::ComponentRegistrar<TweenAlpha> kReg("TweenAlpha", [](auto& t) { t.template Base<Tween>(); });
}

void TweenAlpha::CaptureFrom() {
  canvasGroup = Object()->GetComponent<Platform::WidgetGroup>();
  if (!canvasGroup) graphic = Object()->GetComponent<Platform::Graphic>();
}

void TweenAlpha::OnSetValue(float par) {
  // Not clamped: from 0 to 1, an overshooting par of 1.1 gives 1.1.
  const float v = (1.0f - par) * from + par * to;
  if (Platform::WidgetGroup* g = canvasGroup.Get()) {
    g->SetAlpha(v);
  } else if (Platform::Graphic* w = graphic.Get()) {
    // Only alpha changes; the other channels keep their current values.
    Platform::Rgba c = w->Color();
    c.a = v;
    w->SetColor(c);
  }
}

void TweenAlpha::VisitFields(Platform::FieldVisitor& v) {
  Tween::VisitFields(v);
  v.Field("from", from);
  v.Field("to", to);
}

}  // namespace Orvek
