#include "screens/hint_view_controller.h"

#include "base/json/json_operation.h"
#include "commands/url_scheme.h"
#include "engine/fields.h"

namespace LogicPuzzle {

using Orvek::Utility::JsonAction;
using Orvek::Utility::JsonOperation;
using Orvek::Utility::JsonValue;
using Orvek::Utility::UrlScheme;

namespace {
const Orvek::Platform::ComponentRegistrar<HintViewController> kHintType(
    "HintViewController",
    [](Orvek::Platform::ComponentTypeBuilder<HintViewController>& t) { t.Base<Orvek::TweenViewController>(); });
}  // namespace

void HintViewController::VisitFields(Orvek::Platform::FieldVisitor& v) {
  TweenViewController::VisitFields(v);
  v.Field("hintText", hintText);
}

void HintViewController::OnShow() {
  if (!hintText) return;
  const JsonValue* hint = Args() ? Args()->Find("hint") : nullptr;
  hintText->SetText(hint ? JsonOperation::objectToString(*hint, "") : "");
}

Orvek::ViewController::BackResult HintViewController::OnBack() {
  const BackResult result = TweenViewController::OnBack();
  if (const JsonValue* act = Args() ? Args()->Find("act") : nullptr; act && act->TryGet<JsonAction>()) act->Invoke();
  UrlScheme::Open("audio:click");
  return result;
}

}  // namespace LogicPuzzle
