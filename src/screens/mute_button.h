#pragma once
// The sound on/off control. The choice is the stored setting "MuteOption" (0 sound on,
// 1 muted), read each time the control is enabled and written on every change; muting
// sets the master volume of all sound to 0.
#include "engine/fields.h"
#include "engine/scene.h"
#include "engine/ui_graphics.h"

namespace LogicPuzzle {

class MuteButton : public Orvek::Platform::Component {
 public:
  // Toggles sound (bound to the control); the click plays at the volume before the change.
  void OnMute();
  // Shows isMute on the control's image and applies it to the master volume.
  void ChangeMute();

  void VisitFields(Orvek::Platform::FieldVisitor& v) override;

  Orvek::Platform::Ref<Orvek::Platform::Image> buttonImage;
  Orvek::Platform::AssetRef<Orvek::Platform::Sprite> muteOnImage;   // shown while muted
  Orvek::Platform::AssetRef<Orvek::Platform::Sprite> muteOffImage;  // shown while sound is on
  bool isMute = false;

 protected:
  void OnEnabled() override;
};

}  // namespace LogicPuzzle
