/*
 * Runs placeholder ads on a headless engine and checks what the player sees and what the game is
 * told. The tests take an ad or placement from a service, show it, and step the engine by chosen
 * numbers of seconds, so the countdown runs without waiting. Closing the view and reporting the
 * result are separate steps: the report goes through the main-thread queue and needs a further
 * frame. The last test instead lets the build settings install the services and goes through
 * AdFlow, down to the dialog and the stored hint allowance.
 */
#include "engine/ads_placeholder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_fixture.h"

namespace AdsTest {
namespace {

using Ads::ShowResult;

// Notes the video service's reports.
struct ListenerLog : Ads::IVideoAdListener {
  // Kept as text in order of arrival, so one comparison covers the kind, the placement and the
  // sequence.
  std::vector<std::string> reports;
  void OnVideoAdReady(const std::string& p) override { reports.push_back("ready " + p); }
  void OnVideoAdError(const std::string& m) override { reports.push_back("error " + m); }
  void OnVideoAdStarted(const std::string& p) override { reports.push_back("started " + p); }
  void OnVideoAdFinished(const std::string& p, ShowResult r) override {
    reports.push_back("finished " + p + (r == ShowResult::Finished ? " finished" : " not finished"));
  }
};

class PlaceholderTest : public AdsFixture {
 protected:
  void SetUp() override {
    // Must come first: it creates the engine whose scene the objects below go into.
    AdsFixture::SetUp();
    // The step lengths in the tests are worked out from these three seconds.
    options.countdownSeconds = 3;
    options.text = [](std::string_view id) { return Orvek::TextData::Text(id); };
    service = Ads::MakePlaceholderAdService(options);
    videoService = Ads::MakePlaceholderVideoAdService(options);
    // The game beneath: a full-screen button.
    game = GameObject::Create("Game");
    game->AddComponent<RectTransform>();
    game->AddComponent<Canvas>();
    events = game->AddComponent<EventSystem>();
    GameObject* b = GameObject::Create("Button", game);
    auto* rt = b->AddComponent<RectTransform>();
    // Anchors at opposite corners and no extra size stretch the button over the whole canvas, so a
    // tap at the centre, (540, 960), hits it unless something lies above.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    b->AddComponent<Image>();
    b->AddComponent<Button>()->onClick.AddListener([this] { ++gameTaps; });
  }

  // Null while no placeholder is up, which is how the tests tell that it has closed.
  GameObject* View() { return engine->GetScene().Find(Ads::kPlaceholderViewName); }
  // Call it only while the placeholder is showing, as it uses View() unchecked.
  std::string Countdown() { return View()->Find("Countdown")->GetComponent<TextLabel>()->Text(); }

  Ads::PlaceholderOptions options;
  std::shared_ptr<Ads::IAdService> service;
  std::shared_ptr<Ads::IVideoAdService> videoService;
  GameObject* game = nullptr;
  EventSystem* events = nullptr;
  int gameTaps = 0;
};

TEST_F(PlaceholderTest, ARewardedPlaceholderCountsDownOverTheGameThenReportsTheReward) {
  auto rewarded = service->CreateRewarded("reward-1");
  int earned = 0, failed = 0;
  rewarded->SubscribeEarnedReward([&] { ++earned; });
  rewarded->SubscribeFailedToShow([&] { ++failed; });
  rewarded->Load();
  ASSERT_TRUE(rewarded->IsLoaded());
  rewarded->Show();

  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->Find("Label")->GetComponent<TextLabel>()->Text(), "Advertisement placeholder");
  EXPECT_EQ(Countdown(), "Closes in 3");
  EXPECT_GT(View()->GetComponent<Canvas>()->SortOrder(), game->GetComponent<Canvas>()->SortOrder());
  engine->Step();
  EXPECT_FALSE(events->TapAt({540, 960})) << "the placeholder takes every tap";
  EXPECT_EQ(gameTaps, 0);

