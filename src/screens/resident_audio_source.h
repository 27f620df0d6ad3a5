#pragma once
// The application's one sound-effect player: a table of named clips, played by name or
// by the command URL "audio:<name>" (the "audio" scheme it registers with the URL
// dispatcher before its first frame). A clip may be rate-limited so rapid repeats do not
// stack.
//
// Ownership: the component belongs to its object; the process-wide instance pointer is a
// Ref and reads null once the player is destroyed (the scheme stays registered and its
// commands are then ignored). Clips are shared assets.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/scene.h"
#include "engine/services.h"

namespace LogicPuzzle {

// The platform player clips go through: one-shot plays, so a new play never cuts a
// running one; the master volume applies on top of `volume`.
struct AudioSource {
  float volume = 1.0f;
  void PlayOneShot(const Orvek::Platform::SoundClip* clip) const;
};

// A clip as the scene names it.
struct ClipEntry {
  std::string name;
  Orvek::Platform::AssetRef<Orvek::Platform::SoundClip> value;
  // Shortest time between two starts of this clip, in seconds; 0 or less: no limit.
  float polyphonyTime = 0;

  void VisitFields(Orvek::Platform::FieldVisitor& v);
};

// A clip with its rate limit as the player uses it.
struct ClipWork {
  ClipWork() = default;
  explicit ClipWork(const ClipEntry& entry);

  std::shared_ptr<Orvek::Platform::SoundClip> value;
  float polyphonyTime = 0;
  // Real-time seconds of the last start; starts at minus the clip's length.
  float lastPlayTime = 0;

  // Plays once, unless the last start was less than polyphonyTime ago: such requests
  // are dropped, not queued.
  void Play(const AudioSource& audioSource);
};

class ResidentAudioSource : public Orvek::Platform::Component {
 public:
  // The registered player, or null.
  static ResidentAudioSource* Instance() noexcept { return residentAudioSource.Get(); }

  // Plays the named clip through the registered player; nothing when there is none.
  static void Play(const std::string& clipName);
  // Registers the "audio" scheme: "audio:click" plays "click", an option ("?...") is
  // ignored.
  static void AddUrlScheme();

  // Plays a clip of this player; an unknown name is logged and plays nothing.
  void impPlay(const std::string& clipName);

  void VisitFields(Orvek::Platform::FieldVisitor& v) override;

  AudioSource audioSource;
  std::vector<ClipEntry> clipEntries;
  // Built from clipEntries before the first frame; a later entry of the same name wins.
  std::map<std::string, ClipWork, std::less<>> clipDic;

 protected:
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  static inline Orvek::Platform::Ref<ResidentAudioSource> residentAudioSource;
};

}  // namespace LogicPuzzle
