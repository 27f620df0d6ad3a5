#pragma once
// The add-hint dialog, opened when the hint allowance is used up: its watch-ad control
// closes it and asks the game for a rewarded ad. A hidden control counts presses; closing
// after exactly the unlock count of them refills the allowance without an ad.
//
// Ownership: owned by its scene object. Main thread only.
#include <cstdint>

#include "framework/tween_view_controller.h"

namespace LogicPuzzle {

class AddHintViewController : public Orvek::TweenViewController {
 public:
  // Presses of the hidden control that unlock the free refill (the build setting
  // "addHintUnlockCount"); compared for equality, so pressing on past it locks the
  // refill again.
  static std::int32_t UnlockCount();

  // Presses of the hidden control in this opening of the dialog.
  std::int32_t hideCount = 0;

  // Closes (through OnBack), then sends "RewardedAd".
  void OnShowAd();
  void OnHide();
  // Sends "HideRewardedAd" first when hideCount equals the unlock count, then closes.
  BackResult OnBack() override;
};

}  // namespace LogicPuzzle
