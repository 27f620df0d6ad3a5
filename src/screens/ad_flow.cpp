/*
 * Turns the game screen's result strings into ad requests and turns the ads' outcomes into dialogs
 * and a refilled hint allowance. Requests go to AdUtil or to the video-ad service, each standing
 * in when the other has nothing to show. Rewarded outcomes come back through the callbacks given
 * to AdUtil or through OnVideoAdFinished, and both end in FinishReword or FailedReword. The
 * request count and the registered listener are shared by all flows, so they carry over from one
 * screen to the next.
 */
#include "screens/ad_flow.h"

#include <utility>

#include "platform/settings.h"
#include "screens/ad_util.h"
#include "screens/build_settings.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

namespace Ads = Orvek::Platform::Ads;
namespace Settings = Orvek::Platform::Settings;
using Orvek::TextData;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonValue;

namespace {

std::int32_t adCount = 0;
// The flow registered as the video-ad service's game listener, if any.
AdFlow* listening = nullptr;

JsonObject DialogArgs(const char* titleId, const char* messageId) {
  return JsonObject{{"title", JsonValue(TextData::Text(titleId))}, {"message", JsonValue(TextData::Text(messageId))}};
}

}  // namespace

std::int32_t HintAllowance::Read() { return Settings::GetInt(kKey, kFull); }

void HintAllowance::Store(std::int32_t count) { Settings::SetInt(kKey, count); }

// self_ owns a small cell holding this pointer, not the flow itself. Callbacks keep weak pointers
// to the cell, which expire when the flow is destroyed.
AdFlow::AdFlow(AdFlowScreen& screen, std::string videoAdsGameId, std::string videoAdsPlacementId)
    : screen_(screen),
      videoAdsGameId_(std::move(videoAdsGameId)),
      videoAdsPlacementId_(std::move(videoAdsPlacementId)),
      self_(std::make_shared<AdFlow*>(this)) {}

// Unregisters here too, so neither the service nor listening keeps a pointer to a destroyed flow.
AdFlow::~AdFlow() { Leave(); }

void AdFlow::Enter(const std::string& interstitialAdUnitId, const std::string& rewardedAdUnitId) {
  AdUtil::SetInterstitialAdUnitId(interstitialAdUnitId);
  AdUtil::SetRewardedAdUnitId(rewardedAdUnitId);
  if (listening != this) {
    if (listening) Ads::VideoService().RemoveListener(listening);
    Ads::VideoService().AddListener(this);
    listening = this;
  }
  Ads::VideoService().Initialize(videoAdsGameId_);
}

void AdFlow::Leave() {
  // If a newer flow has entered meanwhile, this one was already removed; returning here keeps the
  // newer registration intact.
  if (listening != this) return;
  Ads::VideoService().RemoveListener(this);
  listening = nullptr;
}

bool AdFlow::IsListening() const noexcept { return listening == this; }

std::int32_t AdFlow::AdCount() noexcept { return adCount; }
void AdFlow::ResetAdCount() noexcept { adCount = 0; }

// True means the string was recognised, not that an ad was shown: "InterstitialAd" with ads off
// returns true and leaves adCount unchanged.
bool AdFlow::OnResult(const JsonValue& value) {
  if (!value.IsString()) return false;
  const std::string& s = value.AsString();
  if (s == "RewardedAd") {
    RequestRewarded();
  } else if (s == "InterstitialAd") {
    if (BuildSettings::Current().AdsEnabled()) RequestInterstitial();
  } else if (s == "HideRewardedAd") {
    screen_.SetHintCount(HintAllowance::kFull);
  } else {
    return false;
  }
  return true;
}

bool AdFlow::LimitsHints() { return BuildSettings::Current().AdsEnabled(); }

bool AdFlow::OfferRefill(std::int32_t hintCount) {
  if (hintCount > 0 || !LimitsHints()) return false;
  screen_.PushScreen("AddHint", std::nullopt);
  return true;
}

bool AdFlow::UnlocksHint(std::int32_t hidePresses) {
  return hidePresses == BuildSettings::Current().addHintUnlockCount;
}

void AdFlow::RequestRewarded() {
  ++adCount;
  // Requests 4, 8, 12 and so on try the video first; if it is not ready, the same request goes on
  // to the rewarded ad without being counted again.
  if (adCount % 4 == 0 && ShowVideoReword()) return;  // the listener reports the outcome
  // The rewarded ad's callbacks outlive this screen; a swapped-out screen ignores them.
  std::weak_ptr<AdFlow*> alive = self_;
  AdUtil::ShowRewardedAd(
      [alive] {
        if (auto self = alive.lock()) (*self)->FinishReword();
      },
      [alive] {
        // The video is the fallback for a rewarded ad that is not loaded or fails to show. The
        // failure dialog appears only when the video is not ready either.
        if (auto self = alive.lock())
          if (!(*self)->ShowVideoReword()) (*self)->FailedReword();
      });
}

void AdFlow::RequestInterstitial() {
  ++adCount;
  if (adCount % 4 == 0 && ShowVideoInterstitial()) return;
  // The video also stands in when no interstitial is loaded. If neither is ready, nothing is shown
  // and the player gets no message.
  if (!AdUtil::ShowInterstitialAd()) ShowVideoInterstitial();
}

bool AdFlow::ShowVideoInterstitial() {
  if (!Ads::VideoService().IsReady(kInterstitialVideoPlacement)) return false;
  Ads::VideoService().Show(kInterstitialVideoPlacement);
  return true;
}

bool AdFlow::ShowVideoReword() {
  if (!Ads::VideoService().IsReady(videoAdsPlacementId_)) return false;
  Ads::VideoService().Show(videoAdsPlacementId_);
  return true;
}

void AdFlow::FinishReword() {
  screen_.PushScreen("CommonDialog", DialogArgs("SUCCESS", "SHOWADEARN"));
  screen_.SetHintCount(HintAllowance::kFull);
}

void AdFlow::FailedReword() { screen_.PushScreen("CommonDialog", DialogArgs("FAILURE", "SHOWADFAILED")); }

void AdFlow::OnVideoAdReady(const std::string&) {}
void AdFlow::OnVideoAdError(const std::string&) {}
void AdFlow::OnVideoAdStarted(const std::string&) {}

void AdFlow::OnVideoAdFinished(const std::string& placementId, Ads::ShowResult result) {
  // An interstitial video ends here as well; with the default placements, "video" differs from
  // "rewardedVideo", so it neither refills hints nor opens a dialog.
  if (placementId != videoAdsPlacementId_) return;
  // Any result other than Finished counts as a failure and leaves the allowance as it was.
  if (result == Ads::ShowResult::Finished)
    FinishReword();
  else
    FailedReword();
}

}  // namespace LogicPuzzle
