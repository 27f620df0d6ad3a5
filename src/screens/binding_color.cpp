/*
 * Fills a graphic from a shared colour asset, once by the binding's own first frame and again
 * whenever OnBinding is called.
 */
#include "screens/binding_color.h"

#include <utility>

#include "engine/ui_graphics.h"

namespace Orvek {

bool BindingColor::OnBinding() {
  if (auto* graphic = GetComponent<Platform::Graphic>(); graphic && color) graphic->SetColor(color->color);
  return true;
}

BindingColor* BindingColor::Attach(Platform::GameObject* obj, Platform::AssetRef<BindingColorAsset> color) {
  auto* binding = obj->AddComponent<BindingColor>();
  binding->color = std::move(color);
  // Copies at once, so the graphic has its colour before the binding's first frame comes.
  binding->OnBinding();
  return binding;
}

void BindingColor::VisitFields(Platform::FieldVisitor& v) {
  Binding::VisitFields(v);
  v.Field("color", color);
}

static const Platform::ComponentRegistrar<BindingColor> kBindingColorType(
    "BindingColor", [](Platform::ComponentTypeBuilder<BindingColor>& t) { t.Base<Binding>(); });

}  // namespace Orvek
