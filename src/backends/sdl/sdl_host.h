#pragma once
// The desktop host: SDL window (or offscreen surface), input, sound, fonts and the
// frame loop around one engine scene. Installs the desktop implementations of the
// engine's services (text metrics, sound output, URL opener, screen size) for its
// lifetime and restores the defaults when it goes.
#include <memory>
#include <string>
#include <string_view>

#include "base/json/json_value.h"
#include "engine/scene.h"

namespace Orvek::Platform::Sdl {

struct HostOptions {
  std::string title = "Logic Grid";
  int width = 540;  // window size in window units, or offscreen size in pixels
  int height = 960;
  bool offscreen = false;
  std::string fontPath;  // a font file to use instead of the fontconfig lookup
  // A window opens with the size, place and full-screen state it had when it last
  // closed (kept in the stored settings), instead of width x height.
  bool rememberWindow = false;
  // The window's icon: an SVG or PNG resource; none when empty or missing.
  std::string iconPath;
};

class Host {
 public:
  // Raises Orvek::Utility::Error with a clear reason when video, fonts or the window
  // cannot be had (the message names what to install or how to run offscreen).
  explicit Host(const HostOptions& options);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  Scene& GetScene();

  // One frame of dt seconds: pending input becomes current, the main-thread queue is
  // drained, the scene steps and the frame is drawn (and shown, in a window).
  void Frame(float dt);
  // The interactive loop until the window closes or the application quits. While
  // nothing changes on screen and no input arrives it sleeps in the event wait instead
  // of drawing, so an idle game costs next to nothing.
  void Run();

  // Script and test hooks, routed like a person's input.
  bool Tap(std::string_view objectPath);
  // A canvas point: layout units of the first root canvas, from its top-left corner.
  bool TapAtCanvas(float x, float y);
  void PressBack();
  // Input as the window would report it, through the same handling; points are window
  // units from the top-left corner (pixels offscreen).
  // A key by SDL's name for it, modifiers first: "Left", "x", "Return", "ctrl+z",
  // "shift+Tab", "F11"; "back" is the back key. False for a name SDL does not know.
  bool PressKey(std::string_view name);
  void Click(int x, int y, bool secondary = false);
  void MoveMouse(int x, int y);
  // Wheel notches at the pointer: dy > 0 away from the player, dx > 0 to the right.
  void Wheel(float dx, float dy);
  // Press at the first point, move to the second over a few frames, release.
  void Drag(int x1, int y1, int x2, int y2, bool secondary = false);
  // Two fingers spread (factor > 1) or closed about the window point over a few frames:
  // the pinch the gesture recognizer reports, handed to the zooming view under it.
  void Pinch(int x, int y, float factor);
  // Changes the window's (or the offscreen image's) size.
  void Resize(int width, int height);
  void Pause();
  void Resume();
  void Quit();
  bool QuitRequested() const;

  void SaveScreenshot(const std::string& path);
  std::string DumpYaml() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Whether Host::PressKey knows the key name.
bool KeyNameKnown(std::string_view name);

// True when SDL can open a window here (a display is reachable).
bool DisplayAvailable();

// How the desktop tells the game's windows: appId is the window class (X11) or app id
// (Wayland) that matches the desktop entry of that name; name is shown where the
// system lists programs (sound mixers, what keeps the screen awake). Call before any
// window is opened; what the environment already sets wins.
void SetAppIdentity(const std::string& appId, const std::string& name);

// The user's preferred language as SDL reports it ("ja", "en", ...), or "" when it
// does not know.
std::string PreferredLanguage();

}  // namespace Orvek::Platform::Sdl
