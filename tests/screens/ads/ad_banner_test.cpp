/*
 * Drives AdBanner through its life with a fake ad service. The first engine step starts the
 * component, which asks for the service; once that is ready the banner is requested, and a load
 * report fits the component's rectangle one step later. Tests therefore follow the order of making
 * the banner, stepping, completing the initialization, reporting the load and stepping again.
 * AdsFixture supplies the engine, the fake service and the log, while the canvas and the build
 * settings are set up here.
 */
#include "screens/ad_banner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_fixture.h"

namespace AdsTest {
namespace {

// The screen is 1080 x 1920 pixels and the canvas 720 x 1280 units, so a banner of 150
// pixels is 100 units high.
class AdBannerTest : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    // None still lets banners be requested, unlike Off, which a test below sets to suppress them.
    BuildSettings s;
    s.bannerAdUnitId = "banner-1";
    s.adServices = BuildSettings::AdServices::None;
    BuildSettings::SetCurrent(s);
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>()->SetReferenceResolution({720, 1280});
  }

  // Sets the options straight after adding the component. Tests call this before the next engine
  // step, so the component starts with them in place.
  AdBanner* MakeBanner(AdBanner::AdSizeType type, Ads::BannerPosition position, AdBanner::Resize resize) {
    GameObject* o = GameObject::Create("Content", canvas);
    auto* rt = o->AddComponent<RectTransform>();
    // A size that no fitting produces: a rectangle still at 300 has not been fitted.
    rt->SetSizeDelta({300, 300});
    auto* banner = o->AddComponent<AdBanner>();
    banner->adType = type;
    banner->adPosition = position;
    banner->resize = resize;
    return banner;
  }
  static RectTransform& Rt(AdBanner* b) { return *b->GetComponent<RectTransform>(); }

  GameObject* canvas = nullptr;
};

TEST_F(AdBannerTest, TheBannerIsRequestedOnceTheServiceIsReady) {
  struct Case {
    AdBanner::AdSizeType type;
    Ads::BannerSize size;
  };
  for (const Case& c : {Case{AdBanner::AdSizeType::AnchoredAdaptive, Ads::BannerSize::AnchoredAdaptiveFullWidth},
                        Case{AdBanner::AdSizeType::SmartBanner, Ads::BannerSize::Smart}}) {
    // Makes the service count as not initialized again, so the second kind goes through the whole
    // start as well. The fake's call counter keeps running, so it is compared with its value from
    // before.
    AdUtil::Reset();
    ads->banners.clear();
    const int initializeCalls = ads->initializeCalls;
    AdBanner* banner = MakeBanner(c.type, Ads::BannerPosition::Top, AdBanner::Resize::None);
    engine->Step();
    // The step has asked for the initialization, but without its completion there is no banner
    // yet.
    EXPECT_TRUE(ads->banners.empty());
    EXPECT_EQ(ads->initializeCalls, initializeCalls + 1);
    CompleteInitialization();
    ASSERT_EQ(ads->banners.size(), 1u);
    EXPECT_EQ(ads->banners[0]->unitId, "banner-1");
    EXPECT_EQ(ads->banners[0]->size, c.size);
    EXPECT_EQ(ads->banners[0]->position, Ads::BannerPosition::Top);
    EXPECT_EQ(ads->banners[0]->loadCalls, 1);
    // The banner was requested but has not reported a load, so it has no height.
    EXPECT_EQ(banner->CalculateBannerHeight(), 0);
    GameObject::Destroy(banner->Object());
    // Destroying the object takes effect in a step, and the service's banner must go with it.
    engine->Step();
    EXPECT_TRUE(ads->banners[0]->destroyed);
  }
}

TEST_F(AdBannerTest, WithAdsOffNoBannerIsAskedForAndNoStripKeptFree) {
  BuildSettings s = BuildSettings::Current();
  s.adServices = BuildSettings::AdServices::Off;
  BuildSettings::SetCurrent(s);
  AdBanner* banner =
      MakeBanner(AdBanner::AdSizeType::AnchoredAdaptive, Ads::BannerPosition::Bottom, AdBanner::Resize::OtherBunner);
  const int initializeCalls = ads->initializeCalls;
  engine->Step();
  CompleteInitialization();
  EXPECT_TRUE(ads->banners.empty());
  EXPECT_EQ(ads->initializeCalls, initializeCalls);
  // OtherBunner would normally shrink the rectangle to make room. With ads off it keeps its full
  // size.
  EXPECT_EQ(Rt(banner).SizeDelta().y, 300);
}

TEST_F(AdBannerTest, TheStandardKindIsRefusedWithAnError) {
  MakeBanner(AdBanner::AdSizeType::Standard, Ads::BannerPosition::Bottom, AdBanner::Resize::Bunner);
  engine->Step();
  CompleteInitialization();
  EXPECT_TRUE(ads->banners.empty());
  // The log must hold this one error and no other, and the text is compared exactly.
  EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"AdSize.Type.Standard not suported"});
}

