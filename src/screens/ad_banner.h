#pragma once
// A banner ad, requested once the ad service is ready, and the fitting of this
// component's layout rectangle to the banner's strip (Bunner) or to the rest of the
// screen beside it (OtherBunner), so the game's content is not hidden under it.
// adType, adPosition and resize are preset in the scene; the unit id is the build's.
//
// Ownership: the banner object is shared with the ad service; it is destroyed with
// this component.
#include <cstdint>
#include <memory>

#include "engine/fields.h"
#include "engine/scene.h"
#include "platform/ads.h"

namespace LogicPuzzle {

class AdBanner : public Orvek::Platform::Component {
 public:
  enum class AdSizeType { Standard = 0, SmartBanner = 1, AnchoredAdaptive = 2 };
  enum class Resize { None = 0, Bunner = 1, OtherBunner = 2 };

  // Creates and loads the banner (an error is logged for the unsupported standard kind).
  void RequestBanner();
  // The loaded report; the fitting follows on the main thread.
  void HandleAdLoaded();
  void SetBunnerSize();
  // The banner's height in screen pixels; 0 without a banner.
  std::int32_t CalculateBannerHeight() const;

  void VisitFields(Orvek::Platform::FieldVisitor& v) override;

  std::shared_ptr<Orvek::Platform::Ads::IBannerView> bannerView;
  AdSizeType adType = AdSizeType::AnchoredAdaptive;
  Orvek::Platform::Ads::BannerPosition adPosition = Orvek::Platform::Ads::BannerPosition::Bottom;
  Resize resize = Resize::None;

 protected:
  void OnFirstFrame() override;
  void OnDestroyed() override;
};

}  // namespace LogicPuzzle
