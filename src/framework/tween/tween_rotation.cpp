#include "framework/tween/tween_rotation.h"

#include <algorithm>
#include <cmath>

namespace Orvek {

namespace {
const Platform::ComponentRegistrar<TweenRotation> kReg("TweenRotation", [](auto& t) { t.template Base<Tween>(); });
}

void TweenRotation::OnSetValue(float par) {
  const float t = std::clamp(par, 0.0f, 1.0f);
  const float q = 1.0f - t;
  if (!quaternionLerp) {
    Object()->SetLocalRotation(
        Platform::QuatFromEuler({from.x * q + to.x * t, from.y * q + to.y * t, from.z * q + to.z * t}));
    return;
  }
  const Platform::Quat a = Platform::QuatFromEuler(from);
  Platform::Quat b = Platform::QuatFromEuler(to);
  // q and -q are the same rotation; taking the one on a's side keeps the sum away from
  // zero, so the normalisation below is always defined.
  if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  Platform::Quat r{a.x * q + b.x * t, a.y * q + b.y * t, a.z * q + b.z * t, a.w * q + b.w * t};
  const float len = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  r = {r.x / len, r.y / len, r.z / len, r.w / len};
  Object()->SetLocalRotation(r);
}

void TweenRotation::VisitFields(Platform::FieldVisitor& v) {
  Tween::VisitFields(v);
  v.Field("from", from);
  v.Field("to", to);
  v.Field("quaternionLerp", quaternionLerp);
}

}  // namespace Orvek