  FrameTime::SetScale(0);  // counts real time: a paused game does not hold the ad up
  // The label rounds up: 1.2 of 3 seconds leaves 1.8, shown as 2. Two steps of 0.7 then leave 0.4,
  // shown as 1, and the last 0.5 takes it past zero.
  engine->Step(1.2f);
  EXPECT_EQ(Countdown(), "Closes in 2");
  engine->Steps(2, 0.7f);
  EXPECT_EQ(Countdown(), "Closes in 1");
  EXPECT_EQ(earned, 0);
  engine->Step(0.5f);
  EXPECT_EQ(View(), nullptr);
  EXPECT_EQ(earned, 0) << "the report comes through the main-thread queue";
  engine->Step();
  EXPECT_EQ(earned, 1);
  EXPECT_EQ(failed, 0);
  FrameTime::SetScale(1);
  EXPECT_TRUE(events->TapAt({540, 960}));
  EXPECT_EQ(gameTaps, 1);
}

TEST_F(PlaceholderTest, AnInterstitialShowsOnceAndReportsClosed) {
  auto interstitial = service->CreateInterstitial("inter-1");
  int closed = 0;
  interstitial->SubscribeClosed([&] { ++closed; });
  EXPECT_FALSE(interstitial->IsLoaded());
  interstitial->Load();
  interstitial->Show();
  // Showing uses up the loaded ad; another show would need another Load.
  EXPECT_FALSE(interstitial->IsLoaded());
  ASSERT_NE(View(), nullptr);
  // Three seconds run the countdown out, and the fourth step leaves a frame for the report.
  engine->Steps(4, 1.0f);
  EXPECT_EQ(View(), nullptr);
  EXPECT_EQ(closed, 1);
}

TEST_F(PlaceholderTest, AVideoPlacementReportsStartedAndFinishedToItsListeners) {
  ListenerLog listener;
  videoService->AddListener(&listener);
  EXPECT_TRUE(videoService->IsReady("rewardedVideo"));
  videoService->Show("rewardedVideo");
  EXPECT_FALSE(videoService->IsReady("video")) << "one placeholder at a time";
  engine->Steps(5, 1.0f);
  EXPECT_EQ(listener.reports, (std::vector<std::string>{"started rewardedVideo", "finished rewardedVideo finished"}));
  EXPECT_TRUE(videoService->IsReady("video"));

  videoService->Show("video");
  // The listener goes before the next frame, so not even the "started" report of this second video
  // reaches it.
  videoService->RemoveListener(&listener);
  engine->Steps(5, 1.0f);
  EXPECT_EQ(listener.reports.size(), 2u);
}

TEST_F(PlaceholderTest, TheBannerIsALabelledStripOfItsReportedHeight) {
  auto banner = service->CreateBanner("banner-1", Ads::BannerSize::Smart, Ads::BannerPosition::Bottom);
  int loaded = 0;
  banner->SubscribeLoaded([&] { ++loaded; });
  // The height is 0 until the banner has loaded, and 0 again once it is destroyed.
  EXPECT_EQ(banner->HeightInPixels(), 0);
  banner->Load();
  engine->Step();
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(banner->HeightInPixels(), 150);
  GameObject* strip = engine->GetScene().Find(std::string(Ads::kPlaceholderBannerName) + "/Strip");
  ASSERT_NE(strip, nullptr);
  Rect r = strip->GetComponent<RectTransform>()->GetCanvas()->ScreenRectOf(*strip->GetComponent<RectTransform>());
  // Screen coordinates start at the bottom edge, so a bottom banner sits at 0.
  EXPECT_FLOAT_EQ(r.y, 0);
  EXPECT_FLOAT_EQ(r.height, 150);
  EXPECT_FLOAT_EQ(r.width, 1080);
  EXPECT_EQ(strip->Find("Label")->GetComponent<TextLabel>()->Text(), "Advertisement placeholder (banner)");
  banner->Destroy();
  engine->Step();
  EXPECT_EQ(engine->GetScene().Find(Ads::kPlaceholderBannerName), nullptr);
  EXPECT_EQ(banner->HeightInPixels(), 0);
}

// The build's choice of services, through the game's own flow.
TEST_F(PlaceholderTest, TheBuildSettingChoosesBetweenThePlaceholderAndNoAds) {
  BuildSettings s;
  s.adServices = BuildSettings::AdServices::Placeholder;
  s.interstitialAdUnitId = "inter-1";
  s.rewardedAdUnitId = "reward-1";
  // Puts the chosen services in place of the fixture's fakes.
  s.Apply();
  StandInScreen screen;
  {
    AdFlow flow(screen, "game-1");
    flow.Enter(s.interstitialAdUnitId, s.rewardedAdUnitId);
    engine->Steps(2);
    // Starts from nothing, so the 10 read below is what the reward gave.
    HintAllowance::Store(0);
    flow.OnResult(JsonValue("RewardedAd"));
    ASSERT_NE(View(), nullptr);
    // The countdown of three seconds in options is not passed to this service, so the steps allow
    // for a longer one.
    engine->Steps(7, 1.0f);
    EXPECT_EQ(View(), nullptr);
    EXPECT_EQ(screen.Dialogs(), std::vector<std::string>{kSuccess});
    EXPECT_EQ(HintAllowance::Read(), 10);
  }

  // Clears what the first flow left behind, so the second starts afresh and Dialogs lists its
  // pushes alone.
  AdUtil::Reset();
  screen.pushes.clear();
  s.adServices = BuildSettings::AdServices::None;
  s.Apply();
  AdFlow flow(screen, "game-1");
  flow.Enter(s.interstitialAdUnitId, s.rewardedAdUnitId);
  engine->Steps(2);
  flow.OnResult(JsonValue("RewardedAd"));
  EXPECT_EQ(screen.Dialogs(), std::vector<std::string>{kFailure});
  // With no ads, a missing interstitial passes silently: the only push is still the failure dialog
  // from the rewarded request.
  flow.OnResult(JsonValue("InterstitialAd"));
  EXPECT_EQ(View(), nullptr);
  EXPECT_EQ(screen.pushes.size(), 1u);
}

}  // namespace
}  // namespace AdsTest
