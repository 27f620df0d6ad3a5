#include "backends/sdl/sdl_host.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <functional>
#include <optional>

#include "backends/sdl/sdl_draw.h"
#include "backends/sdl/sdl_target.h"
#include "base/errors.h"
#include "base/json/json_operation.h"
#include "base/log.h"
#include "engine/gesture_input.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "platform/resource_store.h"
#include "platform/settings.h"
#include "platform/system_info.h"
#include "platform/tasks.h"

namespace Orvek::Platform::Sdl {

namespace {

// Loads a resource under the first fitting extension and hands it over as a string of raw bytes;
// nullopt when it is not found.
std::optional<std::string> ReadResource(const std::string& path, std::initializer_list<std::string_view> exts) {
  auto bytes = ResourceStore::LoadBytes(path, exts);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// The sound device opens with the first sound that can be heard, not at start: opening
// it (and closing it at exit, after its thread's last buffer) costs a start tens of
// milliseconds, and a muted game never needs it.
class SdlSound final : public ISoundOutput {
 public:
  void PlayOneShot(const SoundClip& clip, float volume) override {
    if (!player_ && (master_ <= 0 || volume <= 0)) return;
    Player().PlayOneShot(clip.path, volume);
  }
  void SetMasterVolume(float volume) override {
    master_ = volume;
    if (player_) player_->SetMasterVolume(volume);
  }

 private:
  AudioPlayer& Player() {
    if (!player_) {
      player_ = std::make_unique<AudioPlayer>([](const std::string& p) { return ReadResource(p, {".wav", ".ogg"}); });
      player_->SetMasterVolume(master_);
    }
    return *player_;
  }
  std::unique_ptr<AudioPlayer> player_;
  float master_ = 1.0f;
};

class SdlUrlOpener final : public IUrlOpener {
 public:
  void Open(const std::string& url) override {
    if (SDL_OpenURL(url.c_str()) != 0) Utility::Log::Warning("Cannot open {0}: {1}", url, std::string(SDL_GetError()));
  }
};

// The engine's code for a key with the modifiers held; 0 for a key without one.
int EngineKey(SDL_Keycode sym, SDL_Scancode scan, Uint16 mod) {
  int code = 0;
  if (sym >= SDLK_a && sym <= SDLK_z) code = static_cast<int>(sym);
  if (sym >= SDLK_0 && sym <= SDLK_9) code = static_cast<int>(sym);
  // The digit row by place, whatever the layout puts there unshifted ("&" and "é" on a
  // French keyboard, whose digits need Shift).
  if (code == 0 && scan >= SDL_SCANCODE_1 && scan <= SDL_SCANCODE_9) code = '1' + (scan - SDL_SCANCODE_1);
  if (code == 0 && scan == SDL_SCANCODE_0) code = '0';
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) code = '1' + static_cast<int>(sym - SDLK_KP_1);
  if (sym == SDLK_KP_0) code = '0';
  switch (sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: code = KeyCode::Escape; break;
    case SDLK_SPACE: code = KeyCode::Space; break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: code = KeyCode::Return; break;
    case SDLK_TAB: code = KeyCode::Tab; break;
    case SDLK_BACKSPACE: code = KeyCode::Backspace; break;
    case SDLK_DELETE: code = KeyCode::Delete; break;
    case SDLK_UP: code = KeyCode::Up; break;
    case SDLK_DOWN: code = KeyCode::Down; break;
    case SDLK_LEFT: code = KeyCode::Left; break;
    case SDLK_RIGHT: code = KeyCode::Right; break;
    case SDLK_HOME: code = KeyCode::Home; break;
    case SDLK_END: code = KeyCode::End; break;
    case SDLK_PAGEUP: code = KeyCode::PageUp; break;
    case SDLK_PAGEDOWN: code = KeyCode::PageDown; break;
    case SDLK_F1: code = KeyCode::F1; break;
    case SDLK_QUESTION: code = KeyCode::Question; break;
    case SDLK_SLASH:
      // "?" is Shift+/ on most layouts.
      if (mod & KMOD_SHIFT) code = KeyCode::Question;
      break;
    // The zoom keys: "+" is Shift+= on most layouts, and the keypad's count too.
    case SDLK_EQUALS: code = (mod & KMOD_SHIFT) ? '+' : '='; break;
    case SDLK_PLUS:
    case SDLK_KP_PLUS: code = '+'; break;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: code = '-'; break;
    default: break;
  }
  int modifiers = 0;
  if (mod & (KMOD_CTRL | KMOD_GUI)) modifiers |= KeyCode::Ctrl;
  if (mod & KMOD_SHIFT) modifiers |= KeyCode::Shift;
  if (mod & KMOD_ALT) modifiers |= KeyCode::Alt;
  return Keys::Code(code, modifiers);
}

// Stored window placement between runs.
constexpr const char* kWindowWidth = "WindowWidth";
constexpr const char* kWindowHeight = "WindowHeight";
constexpr const char* kWindowX = "WindowX";
constexpr const char* kWindowY = "WindowY";
constexpr const char* kWindowFullScreen = "WindowFullScreen";
// Smaller than this, the board and the clues no longer share a window usefully.
constexpr int kMinWindowSide = 400;
// A quiet wait lasts at most a second; anything longer is the machine sleeping, which
// the game clock should not count.
constexpr float kLongestQuietStep = 2.0f;

// Whether the point lies on one of the connected displays.
bool OnSomeDisplay(int x, int y) {
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    // The right and bottom edges are exclusive, so a point on the border of two adjoining displays
    // counts for one of them.
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) == 0 && x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) return true;
  }
  return false;
}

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
  bool rememberWindow = false;
  // The mouse is pointer 0; a touch screen's fingers are pointers of their own.
  PointerInput pointers;
  std::uint64_t lastPrint = 0;
  bool needRedraw = true;
  bool settled = false;
  bool shown = false;
  // Work posted to the main queue from another thread while the loop sleeps wakes it
  // with this event (the hook sends one only while the loop sleeps).
  Uint32 wakeEvent = 0;
  std::atomic<bool> sleeping{false};
  // The system's hand pointer while the mouse is over something a click presses.
  SDL_Cursor* handCursor = nullptr;
  bool handShown = false;

  // Window units to the engine's screen points (pixels, y upward).
  Vec2 ToScreen(int x, int y) const {
    // Window units and pixels differ on high-density displays: a window 800 units wide with 1600
    // pixels has a scale of 2, so x = 100 becomes 200. Offscreen the scale stays 1.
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

  // A window drawn into its own surface gets a new surface, renderer and drawer (the
  // old drawer's textures go with the old renderer, so the drawer goes first).
  void WindowResized() {
    if (target->KeepsFrame() && target->Window()) {
      drawer.reset();
      target->Resized();
      MakeDrawer();
    }
    UpdateScreenSize();
  }

  // The drawer is tied to the target's renderer and surface, so it has to be made again whenever
  // target is replaced.
  void MakeDrawer() {
    drawer = std::make_unique<Drawer>(
        target->Renderer(), *fonts,
        [](const std::string& p) {
          return ReadResource(p, {".svg", ".png"});
        },
        target->Surface());
    needRedraw = true;
  }

  // The mouse position last reported, in window units.
  int mouseX = 0, mouseY = 0;

  // The windowed size and place to come back to from full screen; set by hand, since
  // without a window manager leaving full screen keeps the full-screen size.
  std::optional<SDL_Rect> windowed;

  void ToggleFullScreen() {
    SDL_Window* w = target->Window();
    if (!w) return;
    const bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) {
      SDL_Rect r{};
      SDL_GetWindowPosition(w, &r.x, &r.y);
      SDL_GetWindowSize(w, &r.w, &r.h);
      windowed = r;
      SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
      return;
    }
    SDL_SetWindowFullscreen(w, 0);
    // A window manager puts the window back itself (maximised, if it was); only a
    // window still the display's size needs its windowed size and place by hand.
    SDL_Rect display{};
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    const int index = SDL_GetWindowDisplayIndex(w);
    if (!windowed || index < 0 || SDL_GetDisplayBounds(index, &display) != 0 || width != display.w ||
        height != display.h)
      return;
    SDL_SetWindowSize(w, windowed->w, windowed->h);
    if (OnSomeDisplay(windowed->x + windowed->w / 2, windowed->y + 16))
      SDL_SetWindowPosition(w, windowed->x, windowed->y);
    else
      SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED_DISPLAY(index), SDL_WINDOWPOS_CENTERED_DISPLAY(index));
  }

  // The window's icon, drawn from the resource at the size window managers like best.
  void SetIcon(const std::string& path) {
    SDL_Window* w = target->Window();
    if (!w) return;
    const std::optional<std::string> bytes = ReadResource(path, {".svg", ".png"});
    if (!bytes) return;
    constexpr int kSide = 128;
    SDL_Surface* icon = DecodeImage(*bytes, kSide, kSide);
    if (!icon) {
      Utility::Log::Warning("Cannot draw the window icon: {0}", std::string(IMG_GetError()));
      return;
    }
    SDL_SetWindowIcon(w, icon);
    SDL_FreeSurface(icon);
  }

  // The size the window opens at, chosen before it exists so that it never shows (or
  // reports) another: the size it had when the game last closed, or for a first start
  // the phone-shaped default, made smaller, same shape, when it would not fit the
  // primary display's usable area (a 768-pixel laptop screen).
  void OpeningSize(int& width, int& height) const {
    if (!rememberWindow) return;
    if (Settings::HasKey(kWindowWidth)) {
      width = std::max(Settings::GetInt(kWindowWidth), kMinWindowSide);
      height = std::max(Settings::GetInt(kWindowHeight), kMinWindowSide);
      return;
    }
    SDL_Rect usable{};
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GetNumVideoDisplays() < 1 ||
        SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0 || width <= 0 || height <= 0)
      return;
    const float scale = std::min({1.0f, 0.9f * static_cast<float>(usable.w) / static_cast<float>(width),
                                  0.9f * static_cast<float>(usable.h) / static_cast<float>(height)});
    if (scale >= 1.0f) return;
    width = std::max(kMinWindowSide, static_cast<int>(static_cast<float>(width) * scale));
    height = std::max(kMinWindowSide, static_cast<int>(static_cast<float>(height) * scale));
  }

  // The place and full-screen state the window had when the game last closed (a first
  // start's window stays centred).
  void RestoreWindow() {
    SDL_Window* w = target->Window();
    if (!w) return;
    SDL_SetWindowMinimumSize(w, kMinWindowSide, kMinWindowSide);
    if (!rememberWindow || !Settings::HasKey(kWindowWidth)) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    const int x = Settings::GetInt(kWindowX), y = Settings::GetInt(kWindowY);
    // A window last seen on a display that is gone opens centred instead.
    if (OnSomeDisplay(x + width / 2, y + 16)) SDL_SetWindowPosition(w, x, y);
    if (Settings::GetInt(kWindowFullScreen)) {
      SDL_Rect r{};
      SDL_GetWindowPosition(w, &r.x, &r.y);
      r.w = width, r.h = height;
      windowed = r;
      SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    UpdateScreenSize();
  }

  void StoreWindow() {
    // Offscreen targets have no window, and nothing is stored for them.
    SDL_Window* w = target ? target->Window() : nullptr;
    if (!w || !rememberWindow) return;
    const bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    Settings::SetInt(kWindowFullScreen, full ? 1 : 0);
    if (full) return;  // keep the windowed placement to come back to
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(w, &x, &y);
    SDL_GetWindowSize(w, &width, &height);
    Settings::SetInt(kWindowX, x);
    Settings::SetInt(kWindowY, y);
    Settings::SetInt(kWindowWidth, width);
    Settings::SetInt(kWindowHeight, height);
  }

  void SetPaused(bool p) {
    // Only real changes reach the scene, since one minimise may bring both a minimised and a
    // hidden event.
    if (paused == p) return;
    paused = p;
    scene->Pause(p);
  }

  void RequestQuit() {
    if (quit) return;
    // Placement is stored while the window still exists, and before the scene is told to quit. The
    // quit flag makes a second request do nothing and ends Run.
    StoreWindow();
    scene->Quit();
    quit = true;
  }

  // Feeds one SDL event to the engine. True when it may change what is shown.
  bool Handle(const SDL_Event& e) {
    EventSystem* es = EventSystem::Current();
    if (wakeEvent != 0 && e.type == wakeEvent) return true;  // posted work to run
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
          case SDL_WINDOWEVENT_SIZE_CHANGED: WindowResized(); return true;
          case SDL_WINDOWEVENT_EXPOSED: needRedraw = true; return true;
          case SDL_WINDOWEVENT_LEAVE: Pointer::SetPosition(std::nullopt); return true;
          case SDL_WINDOWEVENT_FOCUS_LOST: pointers.Reset(); return false;
          default: return false;
        }
      case SDL_KEYDOWN: {
        const SDL_Keycode sym = e.key.keysym.sym;
        if (sym == SDLK_F11) {
          if (!e.key.repeat) ToggleFullScreen();
          return true;
        }
        const int code = EngineKey(sym, e.key.keysym.scancode, e.key.keysym.mod);
        if (code == 0 || (e.key.repeat && !Keys::Repeats(code))) return false;
        Keys::Press(code);
        return true;
      }
      case SDL_MOUSEBUTTONDOWN: {
        if (e.button.button == SDL_BUTTON_X1) {
          Keys::Press(KeyCode::MouseBack);
          return true;
        }
        if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) return false;
        return MouseButton(PointerPhase::Down, e.button);
      }
      case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;  // a finger hovers nothing
        mouseX = e.motion.x, mouseY = e.motion.y;
        const Vec2 p = ToScreen(e.motion.x, e.motion.y);
        Pointer::SetPosition(p);
        const bool acted = pointers.Feed({0, PointerPhase::Move, p, Seconds()});
        return acted || pointers.Recognizer().PointersDown() == 0;  // hovering may highlight something
      }
      case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) return false;
        return MouseButton(PointerPhase::Up, e.button);
      }
      case SDL_FINGERDOWN: return Finger(PointerPhase::Down, e.tfinger);
      case SDL_FINGERMOTION: return Finger(PointerPhase::Move, e.tfinger);
      case SDL_FINGERUP: return Finger(PointerPhase::Up, e.tfinger);
      case SDL_MOUSEWHEEL: {
        if (!es) return false;
        // Touchpads report fractions of a notch: scroll by them, smoothly.
        float dx = e.wheel.preciseX, dy = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
        // Ctrl with the wheel zooms the board about the pointer, a notch a step.
        if ((SDL_GetModState() & KMOD_CTRL) && dy != 0 &&
            ScrollView::ZoomAt(ToScreen(e.wheel.mouseX, e.wheel.mouseY), std::pow(1.15f, dy)))
          return true;
        // Shift turns a plain wheel sideways; the wheel pulled toward the player pans right.
        if ((SDL_GetModState() & KMOD_SHIFT) && dx == 0) dx = -dy, dy = 0;
        es->Wheel(ToScreen(e.wheel.mouseX, e.wheel.mouseY), {dx, dy});
        return true;
      }
      default: return false;
    }
  }

  // The clock of the pointer events (the events' own stamps are missing on a script's).
  static double Seconds() { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

  bool MouseButton(PointerPhase phase, const SDL_MouseButtonEvent& b) {
    if (b.which == SDL_TOUCH_MOUSEID) return false;  // the finger arrives as itself
    const PointerButton button = b.button == SDL_BUTTON_RIGHT ? PointerButton::Secondary : PointerButton::Primary;
    // Some touch screens also press the system's own mouse: with a finger down, that
    // press is the finger's echo, not a second pointer.
    if (phase == PointerPhase::Down && button == PointerButton::Primary && pointers.Recognizer().PointersDown() > 0)
      return false;
    return pointers.Feed({0, phase, ToScreen(b.x, b.y), Seconds(), button});
  }

  // A finger on the screen, a pointer of its own beside the mouse's 0. A touchpad's
  // fingers (and the touches SDL makes of a mouse) are the mouse's business.
  bool Finger(PointerPhase phase, const SDL_TouchFingerEvent& f) {
    // (SDL looks a touch device up through the video driver, which an offscreen host lacks.)
    const SDL_TouchDeviceType device =
        SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetTouchDeviceType(f.touchId) : SDL_TOUCH_DEVICE_INVALID;
    if (f.touchId == SDL_MOUSE_TOUCHID || device == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE ||
        device == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE)
      return false;
    if (phase == PointerPhase::Down && pointers.Recognizer().IsDown(0)) return false;  // the mouse's echo, as above
    int pw = 0, ph = 0;
    target->PixelSize(pw, ph);
    const int id = static_cast<int>(f.fingerId & 0x3fffffff) + 1;
    return pointers.Feed({id, phase, Ui::FromWindowPoint({f.x * float(pw), f.y * float(ph)}), Seconds()});
  }

  void Step(float dt) {
    pointers.Advance(Seconds());
    RunFrame(*scene, dt);
    ShowHand(Pointer::Hand());
  }

  void ShowHand(bool hand) {
    if (hand == handShown || !target->Window()) return;
    handShown = hand;
    if (hand && !handCursor) handCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    SDL_SetCursor(hand && handCursor ? handCursor : SDL_GetDefaultCursor());
  }

  // Before the first frame is shown, zero-length frames let what the first frame built
  // (copies laid out, texts bound) settle, so no half-built screen is ever presented.
  void SettleFirstFrame() {
    if (settled) return;
    settled = true;
    // Stops as soon as a step leaves the fingerprint unchanged, and after 8 steps at the latest,
    // so a scene that changes on every step cannot hold up the first frame.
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
    // A window that keeps its pixels redraws and copies out only what changed.
    const bool reuse = !force && !needRedraw && target->KeepsFrame() && target->Window();
    needRedraw = false;
    const SDL_Rect area = drawer->Draw(items, {0, 0, 0, 1}, reuse);
    target->Present(reuse ? &area : nullptr);
    // The window opens hidden and shows with its first finished frame.
    if (SDL_Window* w = target->Window(); w && !shown) {
      SDL_ShowWindow(w);
      shown = true;
    }
    return true;
  }
};

