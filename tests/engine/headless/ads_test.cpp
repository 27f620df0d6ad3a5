/*
 * Checks ad handling from the game's side, first with the built-in services, which accept calls
 * but never have an ad, then with fakes whose reports the test raises itself. With the fakes, what
 * the game does about a report happens inside engine.Step(), so those tests check once before the
 * step and once after it. The installed service is static state shared by callers of
 * Ads::Service(), so it is set before an ad is created and reset at the end.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/headless/fake_ads.h"
#include "engine/headless/headless_engine.h"
#include "platform/ads.h"

using namespace Orvek::Platform;
using namespace Orvek::Platform::Headless;

TEST(AdsTest, BuiltInServicesNeverLoad) {
  Ads::SetService(nullptr);
  Ads::SetVideoService(nullptr);
  bool initialized = false;
  // The callback runs before Initialize returns, as the flag is checked with no frame in between.
  Ads::Service().Initialize([&] { initialized = true; });
  EXPECT_TRUE(initialized);
  auto inter = Ads::Service().CreateInterstitial("unit");
  inter->Load();
  EXPECT_FALSE(inter->IsLoaded());
  auto rewarded = Ads::Service().CreateRewarded("unit");
  rewarded->Load();
  EXPECT_FALSE(rewarded->IsLoaded());
  EXPECT_EQ(Ads::Service().CreateBanner("unit", Ads::BannerSize::Smart, Ads::BannerPosition::Top)->HeightInPixels(), 0);
  Ads::VideoService().Initialize("game");
  EXPECT_FALSE(Ads::VideoService().IsReady("rewardedVideo"));
}

namespace {
struct Listener : Ads::IVideoAdListener {
  std::vector<std::string> log;
  void OnVideoAdReady(const std::string& p) override { log.push_back("ready " + p); }
  void OnVideoAdError(const std::string& m) override { log.push_back("error " + m); }
  void OnVideoAdStarted(const std::string& p) override { log.push_back("started " + p); }
  void OnVideoAdFinished(const std::string& p, Ads::ShowResult r) override {
    log.push_back("finished " + p + (r == Ads::ShowResult::Finished ? " ok" : " no"));
  }
};
}  // namespace

TEST(AdsTest, FakeReportsComeFromAnotherThreadAndReachTheGameThroughTheMainQueue) {
  HeadlessEngine engine;
  auto service = std::make_shared<FakeAdService>();
  Ads::SetService(service);
  const auto mainThread = std::this_thread::get_id();
  std::thread::id reportedOn;
  int handledOnMain = 0;
  auto ad = Ads::Service().CreateRewarded("rewarded-unit");
  // There are two hops: this handler runs on the reporting thread and queues the inner lambda,
  // which Step() then runs. Both capture locals by reference, so the queue has to be drained
  // before the test returns.
  ad->SubscribeEarnedReward([&] {
    reportedOn = std::this_thread::get_id();
    Ads::Service().RunOnMainThread([&] {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      ++handledOnMain;
    });
  });
  ad->Load();
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  service->rewardeds[0]->ReportEarnedReward();
  EXPECT_NE(reportedOn, mainThread);
  EXPECT_EQ(handledOnMain, 0) << "not before the next frame";
  engine.Step();
  EXPECT_EQ(handledOnMain, 1);
  EXPECT_EQ(service->rewardeds[0]->shows, 1);

  service->loadSucceeds = false;
  auto failing = Ads::Service().CreateInterstitial("i");
  failing->Load();
  EXPECT_FALSE(failing->IsLoaded());
  Ads::SetService(nullptr);
}

TEST(AdsTest, VideoReportsReachOnlyListenersRegisteredAtDelivery) {
  HeadlessEngine engine;
  FakeVideoAdService video;
  Listener first, second;
  video.AddListener(&first);
  video.AddListener(&second);
  // SetReady changes what IsReady answers but tells no listener: the exact comparison at the end
  // finds no "ready" entry.
  video.SetReady("rewardedVideo", true);
  EXPECT_TRUE(video.IsReady("rewardedVideo"));
  video.ReportFinished("rewardedVideo", Ads::ShowResult::Finished);
  // This comes after the report but before the step that delivers it, so first hears nothing.
  video.RemoveListener(&first);
  EXPECT_TRUE(second.log.empty());
  engine.Step();
  EXPECT_TRUE(first.log.empty());
  EXPECT_EQ(second.log, (std::vector<std::string>{"finished rewardedVideo ok"}));
}
