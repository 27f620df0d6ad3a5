#pragma once
// Turns a child element by a quarter turn and sizes it to fill this element less the
// margins: sideways texts such as the board's column titles. The child's width and
// height are exchanged because it is turned. With uprightJapanese, a child label whose
// text is Japanese is not turned but set upright in a column (TextLabel::Vertical),
// keeping the place its turned text would start from.
#include "engine/fields.h"
#include "engine/ui_element.h"
#include "engine/ui_layout.h"

namespace Orvek {

class LayoutRotationFitter : public Platform::UiComponent {
 public:
  // Rot90 turns by +90 degrees about the screen axis, Rot270 by -90 degrees.
  enum class RotetionZ : int { Rot90 = 0, Rot270 = 1 };

  LayoutRotationFitter() : UiComponent(Kind::SizeListener) {}

  // Sizes the turned child to (H - top - bottom) x (W - left - right) of this element's
  // W x H (an upright child: the other way round). Needs a targetChild; runs whenever
  // this element's size changes.
  void UpdateLayout();
  // Turns the child, or sets it upright, for the text it now holds.
  void Apply();

  void VisitFields(Platform::FieldVisitor& v) override;

  Platform::Ref<Platform::RectTransform> targetChild;
  RotetionZ rotationZ = RotetionZ::Rot90;
  Platform::LayoutPadding padding;
  bool uprightJapanese = false;

 protected:
  void OnFirstFrame() override { Place(); }
  // The first layout pass comes before the first frame of a copy made during a frame;
  // placing the child there keeps an unturned label off the screen.
  void OnRectSizeChanged() override {
    if (!tried_)
      Place();
    else
      UpdateLayout();
  }

 private:
  void Place();
  bool Upright() const;
  bool tried_ = false;
  bool placed_ = false;
  Platform::Alignment turnedAlignment_ = Platform::Alignment::UpperLeft;
};

}  // namespace Orvek