// The language code of the user's first preferred locale, without the country; empty when SDL
// reports none.
std::string PreferredLanguage() {
  std::string code;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    if (locales[0].language) code = locales[0].language;
    SDL_free(locales);
  }
  return code;
}

void SetAppIdentity(const std::string& appId, const std::string& name) {
  if (!appId.empty()) {
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
  }
  if (!name.empty()) SDL_SetHintWithPriority(SDL_HINT_APP_NAME, name.c_str(), SDL_HINT_DEFAULT);
}

bool DisplayAvailable() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // With no screen SDL falls back to drivers that open invisible windows; a window
  // nobody can see is no display, unless those drivers were asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  // A named driver counts only if it is the one in use. The names are compared before the
  // subsystem is shut down, as the driver's name comes from it.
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

  m.rememberWindow = options.rememberWindow && !options.offscreen;
  int width = options.width, height = options.height;
  m.OpeningSize(width, height);
  m.target = options.offscreen ? RenderTarget::OpenOffscreen(width, height)
                               : RenderTarget::OpenWindow(options.title, width, height);
  m.MakeDrawer();
  m.RestoreWindow();
  if (!options.iconPath.empty()) m.SetIcon(options.iconPath);
  m.metrics = std::make_shared<SdlTextMetrics>(*m.fonts);
  TextMetrics::Set(m.metrics);
  if (!options.offscreen) {
    Sound::SetOutput(std::make_shared<SdlSound>());
    Url::SetOpener(std::make_shared<SdlUrlOpener>());
    Clipboard::SetSink([](const std::string& text) {
      if (SDL_SetClipboardText(text.c_str()) != 0)
        Utility::Log::Warning("Cannot copy to the clipboard: {0}", std::string(SDL_GetError()));
    });
    Clipboard::SetSource([] {
      char* text = SDL_GetClipboardText();  // "" when empty or unreadable, never null
      std::string copy = text ? text : "";
      SDL_free(text);
      return copy;
    });
  }
  Keys::Clear();
  FrameTime::Reset();
  m.scene = std::make_unique<Scene>();
  m.UpdateScreenSize();
  if (!options.offscreen) {
    m.wakeEvent = SDL_RegisterEvents(1);
    if (m.wakeEvent == static_cast<Uint32>(-1)) m.wakeEvent = 0;
    if (m.wakeEvent != 0)
      MainQueue()->SetWakeHook([&m] {
        if (!m.sleeping.exchange(false)) return;
        SDL_Event e{};
        e.type = m.wakeEvent;
        SDL_PushEvent(&e);
      });
  }
  LoadHooks::RunPending();
}

