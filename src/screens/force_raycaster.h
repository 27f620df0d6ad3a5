#pragma once
// An invisible tap target: occupies its rectangle for the event dispatcher and draws
// nothing, so a control can get a larger or an invisible touch area.
#include "engine/ui_graphics.h"

namespace Orvek {

class ForceRaycaster : public Platform::Graphic {
 public:
  bool Draws() const override { return false; }
};

}  // namespace Orvek
