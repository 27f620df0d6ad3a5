/*
 * Drives the copy of derived bindings, using the component's enabled flag as the record of a copy
 * still to be done. OnRebind runs before the first attempt and on each re-arm, but not between
 * retries.
 */
#include "screens/binding.h"

namespace Orvek {

namespace {
const Platform::EnumNames& ModeNames() {
  static const Platform::EnumNames names{"OneTime", "OneWay", "OneWayToSource", "TwoWay"};
  return names;
}
}  // namespace

void Binding::VisitFields(Platform::FieldVisitor& v) {
  Component::VisitFields(v);
  v.Enum("mode", mode, ModeNames());
}

void Binding::OnFirstFrame() {
  OnRebind();
  TryCopy();
}

void Binding::OnFrame() {
  // The first frame already copied (and disabled this) when it could.
  if (Enabled()) TryCopy();
}

void Binding::TryCopy() {
  // A failed copy leaves the component enabled, so OnFrame tries again on the next frame.
  if (OnBinding()) SetEnabled(false);
}

void Binding::SourceChanged() {
  if (mode != Mode::OneWay && mode != Mode::TwoWay) return;
  // Prepared before enabling, so the next OnFrame copies from fresh state.
  OnRebind();
  SetEnabled(true);
}

static const Platform::ComponentRegistrar<Binding> kBindingType("Binding",
                                                                [](Platform::ComponentTypeBuilder<Binding>& t) {
                                                                  t.Method("SourceChanged", &Binding::SourceChanged);
                                                                  t.Method("TargetChanged", &Binding::TargetChanged);
                                                                });

}  // namespace Orvek
