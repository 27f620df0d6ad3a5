/*
 * Test doubles for the ad interfaces: calls are counted or recorded, and the test decides when
 * each callback fires. Banner, interstitial, rewarded and initialisation callbacks go through
 * FireAll, which runs them on a second thread and returns once they are done. Video-ad reports
 * take another path: Deliver posts them to the main queue, and listeners hear them when that queue
 * is drained.
 */
#include "engine/headless/fake_ads.h"

#include <algorithm>
#include <thread>

#include "platform/tasks.h"

namespace Orvek::Platform::Headless {

// The join makes the call synchronous, so fn may capture the caller's locals by reference, as
// FireAll does. A callback that waits for the calling thread would deadlock.
void RunOnOtherThread(const std::function<void()>& fn) {
  std::thread t(fn);
  t.join();
}

namespace {
void FireAll(const std::vector<std::function<void()>>& fns) {
  RunOnOtherThread([&] {
    for (const auto& f : fns)
      if (f) f();
  });
}
}  // namespace

void FakeBanner::ReportLoaded(float heightPixels) {
  height_ = heightPixels;
  FireAll(onLoaded_);
}

void FakeInterstitial::Load() {
  ++loadCalls;
  loaded_ = loadSucceeds;
}

void FakeInterstitial::Show() {
  if (IsLoaded()) ++shows;
}

// The flag drops before the callbacks run, so a callback sees IsLoaded as false and a Load made
// from it is not undone afterwards.
void FakeInterstitial::ReportClosed() {
  loaded_ = false;
  FireAll(onClosed_);
}

void FakeRewarded::Load() {
  ++loadCalls;
  loaded_ = loadSucceeds;
}

void FakeRewarded::Show() {
  if (loaded_) ++shows;
}

void FakeRewarded::ReportEarnedReward() { FireAll(onEarned_); }
void FakeRewarded::ReportFailedToShow() { FireAll(onFailed_); }

void FakeAdService::Initialize(std::function<void()> onComplete) {
  ++initializeCalls;
  pendingInit_.push_back(std::move(onComplete));
}

// Takes the list first, so each callback fires once and an Initialize made from a callback waits
// for the next call.
void FakeAdService::CompleteInitialization() {
  auto pending = std::move(pendingInit_);
  pendingInit_.clear();
  FireAll(pending);
}

void FakeAdService::RunOnMainThread(std::function<void()> action) { MainQueue()->Post(std::move(action)); }

std::shared_ptr<Ads::IBannerView> FakeAdService::CreateBanner(const std::string& unitId, Ads::BannerSize size,
                                                              Ads::BannerPosition position) {
  auto b = std::make_shared<FakeBanner>();
  b->unitId = unitId;
  b->size = size;
  b->position = position;
  banners.push_back(b);
  return b;
}

std::shared_ptr<Ads::IInterstitialAd> FakeAdService::CreateInterstitial(const std::string& unitId) {
  auto a = std::make_shared<FakeInterstitial>();
  a->unitId = unitId;
  a->loadSucceeds = loadSucceeds;
  interstitials.push_back(a);
  return a;
}

std::shared_ptr<Ads::IRewardedAd> FakeAdService::CreateRewarded(const std::string& unitId) {
  auto a = std::make_shared<FakeRewarded>();
  a->unitId = unitId;
  a->loadSucceeds = loadSucceeds;
  rewardeds.push_back(a);
  return a;
}

// Null and repeats are ignored, so a listener gets each report once.
void FakeVideoAdService::AddListener(Ads::IVideoAdListener* l) {
  if (l && std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void FakeVideoAdService::RemoveListener(Ads::IVideoAdListener* l) { std::erase(listeners_, l); }

void FakeVideoAdService::SetReady(const std::string& placementId, bool ready) {
  if (ready)
    ready_.insert(placementId);
  else
    ready_.erase(placementId);
}

void FakeVideoAdService::Deliver(std::function<void(Ads::IVideoAdListener&)> report) {
  // The weak copy of alive_ expires with the service, so a report drained later returns before it
  // touches this.
  MainQueue()->Post([this, alive = std::weak_ptr<int>(alive_), report = std::move(report)] {
    if (alive.expired()) return;
    // Works on a copy because a listener may add or remove others when called. The lookup below
    // skips one removed meanwhile: if A removes B, B is not called.
    const auto listeners = listeners_;
    for (auto* l : listeners)
      if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) report(*l);
  });
}

void FakeVideoAdService::ReportReady(const std::string& p) {
  Deliver([p](Ads::IVideoAdListener& l) { l.OnVideoAdReady(p); });
}
void FakeVideoAdService::ReportError(const std::string& m) {
  Deliver([m](Ads::IVideoAdListener& l) { l.OnVideoAdError(m); });
}
void FakeVideoAdService::ReportStarted(const std::string& p) {
  Deliver([p](Ads::IVideoAdListener& l) { l.OnVideoAdStarted(p); });
}
void FakeVideoAdService::ReportFinished(const std::string& p, Ads::ShowResult r) {
  Deliver([p, r](Ads::IVideoAdListener& l) { l.OnVideoAdFinished(p, r); });
}

}  // namespace Orvek::Platform::Headless
