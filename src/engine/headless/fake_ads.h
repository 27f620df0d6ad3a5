#pragma once
// Ad services for tests: they load, show and report on cue. The ad service reports
// from a thread of its own, as real services do, so game code that forgets to hop to
// the main thread is caught; the video-ad service delivers its reports through the
// main-thread queue (at the next frame).
//
// Ownership: the services keep every ad they created (shared), for inspection.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/ads.h"

namespace Orvek::Platform::Headless {

// Runs fn on a new thread and waits for it.
void RunOnOtherThread(const std::function<void()>& fn);

class FakeBanner final : public Ads::IBannerView {
 public:
  std::string unitId;
  Ads::BannerSize size{};
  Ads::BannerPosition position{};
  int loadCalls = 0;
  bool destroyed = false;

  void SubscribeLoaded(std::function<void()> f) override { onLoaded_.push_back(std::move(f)); }
  void Load() override { ++loadCalls; }
  float HeightInPixels() const override { return height_; }
  void Destroy() override { destroyed = true; }
  // The banner shows with this height; the report comes from another thread.
  void ReportLoaded(float heightPixels);

 private:
  float height_ = 0;
  std::vector<std::function<void()>> onLoaded_;
};

class FakeInterstitial final : public Ads::IInterstitialAd {
 public:
  std::string unitId;
  int loadCalls = 0;
  int shows = 0;
  bool destroyed = false;
  bool loadSucceeds = true;  // Load makes it loaded

  void SubscribeClosed(std::function<void()> f) override { onClosed_.push_back(std::move(f)); }
  void Load() override;
  bool IsLoaded() const override { return loaded_ && !destroyed; }
  void Show() override;
  void Destroy() override { destroyed = true; }
  void ReportClosed();

 private:
  bool loaded_ = false;
  std::vector<std::function<void()>> onClosed_;
};

class FakeRewarded final : public Ads::IRewardedAd {
 public:
  std::string unitId;
  int loadCalls = 0;
  int shows = 0;
  bool loadSucceeds = true;

  void SubscribeEarnedReward(std::function<void()> f) override { onEarned_.push_back(std::move(f)); }
  void SubscribeFailedToShow(std::function<void()> f) override { onFailed_.push_back(std::move(f)); }
  void Load() override;
  bool IsLoaded() const override { return loaded_; }
  void Show() override;
  void ReportEarnedReward();
  void ReportFailedToShow();

 private:
  bool loaded_ = false;
  std::vector<std::function<void()>> onEarned_, onFailed_;
};

class FakeAdService final : public Ads::IAdService {
 public:
  int initializeCalls = 0;
  bool loadSucceeds = true;  // given to every ad created from now on
  std::vector<std::shared_ptr<FakeBanner>> banners;
  std::vector<std::shared_ptr<FakeInterstitial>> interstitials;
  std::vector<std::shared_ptr<FakeRewarded>> rewardeds;

  void Initialize(std::function<void()> onComplete) override;
  void RunOnMainThread(std::function<void()> action) override;
  std::shared_ptr<Ads::IBannerView> CreateBanner(const std::string& unitId, Ads::BannerSize size,
                                                 Ads::BannerPosition position) override;
  std::shared_ptr<Ads::IInterstitialAd> CreateInterstitial(const std::string& unitId) override;
  std::shared_ptr<Ads::IRewardedAd> CreateRewarded(const std::string& unitId) override;

  // Calls every pending initialisation callback, from another thread.
  void CompleteInitialization();

 private:
  std::vector<std::function<void()>> pendingInit_;
};

class FakeVideoAdService final : public Ads::IVideoAdService {
 public:
  std::vector<std::string> initializedWith;
  std::vector<std::string> shown;

  void AddListener(Ads::IVideoAdListener* l) override;
  void RemoveListener(Ads::IVideoAdListener* l) override;
  void Initialize(const std::string& gameId) override { initializedWith.push_back(gameId); }
  bool IsReady(const std::string& placementId) const override { return ready_.count(placementId) != 0; }
  void Show(const std::string& placementId) override { shown.push_back(placementId); }

  void SetReady(const std::string& placementId, bool ready);
  std::size_t ListenerCount() const { return listeners_.size(); }
  // Reports reach the listeners registered at delivery time, at the next frame.
  void ReportReady(const std::string& placementId);
  void ReportError(const std::string& message);
  void ReportStarted(const std::string& placementId);
  void ReportFinished(const std::string& placementId, Ads::ShowResult result);

 private:
  std::set<std::string> ready_;
  std::vector<Ads::IVideoAdListener*> listeners_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // queued reports outlive nothing
  void Deliver(std::function<void(Ads::IVideoAdListener&)> report);
};

}  // namespace Orvek::Platform::Headless
