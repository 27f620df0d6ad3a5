/*
 * Follows a player's choice through AdFlow: OnResult receives a dialog result, picks the ad
 * service or the video service, and the outcome comes back as a report that fills the hint
 * allowance and pushes a dialog on the screen. Reports from the services wait for the next engine
 * step, so tests call Step before looking at the effect. The ad unit ids and the initialization
 * are shared through AdUtil, the request count through AdFlow, and the latest screen to enter is
 * the one listening to the video service.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads_fixture.h"

namespace AdsTest {
namespace {

using Ads::ShowResult;

class AdFlowTest : public AdsFixture {
 protected:
  StandInScreen screen;
  // Declared after screen, so it is destroyed first and never outlives the screen it refers to.
  // The pointer also lets a test destroy the flow early, as if the screen were gone.
  std::unique_ptr<AdFlow> flow = std::make_unique<AdFlow>(screen, "game-1");

  // A game screen has entered and the service is ready: one interstitial and one
  // rewarded ad are loaded.
  void EnterReady() {
    // Entering only asks for the service. The ads are loaded when the initialization completes.
    flow->Enter("inter-1", "reward-1");
    CompleteInitialization();
  }
  // The newest one, because a closed interstitial is replaced by a new object at the end of the
  // list.
  Headless::FakeInterstitial& Interstitial() { return *ads->interstitials.back(); }
  Headless::FakeRewarded& Rewarded() { return *ads->rewardeds.back(); }
};

TEST_F(AdFlowTest, AdsLoadOnceTheServiceIsReadyAndOnlyForTheFirstScreen) {
  flow->Enter("inter-1", "reward-1");
  EXPECT_EQ(ads->initializeCalls, 1);
  EXPECT_TRUE(ads->interstitials.empty());
  EXPECT_TRUE(ads->rewardeds.empty());
  // The video service gets its game id on entering and does not wait for the ad service.
  EXPECT_EQ(video->initializedWith, std::vector<std::string>{"game-1"});

  // Calls the fake directly, without the fixture's helper, so that the state before the next frame
  // can be checked.
  ads->CompleteInitialization();
  EXPECT_TRUE(ads->interstitials.empty()) << "the report is handled on the main thread, at the next frame";
  engine->Step();
  ASSERT_EQ(ads->interstitials.size(), 1u);
  ASSERT_EQ(ads->rewardeds.size(), 1u);
  EXPECT_EQ(Interstitial().unitId, "inter-1");
  EXPECT_EQ(Rewarded().unitId, "reward-1");
  EXPECT_TRUE(Interstitial().IsLoaded());
  EXPECT_TRUE(Rewarded().IsLoaded());

  StandInScreen next;
  AdFlow second(next, "game-1");
  // The service is already running and ads are loaded, so a later screen neither loads more nor
  // replaces the unit ids.
  second.Enter("inter-2", "reward-2");
  engine->Step();
  EXPECT_EQ(ads->initializeCalls, 1);
  EXPECT_EQ(ads->interstitials.size(), 1u);
  EXPECT_EQ(ads->rewardeds.size(), 1u);
  EXPECT_EQ(AdUtil::interstitialAdUnitId, "inter-1");
  EXPECT_EQ(AdUtil::rewardedAdUnitId, "reward-1");
}

TEST_F(AdFlowTest, EveryFourthRequestOfEitherKindTriesTheVideoServiceFirst) {
  EnterReady();
  // Both placements stay ready throughout, so the choice depends on the request count alone.
  video->SetReady("video", true);
  video->SetReady("rewardedVideo", true);
  struct Case {
    const char* request;
    const char* expectedVideo;  // nullptr: the ad service shows it
  };
  // The count runs over both kinds together. Request 4 is only the second RewardedAd and request 8
  // the fourth InterstitialAd, yet both go to the video service.
  const std::vector<Case> cases{
      {"InterstitialAd", nullptr},     {"RewardedAd", nullptr},     {"InterstitialAd", nullptr},
      {"RewardedAd", "rewardedVideo"}, {"RewardedAd", nullptr},     {"InterstitialAd", nullptr},
      {"RewardedAd", nullptr},         {"InterstitialAd", "video"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("request " + std::to_string(i + 1));
    const auto videosBefore = video->shown.size();
    int adServiceShowsBefore = Rewarded().shows;
    // Sums over all interstitials, since the shown one may no longer be the last in the list after
    // a reload.
    for (const auto& a : ads->interstitials) adServiceShowsBefore += a->shows;

    ASSERT_TRUE(flow->OnResult(JsonValue(cases[i].request)));
    // A request served by the video service counts as well.
    EXPECT_EQ(AdFlow::AdCount(), static_cast<int>(i + 1));
    int adServiceShows = Rewarded().shows;
    for (const auto& a : ads->interstitials) adServiceShows += a->shows;
    if (cases[i].expectedVideo) {
      ASSERT_EQ(video->shown.size(), videosBefore + 1);
      EXPECT_EQ(video->shown.back(), cases[i].expectedVideo);
      EXPECT_EQ(adServiceShows, adServiceShowsBefore);
    } else {
      EXPECT_EQ(video->shown.size(), videosBefore);
      EXPECT_EQ(adServiceShows, adServiceShowsBefore + 1);
    }
    // The shown interstitial closes, so the next one is loaded again.
    if (std::string(cases[i].request) == "InterstitialAd" && !cases[i].expectedVideo) {
      Interstitial().ReportClosed();
      engine->Step();
    }
  }
  EXPECT_TRUE(screen.pushes.empty()) << "no reward was reported, so no dialog";
}

TEST_F(AdFlowTest, TheFourthRequestFallsBackToTheAdServiceWhenNoVideoIsReady) {
  EnterReady();
  // If these refills counted, the first real ad request below would already be the fourth.
  for (int i = 0; i < 3; ++i) flow->OnResult(JsonValue("HideRewardedAd"));
  EXPECT_EQ(AdFlow::AdCount(), 0) << "a refill without an ad is no ad request";
  // Uses up three requests, closing each ad so that a fresh one is loaded for the next.
  for (int i = 0; i < 3; ++i) {
    flow->OnResult(JsonValue("InterstitialAd"));
    Interstitial().ReportClosed();
    engine->Step();
  }
  flow->OnResult(JsonValue("InterstitialAd"));
  // It was the video service's turn, but with no placement ready the ad service takes over.
  EXPECT_TRUE(video->shown.empty());
  EXPECT_EQ(Interstitial().shows, 1);
}

TEST_F(AdFlowTest, AClosedInterstitialIsDestroyedAndTheNextOneLoaded) {
  EnterReady();
  // Keeps hold of the first ad, as Interstitial() refers to its successor after the reload.
  auto first = ads->interstitials.front();
  ASSERT_TRUE(AdUtil::ShowInterstitialAd());
  first->ReportClosed();
  EXPECT_EQ(ads->interstitials.size(), 1u) << "the closed report waits for the main thread";
  engine->Step();
  EXPECT_TRUE(first->destroyed);
  ASSERT_EQ(ads->interstitials.size(), 2u);
  EXPECT_EQ(Interstitial().unitId, "inter-1");
  EXPECT_TRUE(AdUtil::ShowInterstitialAd());
}

TEST_F(AdFlowTest, NoInterstitialAndNoVideoShowsNothing) {
  // Must be set before entering, because the ads are loaded during EnterReady.
  ads->loadSucceeds = false;
  EnterReady();
  // True means that the flow recognised the result, not that an ad was shown.
  EXPECT_TRUE(flow->OnResult(JsonValue("InterstitialAd")));
  EXPECT_FALSE(AdUtil::ShowInterstitialAd());
  EXPECT_TRUE(video->shown.empty());
  EXPECT_TRUE(screen.pushes.empty());
  // With the ad service empty, the video interstitial is the fallback.
  video->SetReady("video", true);
  // This is the second request, so the video is not taken by turn but because the ad service has
  // nothing.
  flow->OnResult(JsonValue("InterstitialAd"));
  EXPECT_EQ(video->shown, std::vector<std::string>{"video"});
}

TEST_F(AdFlowTest, AnEarnedRewardFillsTheAllowanceToExactlyTen) {
  for (int before : {0, 3}) {
    SCOPED_TRACE(before);
    // Puts the service back to its start, so the second round initializes and loads its own
    // rewarded ad.
    AdUtil::Reset();
    EnterReady();
    screen.pushes.clear();
    HintAllowance::Store(before);
    flow->OnResult(JsonValue("RewardedAd"));
    ASSERT_EQ(Rewarded().shows, 1);
    Rewarded().ReportEarnedReward();
    EXPECT_TRUE(screen.pushes.empty()) << "the reward is handled on the main thread";
    // Only now is the reward handled: the allowance is stored, the screen's count updated and the
    // dialog pushed.
    engine->Step();
    EXPECT_EQ(screen.Dialogs(), std::vector<std::string>{kSuccess});
    EXPECT_EQ(screen.shownHintCount, 10);
    // Reads the settings anew, so the check covers the stored value and not just the one in
    // memory.
    Settings::Reload();
    // The allowance is set to 10 and not raised by 10: starting from 3 also gives 10, not 13.
    EXPECT_EQ(HintAllowance::Read(), 10);
  }
}

TEST_F(AdFlowTest, NothingToShowGivesTheFailureDialogAtOnceAndKeepsTheAllowance) {
  ads->loadSucceeds = false;
  EnterReady();
  HintAllowance::Store(2);
  flow->OnResult(JsonValue("RewardedAd"));
  // There is no engine step before this check, so the dialog must be pushed within OnResult
  // itself.
  EXPECT_EQ(screen.Dialogs(), std::vector<std::string>{kFailure});
  EXPECT_EQ(HintAllowance::Read(), 2);
  EXPECT_EQ(screen.shownHintCount, -1);

  // Before the service is ready there is no rewarded ad either.
  AdUtil::Reset();
  screen.pushes.clear();
  flow->OnResult(JsonValue("RewardedAd"));
  EXPECT_EQ(screen.Dialogs(), std::vector<std::string>{kFailure});
}

TEST_F(AdFlowTest, ARewardedAdThatFailsToShowFallsBackToTheRewardedVideo) {
  EnterReady();
  flow->OnResult(JsonValue("RewardedAd"));
  // Made ready only after the request, so the video can be reached through the failure alone.
  video->SetReady("rewardedVideo", true);
  Rewarded().ReportFailedToShow();
  engine->Step();
  EXPECT_EQ(video->shown, std::vector<std::string>{"rewardedVideo"});
  EXPECT_TRUE(screen.pushes.empty()) << "the video's own report decides";

  video->SetReady("rewardedVideo", false);
  // Fails once more, now without a ready video. With no fallback left the player gets the failure
  // dialog.
  Rewarded().ReportFailedToShow();
  engine->Step();
  EXPECT_EQ(screen.Dialogs(), std::vector<std::string>{kFailure});
}

TEST_F(AdFlowTest, OnlyTheRewardedPlacementsFinishedReportChangesAnything) {
  EnterReady();
  struct Case {
    const char* placement;
    ShowResult result;
    std::vector<std::string> dialogs;
    int allowance;
  };
  // Only a finished rewardedVideo fills the allowance, while a skipped or failed one gives the
  // failure dialog and leaves the 4. The plain video placement carries no reward, so not even its
  // failure opens a dialog.
  const std::vector<Case> cases{
      {"rewardedVideo", ShowResult::Finished, {kSuccess}, 10},
      {"rewardedVideo", ShowResult::Skipped, {kFailure}, 4},
      {"rewardedVideo", ShowResult::Failed, {kFailure}, 4},
      {"video", ShowResult::Finished, {}, 4},
      {"video", ShowResult::Failed, {}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.placement) + " " + std::to_string(static_cast<int>(c.result)));
    screen.pushes.clear();
    // Set again for each case, since the first one raises it to 10.
    HintAllowance::Store(4);
    video->ReportFinished(c.placement, c.result);
    engine->Step();
    EXPECT_EQ(screen.Dialogs(), c.dialogs);
    EXPECT_EQ(HintAllowance::Read(), c.allowance);
  }
  screen.pushes.clear();
  // Ready, started and error reports say nothing about a reward, so none of them may open a
  // dialog.
  video->ReportReady("rewardedVideo");
  video->ReportStarted("rewardedVideo");
  video->ReportError("no fill");
  engine->Step();
  EXPECT_TRUE(screen.pushes.empty());
}

TEST_F(AdFlowTest, OnlyTheLatestScreenHearsTheVideoService) {
  EnterReady();
  StandInScreen nextScreen;
  auto next = std::make_unique<AdFlow>(nextScreen, "game-1");
  // Entering takes over the listener's place, so the count stays at one and the first flow stops
  // listening although it still exists.
  next->Enter("inter-1", "reward-1");
  EXPECT_EQ(video->ListenerCount(), 1u);
  EXPECT_FALSE(flow->IsListening());
  EXPECT_TRUE(next->IsListening());

  video->ReportFinished("rewardedVideo", ShowResult::Finished);
  engine->Step();
  EXPECT_TRUE(screen.pushes.empty());
  EXPECT_EQ(nextScreen.Dialogs(), std::vector<std::string>{kSuccess});

  // The replaced screen leaving must not unregister its successor.
  flow.reset();
  EXPECT_TRUE(next->IsListening());
  EXPECT_EQ(video->ListenerCount(), 1u);
  // The current listener leaving does empty the place, so the next report reaches nobody.
  next->Leave();
  EXPECT_EQ(video->ListenerCount(), 0u);
  video->ReportFinished("rewardedVideo", ShowResult::Finished);
  engine->Step();
  // Still the one dialog from the report before leaving.
  EXPECT_EQ(nextScreen.pushes.size(), 1u);
}

TEST_F(AdFlowTest, ARewardReportedAfterTheScreenIsGoneIsDropped) {
  EnterReady();
  flow->OnResult(JsonValue("RewardedAd"));
  HintAllowance::Store(1);
  // The ad is already on show when the flow goes. The ad object belongs to the fake service, so it
  // can still report a reward, which must not touch the destroyed flow.
  flow.reset();
  Rewarded().ReportEarnedReward();
  engine->Step();
  EXPECT_TRUE(screen.pushes.empty());
  EXPECT_EQ(HintAllowance::Read(), 1);
}

TEST_F(AdFlowTest, RefillWithoutAnAdAndTheResultsTheFlowDoesNotKnow) {
  EnterReady();
  HintAllowance::Store(3);
  // Fills the allowance at once, with no ad shown and no engine step needed.
  EXPECT_TRUE(flow->OnResult(JsonValue("HideRewardedAd")));
  EXPECT_EQ(HintAllowance::Read(), 10);
  EXPECT_EQ(screen.shownHintCount, 10);
  EXPECT_TRUE(screen.pushes.empty());
  EXPECT_EQ(Rewarded().shows, 0);

  // Names are matched with their case, so rewardedad is unknown. Numbers and null are turned down
  // in the same way, without an error.
  for (const JsonValue& v : {JsonValue("Next"), JsonValue("rewardedad"), JsonValue(4), JsonValue()})
    EXPECT_FALSE(flow->OnResult(v));
  // Neither the refill nor the unknown results count as ad requests.
  EXPECT_EQ(AdFlow::AdCount(), 0);
}

TEST_F(AdFlowTest, AnEmptyAllowanceOpensTheAddHintDialog) {
  EXPECT_EQ(HintAllowance::Read(), 10) << "nothing stored counts as a full allowance";
  // The argument is the number of hints left. One is enough to offer nothing, while zero and below
  // open the dialog and return true.
  EXPECT_FALSE(flow->OfferRefill(1));
  EXPECT_TRUE(screen.pushes.empty());
  EXPECT_TRUE(flow->OfferRefill(0));
  EXPECT_TRUE(flow->OfferRefill(-2));
  ASSERT_EQ(screen.pushes.size(), 2u);
  EXPECT_EQ(screen.pushes[0].name, "AddHint");
  EXPECT_FALSE(screen.pushes[0].hasArgs);
}

TEST_F(AdFlowTest, OnlyExactlyTheUnlockCountRefillsWithoutAnAd) {
  BuildSettings s;
  s.addHintUnlockCount = 5;
  BuildSettings::SetCurrent(s);
  // The match is exact, so with a count of 5 the sixth press no longer unlocks.
  for (auto [presses, unlocks] : std::vector<std::pair<int, bool>>{{0, false}, {4, false}, {5, true}, {6, false}})
    EXPECT_EQ(AdFlow::UnlocksHint(presses), unlocks) << presses;
}

TEST_F(AdFlowTest, InitializeRunsItsCallbacksInOrderOnceTheServiceIsReady) {
  std::vector<int> ran;
  AdUtil::Initialize([&] { ran.push_back(1); });
  // A call without a callback is allowed. It adds nothing to the queue's results and does not
  // start a second initialization.
  AdUtil::Initialize(nullptr);
  AdUtil::Initialize([&] { ran.push_back(2); });
  EXPECT_EQ(ads->initializeCalls, 1);
  EXPECT_TRUE(ran.empty());
  CompleteInitialization();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  // The queue is emptied after running, so no callback can run a second time.
  EXPECT_TRUE(AdUtil::events.empty());
  // Once the service is ready a callback runs straight away, without waiting for a step.
  AdUtil::Initialize([&] { ran.push_back(3); });
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ads->initializeCalls, 1);
}

}  // namespace
}  // namespace AdsTest
