#pragma once
// Text drawing for the SDL backend. Lines come from the shared text layout, so what is
// drawn wraps exactly where the engine measured; each line is rendered on its own.
// Textures are rendered white and tinted at draw time, so a colour change or a fade
// never rebuilds them; they are rebuilt only when text, size or wrap width change.
#include <SDL.h>

#include <list>
#include <string>
#include <unordered_map>

#include "platform/sdl/sdl_fonts.h"
#include "platform/text_layout.h"

namespace Orvek::Platform::Sdl {

enum class HAlign { Left, Center, Right };

struct TextBlock {
  SDL_Texture* texture = nullptr;  // owned by the renderer's cache
  int width = 0;
  int height = 0;
};

class TextRenderer {
 public:
  // Borrows the renderer and the font cache; both must outlive this object.
  TextRenderer(SDL_Renderer* renderer, FontCache& fonts, std::size_t cacheCapacity = 512);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Width of a run at a pixel size.
  float Measure(std::string_view text, bool bold, int pixelSize);
  MeasureFn MeasureAt(int pixelSize);
  int LineHeight(int pixelSize);

  // The block for a marked-up text wrapped at maxWidth (<= 0: no wrap). The texture
  // stays valid until the entry is evicted (least recently used beyond capacity).
  TextBlock Render(const std::string& markup, int pixelSize, int maxWidth, HAlign align, const char* language);

 private:
  struct Entry {
    TextBlock block;
    std::list<std::string>::iterator age;
  };
  SDL_Renderer* renderer_;
  FontCache& fonts_;
  std::size_t capacity_;
  std::unordered_map<std::string, Entry> cache_;
  std::list<std::string> ages_;  // most recent first
};

}  // namespace Orvek::Platform::Sdl
