/*
 * Lets two buttons change display choices that live elsewhere: the text step in TextScale and
 * reduced motion in Accessibility. This component keeps no copy of either, so each press changes
 * the shared choice first and then rereads it for the labels.
 */
#include "screens/display_options.h"

#include "base/format.h"
#include "commands/url_scheme.h"
#include "engine/accessibility.h"
#include "screens/key_focus.h"
#include "screens/text_scale.h"
#include "screens/text_scaler.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

namespace Accessibility = Orvek::Platform::Accessibility;
using Orvek::TextData;

namespace {
const Orvek::Platform::ComponentRegistrar<DisplayOptions> kDisplayOptionsType(
    "DisplayOptions", [](Orvek::Platform::ComponentTypeBuilder<DisplayOptions>& t) {
      t.Method("OnTextSize", &DisplayOptions::OnTextSize);
      t.Method("OnReduceMotion", &DisplayOptions::OnReduceMotion);
    });
}  // namespace

void DisplayOptions::VisitFields(Orvek::Platform::FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("textSizeLabel", textSizeLabel);
  v.Field("motionLabel", motionLabel);
}

// The labels are reread on enabling, as the choices may have changed since they were last set.
void DisplayOptions::OnEnabled() { Refresh(); }

void DisplayOptions::Refresh() {
  if (auto* label = textSizeLabel.Get())
    label->SetText(
        Orvek::Utility::Format(TextData::Text("TEXTSIZE_BUTTON"), TextData::Text(TextScale::StepNameId(TextScale::Step()))));
  if (auto* label = motionLabel.Get())
    label->SetText(TextData::Text(Accessibility::ReducedMotion() ? "REDUCEMOTION_ON" : "REDUCEMOTION_OFF"));
}

void DisplayOptions::OnTextSize() {
  Orvek::Utility::UrlScheme::Open("audio:click", {}, Object());
  TextScale::NextStep();
  Refresh();
  // The page grows now rather than after the frame, so the button just pressed can be
  // kept in view for the next press.
  if (auto* scaler = GetComponent<TextScaler>()) scaler->Apply();
  // Must follow Apply, since growing the page can move the button; the label's parent is what is
  // brought into view.
  if (auto* label = textSizeLabel.Get()) KeepInView(label->Object()->Parent());
}

void DisplayOptions::OnReduceMotion() {
  Orvek::Utility::UrlScheme::Open("audio:click", {}, Object());
  // Flips the value in effect, not the player's last choice: if the system alone has turned motion
  // down, the first press stores false.
  Accessibility::SetPlayerReducesMotion(!Accessibility::ReducedMotion());
  Refresh();
}

}  // namespace LogicPuzzle
