#pragma once
// The browser host: runs the shared frame on requestAnimationFrame while anything
// changes (asleep otherwise, until input, a resize, posted work or the game's next
// expected change, Wake::Within, wakes it), saves soon after input, replays the draw
// list onto an HTML canvas in one call per frame, and installs the browser's text
// metrics and line breaks, sound (WebAudio) and URL opener. Input, resizing, pausing
// and the back gesture arrive from the page through the exported web_* functions;
// the private folder lives in memory and is mirrored to localStorage (web_library.js).
// One host per page; it lives until the page goes.
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene.h"

namespace Orvek::Platform::Web {

class Host {
 public:
  // The canvas has the page's size in device pixels when this runs.
  Host();
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The host of the page, or null before it is made.
  static Host* Current();

  Scene& GetScene();
  // Hands the frame loop to the browser; returns at once.
  void Start();

  // Page side (see the exports in web_host.cpp).
  // phase: 0 down, 1 move, 2 up, 3 cancel; id tells fingers apart (the page's pointerId).
  void Pointer(int id, int phase, float x, float y);
  // Steps of the wheel (up and left positive); with Ctrl (kCtrl, kMeta) it zooms the
  // board about the point, with Shift a plain wheel goes sideways, as on the desktop.
  void Wheel(float x, float y, float dx, float dy, int modifiers);
  // A touchpad's pinch: the board zooms by factor about the point.
  void Zoom(float x, float y, float factor);
  // The mouse's other button: marks or clears as a right-click does on the desktop.
  void SecondaryTap(float x, float y);
  // The mouse's other button held (a stroke over cells) or let go.
  void SecondaryHeld(bool held);
  // Where the mouse points, for what hovering highlights; inside false once it left.
  void Hover(bool inside, float x, float y);
  void Back();
  // A key from the page: its KeyboardEvent.key name, the modifiers (kShift, kCtrl, kAlt,
  // kMeta) and whether it is a held key's repeat. True when the game plays by the key,
  // so the page keeps the browser from acting on it too.
  bool Key(std::string_view name, int modifiers, bool repeat);
  // Text the player pasted into the page (its paste event, which needs no permission):
  // the game reads it as the clipboard's and takes it as Ctrl+V.
  void Paste(std::string text);
  static constexpr int kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8;
  // The canvas in device pixels, and device pixels to a CSS pixel.
  void Resize(int width, int height, float density);
  void SetPaused(bool paused);
  void RequestRedraw();
  // The last drawn rectangle (device pixels, x y width height) of the object at path;
  // empty when it was not drawn.
  std::string DrawnRect(std::string_view objectPath) const;
  bool Tap(std::string_view objectPath);
  // Whether the object at path is in the scene and active.
  bool Shown(std::string_view objectPath) const;
  // How many engine steps have run: a quiet page skips frames instead of stepping.
  int Steps() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The page's preferred language ("ja", "en", ...).
std::string PreferredLanguage();
// Copies the saved files from the browser's storage into the private folder.
void RestoreFiles(const std::string& folder);

}  // namespace Orvek::Platform::Web
