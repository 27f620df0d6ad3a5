/*
 * Draws small lists of items with a Drawer onto offscreen surfaces and reads the pixels back to
 * check placement, colour, blending, clipping, turning and text. A Drawer given only a renderer
 * draws through SDL; given the surface as well, it writes solid fills there itself. Some tests put
 * both paths on one target and hold them to the same expectations. The last test redraws over the
 * previous frame and compares the picture with the same frame drawn whole.
 */
#include "backends/sdl/sdl_draw.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "backends/sdl/sdl_target.h"

using namespace Orvek::Platform;
using namespace Orvek::Platform::Sdl;

namespace {
class SdlDraw : public ::testing::Test {
 protected:
  // A failed assertion here makes gtest skip the test body, so a machine without a usable font
  // reports the install hint instead of dereferencing an empty face.
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0);
    auto face = FindFontFace(false);
    ASSERT_TRUE(face) << FontInstallHint();
    fonts_ = std::make_unique<FontCache>(*face, FindFontFace(true));
    target_ = RenderTarget::OpenOffscreen(200, 100);
    drawer_ = std::make_unique<Drawer>(target_->Renderer(), *fonts_,
                                       [](const std::string&) -> std::optional<std::string> { return std::nullopt; });
  }
  // The drawer goes first because it was built on the target's renderer and the font cache. The
  // cache must be gone before TTF_Quit, since fonts cannot be closed once the library has shut
  // down.
  void TearDown() override {
    drawer_.reset();
    target_.reset();
    fonts_.reset();
    TTF_Quit();
  }
  // Reading through the renderer also carries out draws SDL still has queued. RGBA32 fixes the
  // byte order in memory as red, green, blue, alpha on any machine; alpha is dropped.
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
  // The turn is about the centre, (170, 45), so the box covers x 165 to 175 and y 25 to 65 instead
  // of x 150 to 190 and y 40 to 50. The probes at (170, 25) and (185, 45) each lie in just one of
  // the two.
  DrawItem turned = Box({150, 40, 40, 10}, {1, 1, 1, 1});  // turned: 10 wide, 40 high
  turned.quarterTurns = 1;
  items.push_back(turned);
  drawer_->Draw(items, {0, 0, 0, 1});

  // Half of blue's 255 over half of red's 255 gives about 127.5 in each channel; the tolerance
  // allows for rounding.
  auto blend = Pixel(10, 10);
  EXPECT_NEAR(blend[0], 128, 2);
  EXPECT_NEAR(blend[2], 128, 2);
  EXPECT_EQ(Pixel(10, 80), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(Pixel(120, 50), (std::vector<int>{0, 255, 0}));
  EXPECT_EQ(Pixel(140, 5), (std::vector<int>{0, 255, 0}));
  EXPECT_EQ(Pixel(160, 5), (std::vector<int>{0, 0, 0}));         // clipped away; not the turned box
  EXPECT_EQ(Pixel(170, 25), (std::vector<int>{255, 255, 255}));  // inside the turned box
  EXPECT_EQ(Pixel(185, 45), (std::vector<int>{0, 0, 0}));        // outside it once turned
}

TEST_F(SdlDraw, TextLinesAreDrawnInTheirColourOnBothPaths) {
  Drawer direct(
      target_->Renderer(), *fonts_, [](const std::string&) -> std::optional<std::string> { return std::nullopt; },
      target_->Surface());
  for (Drawer* d : {drawer_.get(), &direct}) {
    DrawItem text;
    text.kind = DrawItem::Kind::Text;
    text.rect = {0, 0, 200, 100};
    text.color = {1, 1, 0, 1};
    text.fontSize = 40;
    text.lineHeight = 48;
    // Two kanji at size 40 run about 80 px from x 10, so to about 90. Columns left of 8 and right
    // of 100 must therefore stay dark.
    text.lines.push_back({{{"日本", false}}, 10, 10, 80});
    d->Draw({text}, {0, 0, 0, 1});
    int yellow = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) {
        auto p = Pixel(x, y);
        // Only pixels almost fully covered by a stroke count; the smoothed edges are dimmer and
        // fall below the limit.
        if (p[0] > 200 && p[1] > 200 && p[2] < 50) ++yellow;
        if (x < 8 || x > 100) {
          EXPECT_LT(p[0] + p[1], 20) << x << "," << y;
        }
      }
    EXPECT_GT(yellow, 150) << (d == &direct ? "direct" : "renderer");
  }
}

