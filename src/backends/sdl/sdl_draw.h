#pragma once
// Renders the engine's draw list with an SDL renderer: solid and rounded rectangles,
// tinted sprites, text lines, quarter turns and viewport clipping. Knows nothing of
// widgets; everything arrives in screen pixels.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/sdl_fonts.h"
#include "backends/sdl/sdl_resources.h"
#include "engine/services.h"
#include "engine/ui_draw_list.h"

namespace Orvek::Platform::Sdl {

// Measures text with the same fonts the drawer uses, so layout matches what is drawn.
class SdlTextMetrics : public ITextMetrics {
 public:
  explicit SdlTextMetrics(FontCache& fonts) : fonts_(fonts) {}
  float RunWidth(std::string_view text, bool bold, float fontSize) override;
  float LineHeight(float fontSize) override;

 private:
  FontCache& fonts_;
};

class Drawer {
 public:
  // Borrows the renderer and the font cache; reads sprites through reader. When the
  // renderer draws into a 32-bit surface of ours (offscreen, or a window's own
  // surface), pass it as direct: fills and text are then written straight into it,
  // which is several times faster than the software renderer's streaming fills for
  // many small rectangles.
  Drawer(SDL_Renderer* renderer, FontCache& fonts, ByteReader reader, SDL_Surface* direct = nullptr);
  ~Drawer();
  Drawer(const Drawer&) = delete;
  Drawer& operator=(const Drawer&) = delete;

  // Draws a whole frame and returns the area drawn. With reuse, the target must still
  // hold the last frame this drawer drew (a surface does, a swapped window does not):
  // only the area where the two frames differ is drawn again, so a clock ticking on a
  // still board costs its own few pixels. An empty rectangle: nothing changed.
  SDL_Rect Draw(const std::vector<DrawItem>& items, Utility::Rgba clearColor, bool reuse = false);

 private:
  struct LineTexture {
    SDL_Texture* texture = nullptr;
    SDL_Surface* pixels = nullptr;  // kept for direct drawing (offscreen only)
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
  };
  // The pixels an item touches (empty when it draws nothing), within its clip.
  SDL_Rect Extent(const DrawItem& item);
  // Where a line of a text item lands, before its own turn.
  SDL_FRect LineBox(const DrawItem& item, const DrawTextLine& line, const LineTexture& texture) const;
  void DrawImage(const DrawItem& item);
  void DrawText(const DrawItem& item);
  LineTexture* Line(const std::vector<StyledRun>& runs, int pixelSize);
  void Copy(SDL_Texture* texture, const SDL_FRect& dst, int quarterTurns);
  void Fill(SDL_FRect rect, float radius, SDL_Color color);
  void FillDirect(SDL_FRect rect, float radius, SDL_Color color);
  // Blends an unscaled white-on-transparent image tinted by color into the surface,
  // turned by quarter turns about the centre of box (the unturned placement).
  void BlitDirect(SDL_Surface* image, const SDL_FRect& box, SDL_Color color, int quarterTurns);
  void FreeLine(LineTexture& line);
  void Evict();

  SDL_Renderer* renderer_;
  SDL_Surface* direct_;
  // Byte offsets of the channels in a pixel of direct_ (the alpha byte may be padding).
  int red_ = 0, green_ = 1, blue_ = 2, alpha_ = 3;
  bool clipped_ = false;
  SDL_Rect clip_{};
  // The last frame, kept for drawing only what changes: each item's fingerprint and the
  // pixels it touched.
  std::vector<std::uint64_t> lastLooks_;
  std::vector<SDL_Rect> lastExtents_;
  Utility::Rgba lastClear_{};
  int lastWidth_ = -1, lastHeight_ = -1;
  FontCache& fonts_;
  SpriteCache sprites_;
  std::unordered_map<std::string, LineTexture> lines_;
  std::uint64_t frame_ = 0;
};

// Fills a rectangle with rounded corners (radius in pixels, clamped to half the
// shorter side) rotated by quarter turns about its centre.
void FillRoundedRect(SDL_Renderer* renderer, SDL_FRect rect, float radius, SDL_Color color);

}  // namespace Orvek::Platform::Sdl