TEST_F(AdBannerTest, ALoadedBannerFitsTheRectangleToItsStripOrToTheRest) {
  struct Case {
    AdBanner::Resize resize;
    Ads::BannerPosition position;
    float edge;  // the anchors' y and the pivot's y
    float height;
  };
  // Bunner puts the rectangle on the banner's own strip, so it takes the banner's edge and its 100
  // units. OtherBunner takes the rest, so it hangs on the opposite edge with 1280 - 100 = 1180
  // units.
  const std::vector<Case> cases{
      {AdBanner::Resize::Bunner, Ads::BannerPosition::Top, 1, 100},
      {AdBanner::Resize::Bunner, Ads::BannerPosition::Bottom, 0, 100},
      {AdBanner::Resize::OtherBunner, Ads::BannerPosition::Top, 0, 1180},
      {AdBanner::Resize::OtherBunner, Ads::BannerPosition::Bottom, 1, 1180},
  };
  for (const Case& c : cases) {
    // Shows a failing case as one number, with resize as the tens and position as the ones.
    SCOPED_TRACE(static_cast<int>(c.resize) * 10 + static_cast<int>(c.position));
    AdUtil::Reset();
    ads->banners.clear();
    AdBanner* banner = MakeBanner(AdBanner::AdSizeType::SmartBanner, c.position, c.resize);
    // Starts away from zero, so the check below proves that fitting resets the position.
    Rt(banner).SetAnchoredPosition({40, 40});
    engine->Step();
    CompleteInitialization();
    ASSERT_EQ(ads->banners.size(), 1u);
    // The fraction is cut off: 150.7 pixels count as 150, and 150 * 1280 / 1920 gives 100 units.
    ads->banners[0]->ReportLoaded(150.7f);
    EXPECT_EQ(Rt(banner).SizeDelta().y, 300) << "the fitting waits for the main thread";
    engine->Step();
    EXPECT_EQ(banner->CalculateBannerHeight(), 150);
    RectTransform& rt = Rt(banner);
    EXPECT_EQ(rt.AnchorMin().x, 0);
    EXPECT_EQ(rt.AnchorMax().x, 1);
    EXPECT_EQ(rt.AnchorMin().y, c.edge);
    EXPECT_EQ(rt.AnchorMax().y, c.edge);
    EXPECT_EQ(rt.Pivot().x, 0.5f);
    EXPECT_EQ(rt.Pivot().y, c.edge);
    EXPECT_EQ(rt.AnchoredPosition().x, 0);
    EXPECT_EQ(rt.AnchoredPosition().y, 0);
    // With anchors at 0 and 1 the width comes from the parent, so a size delta of 0 means the full
    // 720 units.
    EXPECT_EQ(rt.SizeDelta().x, 0);
    EXPECT_FLOAT_EQ(rt.SizeDelta().y, c.height);
    EXPECT_FLOAT_EQ(rt.GetRect().width, 720);
    // Removes the banner before the next case resets the service and makes its own.
    GameObject::Destroy(banner->Object());
    engine->Step();
  }
}

TEST_F(AdBannerTest, NoFittingWithoutResizeOrWithoutAShownBanner) {
  // The two miss the fitting for different reasons: this one has a real height but no resize mode,
  // the other has a resize mode but no height.
  AdBanner* none = MakeBanner(AdBanner::AdSizeType::SmartBanner, Ads::BannerPosition::Top, AdBanner::Resize::None);
  AdBanner* empty = MakeBanner(AdBanner::AdSizeType::SmartBanner, Ads::BannerPosition::Top, AdBanner::Resize::Bunner);
  engine->Step();
  CompleteInitialization();
  ASSERT_EQ(ads->banners.size(), 2u);
  // Banners are listed in the order they were requested, so index 0 belongs to the component made
  // first.
  ads->banners[0]->ReportLoaded(150);
  ads->banners[1]->ReportLoaded(0.5f);  // under a pixel: counts as no banner
  engine->Step();
  for (AdBanner* b : {none, empty}) {
    EXPECT_EQ(Rt(b).SizeDelta().x, 300);
    EXPECT_EQ(Rt(b).SizeDelta().y, 300);
    EXPECT_EQ(Rt(b).AnchorMin().y, 0.5f);
  }
}

TEST_F(AdBannerTest, ABannerDestroyedBeforeTheServiceIsReadyRequestsNothing) {
  AdBanner* banner = MakeBanner(AdBanner::AdSizeType::SmartBanner, Ads::BannerPosition::Top, AdBanner::Resize::None);
  // This step has already asked for the service. The object is then destroyed while the request is
  // pending, so the later completion must not create a banner for it.
  engine->Step();
  GameObject::Destroy(banner->Object());
  engine->Step();
  CompleteInitialization();
  EXPECT_TRUE(ads->banners.empty());
}

}  // namespace
}  // namespace AdsTest
