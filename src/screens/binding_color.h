#pragma once
// Copies a shared colour (BindingColorAsset) into the graphic on its object. The copy
// always counts as done, so the binding disables itself after its first frame; whoever
// changes the asset (the theme control) or switches to another asset (a clue line
// marked used) calls OnBinding again.
#include "engine/fields.h"
#include "screens/binding.h"
#include "screens/binding_color_asset.h"

namespace Orvek {

class BindingColor : public Binding {
 public:
  void OnRebind() override {}
  // Gives the graphic the asset's colour when both exist; true in every case.
  bool OnBinding() override;
  // Binds the graphic on obj to the asset now and whenever the theme changes.
  static BindingColor* Attach(Platform::GameObject* obj, Platform::AssetRef<BindingColorAsset> color);

  void VisitFields(Platform::FieldVisitor& v) override;

  Platform::AssetRef<BindingColorAsset> color;
};

}  // namespace Orvek
