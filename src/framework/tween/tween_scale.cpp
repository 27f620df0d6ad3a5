/*
 * Blends the scale per axis and writes it straight to the tween's own object.
 */
#include "framework/tween/tween_scale.h"

namespace Orvek {

namespace {
const Platform::ComponentRegistrar<TweenScale> kReg("TweenScale", [](auto& t) { t.template Base<Tween>(); });
}

void TweenScale::CaptureFrom() { Object()->SetLocalScale(from); }

void TweenScale::OnSetValue(float par) {
  const float q = 1.0f - par;
  // Par is not clamped: from 1 to 2, par 1.2 gives 2.2.
  Object()->SetLocalScale({from.x * q + to.x * par, from.y * q + to.y * par, from.z * q + to.z * par});
}

void TweenScale::VisitFields(Platform::FieldVisitor& v) {
  Tween::VisitFields(v);
  v.Field("from", from);
  v.Field("to", to);
}

}  // namespace Orvek
