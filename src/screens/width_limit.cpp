/*
 * Works out the panel's anchors and size afresh on each call from the template values recorded at
 * the first, so going between limited and stretched never builds on an earlier result.
 */
#include "screens/width_limit.h"

namespace LogicPuzzle {

namespace Platform = Orvek::Platform;

namespace {
const Platform::ComponentRegistrar<WidthLimit> kWidthLimitType("WidthLimit",
                                                               [](Platform::ComponentTypeBuilder<WidthLimit>&) {});
}  // namespace

void WidthLimit::VisitFields(Platform::FieldVisitor& v) {
  UiComponent::VisitFields(v);
  v.Field("panel", panel);
  v.Field("maxWidth", maxWidth);
}

void WidthLimit::Apply() {
  Platform::RectTransform* p = panel.Get();
  auto* own = GetComponent<Platform::RectTransform>();
  if (!p || !own) return;
  if (!recorded_) {
    recorded_ = true;
    anchorMin_ = p->AnchorMin(), anchorMax_ = p->AnchorMax(), sizeDelta_ = p->SizeDelta();
  }
  // The width the template gives the panel: its share of ours plus its size delta.
  const float width = own->Layout().rect.width;
  // Anchors 0 to 1 with a size delta of -100 in a width of 2000 give 1900, which is over a
  // maxWidth of 1800.
  const float stretched = width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  limited_ = stretched > maxWidth;
  if (limited_) {
    // With both x anchors at one point, the size delta alone sets the width.
    const float mid = (anchorMin_.x + anchorMax_.x) * 0.5f;
    p->SetAnchorMin({mid, anchorMin_.y});
    p->SetAnchorMax({mid, anchorMax_.y});
    p->SetSizeDelta({maxWidth, sizeDelta_.y});
  } else {
    p->SetAnchorMin(anchorMin_);
    p->SetAnchorMax(anchorMax_);
    p->SetSizeDelta(sizeDelta_);
  }
}

}  // namespace LogicPuzzle
