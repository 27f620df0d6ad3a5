#include "backends/sdl/sdl_host.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <functional>

#include "backends/sdl/sdl_draw.h"
#include "backends/sdl/sdl_target.h"
#include "base/errors.h"
#include "base/json/json_operation.h"
#include "base/log.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "platform/resource_store.h"
#include "platform/system_info.h"
#include "platform/tasks.h"

namespace Orvek::Platform::Sdl {

namespace {

std::optional<std::string> ReadResource(const std::string& path, std::initializer_list<std::string_view> exts) {
  auto bytes = ResourceStore::LoadBytes(path, exts);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

class SdlSound final : public ISoundOutput {
 public:
  SdlSound() : player_([](const std::string& p) { return ReadResource(p, {".wav", ".ogg"}); }) {}
  void PlayOneShot(const SoundClip& clip, float volume) override { player_.PlayOneShot(clip.path, volume); }
  void SetMasterVolume(float volume) override { player_.SetMasterVolume(volume); }

 private:
  AudioPlayer player_;
};

class SdlUrlOpener final : public IUrlOpener {
 public:
  void Open(const std::string& url) override {
    if (SDL_OpenURL(url.c_str()) != 0) Utility::Log::Warning("Cannot open {0}: {1}", url, std::string(SDL_GetError()));
  }
};

}  // namespace

struct Host::Impl {
  std::unique_ptr<RenderTarget> target;
  std::unique_ptr<FontCache> fonts;
  std::unique_ptr<Drawer> drawer;
  std::unique_ptr<Scene> scene;
  std::shared_ptr<SdlTextMetrics> metrics;
  bool ttf = false;
  bool quit = false;
  bool paused = false;
  bool mouseDown = false;
  bool dragging = false;
  Vec2 pressPoint{};
  std::uint64_t lastPrint = 0;
  bool needRedraw = true;
  bool settled = false;
  bool shown = false;

  // Window units to the engine's screen points (pixels, y upward).
  Vec2 ToScreen(int x, int y) const {
    float sx = 1, sy = 1;
    if (target->Window()) {
      int ww = 0, wh = 0, pw = 0, ph = 0;
      SDL_GetWindowSize(target->Window(), &ww, &wh);
      target->PixelSize(pw, ph);
      if (ww > 0 && wh > 0) sx = float(pw) / float(ww), sy = float(ph) / float(wh);
    }
    return Ui::FromWindowPoint({x * sx, y * sy});
  }

  void UpdateScreenSize() {
    int pw = 0, ph = 0;
    target->PixelSize(pw, ph);
    Ui::SetScreenSize({float(pw), float(ph)});
    SetScreenHeight(ph);
    needRedraw = true;
  }

  void SetPaused(bool p) {
    if (paused == p) return;
    paused = p;
    scene->Pause(p);
  }

  void RequestQuit() {
    if (quit) return;
    scene->Quit();
    quit = true;
  }

  // Feeds one SDL event to the engine. True when it may change what is shown.
  bool Handle(const SDL_Event& e) {
    EventSystem* es = EventSystem::Current();
    switch (e.type) {
      case SDL_QUIT: RequestQuit(); return false;
      case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); return false;
      case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); return true;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN: SetPaused(true); return false;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN: SetPaused(false); return true;
          case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreenSize(); return true;
          case SDL_WINDOWEVENT_EXPOSED: needRedraw = true; return true;
          default: return false;
        }
      case SDL_KEYDOWN:
        if (e.key.repeat) return false;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) Keys::Press(KeyCode::Escape);
        return true;
      case SDL_MOUSEBUTTONDOWN: {
        if (e.button.button == SDL_BUTTON_X1) {
          Keys::Press(KeyCode::MouseBack);
          return true;
        }
        if (e.button.button != SDL_BUTTON_LEFT || !es) return false;
        pressPoint = ToScreen(e.button.x, e.button.y);
        mouseDown = true;
        dragging = false;
        es->PointerDown(pressPoint);
        return true;
      }
      case SDL_MOUSEMOTION: {
        if (!mouseDown || !es) return false;
        Vec2 p = ToScreen(e.motion.x, e.motion.y);
        if (!dragging) {
          // A finger moves a little while tapping; only a real move becomes a drag.
          float dx = p.x - pressPoint.x, dy = p.y - pressPoint.y;
          float slop = 0.01f * Ui::ScreenSize().y;
          if (dx * dx + dy * dy < slop * slop) return false;
          dragging = es->BeginDrag(pressPoint);
        }
        if (dragging) es->DragTo(p);
        return true;
      }
      case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT || !mouseDown || !es) return false;
        mouseDown = false;
        if (dragging)
          es->EndDrag();
        else
          es->PointerUp(ToScreen(e.button.x, e.button.y));
        dragging = false;
        return true;
      }
      case SDL_MOUSEWHEEL: {
        if (!es) return false;
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        es->Wheel(ToScreen(mx, my), {float(e.wheel.x), float(e.wheel.y)});
        return true;
      }
      default: return false;
    }
  }

  void Step(float dt) { RunFrame(*scene, dt); }

  // Before the first frame is shown, zero-length frames let what the first frame built
  // (copies laid out, texts bound) settle, so no half-built screen is ever presented.
  void SettleFirstFrame() {
    if (settled) return;
    settled = true;
    for (int i = 0; i < 8; ++i) {
      const std::uint64_t before = DrawListFingerprint(BuildDrawList(*scene));
      Step(0);
      if (DrawListFingerprint(BuildDrawList(*scene)) == before) break;
    }
  }

  // Draws when something changed; returns whether it did.
  bool Draw(bool force) {
    SettleFirstFrame();
    auto items = BuildDrawList(*scene);
    std::uint64_t print = DrawListFingerprint(items);
    if (!force && !needRedraw && print == lastPrint) return false;
    lastPrint = print;
    needRedraw = false;
    drawer->Draw(items, {0, 0, 0, 1});
    target->Present();
    // The window opens hidden and shows with its first finished frame.
    if (SDL_Window* w = target->Window(); w && !shown) {
      SDL_ShowWindow(w);
      shown = true;
    }
    return true;
  }
};

