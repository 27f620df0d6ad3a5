#pragma once
// Where the SDL backend draws: a real window with a hardware renderer (vsync, with a
// software fallback), or an offscreen surface with the software renderer, which needs
// no display at all (screenshots, scripted runs, tests).
#include <SDL.h>

#include <memory>
#include <string>

namespace Orvek::Platform::Sdl {

class RenderTarget {
 public:
  // A resizable, high-DPI aware window. Raises Orvek::Utility::Error with SDL's reason
  // when no window can be opened (e.g. no display).
  static std::unique_ptr<RenderTarget> OpenWindow(const std::string& title, int width, int height);
  // An offscreen RGBA surface of the given pixel size.
  static std::unique_ptr<RenderTarget> OpenOffscreen(int width, int height);

  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  SDL_Renderer* Renderer() const { return renderer_; }
  SDL_Window* Window() const { return window_; }
  bool Offscreen() const { return window_ == nullptr; }
  bool Software() const { return software_; }
  // The surface an offscreen target draws into; null for a window.
  SDL_Surface* Surface() const { return surface_; }
  // Drawable size in pixels (differs from the window size on high-DPI screens).
  void PixelSize(int& width, int& height) const;

  // Writes what was last drawn as a PNG. Raises Orvek::Utility::IOError on failure.
  void SavePng(const std::string& path) const;
  // Shows the frame (windowed) or does nothing (offscreen: the surface is the frame).
  void Present();

 private:
  RenderTarget() = default;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool software_ = false;
};

}  // namespace Orvek::Platform::Sdl
