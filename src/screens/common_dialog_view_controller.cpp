/*
 * Fills the dialog's two labels from the arguments it was opened with, then leaves the closing
 * itself to the tween base class. The click sound goes out as a command URL, once on show and once
 * on back.
 */
#include "screens/common_dialog_view_controller.h"

#include <string>

#include "base/json/json_operation.h"
#include "commands/url_scheme.h"
#include "engine/fields.h"

namespace LogicPuzzle {

using Orvek::Utility::JsonOperation;
using Orvek::Utility::JsonValue;
using Orvek::Utility::UrlScheme;

namespace {
const Orvek::Platform::ComponentRegistrar<CommonDialogViewController> kCommonDialogType(
    "CommonDialogViewController",
    [](Orvek::Platform::ComponentTypeBuilder<CommonDialogViewController>& t) { t.Base<Orvek::TweenViewController>(); });
}  // namespace

void CommonDialogViewController::VisitFields(Orvek::Platform::FieldVisitor& v) {
  TweenViewController::VisitFields(v);
  v.Field("title", title);
  v.Field("message", message);
}

void CommonDialogViewController::OnShow() {
  UrlScheme::Open("audio:click");
  // Looks up one argument as text. With no arguments, or without this key, the result is empty, so
  // the label is cleared rather than left with whatever text it had.
  auto arg = [this](const char* key) {
    const JsonValue* v = Args() ? Args()->Find(key) : nullptr;
    return v ? JsonOperation::objectToString(*v, "") : std::string();
  };
  if (title) title->SetText(arg("title"));
  if (message) message->SetText(arg("message"));
}

Orvek::ViewController::BackResult CommonDialogViewController::OnBack() {
  UrlScheme::Open("audio:click");
  return TweenViewController::OnBack();
}

}  // namespace LogicPuzzle
