#include "screens/help_view_controller.h"

#include "base/json/json_operation.h"
#include "commands/url_scheme.h"
#include "engine/fields.h"
#include "screens/app_share.h"

namespace LogicPuzzle {

using Orvek::Utility::JsonOperation;
using Orvek::Utility::JsonValue;
using Orvek::Utility::UrlScheme;

namespace {
const Orvek::Platform::ComponentRegistrar<HelpViewController> kHelpType(
    "HelpViewController", [](Orvek::Platform::ComponentTypeBuilder<HelpViewController>& t) {
      t.Base<Orvek::TweenViewController>();
      t.Method("OnMoreGame", &HelpViewController::OnMoreGame);
      t.Method("OnClose", &HelpViewController::OnClose);
    });
}  // namespace

void HelpViewController::VisitFields(Orvek::Platform::FieldVisitor& v) {
  TweenViewController::VisitFields(v);
  v.Field("moreGameBtn", moreGameBtn);
}

void HelpViewController::OnShow() {
  const JsonValue* more = Args() ? Args()->Find("moreGame") : nullptr;
  // A command URL passes "true" as text; any other kind of value counts as false.
  const bool asked = more && (more->IsBool() || more->IsString()) && JsonOperation::objectToBool(*more, false);
  // Only where it leads somewhere (a browser opens no store placeholder).
  const bool show = asked && AppShare::MoreGamesShown();
  if (moreGameBtn) moreGameBtn->SetActive(show);
}

void HelpViewController::OnMoreGame() {
  UrlScheme::Open("audio:click");
  AppShare::OpenMoreGame();
}

void HelpViewController::OnClose() {
  UrlScheme::Open("audio:click");
  PopViewController();
}

}  // namespace LogicPuzzle
