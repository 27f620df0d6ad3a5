/*
 * Draws a known picture into an offscreen target, presents it, saves it as PNG and loads the file
 * again to compare pixels. It also checks that a failed save raises IOError.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "backends/sdl/sdl_target.h"
#include "base/errors.h"

using namespace Orvek::Platform::Sdl;

TEST(RenderTarget, OffscreenFrameSavesAsPngWithTheDrawnPixels) {
  auto target = RenderTarget::OpenOffscreen(64, 32);
  SDL_Renderer* r = target->Renderer();
  SDL_SetRenderDrawColor(r, 0, 0, 255, 255);
  SDL_RenderClear(r);
  SDL_SetRenderDrawColor(r, 255, 0, 0, 128);  // half-transparent red over blue
  SDL_Rect left{0, 0, 32, 32};
  SDL_RenderFillRect(r, &left);
  target->Present();

  auto path = std::filesystem::temp_directory_path() / "logicgrid_target_test.png";
  target->SavePng(path.string());
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  auto pixel = [&](int x, int y) {
    Uint8 c[4];
    // The pitch is in bytes and may include padding, so it is divided by the 4 bytes of a pixel to
    // step between rows.
    SDL_GetRGBA(static_cast<Uint32*>(rgba->pixels)[y * (rgba->pitch / 4) + x], rgba->format, &c[0], &c[1], &c[2], &c[3]);
    return std::vector<int>{c[0], c[1], c[2], c[3]};
  };
  auto l = pixel(5, 5), rr = pixel(50, 5);
  // Alpha 128 of 255 gives red 128 and leaves 255 * 127 / 255 = 127 of the blue. The saved frame
  // itself is opaque.
  EXPECT_NEAR(l[0], 128, 2);
  EXPECT_NEAR(l[2], 127, 2);
  EXPECT_EQ(l[3], 255);
  EXPECT_EQ(rr, (std::vector<int>{0, 0, 255, 255}));
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);
  std::filesystem::remove(path);

  EXPECT_THROW(target->SavePng("/nonexistent-dir/x.png"), Orvek::Utility::IOError);
}
