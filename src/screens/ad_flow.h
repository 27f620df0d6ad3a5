#pragma once
// The game screen's side of advertising: the ad requests of the process counted
// together, every fourth of them offered to the video-ad service first, the rewarded
// flow with its success and failure dialogs, and the refill of the hint allowance.
//
// The game screen owns one AdFlow and forwards to it: its entry into the stack
// (Enter), the results "RewardedAd", "InterstitialAd" and "HideRewardedAd" (OnResult),
// and its removal from the stack (Leave, also done by the destructor). The flow reaches
// the screen only through AdFlowScreen.
//
// The video-ad service keeps one game listener: a flow that enters replaces the one
// registered before, and a flow that leaves unregisters itself, so a screen that has
// been swapped out never reacts to a report. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/json/json_value.h"
#include "platform/ads.h"

namespace LogicPuzzle {

// What the flow needs of the game screen.
class AdFlowScreen {
 public:
  virtual ~AdFlowScreen() = default;
  // Push the screen `name` on top of this one with these arguments (none: no arguments).
  virtual void PushScreen(const std::string& name, std::optional<Orvek::Utility::JsonObject> args) = 0;
  // Set, show and store the hint allowance (HintAllowance::Store does the storing).
  virtual void SetHintCount(std::int32_t count) = 0;
};

// The hint allowance in the stored settings.
struct HintAllowance {
  static constexpr const char* kKey = "HintCount";
  static constexpr std::int32_t kFull = 10;
  // The stored allowance; kFull when nothing is stored.
  static std::int32_t Read();
  static void Store(std::int32_t count);
};

class AdFlow final : public Orvek::Platform::Ads::IVideoAdListener {
 public:
  static constexpr const char* kRewardedVideoPlacement = "rewardedVideo";
  static constexpr const char* kInterstitialVideoPlacement = "video";

  // screen is borrowed and must outlive the flow.
  AdFlow(AdFlowScreen& screen, std::string videoAdsGameId, std::string videoAdsPlacementId = kRewardedVideoPlacement);
  ~AdFlow() override;
  AdFlow(const AdFlow&) = delete;
  AdFlow& operator=(const AdFlow&) = delete;

  // The screen entered its stack: hand the unit ids to AdUtil, become the video-ad
  // listener and initialise the video-ad service.
  void Enter(const std::string& interstitialAdUnitId, const std::string& rewardedAdUnitId);
  // The screen leaves its stack: stop listening.
  void Leave();
  bool IsListening() const noexcept;

  // Handles "RewardedAd", "InterstitialAd" and "HideRewardedAd"; false for any other value.
  bool OnResult(const Orvek::Utility::JsonValue& value);

  // Whether hints are limited by the allowance: not in a build with ads off.
  static bool LimitsHints();
  // The hint button with the allowance used up opens the add-hint dialog instead of
  // a hint: true when it did so (allowance 0 or below, and hints are limited).
  bool OfferRefill(std::int32_t hintCount);
  // Whether the add-hint dialog closing after this many hide presses refills the
  // allowance without an ad: exactly the build's unlock count, no more, no fewer.
  static bool UnlocksHint(std::int32_t hidePresses);

  // Show the video placement when it is ready; whether it was shown.
  bool ShowVideoInterstitial();
  bool ShowVideoReword();
  // The success dialog and a full allowance.
  void FinishReword();
  // The failure dialog; the allowance stays.
  void FailedReword();

  // Ad requests of both kinds since the process started (or since ResetAdCount).
  static std::int32_t AdCount() noexcept;
  static void ResetAdCount() noexcept;

  const std::string& VideoAdsPlacementId() const noexcept { return videoAdsPlacementId_; }

  // ---- the video-ad service's reports (main thread)
  void OnVideoAdReady(const std::string& placementId) override;
  void OnVideoAdError(const std::string& message) override;
  void OnVideoAdStarted(const std::string& placementId) override;
  void OnVideoAdFinished(const std::string& placementId, Orvek::Platform::Ads::ShowResult result) override;

 private:
  AdFlowScreen& screen_;
  std::string videoAdsGameId_;
  std::string videoAdsPlacementId_;
  // Still alive when a callback handed to AdUtil runs.
  std::shared_ptr<AdFlow*> self_;

  void RequestRewarded();
  void RequestInterstitial();
};

}  // namespace LogicPuzzle
