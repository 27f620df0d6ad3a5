#pragma once
// A headless engine with a 720 x 1280 canvas (layout units are pixels), an event
// dispatcher, the game's resources, a private folder of its own for stored settings,
// the English text table, and a sound output that notes the master volume of each play.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/headless/headless_engine.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "platform/android.h"
#include "platform/resource_store.h"
#include "platform/settings.h"
#include "screens/binding_color_asset.h"
#include "storage/text_data.h"
#include "support/game_env.h"

namespace WidgetsTest {

using namespace Orvek::Platform;
using Orvek::Utility::CapturingLogSink;
using Orvek::Utility::LogLevel;
using Orvek::Utility::Rgba;

struct Play {
  std::string path;
  float master;
};

// Plays with the master volume they were made at: a muted play is a silent one.
struct SoundLog : ISoundOutput {
  std::vector<Play> plays;
  float master = 1;
  void PlayOneShot(const SoundClip& clip, float) override { plays.push_back({clip.path, master}); }
  void SetMasterVolume(float v) override { master = v; }
  std::vector<std::string> Paths() const {
    std::vector<std::string> out;
    for (const auto& p : plays) out.push_back(p.path);
    return out;
  }
};

inline std::shared_ptr<SoundClip> Clip(std::string path, float length = 0) {
  auto c = std::make_shared<SoundClip>();
  c->path = std::move(path);
  c->lengthSeconds = length;
  return c;
}

inline std::shared_ptr<Sprite> SpriteAt(std::string path) {
  auto s = std::make_shared<Sprite>();
  s->path = std::move(path);
  return s;
}

class WidgetsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    env_.SetUp("screens_widgets");
    Orvek::BindingColorAsset::ClearCache();
    Sound::SetMasterVolume(1);

    engine = std::make_unique<Headless::HeadlessEngine>();
    engine->SetScreenSize({720, 1280});
    sound = std::make_shared<SoundLog>();
    Sound::SetOutput(sound);
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>()->SetReferenceResolution({720, 1280});
    events = canvas->AddComponent<EventSystem>();
  }

  void TearDown() override {
    engine.reset();
    Sound::SetMasterVolume(1);
    Orvek::BindingColorAsset::ClearCache();
    env_.TearDown();
  }

  // A widget centred in its parent unless anchors say otherwise.
  static GameObject* Widget(const char* name, GameObject* parent, Vec2 size, Vec2 anchorMin = {0.5f, 0.5f},
                            Vec2 anchorMax = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f}) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    return o;
  }
  static RectTransform& Rt(GameObject* o) { return *o->GetComponent<RectTransform>(); }
  Rect ScreenRect(GameObject* o) { return canvas->GetComponent<Canvas>()->ScreenRectOf(Rt(o)); }

  // A restart: what was stored is read from the file again.
  void Restart() { Settings::Reload(); }

  std::unique_ptr<Headless::HeadlessEngine> engine;
  std::shared_ptr<SoundLog> sound;
  GameObject* canvas = nullptr;
  EventSystem* events = nullptr;
  CapturingLogSink log;

 private:
  TestSupport::GameEnvironment env_;
};

inline bool SameColor(Rgba a, Rgba b) {
  auto near = [](float x, float y) { return x > y - 1e-6f && x < y + 1e-6f; };
  return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b) && near(a.a, b.a);
}

}  // namespace WidgetsTest
