/*
 * Counts presses of the hidden control and, on closing, reports through SendResult whether the
 * free refill was reached. Both the watch-ad control and a plain close run through OnBack, so the
 * count is checked on either path.
 */
#include "screens/add_hint_view_controller.h"

#include "commands/url_scheme.h"
#include "engine/fields.h"
#include "screens/ad_flow.h"
#include "screens/build_settings.h"

namespace LogicPuzzle {

std::int32_t AddHintViewController::UnlockCount() { return BuildSettings::Current().addHintUnlockCount; }

using Orvek::Utility::UrlScheme;

namespace {
const Orvek::Platform::ComponentRegistrar<AddHintViewController> kAddHintType(
    "AddHintViewController", [](Orvek::Platform::ComponentTypeBuilder<AddHintViewController>& t) {
      t.Base<Orvek::TweenViewController>();
      t.Method("OnShowAd", &AddHintViewController::OnShowAd);
      t.Method("OnHide", &AddHintViewController::OnHide);
    });
}  // namespace

void AddHintViewController::OnShowAd() {
  OnBack();
  SendResult("RewardedAd");
}

void AddHintViewController::OnHide() { ++hideCount; }

Orvek::ViewController::BackResult AddHintViewController::OnBack() {
  // With an unlock count of 5, closing after 4 or 6 presses sends nothing; only 5 does.
  if (AdFlow::UnlocksHint(hideCount)) SendResult("HideRewardedAd");
  UrlScheme::Open("audio:click");
  return TweenViewController::OnBack();
}

}  // namespace LogicPuzzle
