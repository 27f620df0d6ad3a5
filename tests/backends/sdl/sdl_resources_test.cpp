#include <SDL.h>
#include <gtest/gtest.h>

#include "backends/sdl/sdl_resources.h"
#include "base/log.h"

using namespace Orvek::Platform::Sdl;

TEST(SpriteCache, RasterisesSvgAtTheDrawnSizeAndReportsMissingOnce) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  int reads = 0;
  {
    SpriteCache sprites(renderer, [&](const std::string& path) -> std::optional<std::string> {
      ++reads;
      if (path != "Sprites/box.svg") return std::nullopt;
      return std::string(
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="red"/></svg>)");
    });
    Orvek::Utility::CapturingLogSink log;
    for (int size : {32, 64}) {
      SDL_Texture* tex = sprites.Get("Sprites/box.svg", size, size);
      ASSERT_NE(tex, nullptr);
      int w = 0, h = 0;
      SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
      EXPECT_EQ(w, size);
      EXPECT_EQ(h, size);
    }
    EXPECT_EQ(sprites.Get("Sprites/box.svg", 32, 32), sprites.Get("Sprites/box.svg", 32, 32));
    EXPECT_EQ(sprites.Get("Sprites/none.svg", 8, 8), nullptr);
    EXPECT_EQ(sprites.Get("Sprites/none.svg", 8, 8), nullptr);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Sprite not found: Sprites/none.svg"});
    EXPECT_EQ(reads, 2);  // one read per source, whatever the sizes
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
