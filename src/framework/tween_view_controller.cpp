/*
 * Maps each transition type to a label, plays the tweens carrying it and reports the end when none
 * is enabled any more. The enabled tweens are the only record of a running transition, so start
 * and update must be given the same type.
 */
#include "framework/tween_view_controller.h"

#include "framework/tween/tween.h"

namespace Orvek {

namespace {
const Platform::ComponentRegistrar<TweenViewController> kTweenViewType(
    "TweenViewController", [](Platform::ComponentTypeBuilder<TweenViewController>& t) { t.Base<ViewController>(); });
}

std::string TweenViewController::GetTransitionType2Label(TransitionType type) const {
  switch (type) {
    case TransitionType::Push: return PushLabel;
    case TransitionType::Uncover: return UncoverLabel;
    case TransitionType::SwapIn: return SwapInLabel;
    case TransitionType::Pop: return PopLabel;
    case TransitionType::Cover: return CoverLabel;
    case TransitionType::SwapOut: return SwapOutLabel;
    // For tree-wide calls an empty label matches every tween, not none.
    default: return "";
  }
}

void TweenViewController::TransitionStart(TransitionType type) {
  // Activate first: without wakeup, tweens that are inactive are skipped with a warning.
  Object()->SetActive(true);
  Tween::TargetPlayLabel(Object(), GetTransitionType2Label(type), true, false);
}

bool TweenViewController::TransitionUpdate(TransitionType type) {
  return !Tween::TargetIsPlaying(Object(), GetTransitionType2Label(type), true);
}

void TweenViewController::VisitFields(Platform::FieldVisitor& v) {
  ViewController::VisitFields(v);
  v.Field("PushLabel", PushLabel);
  v.Field("UncoverLabel", UncoverLabel);
  v.Field("SwapInLabel", SwapInLabel);
  v.Field("PopLabel", PopLabel);
  v.Field("CoverLabel", CoverLabel);
  v.Field("SwapOutLabel", SwapOutLabel);
}

}  // namespace Orvek