std::string PreferredLanguage() {
  std::string code;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    if (locales[0].language) code = locales[0].language;
    SDL_free(locales);
  }
  return code;
}

bool DisplayAvailable() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // With no screen SDL falls back to drivers that open invisible windows; a window
  // nobody can see is no display, unless those drivers were asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  bool ok = SDL_GetNumVideoDisplays() > 0 && (!invisible || (asked && SDL_strcmp(asked, driver) == 0));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return ok;
}

Host::Host(const HostOptions& options) : impl_(std::make_unique<Impl>()) {
  auto& m = *impl_;
  if (TTF_Init() != 0) throw Utility::Error(std::string("cannot start the font renderer: ") + TTF_GetError());
  m.ttf = true;
  auto regular = FindFontFace(false, options.fontPath);
  if (!regular) throw Utility::Error(FontInstallHint());
  m.fonts = std::make_unique<FontCache>(*regular, options.fontPath.empty() ? FindFontFace(true) : std::nullopt);

  m.target = options.offscreen ? RenderTarget::OpenOffscreen(options.width, options.height)
                               : RenderTarget::OpenWindow(options.title, options.width, options.height);
  m.drawer = std::make_unique<Drawer>(
      m.target->Renderer(), *m.fonts,
      [](const std::string& p) {
        return ReadResource(p, {".svg", ".png"});
      },
      m.target->Surface());
  m.metrics = std::make_shared<SdlTextMetrics>(*m.fonts);
  TextMetrics::Set(m.metrics);
  if (!options.offscreen) {
    Sound::SetOutput(std::make_shared<SdlSound>());
    Url::SetOpener(std::make_shared<SdlUrlOpener>());
  }
  Keys::Clear();
  FrameTime::Reset();
  m.scene = std::make_unique<Scene>();
  m.UpdateScreenSize();
  LoadHooks::RunPending();
}

Host::~Host() {
  auto& m = *impl_;
  m.scene.reset();
  Sound::SetOutput(nullptr);
  Url::SetOpener(nullptr);
  TextMetrics::Set(nullptr);
  m.drawer.reset();
  m.target.reset();
  m.fonts.reset();
  if (m.ttf) TTF_Quit();
}

Scene& Host::GetScene() { return *impl_->scene; }

void Host::Frame(float dt) {
  auto& m = *impl_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) m.Handle(e);
  m.Step(dt);
  m.Draw(true);
}

void Host::Run() {
  auto& m = *impl_;
  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = double(SDL_GetPerformanceFrequency());
  bool idle = false;
  while (!m.quit) {
    SDL_Event e;
    bool changed = false;
    // Idle or paused: sleep in the event wait; a tenth of a second keeps clocks current.
    if (m.paused ? SDL_WaitEventTimeout(&e, 250) : idle ? SDL_WaitEventTimeout(&e, 100) : SDL_PollEvent(&e)) {
      changed |= m.Handle(e);
      while (SDL_PollEvent(&e)) changed |= m.Handle(e);
    }
    if (m.quit) break;
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = float(double(now - last) / freq);
    last = now;
    if (m.paused) continue;
    m.Step(std::min(dt, 0.25f));
    bool drew = m.Draw(false);
    idle = !drew && !changed;
    if (drew && m.target->Software()) SDL_Delay(8);  // no vsync to pace the loop
  }
}

bool Host::Tap(std::string_view objectPath) {
  GameObject* target = impl_->scene->Find(objectPath);
  EventSystem* es = EventSystem::Current();
  return target && es && es->TapObject(*target);
}

bool Host::TapAtCanvas(float x, float y) {
  float scale = 1;
  for (Component* c : impl_->scene->AllComponents())
    if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && canvas->IsRootCanvas()) {
      scale = canvas->ScaleFactor();
      break;
    }
  EventSystem* es = EventSystem::Current();
  return es && es->TapAt(Ui::FromWindowPoint({x * scale, y * scale}));
}

void Host::PressBack() { Keys::Press(KeyCode::Escape); }
void Host::Pause() { impl_->SetPaused(true); }
void Host::Resume() { impl_->SetPaused(false); }
void Host::Quit() { impl_->RequestQuit(); }
bool Host::QuitRequested() const { return impl_->quit; }

void Host::SaveScreenshot(const std::string& path) {
  impl_->Draw(true);
  impl_->target->SavePng(path);
}

std::string Host::DumpYaml() const {
  Utility::JsonArray roots;
  for (std::size_t i = 0; i < impl_->scene->RootCount(); ++i) roots.Add(Templates::ToJson(*impl_->scene->RootAt(i)));
  return Utility::JsonOperation::objectToYaml(Utility::JsonObject{{"roots", roots}});
}

}  // namespace Orvek::Platform::Sdl
