#pragma once
// Where the SDL backend draws: a real window with a hardware renderer (vsync), a window
// drawn in software into its own surface (no graphics hardware, or one whose OpenGL is
// itself a software rasterizer, which is slower at this than our own drawing), or an
// offscreen surface with the software renderer, which needs no display at all
// (screenshots, scripted runs, tests).
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Orvek::Platform::Sdl {

class RenderTarget {
 public:
  // How a window is drawn. Auto draws it ourselves wherever OpenGL could only run on the
  // processor, and finds that out without loading OpenGL where it can (an X server that
  // offers no direct rendering to clients): loading a software OpenGL stack only to put
  // it aside costs tens of megabytes and most of the start-up. Hardware keeps SDL's
  // accelerated renderer whatever draws behind it; Software never asks for one.
  enum class Drawing { Auto, Hardware, Software };
  // "auto", "hardware" or "software"; nullopt for anything else.
  static std::optional<Drawing> DrawingNamed(std::string_view name);
  // The choice LOGICGRID_RENDERER names, Auto when it is unset (a warning, then Auto,
  // when it names none).
  static Drawing DrawingFromEnvironment();

  // A resizable, high-DPI aware window. Raises Orvek::Utility::Error with SDL's reason
  // when no window can be opened (e.g. no display).
  static std::unique_ptr<RenderTarget> OpenWindow(const std::string& title, int width, int height,
                                                  Drawing drawing = DrawingFromEnvironment());
  // An offscreen RGBA surface of the given pixel size.
  static std::unique_ptr<RenderTarget> OpenOffscreen(int width, int height);

  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  SDL_Renderer* Renderer() const { return renderer_; }
  SDL_Window* Window() const { return window_; }
  bool Offscreen() const { return window_ == nullptr; }
  // Whether the frame is drawn by the processor (offscreen, a window's own surface, or
  // SDL's software renderer); false for SDL's accelerated renderer.
  bool Software() const { return software_; }
  // The surface the target draws into (offscreen, or a window drawn in software); null
  // for a hardware renderer. It changes when the window is resized.
  SDL_Surface* Surface() const { return surface_; }
  // Whether what was drawn stays there after Present, so the next frame may redraw
  // only what changed.
  bool KeepsFrame() const { return surface_ != nullptr; }
  // After the window changed size: a window drawn into its own surface gets a new
  // surface and renderer (so the textures of the old one must be gone first).
  void Resized();
  // Drawable size in pixels (differs from the window size on high-DPI screens).
  void PixelSize(int& width, int& height) const;

  // Writes what was last drawn as a PNG. Raises Orvek::Utility::IOError on failure.
  void SavePng(const std::string& path) const;
  // Shows the frame (windowed) or does nothing (offscreen: the surface is the frame).
  // A software window copies only area to the screen when one is given.
  void Present(const SDL_Rect* area = nullptr);

 private:
  RenderTarget() = default;
  // Draws the window in software into its own surface; false when SDL cannot.
  bool UseWindowSurface();
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool software_ = false;
  bool windowSurface_ = false;  // surface_ belongs to the window
};

}  // namespace Orvek::Platform::Sdl
