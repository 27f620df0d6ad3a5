#pragma once
// The engine without a window, for tests, tools and benchmarks: frames advance by a
// given duration, taps go through the event dispatcher like a finger (so the input
// lock and covering widgets stop them), keys are pressed by code, text is measured
// with fixed metrics, and the scene can be dumped as YAML.
//
// One engine at a time: it owns its Scene (the current scene while it lives) and
// installs its sound output, URL opener and text metrics, restoring the defaults when
// it goes.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json_value.h"
#include "engine/scene.h"
#include "engine/services.h"
#include "engine/ui_layout_math.h"

namespace Orvek::Platform::Headless {

class HeadlessEngine {
 public:
  struct PlayedSound {
    std::string path;
    float volume;
  };

  HeadlessEngine();
  ~HeadlessEngine();
  HeadlessEngine(const HeadlessEngine&) = delete;
  HeadlessEngine& operator=(const HeadlessEngine&) = delete;

  Scene& GetScene() noexcept { return *scene_; }

  // Instantiates a template (resource path) as a new root. Null when it does not
  // exist; TemplateError when it is bad.
  GameObject* LoadRoot(std::string_view templatePath);

  // The screen the canvases scale to, and the height the system reports.
  void SetScreenSize(Vec2 pixels);

  // One frame of dt seconds: keys pressed since the last frame become current, the
  // main-thread queue is drained, then the scene steps (updates, layout, destruction).
  void Step(float dt = 1.0f / 60.0f);
  void Steps(int count, float dt = 1.0f / 60.0f);

  // The key goes down in the next frame.
  void PressKey(int code);
  // A tap on the centre of the object at a scene path ("Canvas/Menu/OK"). False when
  // there is no such object or nothing took the tap.
  bool Tap(std::string_view path);
  bool TapAt(Vec2 screenPoint);

  void Pause();
  void Resume();
  void Quit();

  // The scene in the template format (every root under "roots").
  Utility::JsonObject Dump() const;
  std::string DumpYaml() const;

  const std::vector<std::string>& OpenedUrls() const noexcept;
  const std::vector<PlayedSound>& PlayedSounds() const noexcept;
  float MasterVolume() const noexcept;

 private:
  struct Recorder;
  std::shared_ptr<Recorder> recorder_;
  std::unique_ptr<Scene> scene_;
};

}  // namespace Orvek::Platform::Headless