TEST_F(SdlDraw, TurnedTextStandsUprightInBothPaths) {
  Drawer direct(
      target_->Renderer(), *fonts_, [](const std::string&) -> std::optional<std::string> { return std::nullopt; },
      target_->Surface());
  // Gives the smallest box around the bright pixels as left, top, right, bottom, edges included.
  // The text is white, so the red channel is enough.
  auto litBox = [&] {
    int x0 = 1000, x1 = -1, y0 = 1000, y1 = -1;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x)
        if (Pixel(x, y)[0] > 128)
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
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
  // Two pixels of play on each edge: the paths must agree on where the text stands, not on the
  // shade of each edge pixel.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(boxes[0][i], boxes[1][i], 2) << i;
}

TEST(RoundedRect, CornersStayEmpty) {
  auto target = RenderTarget::OpenOffscreen(100, 100);
  SDL_SetRenderDrawColor(target->Renderer(), 0, 0, 0, 255);
  SDL_RenderClear(target->Renderer());
  // With radius 30 the first corner's circle is centred on (30, 30). The pixel (2, 2) is about 40
  // px from it and stays empty, while (50, 1) lies on the straight part of the top edge and is
  // filled.
  FillRoundedRect(target->Renderer(), {0, 0, 100, 100}, 30, {255, 255, 255, 255});
  auto px = [&](int x, int y) {
    Uint32 p = 0;
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(target->Renderer(), &r, SDL_PIXELFORMAT_RGBA32, &p, 4);
    return reinterpret_cast<Uint8*>(&p)[0];
  };
  EXPECT_EQ(px(2, 2), 0);
  EXPECT_EQ(px(97, 97), 0);
  EXPECT_EQ(px(50, 50), 255);
  EXPECT_EQ(px(50, 1), 255);
}

