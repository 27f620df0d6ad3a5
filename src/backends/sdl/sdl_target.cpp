#include "backends/sdl/sdl_target.h"

#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/errors.h"
#include "base/log.h"
#include "platform/atomic_file.h"

// Last: on X11 it brings Xlib's macros (None, Bool, Status).
#include <SDL_syswm.h>

namespace Orvek::Platform::Sdl {

namespace {

// Whether the environment tells Mesa to draw OpenGL on the processor.
bool SoftwareOpenGlAsked() {
  const char* always = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
  if (always && *always && SDL_strcmp(always, "0") != 0 && SDL_strcasecmp(always, "false") != 0) return true;
  const char* gallium = SDL_getenv("GALLIUM_DRIVER");
  return gallium && (SDL_strcmp(gallium, "llvmpipe") == 0 || SDL_strcmp(gallium, "softpipe") == 0);
}

// On X11, OpenGL reaches graphics hardware only through the server's direct rendering
// extensions (DRI2, DRI3, or NVIDIA's own); without them (a virtual framebuffer, a
// remote display) it is drawn on the processor. Asked on SDL's own connection through
// the X library SDL has loaded, so nothing of OpenGL is loaded to find out. Nullopt
// when the window is not on X11 or the answer cannot be had.
std::optional<bool> X11OffersDirectRendering(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
    return std::nullopt;
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (!xlib) return std::nullopt;
  using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
  auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib, "XQueryExtension"));
  std::optional<bool> offers;
  if (query) {
    offers = false;
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
      int opcode = 0, event = 0, error = 0;
      if (query(info.info.x11.display, name, &opcode, &event, &error)) {
        offers = true;
        break;
      }
    }
  }
  SDL_UnloadObject(xlib);
  return offers;
#else
  (void)window;
  return std::nullopt;
#endif
}

// Known without creating an OpenGL context: OpenGL here would run on the processor.
bool OpenGlKnownSoftware(SDL_Window* window) {
  if (SoftwareOpenGlAsked()) return true;
  const std::optional<bool> direct = X11OffersDirectRendering(window);
  return direct.has_value() && !*direct;
}

// OpenGL drawn by the processor (Mesa's llvmpipe and softpipe, or a virtual machine's
// fallback) spends several times the processor time of our own drawing on each frame.
bool RasterizesInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  if (!info.name || SDL_strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  const unsigned kRenderer = 0x1F01;  // GL_RENDERER
  const char* name = reinterpret_cast<const char*>(getString(kRenderer));
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (SDL_strstr(name, soft)) return true;
  return false;
}

}  // namespace

std::optional<RenderTarget::Drawing> RenderTarget::DrawingNamed(std::string_view name) {
  if (name == "auto") return Drawing::Auto;
  if (name == "hardware") return Drawing::Hardware;
  if (name == "software") return Drawing::Software;
  return std::nullopt;
}

RenderTarget::Drawing RenderTarget::DrawingFromEnvironment() {
  const char* name = std::getenv("LOGICGRID_RENDERER");
  if (!name || !*name) return Drawing::Auto;
  if (auto drawing = DrawingNamed(name)) return *drawing;
  Orvek::Utility::Log::Warning("LOGICGRID_RENDERER={0} is none of auto, hardware, software; choosing by itself.",
                               std::string(name));
  return Drawing::Auto;
}

std::unique_ptr<RenderTarget> RenderTarget::OpenWindow(const std::string& title, int width, int height,
                                                       Drawing drawing) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw Orvek::Utility::Error(std::string("cannot start video: ") + SDL_GetError());
  std::unique_ptr<RenderTarget> t(new RenderTarget());
  t->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!t->window_) throw Orvek::Utility::Error(std::string("cannot open a window: ") + SDL_GetError());
  if (drawing == Drawing::Auto && OpenGlKnownSoftware(t->window_)) drawing = Drawing::Software;
  if (drawing != Drawing::Software) {
    t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (t->renderer_ && drawing == Drawing::Auto && RasterizesInSoftware(t->renderer_)) {
      Orvek::Utility::Log::Info("The graphics driver draws in software; drawing the window ourselves.");
      SDL_DestroyRenderer(t->renderer_);
      t->renderer_ = nullptr;
    } else if (!t->renderer_) {
      Orvek::Utility::Log::Warning("No hardware renderer ({0}); drawing in software.", std::string(SDL_GetError()));
    }
    // SDL's own software renderer, when told to use it (SDL_RENDER_DRIVER), has no vsync
    // to pace the frame loop.
    SDL_RendererInfo info{};
    if (t->renderer_ && SDL_GetRendererInfo(t->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
      t->software_ = true;
  }
  if (!t->renderer_ && !t->UseWindowSurface()) {
    t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_SOFTWARE);
    t->software_ = true;
  }
  if (!t->renderer_) throw Orvek::Utility::Error(std::string("cannot create a renderer: ") + SDL_GetError());
  SDL_SetRenderDrawBlendMode(t->renderer_, SDL_BLENDMODE_BLEND);
  return t;
}

