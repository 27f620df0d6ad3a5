#pragma once
// Finding and opening the fonts the game draws with. One family must cover Latin and
// Japanese; preference: Noto Sans CJK JP, then IPA Gothic, then any font for "ja".
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

struct _TTF_Font;

namespace Orvek::Platform::Sdl {

struct FontFace {
  std::string path;
  int index = 0;  // face index inside a font collection (.ttc)
};

// The regular or bold face. An explicit file (a setting, or LOGICGRID_FONT) wins;
// then fontconfig. Nullopt when nothing covers Japanese.
std::optional<FontFace> FindFontFace(bool bold, const std::string& overridePath = {});

// What to install when no font is found, for the error message.
const char* FontInstallHint();

// Opens faces on demand and keeps them per (pixel size, bold). Owns every TTF_Font it
// returns; they stay valid until the cache is destroyed. TTF must be initialised.
// A font file is mapped into memory once, when its first size is opened, and every size
// reads it there: a face covering Japanese is tens of megabytes, of which a size touches
// its tables and only the glyphs it draws, so Japanese outlines are read when first drawn.
class FontCache {
 public:
  FontCache(FontFace regular, std::optional<FontFace> bold);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // Null only when the file cannot be opened (the error is logged once).
  _TTF_Font* Get(int pixelSize, bool bold);
  // How many font files are mapped (at most one per face file, however many sizes).
  std::size_t MappedFiles() const;

 private:
  struct MappedFile;
  // The file's mapping, made on first use; null when it cannot be mapped.
  const MappedFile* Map(const std::string& path);

  FontFace regular_;
  std::optional<FontFace> bold_;
  std::map<std::pair<int, bool>, _TTF_Font*> fonts_;
  // Declared after fonts_ so that they are unmapped after the fonts reading them close.
  std::map<std::string, std::unique_ptr<MappedFile>> files_;
};

}  // namespace Orvek::Platform::Sdl
