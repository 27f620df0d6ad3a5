/*
 * Keeps the mute switch in step with its stored setting. Enabling the control reads the setting
 * into isMute, a click flips isMute and writes it back, and both paths end in ChangeMute, which
 * brings picture and master volume to the same state.
 */
#include "screens/mute_button.h"

#include "commands/url_scheme.h"
#include "engine/services.h"
#include "platform/settings.h"

namespace LogicPuzzle {

namespace Settings = Orvek::Platform::Settings;

namespace {
constexpr const char* kMuteOption = "MuteOption";
}

void MuteButton::OnEnabled() {
  // A setting never stored reads as 0, so sound is on until a click saves a choice.
  isMute = Settings::GetInt(kMuteOption, 0) != 0;
  ChangeMute();
}

void MuteButton::ChangeMute() {
  if (Orvek::Platform::Image* image = buttonImage.Get()) image->SetSprite(isMute ? muteOnImage : muteOffImage);
  Orvek::Platform::Sound::SetMasterVolume(isMute ? 0.0f : 1.0f);
}

void MuteButton::OnMute() {
  Orvek::Utility::UrlScheme::Open("audio:click", {}, Object());
  isMute = !isMute;
  Settings::SetInt(kMuteOption, isMute ? 1 : 0);
  ChangeMute();
}

void MuteButton::VisitFields(Orvek::Platform::FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("buttonImage", buttonImage);
  v.Field("muteOnImage", muteOnImage);
  v.Field("muteOffImage", muteOffImage);
  v.Field("isMute", isMute);
}

static const Orvek::Platform::ComponentRegistrar<MuteButton> kMuteButtonType(
    "MuteButton", [](Orvek::Platform::ComponentTypeBuilder<MuteButton>& t) {
      t.Method("OnMute", &MuteButton::OnMute);
      t.Method("ChangeMute", &MuteButton::ChangeMute);
    });

}  // namespace LogicPuzzle
