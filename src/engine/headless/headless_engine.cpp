/*
 * Runs a scene without a window by standing in for the platform around it. One Recorder serves as
 * both sound output and URL opener, so what game code plays or opens ends up in lists that can be
 * read back. Keys go to the global key state, taps to the current event system, and Step passes
 * the scene to RunFrame.
 */
#include "engine/headless/headless_engine.h"

#include "base/json/json_operation.h"
#include "engine/templates.h"
#include "engine/ui_element.h"
#include "engine/ui_event_system.h"
#include "platform/system_info.h"
#include "platform/tasks.h"

namespace Orvek::Platform::Headless {

struct HeadlessEngine::Recorder : ISoundOutput, IUrlOpener {
  std::vector<std::string> urls;
  std::vector<PlayedSound> sounds;
  float master = 1;
  void PlayOneShot(const SoundClip& clip, float volume) override { sounds.push_back({clip.path, volume}); }
  void SetMasterVolume(float volume) override { master = volume; }
  void Open(const std::string& url) override { urls.push_back(url); }
};

// The scene is built in the initialiser list, so pending load hooks run before the recorder is
// installed.
HeadlessEngine::HeadlessEngine() : recorder_(std::make_shared<Recorder>()), scene_(std::make_unique<Scene>()) {
  Sound::SetOutput(recorder_);
  Url::SetOpener(recorder_);
  TextMetrics::Set(nullptr);
  Keys::Clear();
  FrameTime::Reset();
}

HeadlessEngine::~HeadlessEngine() {
  // The scene goes first, so sounds and links from OnDisabled and OnDestroyed still reach the
  // recorder.
  scene_.reset();
  Sound::SetOutput(nullptr);
  Url::SetOpener(nullptr);
  Keys::Clear();
}

GameObject* HeadlessEngine::LoadRoot(std::string_view templatePath) {
  auto t = Templates::Load(templatePath);
  return t ? t->Instantiate() : nullptr;
}

// The reported height loses its fraction: 720.9 becomes 720.
void HeadlessEngine::SetScreenSize(Vec2 pixels) {
  Ui::SetScreenSize(pixels);
  SetScreenHeight(static_cast<int>(pixels.y));
}

void HeadlessEngine::Step(float dt) { RunFrame(*scene_, dt); }

void HeadlessEngine::Steps(int count, float dt) {
  for (int i = 0; i < count; ++i) Step(dt);
}

void HeadlessEngine::PressKey(int code) { Keys::Press(code); }

bool HeadlessEngine::Tap(std::string_view path) {
  GameObject* target = scene_->Find(path);
  EventSystem* es = EventSystem::Current();
  return target && es && es->TapObject(*target);
}

bool HeadlessEngine::TapAt(Vec2 screenPoint) {
  EventSystem* es = EventSystem::Current();
  return es && es->TapAt(screenPoint);
}

void HeadlessEngine::Pause() { scene_->Pause(true); }
void HeadlessEngine::Resume() { scene_->Pause(false); }
void HeadlessEngine::Quit() { scene_->Quit(); }

// Inactive roots are included, in scene order.
Utility::JsonObject HeadlessEngine::Dump() const {
  Utility::JsonArray roots;
  for (std::size_t i = 0; i < scene_->RootCount(); ++i) roots.Add(Templates::ToJson(*scene_->RootAt(i)));
  return Utility::JsonObject{{"roots", roots}};
}

std::string HeadlessEngine::DumpYaml() const { return Utility::JsonOperation::objectToYaml(Dump()); }

// Refers to the live list, which grows with later calls and must not be used after the engine is
// gone.
const std::vector<std::string>& HeadlessEngine::OpenedUrls() const noexcept { return recorder_->urls; }
const std::vector<HeadlessEngine::PlayedSound>& HeadlessEngine::PlayedSounds() const noexcept {
  return recorder_->sounds;
}
float HeadlessEngine::MasterVolume() const noexcept { return recorder_->master; }

}  // namespace Orvek::Platform::Headless
