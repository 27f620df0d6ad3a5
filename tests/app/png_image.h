#pragma once
// A PNG file read back for pixel checks: RGB at a point, nothing else.
#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <string>

namespace AppTest {

class PngImage {
 public:
  explicit PngImage(const std::string& path) {
    if (SDL_Surface* raw = IMG_Load(path.c_str())) {
      surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~PngImage() { SDL_FreeSurface(surface_); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;

  bool Loaded() const { return surface_ != nullptr; }
  int Width() const { return surface_ ? surface_->w : 0; }
  int Height() const { return surface_ ? surface_->h : 0; }
  // Red, green and blue at (x, y), pixels from the top-left corner; the point must be inside.
  std::array<int, 3> At(int x, int y) const {
    const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

}  // namespace AppTest
