/*
 * Fits a child rectangle into its own rectangle less padding, turned a quarter turn or, for
 * Japanese label text when allowed, upright as vertical text. Place centres the child once and
 * records its alignment, then Apply sets rotation and alignment and ends in UpdateLayout, which
 * sets the size.
 */
#include "screens/layout_rotation_fitter.h"

#include "base/log.h"
#include "engine/ui_graphics.h"
#include "engine/vertical_text.h"

namespace Orvek {

using Platform::Vec2;
using Platform::Vec3;

namespace {
const Platform::EnumNames& RotationNames() {
  static const Platform::EnumNames names{"Rot90", "Rot270"};
  return names;
}
}  // namespace

void LayoutRotationFitter::Place() {
  if (tried_) return;
  // Set before the check, so a failed attempt is not repeated and logs its error once.
  tried_ = true;
  Platform::RectTransform* child = targetChild.Get();
  if (!child || !child->Object()->IsChildOf(Object())) {
    Utility::Log::Error("targetChild is not child!!");
    return;
  }
  child->Object()->SetLocalPosition(Vec3{0, 0, 0});
  // Half the padding difference moves the centre: left 10 and right 4 shift it by 3.
  child->SetAnchoredPosition(
      Vec2{float(padding.left - padding.right) * 0.5f, float(padding.bottom - padding.top) * 0.5f});
  child->SetAnchorMin(Vec2{0.5f, 0.5f});
  child->SetAnchorMax(Vec2{0.5f, 0.5f});
  child->SetPivot(Vec2{0.5f, 0.5f});
  // Must be read before Apply overwrites the label's alignment; later Apply calls convert from
  // this value, so conversions never accumulate.
  if (auto* label = child->GetComponent<Platform::TextLabel>()) turnedAlignment_ = label->Alignment();
  placed_ = true;
  Apply();
}

// Depends on the current text. After a text change call Apply, because UpdateLayout alone would
// change the size but not the rotation.
bool LayoutRotationFitter::Upright() const {
  const Platform::RectTransform* child = targetChild.Get();
  const auto* label = child ? child->GetComponent<Platform::TextLabel>() : nullptr;
  return uprightJapanese && label && Platform::HasJapanese(label->Text());
}

void LayoutRotationFitter::Apply() {
  Platform::RectTransform* child = targetChild.Get();
  if (!child || !placed_) return;
  const bool upright = Upright();
  const float angle = upright ? 0.0f : rotationZ == RotetionZ::Rot90 ? 90.0f : -90.0f;
  child->Object()->SetLocalRotation(Platform::QuatFromEuler(Vec3{0, 0, angle}));
  if (auto* label = child->GetComponent<Platform::TextLabel>()) {
    label->SetVertical(upright);
    // The turned text's start (its left) and its top, seen on screen: a Rot90 text
    // starts at the bottom with its top to the left, a Rot270 one at the top with its
    // top to the right. The upright column keeps both.
    const float h = Platform::AlignmentFraction(turnedAlignment_, 0);
    const float v = Platform::AlignmentFraction(turnedAlignment_, 1);
    const bool ccw = rotationZ == RotetionZ::Rot90;
    const float x = ccw ? v : 1 - v, y = ccw ? 1 - h : h;
    // The index is row times 3 plus column, with 0.5 added for rounding. For h = 0 and v = 0,
    // Rot90 gives x = 0, y = 1 and index 6; Rot270 gives x = 1, y = 0 and index 2.
    label->SetAlignment(upright ? static_cast<Platform::Alignment>(int(y * 2 + 0.5f) * 3 + int(x * 2 + 0.5f))
                                : turnedAlignment_);
  }
  UpdateLayout();
}

void LayoutRotationFitter::UpdateLayout() {
  Platform::RectTransform* child = targetChild.Get();
  auto* own = GetComponent<Platform::RectTransform>();
  if (!child || !own) return;
  const Platform::Rect r = own->GetRect();
  const Vec2 upright{r.width - float(padding.left + padding.right), r.height - float(padding.top + padding.bottom)};
  // With both anchors on one point the size delta is the size itself. A turned child swaps the
  // sides: a 40 by 200 area needs a 200 by 40 child.
  child->SetSizeDelta(Upright() ? upright : Vec2{upright.y, upright.x});
}

void LayoutRotationFitter::VisitFields(Platform::FieldVisitor& v) {
  UiComponent::VisitFields(v);
  v.Field("targetChild", targetChild);
  v.Enum("rotationZ", rotationZ, RotationNames());
  v.Field("padding", padding);
  v.Field("uprightJapanese", uprightJapanese);
}

static const Platform::ComponentRegistrar<LayoutRotationFitter> kLayoutRotationFitterType(
    "LayoutRotationFitter", [](Platform::ComponentTypeBuilder<LayoutRotationFitter>& t) {
      t.Method("UpdateLayout", &LayoutRotationFitter::UpdateLayout);
      t.Method("Apply", &LayoutRotationFitter::Apply);
    });

}  // namespace Orvek