Host::~Host() {
  auto& m = *impl_;
  if (m.wakeEvent != 0) MainQueue()->SetWakeHook({});
  m.scene.reset();
  Sound::SetOutput(nullptr);
  Url::SetOpener(nullptr);
  Clipboard::SetSink({});
  Clipboard::SetSource({});
  TextMetrics::Set(nullptr);
  if (m.handCursor) {
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_FreeCursor(m.handCursor);
  }
  Pointer::SetHand(false);
  Pointer::SetSecondaryHeld(false);
  m.drawer.reset();
  m.target.reset();
  m.fonts.reset();
  if (m.ttf) TTF_Quit();
}

Scene& Host::GetScene() { return *impl_->scene; }

// Handles waiting events, advances by exactly dt and draws even if nothing changed. It ignores the
// paused state, so callers get one drawn frame per call.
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
    // Idle or paused: sleep in the event wait, until the next change the game expects
    // (its clock's next second, a tween's delayed start) and at most a second.
    const float wake = Wake::TakeNext();
    const int idleMs = wake < 0 ? 1000 : std::clamp(static_cast<int>(std::ceil(wake * 1000)), 1, 1000);
    // Work already posted (a load finished, a task's answer) runs now, not after a
    // sleep; work posted from here on ends the sleep (armed before the look, so a post
    // in between is not missed).
    m.sleeping = m.wakeEvent != 0;
    if (MainQueue()->PendingCount() > 0) idle = false;
    const bool got = m.paused ? SDL_WaitEventTimeout(&e, 250)
                     : idle   ? SDL_WaitEventTimeout(&e, idleMs)
                              : SDL_PollEvent(&e);
    m.sleeping = false;
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = float(double(now - last) / freq);
    last = now;
    bool stepped = false;
    if (idle && !m.paused) {
      // The quiet time passes in full before the events that ended it (the clock counts
      // it; nothing was moving), so what a tap starts begins from its first frame.
      m.Step(std::min(dt, kLongestQuietStep));
      dt = 0;
      stepped = true;
    }
    if (got) {
      changed |= m.Handle(e);
      while (SDL_PollEvent(&e)) changed |= m.Handle(e);
    }
    if (m.quit) break;
    if (m.paused) continue;
    if (!stepped || changed) m.Step(std::min(dt, 0.25f));
    bool drew = m.Draw(false);
    idle = !drew && !changed;
    if (drew && m.target->Software()) SDL_Delay(8);  // no vsync to pace the loop
  }
}

