/*
 * Looks up an authored text id and writes the translation into the same label. That overwrites the
 * id on screen, so labelText keeps it for later bindings.
 */
#include "screens/binding_text_data.h"

#include "engine/ui_element.h"
#include "storage/text_data.h"

namespace Orvek {

bool BindingTextData::OnBinding() {
  if (!uitext) {
    uitext = Platform::Ref<Platform::TextLabel>(GetComponent<Platform::TextLabel>());
    // Must come before the first SetText, while the label still holds its id. A uitext already
    // filled through VisitFields skips this, so labelText must then be filled there too.
    if (uitext) labelText = uitext->Text();
  }
  if (!uitext) return false;
  uitext->SetText(TextData::Text(labelText));
  // The new text has another size: containers that fit their content must follow.
  Platform::Ui::MarkLayoutDirty();
  return true;
}

void BindingTextData::VisitFields(Platform::FieldVisitor& v) {
  Binding::VisitFields(v);
  v.Field("labelText", labelText);
  v.Field("uitext", uitext);
}

static const Platform::ComponentRegistrar<BindingTextData> kBindingTextDataType(
    "BindingTextData", [](Platform::ComponentTypeBuilder<BindingTextData>& t) { t.Base<Binding>(); });

}  // namespace Orvek
