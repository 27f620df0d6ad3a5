/*
 * Adds a go-ahead path to the message dialog: the base fills title and message, then the yes label
 * is set here. Both ways out share the flag closing_, so whichever comes first wins and a later
 * press during the closing does nothing.
 */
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
      t.Base<CommonDialogViewController>();
      t.Method("OnYes", &ConfirmViewController::OnYes);
    });
}  // namespace

void ConfirmViewController::VisitFields(Orvek::Platform::FieldVisitor& v) {
  CommonDialogViewController::VisitFields(v);
  v.Field("yesText", yesText);
}

void ConfirmViewController::OnShow() {
  CommonDialogViewController::OnShow();
  if (yesText) {
    const JsonValue* yes = Args() ? Args()->Find("yes") : nullptr;
    const std::string text = yes ? JsonOperation::objectToString(*yes, "") : std::string();
    // A missing or empty "yes" falls back to the text table's label, so the button is not left
    // blank.
    yesText->SetText(text.empty() ? Orvek::TextData::Text("DIALOG_YES") : text);
  }
}

void ConfirmViewController::OnYes() {
  if (closing_) return;
  closing_ = true;
  UrlScheme::Open("audio:click");
  // Calls the base's OnBack directly: this class's own would return at once, as closing_ is
  // already set. The action runs after this, and an "act" that holds no action just closes the
  // dialog.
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