// Taps an object by its scene path, with no pointer position involved. False when the path or the
// event system is missing, or when the tap is not taken.
bool Host::Tap(std::string_view objectPath) {
  GameObject* target = impl_->scene->Find(objectPath);
  EventSystem* es = EventSystem::Current();
  return target && es && es->TapObject(*target);
}

bool Host::TapAtCanvas(float x, float y) {
  // Turns canvas units into pixels with the root canvas's scale: at 1.5 the point (100, 200)
  // becomes (150, 300). Without a root canvas the scale is 1.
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

namespace {

// "ctrl+z" into the key and its modifiers; false for an unknown name or modifier.
bool ParseKeyName(std::string_view name, SDL_Keycode& sym, Uint16& mod) {
  mod = KMOD_NONE;
  // Modifiers before the last "+" (a lone "+" is the key itself).
  for (std::size_t plus = name.find('+'); plus != std::string_view::npos && plus + 1 < name.size();
       plus = name.find('+')) {
    // Cuts one modifier per round: "ctrl+shift+z" loses "ctrl", then "shift", and leaves "z".
    // "ctrl++" leaves "+", where the loop stops because nothing follows the plus.
    std::string m(name.substr(0, plus));
    // Modifier names match in any case. The cast matters because tolower is undefined for negative
    // char values.
    for (char& c : m) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (m == "ctrl")
      mod |= KMOD_LCTRL;
    else if (m == "shift")
      mod |= KMOD_LSHIFT;
    else if (m == "alt")
      mod |= KMOD_LALT;
    else
      return false;
    name.remove_prefix(plus + 1);
  }
  sym = SDL_GetKeyFromName(std::string(name).c_str());
  return sym != SDLK_UNKNOWN;
}

}  // namespace

bool KeyNameKnown(std::string_view name) {
  SDL_Keycode sym = SDLK_UNKNOWN;
  Uint16 mod = 0;
  // "back" is a name of the host's own, which PressKey turns into PressBack; SDL's key names do
  // not cover it.
  return name == "back" || ParseKeyName(name, sym, mod);
}

bool Host::PressKey(std::string_view name) {
  if (name == "back") {
    PressBack();
    return true;
  }
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  // The key goes through Handle like a real one, F11 included. False means the name is unknown; a
  // known key that the game does not read still returns true.
  if (!ParseKeyName(name, e.key.keysym.sym, e.key.keysym.mod)) return false;
  impl_->Handle(e);
  return true;
}

void Host::Click(int x, int y, bool secondary) {
  // Moving first updates the hover state and the remembered mouse position, as with a real mouse.
  // Coordinates are window units.
  MoveMouse(x, y);
  SDL_Event e{};
  e.button.button = static_cast<Uint8>(secondary ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
  e.button.x = x, e.button.y = y;
  e.type = SDL_MOUSEBUTTONDOWN;
  impl_->Handle(e);
  // For a secondary click the tap already happened on the press, and Handle ignores this release.
  e.type = SDL_MOUSEBUTTONUP;
  impl_->Handle(e);
}

void Host::MoveMouse(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x, e.motion.y = y;
  impl_->Handle(e);
}

void Host::Wheel(float dx, float dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseX = dx, e.wheel.preciseY = dy;
  e.wheel.x = static_cast<Sint32>(dx), e.wheel.y = static_cast<Sint32>(dy);
  // Scrolls at the position of the last reported mouse motion, so call MoveMouse first to aim at
  // something.
  e.wheel.mouseX = impl_->mouseX, e.wheel.mouseY = impl_->mouseY;
  impl_->Handle(e);
}

void Host::Drag(int x1, int y1, int x2, int y2, bool secondary) {
  MoveMouse(x1, y1);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = static_cast<Uint8>(secondary ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
  e.button.x = x1, e.button.y = y1;
  impl_->Handle(e);
  constexpr int kSteps = 8;
  for (int i = 1; i <= kSteps; ++i) {
    MoveMouse(x1 + (x2 - x1) * i / kSteps, y1 + (y2 - y1) * i / kSteps);
    Frame(1.0f / 60.0f);
  }
  e.type = SDL_MOUSEBUTTONUP;
  e.button.x = x2, e.button.y = y2;
  impl_->Handle(e);
}

void Host::Pinch(int x, int y, float factor) {
  const Vec2 mid = impl_->ToScreen(x, y);
  if (!ScrollView::PinchBegin(mid)) return;
  constexpr int kSteps = 8;
  for (int i = 1; i <= kSteps; ++i) {
    ScrollView::PinchMove(mid, 1 + (factor - 1) * static_cast<float>(i) / kSteps);
    Frame(1.0f / 60.0f);
  }
  ScrollView::PinchEnd();
}

void Host::Resize(int width, int height) {
  auto& m = *impl_;
  if (SDL_Window* w = m.target->Window()) {
    SDL_SetWindowSize(w, width, height);
  } else {
    // The old drawer has to go before the assignment below destroys the target whose renderer
    // holds its textures.
    m.drawer.reset();
    m.target = RenderTarget::OpenOffscreen(width, height);
    m.MakeDrawer();
  }
  m.UpdateScreenSize();
}
void Host::Pause() { impl_->SetPaused(true); }
void Host::Resume() { impl_->SetPaused(false); }
void Host::Quit() { impl_->RequestQuit(); }
bool Host::QuitRequested() const { return impl_->quit; }

void Host::SaveScreenshot(const std::string& path) {
  // Draws the current state without advancing the game's time, so the saved picture is up to date
  // even if no frame was drawn since the last change.
  impl_->Draw(true);
  impl_->target->SavePng(path);
}

std::string Host::DumpYaml() const {
  Utility::JsonArray roots;
  // Serialises the scene's root objects in order under a single "roots" key.
  for (std::size_t i = 0; i < impl_->scene->RootCount(); ++i) roots.Add(Templates::ToJson(*impl_->scene->RootAt(i)));
  return Utility::JsonOperation::objectToYaml(Utility::JsonObject{{"roots", roots}});
}

}  // namespace Orvek::Platform::Sdl
