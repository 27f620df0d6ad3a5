/*
 * Lays out marked-up text, draws it in white onto one surface and keeps the resulting textures in
 * a least-recently-used cache. Render looks up a key built from all its arguments; on a miss it
 * breaks lines with LayoutText, blits each run and uploads the canvas. The map and the age list
 * must hold the same keys, since each entry points at its own list node.
 */
#include "platform/sdl/sdl_text.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace Orvek::Platform::Sdl {

TextRenderer::TextRenderer(SDL_Renderer* renderer, FontCache& fonts, std::size_t cacheCapacity)
    : renderer_(renderer), fonts_(fonts), capacity_(cacheCapacity) {}

TextRenderer::~TextRenderer() {
  for (auto& [key, e] : cache_)
    if (e.block.texture) SDL_DestroyTexture(e.block.texture);
}

float TextRenderer::Measure(std::string_view text, bool bold, int pixelSize) {
  TTF_Font* font = fonts_.Get(pixelSize, bold);
  if (!font || text.empty()) return 0;
  int w = 0, h = 0;
  // A string_view need not end in NUL, which SDL_ttf requires, hence the copy.
  std::string s(text);
  if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

MeasureFn TextRenderer::MeasureAt(int pixelSize) {
  // The returned function captures this, so it must not outlive the TextRenderer.
  return [this, pixelSize](std::string_view text, bool bold) { return Measure(text, bold, pixelSize); };
}

int TextRenderer::LineHeight(int pixelSize) {
  TTF_Font* font = fonts_.Get(pixelSize, false);
  return font ? TTF_FontLineSkip(font) : pixelSize;
}

TextBlock TextRenderer::Render(const std::string& markup, int pixelSize, int maxWidth, HAlign align,
                               const char* language) {
  // Markup comes last, so a '|' inside it cannot blur the fields before it. The language must not
  // be null.
  std::string key = std::to_string(pixelSize) + '|' + std::to_string(maxWidth) + '|' +
                    std::to_string(static_cast<int>(align)) + '|' + language + '|' + markup;
  if (auto it = cache_.find(key); it != cache_.end()) {
    // Splicing moves the node without invalidating the stored iterator.
    ages_.splice(ages_.begin(), ages_, it->second.age);
    return it->second.block;
  }

  auto lines = LayoutText(markup, static_cast<float>(maxWidth), MeasureAt(pixelSize), language);
  const int lineHeight = LineHeight(pixelSize);
  int width = 0;
  for (const auto& l : lines) width = std::max(width, static_cast<int>(l.width + 0.5f));
  // Centred and right-aligned text fills the wrap width: with maxWidth 200, an 80 pixel line
  // starts at 60 or 120. Without wrapping, lines align within the widest one.
  if (maxWidth > 0 && align != HAlign::Left) width = std::max(width, maxWidth);
  const int height = lineHeight * static_cast<int>(lines.size());

  TextBlock block;
  if (width > 0 && height > 0) {
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (canvas) {
      // Transparent white, not black: blending soft glyph edges over black would leave grey
      // fringes that show once tinted.
      SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
      SDL_SetSurfaceBlendMode(canvas, SDL_BLENDMODE_NONE);
      const SDL_Color white{255, 255, 255, 255};
      int y = 0;
      for (const auto& line : lines) {
        int x = 0;
        int lineWidth = static_cast<int>(line.width + 0.5f);
        if (align == HAlign::Center) x = (width - lineWidth) / 2;
        else if (align == HAlign::Right) x = width - lineWidth;
        for (const auto& run : line.runs) {
          TTF_Font* font = fonts_.Get(pixelSize, run.bold);
          if (!font || run.text.empty()) continue;
          SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.text.c_str(), white);
          if (!s) continue;
          SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
          SDL_Rect dst{x, y, s->w, s->h};
          SDL_BlitSurface(s, nullptr, canvas, &dst);
          x += static_cast<int>(Measure(run.text, run.bold, pixelSize) + 0.5f);
          SDL_FreeSurface(s);
        }
        y += lineHeight;
      }
      block.texture = SDL_CreateTextureFromSurface(renderer_, canvas);
      if (block.texture) SDL_SetTextureBlendMode(block.texture, SDL_BLENDMODE_BLEND);
      SDL_FreeSurface(canvas);
    }
  }
  // The size is filled in even when there is no texture, as for empty text.
  block.width = width;
  block.height = height;

  // The key must enter the list first, because the entry stores the iterator to it.
  ages_.push_front(key);
  cache_[key] = Entry{block, ages_.begin()};
  while (cache_.size() > capacity_) {
    auto old = cache_.find(ages_.back());
    if (old->second.block.texture) SDL_DestroyTexture(old->second.block.texture);
    cache_.erase(old);
    ages_.pop_back();
  }
  return block;
}

}  // namespace Orvek::Platform::Sdl
