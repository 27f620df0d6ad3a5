// Services for builds without advertising: initialisation completes, nothing loads.
#include <algorithm>
#include <vector>

#include "platform/ads.h"
#include "platform/tasks.h"

namespace Orvek::Platform::Ads {

namespace {

// The callback is dropped, so code waiting for a loaded banner never runs, and the height stays at
// 0, the interface's answer for nothing shown.
class NoBanner final : public IBannerView {
 public:
  void SubscribeLoaded(std::function<void()>) override {}
  void Load() override {}
  float HeightInPixels() const override { return 0; }
  void Destroy() override {}
};

class NoInterstitial final : public IInterstitialAd {
 public:
  void SubscribeClosed(std::function<void()>) override {}
  void Load() override {}
  bool IsLoaded() const override { return false; }
  void Show() override {}
  void Destroy() override {}
};

// Neither callback is kept, so Show on this ad reports no reward and no failure; a caller learns
// that nothing will appear from IsLoaded, which stays false.
class NoRewarded final : public IRewardedAd {
 public:
  void SubscribeEarnedReward(std::function<void()>) override {}
  void SubscribeFailedToShow(std::function<void()>) override {}
  void Load() override {}
  bool IsLoaded() const override { return false; }
  void Show() override {}
};

class NoAdService final : public IAdService {
 public:
  // Calls back on the caller's own thread before returning, so the caller must not hold a lock
  // that the callback takes; an empty function is skipped.
  void Initialize(std::function<void()> onComplete) override {
    if (onComplete) onComplete();
  }
  void RunOnMainThread(std::function<void()> action) override { MainQueue()->Post(std::move(action)); }
  std::shared_ptr<IBannerView> CreateBanner(const std::string&, BannerSize, BannerPosition) override {
    return std::make_shared<NoBanner>();
  }
  std::shared_ptr<IInterstitialAd> CreateInterstitial(const std::string&) override {
    return std::make_shared<NoInterstitial>();
  }
  std::shared_ptr<IRewardedAd> CreateRewarded(const std::string&) override { return std::make_shared<NoRewarded>(); }
};

class NoVideoAdService final : public IVideoAdService {
 public:
  void AddListener(IVideoAdListener*) override {}
  void RemoveListener(IVideoAdListener*) override {}
  void Initialize(const std::string&) override {}
  bool IsReady(const std::string&) const override { return false; }
  void Show(const std::string&) override {}
};

// The static is built on the first call, so a service exists whenever one is first asked for, and
// the returned reference lets SetService assign to the same pointer.
std::shared_ptr<IAdService>& CurrentService() {
  static std::shared_ptr<IAdService> s = MakeNoAdService();
  return s;
}
std::shared_ptr<IVideoAdService>& CurrentVideoService() {
  static std::shared_ptr<IVideoAdService> s = MakeNoVideoAdService();
  return s;
}

}  // namespace

std::shared_ptr<IAdService> MakeNoAdService() { return std::make_shared<NoAdService>(); }
std::shared_ptr<IVideoAdService> MakeNoVideoAdService() { return std::make_shared<NoVideoAdService>(); }

IAdService& Service() { return *CurrentService(); }
// The pointer is never left null, which Service relies on when it dereferences it. A swap gives up
// ownership of the former service, so a reference taken from Service earlier must not be used
// afterwards unless something else still owns that object.
void SetService(std::shared_ptr<IAdService> service) {
  CurrentService() = service ? std::move(service) : MakeNoAdService();
}
IVideoAdService& VideoService() { return *CurrentVideoService(); }
bool FullScreenAdShowing() { return Service().ShowingFullScreen() || VideoService().ShowingFullScreen(); }
void SetVideoService(std::shared_ptr<IVideoAdService> service) {
  CurrentVideoService() = service ? std::move(service) : MakeNoVideoAdService();
}

}  // namespace Orvek::Platform::Ads
