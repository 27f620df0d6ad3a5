/*
 * Turns applied progress values into opened URLs. The time of the previous value and the uncounted
 * remainder carry over from step to step, so ticks depend on time travelled, not on the number of
 * steps.
 */
#include "framework/tween/tween_url_scheme.h"

#include <cmath>

#include "commands/url_scheme.h"

namespace Orvek {

namespace {
const Platform::ComponentRegistrar<TweenUrlScheme> kReg("TweenUrlScheme", [](auto& t) { t.template Base<Tween>(); });
}

void TweenUrlScheme::Open(const std::string& url) { Utility::UrlScheme::Open(url, {}, Object()); }

void TweenUrlScheme::OnSetValue(float par) {
  // Only arms `from`; a later value above 0 opens it.
  if (par == 0.0f && timeDelta > 0.0f && !from.empty()) {
    fromReserved = true;
  } else if (par > 0.0f && fromReserved) {
    fromReserved = false;
    prevTime = crntTime;
    Open(from);
  }

  if (par == 1.0f && timeDelta > 0.0f && !to.empty()) {
    Open(to);
  } else if (interval > 0.0f && !tick.empty()) {
    // Counted from the time actually travelled, rewinds included.
    intervalCount += std::fabs(prevTime - crntTime);
    // One step can owe several ticks: at interval 0.5, a count of 1.2 opens two and keeps 0.2.
    while (intervalCount > interval) {
      Open(tick);
      intervalCount -= interval;
    }
  }
  prevTime = crntTime;
}

void TweenUrlScheme::VisitFields(Platform::FieldVisitor& v) {
  Tween::VisitFields(v);
  v.Field("tick", tick);
  v.Field("from", from);
  v.Field("to", to);
  v.Field("interval", interval);
}

}  // namespace Orvek
