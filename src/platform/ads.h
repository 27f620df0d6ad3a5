#pragma once
// The two advertising services as the game calls them: the ad service (banner,
// interstitial and rewarded ad units) and the video-ad service (placements reported
// through listeners). A backend installs real services; until it does, the built-in
// ones never load anything, so every "show" answers that nothing was shown and the
// game's failure paths run.
//
// Threads: the ad service may call its initialisation callback and its ads' reports
// on any thread; game code hands them to the main thread with RunOnMainThread. The
// video-ad service delivers listener reports on the main thread.
//
// Ownership: ad objects are shared between the service and the game. Video-ad
// listeners are borrowed: a listener removes itself before it is destroyed.
#include <functional>
#include <memory>
#include <string>

namespace Orvek::Platform::Ads {

enum class BannerSize { Smart, AnchoredAdaptiveFullWidth };
enum class BannerPosition { Top, Bottom };

class IBannerView {
 public:
  virtual ~IBannerView() = default;
  // Called once the banner shows.
  virtual void SubscribeLoaded(std::function<void()> onLoaded) = 0;
  virtual void Load() = 0;
  // Screen pixels; 0 while nothing is shown.
  virtual float HeightInPixels() const = 0;
  virtual void Destroy() = 0;
};

class IInterstitialAd {
 public:
  virtual ~IInterstitialAd() = default;
  // Called when the player dismisses the ad.
  virtual void SubscribeClosed(std::function<void()> onClosed) = 0;
  virtual void Load() = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
};

class IRewardedAd {
 public:
  virtual ~IRewardedAd() = default;
  virtual void SubscribeEarnedReward(std::function<void()> onEarned) = 0;
  virtual void SubscribeFailedToShow(std::function<void()> onFailed) = 0;
  virtual void Load() = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
};

class IAdService {
 public:
  virtual ~IAdService() = default;
  // onComplete comes once, on any thread.
  virtual void Initialize(std::function<void()> onComplete) = 0;
  // Runs action on the main thread during a later frame.
  virtual void RunOnMainThread(std::function<void()> action) = 0;
  virtual std::shared_ptr<IBannerView> CreateBanner(const std::string& unitId, BannerSize size,
                                                    BannerPosition position) = 0;
  virtual std::shared_ptr<IInterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
  virtual std::shared_ptr<IRewardedAd> CreateRewarded(const std::string& unitId) = 0;
  // An interstitial or rewarded ad covers the screen now.
  virtual bool ShowingFullScreen() const { return false; }
};

enum class ShowResult { Failed, Skipped, Finished };

class IVideoAdListener {
 public:
  virtual ~IVideoAdListener() = default;
  virtual void OnVideoAdReady(const std::string& placementId) = 0;
  virtual void OnVideoAdError(const std::string& message) = 0;
  virtual void OnVideoAdStarted(const std::string& placementId) = 0;
  virtual void OnVideoAdFinished(const std::string& placementId, ShowResult result) = 0;
};

class IVideoAdService {
 public:
  virtual ~IVideoAdService() = default;
  virtual void AddListener(IVideoAdListener* listener) = 0;
  virtual void RemoveListener(IVideoAdListener* listener) = 0;
  virtual void Initialize(const std::string& gameId) = 0;
  virtual bool IsReady(const std::string& placementId) const = 0;
  virtual void Show(const std::string& placementId) = 0;
  // A placement covers the screen now.
  virtual bool ShowingFullScreen() const { return false; }
};

// The installed services (the built-in ones that never load until a backend or a
// test installs others). Null restores the built-in ones.
IAdService& Service();
void SetService(std::shared_ptr<IAdService> service);
IVideoAdService& VideoService();
void SetVideoService(std::shared_ptr<IVideoAdService> service);

// A full-screen ad of either service covers the game: the game beneath takes no key,
// no tap and no play time meanwhile.
bool FullScreenAdShowing();

// The built-in services, also for tests that want them explicitly.
std::shared_ptr<IAdService> MakeNoAdService();
std::shared_ptr<IVideoAdService> MakeNoVideoAdService();

}  // namespace Orvek::Platform::Ads
