#include "screens/confirm_view_controller.h"

#include <string>

#include "base/json/json_operation.h"
#include "commands/url_scheme.h"
#include "engine/fields.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

using Orvek::Utility::JsonAction;
using Orvek::Utility::JsonOperation;
using Orvek::Utility::JsonValue;
using Orvek::Utility::UrlScheme;

namespace {
const Orvek::Platform::ComponentRegistrar<ConfirmViewController> kConfirmType(
    "ConfirmViewController", [](Orvek::Platform::ComponentTypeBuilder<ConfirmViewController>& t) {
      t.Base<Orvek::TweenViewController>();
      t.Method("OnYes", &ConfirmViewController::OnYes);
    });
}  // namespace

void ConfirmViewController::VisitFields(Orvek::Platform::FieldVisitor& v) {
  TweenViewController::VisitFields(v);
  v.Field("title", title);
  v.Field("message", message);
  v.Field("yesText", yesText);
}

void ConfirmViewController::OnShow() {
  UrlScheme::Open("audio:click");
  auto arg = [this](const char* key) {
    const JsonValue* v = Args() ? Args()->Find(key) : nullptr;
    return v ? JsonOperation::objectToString(*v, "") : std::string();
  };
  if (title) title->SetText(arg("title"));
  if (message) message->SetText(arg("message"));
  if (yesText) {
    const std::string yes = arg("yes");
    yesText->SetText(yes.empty() ? Orvek::TextData::Text("DIALOG_YES") : yes);
  }
}

void ConfirmViewController::OnYes() {
  if (closing_) return;
  closing_ = true;
  UrlScheme::Open("audio:click");
  TweenViewController::OnBack();
  if (const JsonValue* act = Args() ? Args()->Find("act") : nullptr; act && act->TryGet<JsonAction>()) act->Invoke();
}

Orvek::ViewController::BackResult ConfirmViewController::OnBack() {
  if (closing_) return BackResult::Done;
  closing_ = true;
  UrlScheme::Open("audio:click");
  return TweenViewController::OnBack();
}

}  // namespace LogicPuzzle
