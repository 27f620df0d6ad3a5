#pragma once
// Replaces a label's text id by its text from the text table. The label's text as
// authored is the id; it is read once, when the label is first found, so binding again
// (SourceChanged, after a language change) translates the same id afresh.
#include <string>

#include "engine/fields.h"
#include "engine/ui_graphics.h"
#include "screens/binding.h"

namespace Orvek {

class BindingTextData : public Binding {
 public:
  void OnRebind() override {}
  // False (retry next frame) while the object has no text label.
  bool OnBinding() override;

  void VisitFields(Platform::FieldVisitor& v) override;

  std::string labelText;
  Platform::Ref<Platform::TextLabel> uitext;
};

}  // namespace Orvek
