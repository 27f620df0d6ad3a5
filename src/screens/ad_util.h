#pragma once
// The ad service as the game uses it: one initialisation per process, the interstitial
// and the rewarded ad unit with the ad currently loaded for each, and the callbacks of
// the rewarded ad that is showing.
//
// Process-wide state, main thread only. The service's own reports (initialisation
// finished, interstitial closed, reward earned, rewarded failed) may arrive on any
// thread; they are handed to the main-thread queue before they touch this state.
//
// Ownership: the ad objects are shared with the installed service (platform/ads.h).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"

namespace LogicPuzzle {

class AdUtil {
 public:
  AdUtil() = delete;

  // Initialisation has been asked of the service.
  static bool doInitialize;
  // The service reported that initialisation finished.
  static bool isInitialized;
  // Callbacks waiting for initialisation, in the order given.
  static std::vector<std::function<void()>> events;

  // The first non-empty id set stays.
  static std::string interstitialAdUnitId;
  static std::shared_ptr<Orvek::Platform::Ads::IInterstitialAd> interstitialAd;
  static std::string rewardedAdUnitId;
  static std::shared_ptr<Orvek::Platform::Ads::IRewardedAd> rewardedAd;

  // What the showing rewarded ad runs on its reports; kept after use.
  static std::function<void()> actEarnedReward;
  static std::function<void()> actFailedReward;

  // Runs act (may be empty) once the service is initialised: now when it already is,
  // otherwise after initialisation in the order given. The first call starts it.
  static void Initialize(std::function<void()> act);

  // Keep the unit id unless one is set already, then load the first ad of that kind
  // once the service is ready. An empty id sets nothing.
  static void SetInterstitialAdUnitId(const std::string& id);
  static void SetRewardedAdUnitId(const std::string& id);

  // Replace the current interstitial by a newly loading one.
  static void RequestAndLoadInterstitialAd();
  // Creates and loads the rewarded ad of the process.
  static void RequestAndLoadRewardedAd();

  // Shows the loaded interstitial; false when none is loaded.
  static bool ShowInterstitialAd();
  // Shows the loaded rewarded ad with these callbacks, or runs actFailed at once when
  // none is loaded.
  static void ShowRewardedAd(std::function<void()> actReword, std::function<void()> actFailed);

  // The service's reports, on the main thread.
  static void HandIeinterstitialAdClosed();
  static void HandleRewardedAdFailed();
  static void HandleRewardedAdEarnedReward();

  // Back to the state at process start; reports still on their way from before are
  // dropped when they arrive (tests).
  static void Reset();
};

}  // namespace LogicPuzzle
