/*
 * Registers the tween that only keeps time, based on Tween.
 */
#include "framework/tween/tween_event.h"

namespace Orvek {

namespace {
const Platform::ComponentRegistrar<TweenEvent> kReg("TweenEvent", [](auto& t) { t.template Base<Tween>(); });
}

}  // namespace Orvek
