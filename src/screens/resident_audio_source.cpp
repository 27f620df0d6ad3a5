/*
 * Plays named sound clips. An "audio" URL and the static Play both lead to impPlay of the
 * registered player, which looks up the clip's ClipWork; that applies the rate limit before the
 * sound service starts the clip. OnFirstFrame sets up the player, the scheme and the table, so a
 * static Play before it finds no player.
 */
#include "screens/resident_audio_source.h"

#include "base/log.h"
#include "commands/url_scheme.h"

namespace LogicPuzzle {

using Orvek::Platform::FrameTime::RealTime;
using Orvek::Utility::Log::Error;

void AudioSource::PlayOneShot(const Orvek::Platform::SoundClip* clip) const {
  Orvek::Platform::Sound::PlayOneShot(clip, volume);
}

void ClipEntry::VisitFields(Orvek::Platform::FieldVisitor& v) {
  v.Field("name", name);
  v.Field("value", value);
  v.Field("polyphonyTime", polyphonyTime);
}

// An empty clip reference gives a last start of 0, as there is no length to read.
ClipWork::ClipWork(const ClipEntry& entry)
    : value(entry.value.asset),
      polyphonyTime(entry.polyphonyTime),
      lastPlayTime(entry.value ? -entry.value->lengthSeconds : 0.0f) {}

void ClipWork::Play(const AudioSource& audioSource) {
  if (polyphonyTime > 0) {
    const float now = float(RealTime());
    // With a limit of 0.1 and a last start at 5.0, a request at 5.05 is dropped (5.0 > 4.95) and
    // one at 5.2 plays. Dropped requests leave lastPlayTime alone, so they do not prolong the
    // wait.
    if (lastPlayTime > now - polyphonyTime) return;
    lastPlayTime = now;
  }
  audioSource.PlayOneShot(value.get());
}

void ResidentAudioSource::Play(const std::string& clipName) {
  if (ResidentAudioSource* player = Instance()) player->impPlay(clipName);
}

void ResidentAudioSource::AddUrlScheme() {
  Orvek::Utility::UrlScheme::AddScheme(
      "audio", [](const std::string& url, const Orvek::Utility::JsonValue&, Orvek::Utility::ContextRef) {
        std::string scheme, host, option;
        if (Orvek::Utility::UrlScheme::SplitUrl(url, scheme, host, option)) Play(host);
      });
}

void ResidentAudioSource::impPlay(const std::string& clipName) {
  auto it = clipDic.find(clipName);
  if (it == clipDic.end()) {
    Error("Unknown Audio : " + clipName);
    return;
  }
  it->second.Play(audioSource);
}

void ResidentAudioSource::OnFirstFrame() {
  if (residentAudioSource && residentAudioSource.Get() != this) Error("no singleton residentAudioSource...");
  // The newest player takes over even when another is registered; that case is only logged.
  residentAudioSource = Orvek::Platform::Ref<ResidentAudioSource>(this);
  AddUrlScheme();
  clipDic.clear();
  for (const ClipEntry& e : clipEntries) clipDic.insert_or_assign(e.name, ClipWork(e));
}

void ResidentAudioSource::OnDestroyed() {
  // A player that has been replaced must not clear its successor's registration.
  if (residentAudioSource.Get() == this) residentAudioSource.Reset();
}

void ResidentAudioSource::VisitFields(Orvek::Platform::FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("clipEntries", clipEntries);
}

static const Orvek::Platform::ComponentRegistrar<ResidentAudioSource> kResidentAudioSourceType(
    "ResidentAudioSource", [](Orvek::Platform::ComponentTypeBuilder<ResidentAudioSource>& t) {
      t.Method("Play", &ResidentAudioSource::impPlay);
    });

}  // namespace LogicPuzzle
