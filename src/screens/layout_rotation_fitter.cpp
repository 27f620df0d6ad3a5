#include "screens/layout_rotation_fitter.h"

#include "base/log.h"

namespace Orvek {

using Platform::Vec2;
using Platform::Vec3;

namespace {
const Platform::EnumNames& RotationNames() {
  static const Platform::EnumNames names{"Rot90", "Rot270"};
  return names;
}
}  // namespace

void LayoutRotationFitter::TurnChild() {
  if (turned_) return;
  turned_ = true;
  Platform::RectTransform* child = targetChild.Get();
  if (!child || !child->Object()->IsChildOf(Object())) {
    Utility::Log::Error("targetChild is not child!!");
    return;
  }
  child->Object()->SetLocalPosition(Vec3{0, 0, 0});
  child->SetAnchoredPosition(
      Vec2{float(padding.left - padding.right) * 0.5f, float(padding.bottom - padding.top) * 0.5f});
  child->SetAnchorMin(Vec2{0.5f, 0.5f});
  child->SetAnchorMax(Vec2{0.5f, 0.5f});
  child->SetPivot(Vec2{0.5f, 0.5f});
  const float angle = rotationZ == RotetionZ::Rot90 ? 90.0f : -90.0f;
  child->Object()->SetLocalRotation(Platform::QuatFromEuler(Vec3{0, 0, angle}));
  UpdateLayout();
}

void LayoutRotationFitter::UpdateLayout() {
  Platform::RectTransform* child = targetChild.Get();
  auto* own = GetComponent<Platform::RectTransform>();
  if (!child || !own) return;
  const Platform::Rect r = own->GetRect();
  child->SetSizeDelta(
      Vec2{r.height - float(padding.top + padding.bottom), r.width - float(padding.left + padding.right)});
}

void LayoutRotationFitter::VisitFields(Platform::FieldVisitor& v) {
  UiComponent::VisitFields(v);
  v.Field("targetChild", targetChild);
  v.Enum("rotationZ", rotationZ, RotationNames());
  v.Field("padding", padding);
}

static const Platform::ComponentRegistrar<LayoutRotationFitter> kLayoutRotationFitterType(
    "LayoutRotationFitter", [](Platform::ComponentTypeBuilder<LayoutRotationFitter>& t) {
      t.Method("UpdateLayout", &LayoutRotationFitter::UpdateLayout);
    });

}  // namespace Orvek
