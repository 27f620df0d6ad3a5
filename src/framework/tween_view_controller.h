#pragma once
// A screen whose transitions are tweens: each transition plays the tweens of its
// label on the screen's object and its active descendants, and is over once none of
// them is playing. A screen without tweens of a label ends that transition at once;
// an empty label plays and waits for every tween on the screen.
#include <string>

#include "framework/view_controller.h"

namespace Orvek {

class TweenViewController : public ViewController {
 public:
  std::string PushLabel = "Push";
  std::string UncoverLabel = "Uncover";
  std::string SwapInLabel = "SwapIn";
  std::string PopLabel = "Pop";
  std::string CoverLabel = "Cover";
  std::string SwapOutLabel = "SwapOut";

  // "" for a type without a label.
  std::string GetTransitionType2Label(TransitionType type) const;

  void TransitionStart(TransitionType type) override;
  bool TransitionUpdate(TransitionType type) override;

  void VisitFields(Platform::FieldVisitor& v) override;
};

}  // namespace Orvek
