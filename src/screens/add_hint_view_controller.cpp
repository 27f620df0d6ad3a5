#include "screens/add_hint_view_controller.h"

#include "commands/url_scheme.h"
#include "platform/fields.h"

namespace LogicPuzzle {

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
  if (hideCount == unlockCount) SendResult("HideRewardedAd");
  UrlScheme::Open("audio:click");
  return TweenViewController::OnBack();
}

}  // namespace LogicPuzzle