bool RenderTarget::UseWindowSurface() {
  // The window's own framebuffer (shared memory on X11) can be updated a rectangle at
  // a time; one kept in an OpenGL texture cannot.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return false;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) return false;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = renderer;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  surface_ = surface;  // owned by the window
  windowSurface_ = true;
  software_ = true;
  return true;
}

void RenderTarget::Resized() {
  // SDL made the old surface invalid, even when the new one lands at the same address.
  if (windowSurface_ && !UseWindowSurface())
    throw Orvek::Utility::Error(std::string("cannot draw the resized window: ") + SDL_GetError());
}

std::unique_ptr<RenderTarget> RenderTarget::OpenOffscreen(int width, int height) {
  std::unique_ptr<RenderTarget> t(new RenderTarget());
  t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!t->surface_) throw Orvek::Utility::Error(std::string("cannot create an offscreen surface: ") + SDL_GetError());
  // This renderer draws into surface_'s pixels, so the surface must outlive it.
  t->renderer_ = SDL_CreateSoftwareRenderer(t->surface_);
  if (!t->renderer_) throw Orvek::Utility::Error(std::string("cannot create a renderer: ") + SDL_GetError());
  t->software_ = true;
  SDL_SetRenderDrawBlendMode(t->renderer_, SDL_BLENDMODE_BLEND);
  return t;
}

RenderTarget::~RenderTarget() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_ && !windowSurface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
}

void RenderTarget::PixelSize(int& width, int& height) const {
  if (surface_) {
    width = surface_->w;
    height = surface_->h;
  } else {
    // On a high-DPI display this exceeds the window size: 540 x 960 units at scale 2 are 1080 x
    // 1920 pixels.
    SDL_GetRendererOutputSize(renderer_, &width, &height);
  }
}

namespace {

// SDL_image writes to a stream; this one appends to a byte vector.
bool EncodePng(SDL_Surface* surface, std::vector<std::uint8_t>& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return false;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* ctx) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
    // Only asked where the stream is: the encoder writes straight through.
    const auto size = static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1)->size());
    return whence == RW_SEEK_CUR && offset == 0 ? size : (whence == RW_SEEK_END && offset == 0 ? size : -1);
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* ctx, const void* ptr, size_t size, size_t num) -> size_t {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1);
    const auto* p = static_cast<const std::uint8_t*>(ptr);
    bytes->insert(bytes->end(), p, p + size * num);
    return num;
  };
  rw->close = [](SDL_RWops* ctx) -> int {
    SDL_FreeRW(ctx);
    return 0;
  };
  return IMG_SavePNG_RW(surface, rw, 1) == 0;
}

}  // namespace

void RenderTarget::SavePng(const std::string& path) const {
  int w = 0, h = 0;
  PixelSize(w, h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!shot) throw Orvek::Utility::IOError(std::string("cannot take a screenshot: ") + SDL_GetError());
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
  // The frame is opaque; keep stray alpha from blended draws out of the file.
  if (ok) {
    auto* px = static_cast<Uint8*>(shot->pixels);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[y * shot->pitch + x * 4 + 3] = 255;
  }
  // Encoded in memory, then written as a file a person named is: whole or not at all,
  // every write checked (a full disk is a failure, never a short file left behind).
  std::vector<std::uint8_t> png;
  ok = ok && EncodePng(shot, png);
  SDL_FreeSurface(shot);
  if (!ok) throw Orvek::Utility::IOError("cannot take a screenshot: " + std::string(SDL_GetError()));
  const Orvek::Platform::AtomicWriteResult written = Orvek::Platform::WriteOutputFile(path, png);
  if (!written.ok()) throw Orvek::Utility::IOError("cannot write " + path + ": " + written.reason);
}

void RenderTarget::Present(const SDL_Rect* area) {
  if (!window_) return;
  if (!windowSurface_) {
    SDL_RenderPresent(renderer_);
    return;
  }
  SDL_RenderFlush(renderer_);
  if (area && !SDL_RectEmpty(area))
    SDL_UpdateWindowSurfaceRects(window_, area, 1);
  else if (!area)
    SDL_UpdateWindowSurface(window_);
}

}  // namespace Orvek::Platform::Sdl
