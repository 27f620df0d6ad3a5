/*
 * Records the widgets and their colours at capture, then on each step blends the two end colours
 * channel by channel and writes the outcome to the widgets that still exist.
 */
#include "framework/tween/tween_color.h"

namespace Orvek {

namespace {
const Platform::ComponentRegistrar<TweenColor> kReg("TweenColor", [](auto& t) { t.template Base<Tween>(); });
}

void TweenColor::CaptureFrom() {
  childGraps.clear();
  const auto widgets = isRecusive ? Object()->GetComponentsInChildren<Platform::Graphic>(false)
                                  : Object()->GetComponents<Platform::Graphic>();
  // The captured colour stays the factor for every step; multiplying the current colour instead
  // would compound, so a tint of 0.5 applied twice would leave 0.25.
  for (Platform::Graphic* g : widgets) childGraps.emplace_back(g, g->Color());
}

void TweenColor::OnSetValue(float par) {
  const float q = 1.0f - par;
  const Platform::Rgba c{from.r * q + to.r * par, from.g * q + to.g * par, from.b * q + to.b * par,
                         from.a * q + to.a * par};
  for (const auto& [ref, captured] : childGraps) {
    Platform::Graphic* g = ref.Get();
    // A widget may have been destroyed since the capture.
    if (!g) continue;
    if (isOverride)
      g->SetColor(c);
    else
      g->SetColor({c.r * captured.r, c.g * captured.g, c.b * captured.b, c.a * captured.a});
  }
}

void TweenColor::VisitFields(Platform::FieldVisitor& v) {
  Tween::VisitFields(v);
  v.Field("from", from);
  v.Field("to", to);
  v.Field("isOverride", isOverride);
  v.Field("isRecusive", isRecusive);
}

}  // namespace Orvek
