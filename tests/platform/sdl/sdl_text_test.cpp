/*
 * Draws text into a memory surface and checks glyph widths, wrapping, caching and visible pixels.
 * The fixture builds fonts, surface, renderer and text renderer in that order, each needed by a
 * later one, and stops with an install hint if no font is found.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_text.h"

using namespace Orvek::Platform::Sdl;

namespace {
class SdlText : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0);
    auto face = FindFontFace(false);
    ASSERT_TRUE(face) << FontInstallHint();
    fonts_ = std::make_unique<FontCache>(*face, FindFontFace(true));
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 400, 200, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
    text_ = std::make_unique<TextRenderer>(renderer_, *fonts_);
  }
  // Also runs when SetUp stops early, hence the null checks. Cached textures must go before their
  // renderer, and fonts must close before TTF_Quit.
  void TearDown() override {
    text_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    fonts_.reset();
    TTF_Quit();
  }
  std::unique_ptr<FontCache> fonts_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<TextRenderer> text_;
};
}  // namespace

TEST_F(SdlText, FindsAFontThatDrawsJapanese) {
  // A face that lacks a glyph draws nothing or a box; the CJK face must measure
  // a kanji about as wide as its size.
  float w = text_->Measure("日", false, 40);
  EXPECT_GT(w, 30);
  EXPECT_LT(w, 50);
  // Bold may measure up to one unit narrower.
  EXPECT_GT(text_->Measure("bold", true, 40), text_->Measure("bold", false, 40) - 1);
}

TEST_F(SdlText, WrapsAndCachesBlocks) {
  TextBlock one = text_->Render("Alice owns the cat. <b>Bob</b> drinks tea.", 24, 150, HAlign::Left, "en");
  ASSERT_NE(one.texture, nullptr);
  EXPECT_LE(one.width, 150);
  EXPECT_GE(one.height, 2 * text_->LineHeight(24));
  TextBlock again = text_->Render("Alice owns the cat. <b>Bob</b> drinks tea.", 24, 150, HAlign::Left, "en");
  // The same texture pointer means that the second call was served from the cache.
  EXPECT_EQ(again.texture, one.texture);

  SDL_Rect dst{0, 0, one.width, one.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, one.texture, nullptr, &dst);
  int lit = 0;
  auto* px = static_cast<Uint32*>(surface_->pixels);
  // A flat index works because rows of 400 four-byte pixels need no padding.
  for (int i = 0; i < surface_->w * surface_->h; ++i) {
    Uint8 r, g, b, a;
    SDL_GetRGBA(px[i], surface_->format, &r, &g, &b, &a);
    // The background is black, so a strong red value can only come from the text.
    if (r > 128) ++lit;
  }
  EXPECT_GT(lit, 200);
}
