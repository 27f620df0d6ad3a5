/*
 * Requests one banner when the scene object starts and, once the banner reports that it has
 * loaded, resizes this object's rectangle to the banner's strip or to the rest of the canvas.
 * Control passes through two waits, first for the ad service and then for the load report. Each
 * wait holds only a Ref to the component, which is looked up again before use. The fitting reads
 * the height from bannerView, so it does nothing until a banner exists.
 */
#include "screens/ad_banner.h"

#include "base/log.h"
#include "engine/ui.h"
#include "platform/system_info.h"
#include "platform/tasks.h"
#include "screens/ad_util.h"
#include "screens/build_settings.h"

namespace LogicPuzzle {

namespace Ads = Orvek::Platform::Ads;
using Orvek::Platform::RectTransform;
using Orvek::Platform::Ref;

void AdBanner::OnFirstFrame() {
  if (!BuildSettings::Current().AdsEnabled()) return;  // no strip is kept free either
  // The component may be gone by the time the service is ready.
  AdUtil::Initialize([self = Ref<AdBanner>(this)] {
    if (AdBanner* b = self.Get()) b->RequestBanner();
  });
}

void AdBanner::OnDestroyed() {
  if (bannerView) bannerView->Destroy();
  bannerView.reset();
}

// An unsupported adType returns before the old banner is touched, so a banner already showing
// stays. Otherwise a repeated call destroys the old one first.
void AdBanner::RequestBanner() {
  Ads::BannerSize size;
  switch (adType) {
    case AdSizeType::AnchoredAdaptive: size = Ads::BannerSize::AnchoredAdaptiveFullWidth; break;
    case AdSizeType::SmartBanner: size = Ads::BannerSize::Smart; break;
    default: Orvek::Utility::Log::Error("AdSize.Type.Standard not suported"); return;
  }
  if (bannerView) bannerView->Destroy();
  bannerView = Ads::Service().CreateBanner(BuildSettings::Current().bannerAdUnitId, size, adPosition);
  if (!bannerView) return;
  // Subscribed before Load so that a quick load report is not missed.
  bannerView->SubscribeLoaded([self = Ref<AdBanner>(this)] {
    // The report may come on any thread; the component is looked at only on the main thread.
    Orvek::Platform::MainQueue()->Post([self] {
      if (AdBanner* b = self.Get()) b->HandleAdLoaded();
    });
  });
  bannerView->Load();
}

void AdBanner::HandleAdLoaded() { SetBunnerSize(); }

std::int32_t AdBanner::CalculateBannerHeight() const {
  // The cast drops any fraction of a pixel; SetBunnerSize takes 0 as nothing to fit.
  return bannerView ? static_cast<std::int32_t>(bannerView->HeightInPixels()) : 0;
}

void AdBanner::SetBunnerSize() {
  if (resize == Resize::None || !bannerView) return;
  const std::int32_t bannerHeight = CalculateBannerHeight();
  if (bannerHeight <= 0) return;
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  auto* canvas = rt->GetCanvas();
  auto* canvasRt = canvas ? canvas->GetComponent<RectTransform>() : nullptr;
  const int screenHeight = Orvek::Platform::ScreenHeight();
  if (!canvasRt || screenHeight <= 0) return;

  const float c = canvasRt->GetRect().height;
  // Converts screen pixels to canvas units: a 150 pixel banner on a 2400 pixel screen with a
  // canvas 1920 high gives a strip of 120, leaving 1800 for OtherBunner.
  const float strip = c * static_cast<float>(bannerHeight) / static_cast<float>(screenHeight);
  const bool top = adPosition == Ads::BannerPosition::Top;
  // Bunner sits on the banner's edge; OtherBunner on the opposite one.
  const bool atTop = (resize == Resize::Bunner) == top;
  // With the banner at the bottom, Bunner gets y = 0 and OtherBunner y = 1. Anchors and pivot
  // share this y, so the rectangle grows away from its own edge.
  const float y = atTop ? 1.0f : 0.0f;
  rt->SetAnchorMin({0, y});
  rt->SetAnchorMax({1, y});
  rt->SetPivot({0.5f, y});
  rt->SetAnchoredPosition({0, 0});
  rt->SetSizeDelta({0, resize == Resize::Bunner ? strip : c - strip});
}

void AdBanner::VisitFields(Orvek::Platform::FieldVisitor& v) {
  Component::VisitFields(v);
  // The names stand in the order of the enumerators; keep both in step.
  static const Orvek::Platform::EnumNames kTypes{"Standard", "SmartBanner", "AnchoredAdaptive"};
  static const Orvek::Platform::EnumNames kPositions{"Top", "Bottom"};
  static const Orvek::Platform::EnumNames kResize{"None", "Bunner", "OtherBunner"};
  v.Enum("adType", adType, kTypes);
  v.Enum("adPosition", adPosition, kPositions);
  v.Enum("resize", resize, kResize);
}

static const Orvek::Platform::ComponentRegistrar<AdBanner> kAdBannerType(
    "AdBanner", [](Orvek::Platform::ComponentTypeBuilder<AdBanner>& t) {
      t.Method("RequestBanner", &AdBanner::RequestBanner);
      t.Method("SetBunnerSize", &AdBanner::SetBunnerSize);
    });

}  // namespace LogicPuzzle
