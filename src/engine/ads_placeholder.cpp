// The desktop's stand-in for an ad network: everything loads at once, and every ad
// shown is a labelled placeholder that closes itself after a countdown.
#include "engine/ads_placeholder.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/format.h"
#include "base/log.h"
#include "engine/scene.h"
#include "engine/services.h"
#include "engine/ui.h"
#include "platform/tasks.h"

namespace Orvek::Platform::Ads {

namespace {

using Callbacks = std::vector<std::function<void()>>;

// Reports go through the main-thread queue, as a network's reports would.
void Report(const Callbacks& callbacks) {
  // Posted one by one in order of subscription. Empty functions are dropped here, since calling
  // one from the queue would throw.
  for (const auto& f : callbacks)
    if (f) MainQueue()->Post(f);
}

std::string TextOf(const PlaceholderOptions& o, std::string_view id) { return o.text ? o.text(id) : std::string(id); }

// Banner height: a phone banner's share of the screen height.
float BannerHeightPixels() { return std::round(Ui::ScreenSize().y * 150.0f / 1920.0f); }

// Anchors on opposite corners with a zero size delta make the object cover its parent whatever the
// parent's size. Callers then move the anchors or set a negative delta to shrink it.
GameObject* Stretched(const char* name, GameObject* parent) {
  GameObject* o = GameObject::Create(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetSizeDelta({0, 0});
  return o;
}

// A root canvas in screen pixels above every canvas of the game; null without a scene.
GameObject* TopCanvas(const char* name, const PlaceholderOptions& o) {
  // Checked before anything is created, so a failed call leaves no objects behind.
  if (!Scene::Current()) {
    Utility::Log::Warning("Ad placeholder: no scene to show it in");
    return nullptr;
  }
  GameObject* root = GameObject::Create(name);
  root->AddComponent<RectTransform>();
  auto* canvas = root->AddComponent<Canvas>();
  canvas->SetReferenceResolution({0, 0});
  canvas->SetSortOrder(o.sortOrder);
  return root;
}

// The zero size delta from Stretched stays in force, so the label fills exactly the box between
// its anchors, which are fractions of the parent.
TextLabel* Label(GameObject* parent, const char* name, std::string text, float fontSize, Vec2 anchorMin,
                 Vec2 anchorMax) {
  GameObject* o = Stretched(name, parent);
  auto* rt = o->GetComponent<RectTransform>();
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  auto* label = o->AddComponent<TextLabel>();
  label->SetText(std::move(text));
  label->SetFontSize(fontSize);
  label->SetAlignment(TextAlignment::MiddleCenter);
  label->SetColor({1, 1, 1, 1});
  label->SetTapTarget(false);
  return label;
}

// Counts the full-screen placeholder down in real time, shows the whole seconds left,
// and closes it at zero.
class PlaceholderCountdown final : public Component {
 public:
  float remaining = 0;
  std::string countFormat;
  // A Ref rather than a pointer, so a label destroyed before the countdown ends reads as null and
  // is skipped.
  Ref<TextLabel> label;
  std::function<void()> onClosed;

  // Rounds up, so 4.2 seconds left reads 5 and 4.0 reads 4. While the countdown runs the text is
  // at least 1; 0 appears just when the start value was 0.
  void ShowRemaining() {
    if (TextLabel* l = label.Get())
      l->SetText(Utility::Format(countFormat, static_cast<int>(std::ceil(std::max(remaining, 0.0f)))));
  }

 protected:
  void OnFrame() override {
    remaining -= FrameTime::UnscaledDelta();
    if (remaining > 0) {
      ShowRemaining();
      return;
    }
    // Moved to a local because destroying the object may end this component too; no member is used
    // after that. The member is cleared explicitly, as a moved-from std::function has no
    // guaranteed state, so a further frame could not report twice.
    auto closed = std::move(onClosed);
    onClosed = nullptr;
    GameObject::Destroy(Object());
    if (closed) closed();
  }
};

// Shared by the services: whether a full-screen placeholder is up.
struct ViewState {
  // Reads null once the object is gone, so Showing turns false without a flag that someone must
  // reset.
  Ref<GameObject> view;
  bool Showing() const { return view.Get() != nullptr; }
};

// Shows the full-screen placeholder; onClosed runs when its countdown has ended.
bool ShowFullScreen(const PlaceholderOptions& o, ViewState& state, std::function<void()> onClosed) {
  GameObject* root = TopCanvas(kPlaceholderViewName, o);
  if (!root) return false;
  GameObject* backdrop = Stretched("Backdrop", root);
  auto* image = backdrop->AddComponent<Image>();
  image->SetColor({0.08f, 0.08f, 0.1f, 0.96f});  // a tap target: nothing beneath is reachable
  GameObject* frame = Stretched("Frame", root);
  // The delta is added to the stretched size: a parent 1080 wide gives a frame 1032 wide, 24 in
  // from either side with a centred pivot.
  frame->GetComponent<RectTransform>()->SetSizeDelta({-48, -48});
  auto* border = frame->AddComponent<Image>();
  border->SetColor({1, 0.8f, 0.2f, 0.25f});
  border->SetTapTarget(false);
  // Anchors count from the bottom: the label takes the band from 50% to 70% of the height and the
  // countdown the one from 35% to 50%, so they meet without overlapping.
  Label(root, "Label", TextOf(o, "ADPLACEHOLDER"), 56, {0.05f, 0.5f}, {0.95f, 0.7f});
  TextLabel* count = Label(root, "Countdown", "", 44, {0.05f, 0.35f}, {0.95f, 0.5f});
  auto* countdown = root->AddComponent<PlaceholderCountdown>();
  // A negative setting counts as zero, and the view then closes on its first frame.
  countdown->remaining = std::max(o.countdownSeconds, 0.0f);
  countdown->countFormat = TextOf(o, "ADPLACEHOLDERCOUNT");
  countdown->label = Ref<TextLabel>(count);
  countdown->onClosed = std::move(onClosed);
  // Fills the label at once; it would otherwise stay blank until the first frame. It needs the
  // fields set above.
  countdown->ShowRemaining();
  state.view = Ref<GameObject>(root);
  return true;
}

class PlaceholderBanner final : public IBannerView {
 public:
  PlaceholderBanner(const PlaceholderOptions& o, BannerPosition position) : options_(o), position_(position) {}
  ~PlaceholderBanner() override { Destroy(); }

  // Subscribe before Load: the report goes to the callbacks known at that moment, and later ones
  // miss it.
  void SubscribeLoaded(std::function<void()> f) override { onLoaded_.push_back(std::move(f)); }

  void Load() override {
    // A second Load keeps the existing strip and reports nothing; after Destroy the banner cannot
    // be loaded again.
    if (view_ || destroyed_) return;
    GameObject* root = TopCanvas(kPlaceholderBannerName, options_);
    // Nothing is reported without a scene, and view_ stays empty, so a later Load can try again.
    if (!root) return;
    // Fixed at load time, so a later change of screen size is not followed. A height of 1920 gives
    // 150, and 1080 gives 84 (84.375 rounded).
    height_ = BannerHeightPixels();
    GameObject* strip = GameObject::Create("Strip", root);
    auto* rt = strip->AddComponent<RectTransform>();
    // Used for both anchor and pivot, so the strip's own edge lies on the screen edge: at 1 it
    // hangs down from the top, at 0 it rises from the bottom.
    const float y = position_ == BannerPosition::Top ? 1.0f : 0.0f;
    rt->SetAnchorMin({0, y});
    rt->SetAnchorMax({1, y});
    rt->SetPivot({0.5f, y});
    rt->SetSizeDelta({0, height_});
    auto* image = strip->AddComponent<Image>();
    image->SetColor({0.25f, 0.25f, 0.3f, 1});
    Label(strip, "Label", TextOf(options_, "ADPLACEHOLDERBANNER"), height_ * 0.3f, {0, 0}, {1, 1});
    view_ = Ref<GameObject>(root);
    Report(onLoaded_);
  }

  // Zero before loading and after Destroy, so a layout that asks reserves no room for an absent
  // strip.
  float HeightInPixels() const override { return view_ ? height_ : 0.0f; }

  void Destroy() override {
    destroyed_ = true;
    if (GameObject* v = view_.Get()) GameObject::Destroy(v);
    view_.Reset();
  }

 private:
  PlaceholderOptions options_;
  BannerPosition position_;
  float height_ = 0;
  bool destroyed_ = false;
  Ref<GameObject> view_;
  Callbacks onLoaded_;
};

// Load arms the ad, Show uses that up, and Destroy disarms it for good. The view state is shared
// with the service's other ads, so one full-screen placeholder at most is up among them.
class PlaceholderInterstitial final : public IInterstitialAd {
 public:
  PlaceholderInterstitial(const PlaceholderOptions& o, std::shared_ptr<ViewState> state)
      : options_(o), state_(std::move(state)) {}

  void SubscribeClosed(std::function<void()> f) override { onClosed_.push_back(std::move(f)); }
  void Load() override { loaded_ = !destroyed_; }
  bool IsLoaded() const override { return loaded_ && !destroyed_; }
  void Show() override {
    // When another placeholder is in the way the ad stays loaded and can be shown later; no report
    // tells the caller.
    if (!IsLoaded() || state_->Showing()) return;
    // Shown once, as a network's interstitial: the game loads the next one on close.
    loaded_ = false;
    // The lambda holds copies of the callbacks and not the ad, so closing is reported even if the
    // ad is gone by then. Callbacks subscribed after Show are not included.
    ShowFullScreen(options_, *state_, [closed = onClosed_] { Report(closed); });
  }
  // Does not take down a placeholder already on screen; that one still counts down and reports.
  void Destroy() override { destroyed_ = true; }

 private:
  PlaceholderOptions options_;
  std::shared_ptr<ViewState> state_;
  bool loaded_ = false;
  bool destroyed_ = false;
  Callbacks onClosed_;
};

class PlaceholderRewarded final : public IRewardedAd {
 public:
  PlaceholderRewarded(const PlaceholderOptions& o, std::shared_ptr<ViewState> state)
      : options_(o), state_(std::move(state)) {}

  void SubscribeEarnedReward(std::function<void()> f) override { onEarned_.push_back(std::move(f)); }
  void SubscribeFailedToShow(std::function<void()> f) override { onFailed_.push_back(std::move(f)); }
  void Load() override { loaded_ = true; }
  // The placeholder stays loaded after showing, so the rewarded flow can be tried again.
  bool IsLoaded() const override { return loaded_; }
  void Show() override {
    if (!loaded_) return;
    // The order matters: while a view is up, the short circuit keeps a second from being built.
    // That case and a missing scene both report failure, whereas an ad not yet loaded returns
    // above in silence.
    if (state_->Showing() || !ShowFullScreen(options_, *state_, [earned = onEarned_] { Report(earned); }))
      Report(onFailed_);
  }

 private:
  PlaceholderOptions options_;
  std::shared_ptr<ViewState> state_;
  bool loaded_ = false;
  Callbacks onEarned_, onFailed_;
};

class PlaceholderAdService final : public IAdService {
 public:
  explicit PlaceholderAdService(PlaceholderOptions o) : options_(std::move(o)) {}

  void Initialize(std::function<void()> onComplete) override {
    if (onComplete) MainQueue()->Post(std::move(onComplete));
  }
  void RunOnMainThread(std::function<void()> action) override { MainQueue()->Post(std::move(action)); }
  std::shared_ptr<IBannerView> CreateBanner(const std::string&, BannerSize, BannerPosition position) override {
    // The ad gets its own copy of the options, so it can outlive the service.
    return std::make_shared<PlaceholderBanner>(options_, position);
  }
  std::shared_ptr<IInterstitialAd> CreateInterstitial(const std::string&) override {
    return std::make_shared<PlaceholderInterstitial>(options_, state_);
  }
  std::shared_ptr<IRewardedAd> CreateRewarded(const std::string&) override {
    return std::make_shared<PlaceholderRewarded>(options_, state_);
  }
  bool ShowingFullScreen() const override { return state_->Showing(); }

 private:
  PlaceholderOptions options_;
  // Separate for each service: an ad service and a video service do not see each other's
  // placeholders.
  std::shared_ptr<ViewState> state_ = std::make_shared<ViewState>();
};

class PlaceholderVideoAdService final : public IVideoAdService {
 public:
  explicit PlaceholderVideoAdService(PlaceholderOptions o) : options_(std::move(o)) {}

  void AddListener(IVideoAdListener* l) override {
    // Listeners are not owned and must be removed before they die. Adding one twice has no effect,
    // so it hears a report once.
    if (l && std::find(listeners_->begin(), listeners_->end(), l) == listeners_->end()) listeners_->push_back(l);
  }
  void RemoveListener(IVideoAdListener* l) override { std::erase(*listeners_, l); }
  void Initialize(const std::string&) override {}
  bool IsReady(const std::string&) const override { return !state_->Showing(); }
  void Show(const std::string& placementId) override {
    if (state_->Showing()) return;
    // Captures a weak pointer and no this, so a running countdown neither keeps the list alive nor
    // touches a destroyed service. The started report is posted right after the view is built,
    // ahead of the finished one, which waits for a later frame.
    if (ShowFullScreen(options_, *state_, [alive = std::weak_ptr<Listeners>(listeners_), placementId] {
          Deliver(alive,
                  [placementId](IVideoAdListener& l) { l.OnVideoAdFinished(placementId, ShowResult::Finished); });
        }))
      Deliver(listeners_, [placementId](IVideoAdListener& l) { l.OnVideoAdStarted(placementId); });
    else
      Deliver(listeners_, [](IVideoAdListener& l) { l.OnVideoAdError("no scene to show the placeholder in"); });
  }
  bool ShowingFullScreen() const override { return state_->Showing(); }

 private:
  using Listeners = std::vector<IVideoAdListener*>;
  PlaceholderOptions options_;
  std::shared_ptr<ViewState> state_ = std::make_shared<ViewState>();
  // The service is the lasting owner, so the list expiring tells pending deliveries that the
  // service is gone.
  std::shared_ptr<Listeners> listeners_ = std::make_shared<Listeners>();

  // At delivery, only listeners still registered hear the report; nothing reaches a
  // listener of a service that is gone.
  static void Deliver(std::weak_ptr<Listeners> alive, std::function<void(IVideoAdListener&)> report) {
    MainQueue()->Post([alive = std::move(alive), report = std::move(report)] {
      auto listeners = alive.lock();
      if (!listeners) return;
      // Listeners may add or remove others while being called. The copy keeps the iteration valid,
      // the search skips those removed meanwhile, and those added wait for the next report.
      const Listeners snapshot = *listeners;
      for (IVideoAdListener* l : snapshot)
        if (std::find(listeners->begin(), listeners->end(), l) != listeners->end()) report(*l);
    });
  }
};

}  // namespace

std::shared_ptr<IAdService> MakePlaceholderAdService(PlaceholderOptions options) {
  return std::make_shared<PlaceholderAdService>(std::move(options));
}

std::shared_ptr<IVideoAdService> MakePlaceholderVideoAdService(PlaceholderOptions options) {
  return std::make_shared<PlaceholderVideoAdService>(std::move(options));
}

}  // namespace Orvek::Platform::Ads
