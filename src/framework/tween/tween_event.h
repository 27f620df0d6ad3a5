#pragma once
// Applies nothing: keeps time so onFinished fires after its delay and duration.
#include "framework/tween/tween.h"

namespace Orvek {

class TweenEvent : public Tween {
 protected:
  void OnSetValue(float /*par*/) override {}
};

}  // namespace Orvek
