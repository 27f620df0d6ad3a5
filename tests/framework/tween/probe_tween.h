#pragma once
// A tween kind that records what the engine hands it.
#include <vector>

#include "framework/tween/tween.h"

namespace TweenTesting {

class ProbeTween : public Orvek::Tween {
 public:
  std::vector<float> values;
  int captures = 0;
  float Time() const { return crntTime; }
  float Direction() const { return timeDelta; }
  void SetDirection(float d) { timeDelta = d; }

 protected:
  void CaptureFrom() override { ++captures; }
  void OnSetValue(float par) override { values.push_back(par); }
};

}  // namespace TweenTesting
