/*
 * Blends between two points and writes the result through the RectTransform if the capture found
 * one, otherwise as the object's local position.
 */
#include "framework/tween/tween_position.h"

namespace Orvek {

namespace {
const Platform::ComponentRegistrar<TweenPosition> kReg("TweenPosition", [](auto& t) { t.template Base<Tween>(); });
}

void TweenPosition::CaptureFrom() { rtrans = Object()->GetComponent<Platform::RectTransform>(); }

void TweenPosition::OnSetValue(float par) {
  const float q = 1.0f - par;
  // Easings may overshoot: from 0 to 100, par 1.1 gives 110.
  const Platform::Vec3 v{from.x * q + to.x * par, from.y * q + to.y * par, from.z * q + to.z * par};
  if (Platform::RectTransform* rt = rtrans.Get())
    rt->SetAnchoredPosition3D(v);
  else
    Object()->SetLocalPosition(v);
}

void TweenPosition::VisitFields(Platform::FieldVisitor& v) {
  Tween::VisitFields(v);
  v.Field("from", from);
  v.Field("to", to);
}

}  // namespace Orvek
