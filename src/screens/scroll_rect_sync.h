#pragma once
// Keeps two scroll views at the same normalised position, so the board and its row or
// column titles scroll together. Each frame, on each axis the own view scrolls, the view
// that moved more since the previous frame leads and the other takes its position and
// loses its fling. Put one on either view, each naming the other, or one on the view
// that scrolls on the axes to share.
#include "engine/fields.h"
#include "engine/scene.h"
#include "engine/ui_scroll_view.h"

namespace Orvek {

class ScrollRectSync : public Platform::Component {
 public:
  void VisitFields(Platform::FieldVisitor& v) override;

  Platform::Ref<Platform::ScrollView> syncScrollRect;
  // Found on this object at the first frame.
  Platform::Ref<Platform::ScrollView> scrollRect;
  // Both views' positions as recorded at the end of the last sync.
  Platform::Vec2 normalizedPosition{0, 0};
  Platform::Vec2 syncNormalizedPosition{0, 0};

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void Record();
};

}  // namespace Orvek
