#pragma once
// Opens command URLs timed by the animation: `from` in the first step after a rewind
// in which the value leaves the start, `to` when a forward run applies its end, and
// `tick` once per `interval` seconds of animation time passed. URLs go through the
// dispatcher with the tween's own object as context, so a menu command acts on the
// screen that holds the tween.
#include <string>

#include "framework/tween/tween.h"

namespace Orvek {

class TweenUrlScheme : public Tween {
 public:
  std::string tick;
  std::string from;
  std::string to;
  float interval = 0;

  void VisitFields(Platform::FieldVisitor& v) override;

 protected:
  void OnSetValue(float par) override;

 private:
  // Kept across runs.
  float prevTime = 0;
  float intervalCount = 0;
  bool fromReserved = false;

  void Open(const std::string& url);
};

}  // namespace Orvek