TEST_F(SdlDraw, DirectFillsMatchTheRendererPath) {
  // The offscreen fast path writes solid fills into the surface itself; it must agree
  // with the renderer on placement, rounded corners and clipping, and keep order with
  // the renderer's own (blended) draws.
  Drawer direct(
      target_->Renderer(), *fonts_, [](const std::string&) -> std::optional<std::string> { return std::nullopt; },
      target_->Surface());
  DrawItem rounded = Box({0, 0, 100, 100}, {1, 1, 1, 1});
  rounded.cornerRadius = 30;
  DrawItem clipped = Box({100, 0, 100, 100}, {0, 1, 0, 1});
  clipped.clipped = true;
  clipped.clip = {100, 0, 50, 100};
  DrawItem over = Box({0, 40, 200, 20}, {0, 0, 1, 0.5f});  // blended, drawn by the renderer
  DrawItem last = Box({180, 80, 20, 20}, {1, 0, 0, 1});    // solid again, after it
  direct.Draw({rounded, clipped, over, last}, {0, 0, 0, 1});
  EXPECT_EQ(Pixel(2, 2), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(Pixel(97, 97), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(Pixel(50, 20), (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(Pixel(140, 20), (std::vector<int>{0, 255, 0}));
  EXPECT_EQ(Pixel(160, 20), (std::vector<int>{0, 0, 0}));
  // Half blue over green leaves about 128 of each. If the direct green fill landed after the
  // renderer's blend, this pixel would be pure green.
  auto blended = Pixel(120, 50);
  EXPECT_NEAR(blended[1], 128, 2);
  EXPECT_NEAR(blended[2], 128, 2);
  EXPECT_EQ(Pixel(190, 90), (std::vector<int>{255, 0, 0}));
}

namespace {

// A surface of the given format with a software renderer drawing into it.
struct SurfaceTarget {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SurfaceTarget(int w, int h, Uint32 format) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    renderer = SDL_CreateSoftwareRenderer(surface);
    // SDL starts a renderer with blending off for fills, which would make a half-transparent box
    // overwrite what is under it.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  }
  ~SurfaceTarget() {
    // The renderer draws into the surface, so it has to go before the surface is freed.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  std::vector<Uint32> Pixels() const {
    std::vector<Uint32> px(static_cast<std::size_t>(surface->w * surface->h));
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), surface->w * 4);
    for (Uint32& p : px) p |= 0xFF000000u;  // the padding byte of a window format is not a colour
    return px;
  }
};

DrawItem Label(Rect r, std::string text, Orvek::Utility::Rgba c, int turns = 0) {
  DrawItem d;
  d.kind = DrawItem::Kind::Text;
  d.rect = r;
  d.color = c;
  d.fontSize = 18;
  d.lineHeight = 22;
  d.quarterTurns = turns;
  // The text is copied here before the next line moves it away. That line starts 2 px in and is 4
  // px narrower than the box, so an 80 px label has a 76 px line.
  d.text = text;
  d.lines.push_back({{{std::move(text), false}}, 2, 0, r.width - 4});
  return d;
}

}  // namespace

TEST_F(SdlDraw, RedrawingOnlyWhatChangedGivesTheWholeFrame) {
  // Frames in a row, each drawn over the last with reuse and compared with the same
  // frame drawn whole on a fresh surface: a ticking clock, a moved box, a scrolled
  // clipped row, a colour change, a turned label, an item faded out, a frame of equal
  // looks. Both the renderer and the direct path, on an RGBA surface and on a window's
  // XRGB layout.
  const auto none = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  std::vector<DrawItem> a;
  a.push_back(Box({0, 0, 240, 160}, {0.95f, 0.94f, 0.9f, 1}));
  a.push_back(Box({10, 10, 100, 60}, {1, 1, 1, 1}));
  a.back().cornerRadius = 8;
  a.push_back(Label({150, 8, 80, 24}, "00:01", {0.1f, 0.1f, 0.1f, 1}));
  DrawItem row = Box({20, 90, 200, 30}, {0.2f, 0.4f, 0.8f, 1});
  row.clipped = true;
  row.clip = {20, 80, 120, 60};
  a.push_back(row);
  a.push_back(Label({20, 130, 60, 24}, "cat", {0, 0, 0, 1}, 1));
  a.push_back(Box({200, 120, 30, 30}, {1, 0, 0, 0.5f}));

  std::vector<std::vector<DrawItem>> frames{a};
  // Changes add up, each frame starting from the one before. The copy matters: push_back may move
  // the vector's storage, which would leave a reference to the last frame dangling.
  auto next = [&](auto change) {
    auto f = frames.back();
    change(f);
    frames.push_back(f);
  };
  next([](auto& f) { f[2] = Label({150, 8, 80, 24}, "00:02", {0.1f, 0.1f, 0.1f, 1}); });
  // The box leaves x 10 for 17.5, so the strip it uncovers has to show the background again, and
  // its new edges fall between pixels.
  next([](auto& f) { f[1].rect.x += 7.5f; });
  // The box now spans x -10 to 190 and still fills its clip, x 20 to 140, so the visible picture
  // stays the same.
  next([](auto& f) { f[3].rect.x -= 30; });
  // The box is see-through, so what lies under it must be drawn again first, or the old red would
  // show through the green.
  next([](auto& f) { f[5].color = {0, 0.6f, 0, 0.8f}; });
  // Turned about its centre (50, 142), the label covers y 112 to 172: over the foot of the clipped
  // row and past the surface's lower edge at 160.
  next([](auto& f) { f[4] = Label({20, 130, 60, 24}, "parrot", {0, 0, 0, 1}, 1); });
  next([](auto& f) { f[1].color.a = 0; });
  next([](auto&) {});

  for (Uint32 format : {Uint32(SDL_PIXELFORMAT_RGBA32), Uint32(SDL_PIXELFORMAT_RGB888)})
    for (bool direct : {false, true}) {
      // Surface and drawer outlive the whole sequence, because reuse needs both the last picture
      // and the drawer's knowledge of the last frame.
      SurfaceTarget kept(240, 160, format);
      Drawer drawer(kept.renderer, *fonts_, none, direct ? kept.surface : nullptr);
      for (std::size_t i = 0; i < frames.size(); ++i) {
        const SDL_Rect area = drawer.Draw(frames[i], {0, 0, 0, 1}, true);
        SurfaceTarget fresh(240, 160, format);
        Drawer whole(fresh.renderer, *fonts_, none, direct ? fresh.surface : nullptr);
        whole.Draw(frames[i], {0, 0, 0, 1});
        SDL_RenderFlush(kept.renderer);
        SDL_RenderFlush(fresh.renderer);
        EXPECT_EQ(kept.Pixels(), fresh.Pixels())
            << "frame " << i << (direct ? " direct" : " renderer") << " format " << SDL_GetPixelFormatName(format);
        if (i == 0) {
          EXPECT_EQ(area.w * area.h, 240 * 160) << "the first frame is drawn whole";
        } else if (i == 1) {
          // The limit is 4800 px. The clock's own box is 80 by 24, or 1920, which leaves room for
          // a margin around it.
          EXPECT_LT(area.w * area.h, 240 * 160 / 8) << "a clock tick redraws the clock";
        } else if (i + 1 == frames.size()) {
          EXPECT_TRUE(SDL_RectEmpty(&area)) << "an equal frame draws nothing";
        }
      }
    }
}
