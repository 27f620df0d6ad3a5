/*
 * Draws lists of DrawItems into an offscreen target and reads single pixels back to check
 * placement, colour, clipping, turning and text. The fixture builds the fonts, the target and then
 * the drawer, which is constructed from the other two. Some tests add a second Drawer that is also
 * given the target's surface, so that the path writing straight into memory can be held against
 * the one that goes through the SDL renderer.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "backends/sdl/sdl_draw.h"
#include "backends/sdl/sdl_target.h"

using namespace Orvek::Platform;
using namespace Orvek::Platform::Sdl;

namespace {
class SdlDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0);
    auto face = FindFontFace(false);
    ASSERT_TRUE(face) << FontInstallHint();
    fonts_ = std::make_unique<FontCache>(*face, FindFontFace(true));
    target_ = RenderTarget::OpenOffscreen(200, 100);
    // The callback returns nullopt whatever it is asked for; the tests here draw only boxes and
    // text.
    drawer_ = std::make_unique<Drawer>(target_->Renderer(), *fonts_,
                                       [](const std::string&) -> std::optional<std::string> { return std::nullopt; });
  }
  void TearDown() override {
    // The drawer goes first because it was built from the target's renderer and the font cache.
    // TTF_Quit comes last, since SDL_ttf fonts have to be closed while the library is still
    // initialised.
    drawer_.reset();
    target_.reset();
    fonts_.reset();
    TTF_Quit();
  }
  // RGBA32 fixes the byte order, not an integer layout, so the first three bytes are red, green
  // and blue on either endianness. The pitch of 4 is one pixel's size, and alpha is dropped.
  std::vector<int> Pixel(int x, int y) {
    Uint32 px = 0;
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(target_->Renderer(), &r, SDL_PIXELFORMAT_RGBA32, &px, 4);
    auto* b = reinterpret_cast<Uint8*>(&px);
    return {b[0], b[1], b[2]};
  }
  static DrawItem Box(Rect r, Orvek::Utility::Rgba c) {
    DrawItem d;
    d.rect = r;
    d.color = c;
    return d;
  }
  std::unique_ptr<FontCache> fonts_;
  std::unique_ptr<RenderTarget> target_;
  std::unique_ptr<Drawer> drawer_;
};
}  // namespace

TEST_F(SdlDraw, MetricsUseAFaceThatDrawsJapanese) {
  // A face without the glyph measures a box or nothing; the CJK face measures a kanji
  // about as wide as its size, and bold is never narrower.
  SdlTextMetrics metrics(*fonts_);
  float w = metrics.RunWidth("日", false, 40);
  EXPECT_GT(w, 30);
  EXPECT_LT(w, 50);
  EXPECT_GE(metrics.RunWidth("bold", true, 40), metrics.RunWidth("bold", false, 40));
  EXPECT_GT(metrics.LineHeight(40), 40);
}

TEST_F(SdlDraw, ColoursAlphaClipAndTurnsLandWhereExpected) {
  std::vector<DrawItem> items;
  items.push_back(Box({0, 0, 100, 100}, {1, 0, 0, 1}));
  items.push_back(Box({0, 0, 100, 50}, {0, 0, 1, 0.5f}));  // half-transparent blue over red
  DrawItem clipped = Box({100, 0, 100, 100}, {0, 1, 0, 1});
  clipped.clipped = true;
  clipped.clip = {100, 0, 50, 100};  // only the left half of the green box shows
  items.push_back(clipped);
  DrawItem turned = Box({150, 40, 40, 10}, {1, 1, 1, 1});  // turned: 10 wide, 40 high
  // A turn keeps the centre. The 40 by 10 box at (150, 40) is centred on (170, 45), so after one
  // quarter turn it covers x 165 to 175 and y 25 to 65.
  turned.quarterTurns = 1;
  items.push_back(turned);
  drawer_->Draw(items, {0, 0, 0, 1});

  auto blend = Pixel(10, 10);
  // Half of 255 red plus half of 255 blue leaves about 127.5 in each channel; the tolerance admits
  // either rounding.
  EXPECT_NEAR(blend[0], 128, 2);
  EXPECT_NEAR(blend[2], 128, 2);
  EXPECT_EQ(Pixel(10, 80), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(Pixel(120, 50), (std::vector<int>{0, 255, 0}));
  EXPECT_EQ(Pixel(140, 5), (std::vector<int>{0, 255, 0}));
  EXPECT_EQ(Pixel(160, 5), (std::vector<int>{0, 0, 0}));      // clipped away; not the turned box
  EXPECT_EQ(Pixel(170, 25), (std::vector<int>{255, 255, 255}));  // inside the turned box
  // This point lies within the box as given (x 150 to 190, y 40 to 50), so it would be white if
  // the turn were ignored.
  EXPECT_EQ(Pixel(185, 45), (std::vector<int>{0, 0, 0}));        // outside it once turned
}

TEST_F(SdlDraw, TextLinesAreDrawnInTheirColourOnBothPaths) {
  // Shares the renderer and target with drawer_, so Pixel reads the result of either one.
  Drawer direct(target_->Renderer(), *fonts_,
                [](const std::string&) -> std::optional<std::string> { return std::nullopt; }, target_->Surface());
  for (Drawer* d : {drawer_.get(), &direct}) {
    DrawItem text;
    text.kind = DrawItem::Kind::Text;
    text.rect = {0, 0, 200, 100};
    text.color = {1, 1, 0, 1};
    text.fontSize = 40;
    text.lineHeight = 48;
    // Two kanji at size 40 are about 80 wide, so a line starting at x = 10 ends near 90. That is
    // why columns below 8 and above 100 must stay dark.
    text.lines.push_back({{{"日本", false}}, 10, 10, 80});
    // The black background has to wipe the previous pass, or the first drawer's glyphs would be
    // counted for the second.
    d->Draw({text}, {0, 0, 0, 1});
    int yellow = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) {
        auto p = Pixel(x, y);
        if (p[0] > 200 && p[1] > 200 && p[2] < 50) ++yellow;
        if (x < 8 || x > 100) {
          EXPECT_LT(p[0] + p[1], 20) << x << "," << y;
        }
      }
    EXPECT_GT(yellow, 150) << (d == &direct ? "direct" : "renderer");
  }
}

TEST_F(SdlDraw, TurnedTextStandsUprightInBothPaths) {
  Drawer direct(target_->Renderer(), *fonts_,
                [](const std::string&) -> std::optional<std::string> { return std::nullopt; }, target_->Surface());
  // Gives the left, top, right and bottom of the lit pixels. The threshold of 128 leaves out faint
  // antialiased edges, which may differ between the two paths.
  auto litBox = [&] {
    int x0 = 1000, x1 = -1, y0 = 1000, y1 = -1;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x)
        if (Pixel(x, y)[0] > 128) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    return std::vector<int>{x0, y0, x1, y1};
  };
  std::vector<std::vector<int>> boxes;
  for (Drawer* d : {drawer_.get(), &direct}) {
    DrawItem text;
    text.kind = DrawItem::Kind::Text;
    text.rect = {60, 20, 80, 60};  // centre (100, 50)
    text.color = {1, 1, 1, 1};
    text.fontSize = 20;
    text.quarterTurns = 1;
    text.lines.push_back({{{"WWWW", false}}, 0, 0, 80});
    d->Draw({text}, {0, 0, 0, 1});
    auto b = litBox();
    EXPECT_GT(b[3] - b[1], 2 * (b[2] - b[0])) << "a turned line is taller than wide";
    boxes.push_back(b);
  }
  // Comparing all four edges checks position as well as shape, with two pixels of slack for the
  // different rasterising.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(boxes[0][i], boxes[1][i], 2) << i;
}

TEST(RoundedRect, CornersStayEmpty) {
  auto target = RenderTarget::OpenOffscreen(100, 100);
  SDL_SetRenderDrawColor(target->Renderer(), 0, 0, 0, 255);
  SDL_RenderClear(target->Renderer());
  FillRoundedRect(target->Renderer(), {0, 0, 100, 100}, 30, {255, 255, 255, 255});
  auto px = [&](int x, int y) {
    Uint32 p = 0;
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(target->Renderer(), &r, SDL_PIXELFORMAT_RGBA32, &p, 4);
    return reinterpret_cast<Uint8*>(&p)[0];
  };
  // The corner arc is centred on (30, 30) with radius 30; (2, 2) is about 40 away and so stays
  // black. The point (50, 1) is on the straight part of the top edge and is filled.
  EXPECT_EQ(px(2, 2), 0);
  EXPECT_EQ(px(97, 97), 0);
  EXPECT_EQ(px(50, 50), 255);
  EXPECT_EQ(px(50, 1), 255);
}

TEST_F(SdlDraw, DirectFillsMatchTheRendererPath) {
  // The offscreen fast path writes solid fills into the surface itself; it must agree
  // with the renderer on placement, rounded corners and clipping, and keep order with
  // the renderer's own (blended) draws.
  Drawer direct(target_->Renderer(), *fonts_,
                [](const std::string&) -> std::optional<std::string> { return std::nullopt; }, target_->Surface());
  DrawItem rounded = Box({0, 0, 100, 100}, {1, 1, 1, 1});
  rounded.cornerRadius = 30;
  DrawItem clipped = Box({100, 0, 100, 100}, {0, 1, 0, 1});
  clipped.clipped = true;
  clipped.clip = {100, 0, 50, 100};
  DrawItem over = Box({0, 40, 200, 20}, {0, 0, 1, 0.5f});  // blended, drawn by the renderer
  DrawItem last = Box({180, 80, 20, 20}, {1, 0, 0, 1});     // solid again, after it
  direct.Draw({rounded, clipped, over, last}, {0, 0, 0, 1});
  EXPECT_EQ(Pixel(2, 2), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(Pixel(97, 97), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(Pixel(50, 20), (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(Pixel(140, 20), (std::vector<int>{0, 255, 0}));
  EXPECT_EQ(Pixel(160, 20), (std::vector<int>{0, 0, 0}));
  // The bar is blended over the green box, giving about half green and half blue. If the direct
  // green fill landed after the bar, this pixel would be pure green.
  auto blended = Pixel(120, 50);
  EXPECT_NEAR(blended[1], 128, 2);
  EXPECT_NEAR(blended[2], 128, 2);
  EXPECT_EQ(Pixel(190, 90), (std::vector<int>{255, 0, 0}));
}
