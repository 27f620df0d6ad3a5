/*
 * Checks SpriteCache against a software renderer that draws into an 8 x 8 surface, so no window is
 * needed. Each test gives the cache a callback that serves file bytes from memory by path, asks
 * for textures at given sizes, and compares the results and the captured log lines. The cache
 * lives in an inner block so that it ends before the renderer it was given, and the surface is
 * freed last because the renderer draws into it.
 */
#include "backends/sdl/sdl_resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <map>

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
    // The SVG is 10 x 10 by its own measure, so textures of 32 and 64 show that the requested size
    // is what gets rasterised.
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
    // box.svg accounts for one read and none.svg for the other, so a miss is remembered too and
    // not read again.
    EXPECT_EQ(reads, 2);  // one read per source, whatever the sizes
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

TEST(SpriteCache, ImagesBeyondTheSizeLimitAreRefusedUndecoded) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  // PNGs of 4096 and 4097 pixels a side (one row: small to make, cheap to decode).
  auto png = [](int width) {
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, width, 1, 32, SDL_PIXELFORMAT_RGBA32);
    // The stream writes into fixed memory and cannot grow, so the buffer is far larger than
    // needed: 4097 pixels of 4 bytes are 16,388 bytes before compression, against 1 MiB here.
    std::string bytes(1 << 20, '\0');
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    // Passing 0 leaves the stream open, because its position afterwards tells how many bytes the
    // PNG takes.
    EXPECT_EQ(IMG_SavePNG_RW(image, rw, 0), 0);
    bytes.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(image);
    return bytes;
  };
  const std::map<std::string, std::string> files = {
      {"Sprites/wide", png(4097)},
      {"Sprites/edge", png(4096)},
      {"Sprites/box.svg",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)"},
  };
  {
    SpriteCache sprites(renderer, [&](const std::string& path) -> std::optional<std::string> {
      auto it = files.find(path);
      return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    Orvek::Utility::CapturingLogSink log;
    EXPECT_NE(sprites.Get("Sprites/edge", 8, 8), nullptr);
    EXPECT_EQ(sprites.Get("Sprites/wide", 8, 8), nullptr);
    EXPECT_EQ(sprites.Get("Sprites/wide", 8, 8), nullptr);
    // An SVG is judged by the size asked for: 5000 is over 4096 although the drawing is 10 x 10.
    // The PNGs above are judged by their own width, although only 8 x 8 was requested.
    EXPECT_EQ(sprites.Get("Sprites/box.svg", 5000, 10), nullptr);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"Sprite too large: Sprites/wide (4097 x 1, more than 4096 a side)",
                                        "Sprite too large: Sprites/box.svg (5000 x 10, more than 4096 a side)"}));
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

TEST(SpriteCache, AnEmptyOrBrokenFileIsAMissingSpriteNotACrash) {
  // SDL gives no stream at all over an empty buffer; decoding must not use it.
  EXPECT_EQ(DecodeImage("", 16, 16), nullptr);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  {
    const std::map<std::string, std::string> files = {{"Sprites/empty", ""}, {"Sprites/junk", "not an image"}};
    SpriteCache sprites(renderer, [&](const std::string& path) -> std::optional<std::string> {
      auto it = files.find(path);
      return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    Orvek::Utility::CapturingLogSink log;
    for (int frame = 0; frame < 2; ++frame) {
      EXPECT_EQ(sprites.Get("Sprites/empty", 8, 8), nullptr);
      EXPECT_EQ(sprites.Get("Sprites/junk", 8, 8), nullptr);
    }
    const auto lines = log.Texts();
    // This is an ASSERT because the lines below index both entries.
    ASSERT_EQ(lines.size(), 2u) << "one line a sprite";
    EXPECT_EQ(lines[0], "Sprite unreadable: Sprites/empty (empty file)");
    // rfind with position 0 matches only at the start, so the reason after the parenthesis is left
    // open.
    EXPECT_EQ(lines[1].rfind("Sprite unreadable: Sprites/junk (", 0), 0u) << lines[1];
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}
