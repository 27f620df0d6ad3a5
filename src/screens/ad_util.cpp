#include "screens/ad_util.h"

#include <atomic>
#include <cstdint>
#include <utility>

#include "platform/tasks.h"

namespace LogicPuzzle {

namespace Ads = Orvek::Platform::Ads;

bool AdUtil::doInitialize = false;
bool AdUtil::isInitialized = false;
std::vector<std::function<void()>> AdUtil::events;
std::string AdUtil::interstitialAdUnitId;
std::shared_ptr<Ads::IInterstitialAd> AdUtil::interstitialAd;
std::string AdUtil::rewardedAdUnitId;
std::shared_ptr<Ads::IRewardedAd> AdUtil::rewardedAd;
std::function<void()> AdUtil::actEarnedReward;
std::function<void()> AdUtil::actFailedReward;

namespace {

// Bumped by Reset: a report that was posted before carries an older value and is dropped.
std::atomic<std::uint32_t> generation{0};

// Reports come on the service's threads; everything they do happens on the main thread.
void OnMainThread(void (*handler)()) {
  Orvek::Platform::MainQueue()->Post([handler, g = generation.load()] {
    if (g == generation.load()) handler();
  });
}

void InitializationFinished() {
  AdUtil::isInitialized = true;
  // A callback may call Initialize again, which now runs it at once instead of queueing.
  auto pending = std::move(AdUtil::events);
  AdUtil::events.clear();
  for (auto& act : pending)
    if (act) act();
}

}  // namespace

void AdUtil::Initialize(std::function<void()> act) {
  if (act) {
    if (isInitialized)
      act();
    else
      events.push_back(std::move(act));
  }
  if (doInitialize) return;
  doInitialize = true;
  Ads::Service().Initialize([] { OnMainThread(&InitializationFinished); });
}

void AdUtil::SetInterstitialAdUnitId(const std::string& id) {
  if (!interstitialAdUnitId.empty() || id.empty()) return;
  interstitialAdUnitId = id;
  Initialize(&RequestAndLoadInterstitialAd);
}

void AdUtil::SetRewardedAdUnitId(const std::string& id) {
  if (!rewardedAdUnitId.empty() || id.empty()) return;
  rewardedAdUnitId = id;
  Initialize(&RequestAndLoadRewardedAd);
}

void AdUtil::RequestAndLoadInterstitialAd() {
  if (interstitialAd) interstitialAd->Destroy();
  interstitialAd = Ads::Service().CreateInterstitial(interstitialAdUnitId);
  if (!interstitialAd) return;
  interstitialAd->SubscribeClosed([] { OnMainThread(&HandIeinterstitialAdClosed); });
  interstitialAd->Load();
}

void AdUtil::RequestAndLoadRewardedAd() {
  rewardedAd = Ads::Service().CreateRewarded(rewardedAdUnitId);
  if (!rewardedAd) return;
  rewardedAd->SubscribeEarnedReward([] { OnMainThread(&HandleRewardedAdEarnedReward); });
  rewardedAd->SubscribeFailedToShow([] { OnMainThread(&HandleRewardedAdFailed); });
  rewardedAd->Load();
}

bool AdUtil::ShowInterstitialAd() {
  if (!interstitialAd || !interstitialAd->IsLoaded()) return false;
  interstitialAd->Show();
  return true;
}

void AdUtil::ShowRewardedAd(std::function<void()> actReword, std::function<void()> actFailed) {
  if (rewardedAd && rewardedAd->IsLoaded()) {
    actEarnedReward = std::move(actReword);
    actFailedReward = std::move(actFailed);
    rewardedAd->Show();
  } else if (actFailed) {
    actFailed();
  }
}

void AdUtil::HandIeinterstitialAdClosed() {
  // RequestAndLoadInterstitialAd destroys the one that was shown.
  RequestAndLoadInterstitialAd();
}

void AdUtil::HandleRewardedAdFailed() {
  // A copy: the callback may show another ad, which replaces the stored callbacks.
  if (auto act = actFailedReward) act();
}

void AdUtil::HandleRewardedAdEarnedReward() {
  if (auto act = actEarnedReward) act();
}

void AdUtil::Reset() {
  ++generation;
  doInitialize = false;
  isInitialized = false;
  events.clear();
  interstitialAdUnitId.clear();
  interstitialAd.reset();
  rewardedAdUnitId.clear();
  rewardedAd.reset();
  actEarnedReward = nullptr;
  actFailedReward = nullptr;
}

}  // namespace LogicPuzzle
