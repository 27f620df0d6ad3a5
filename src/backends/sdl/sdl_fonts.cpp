#include "backends/sdl/sdl_fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "base/log.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define LOGICGRID_MAP_FONTS 1
#endif

namespace Orvek::Platform::Sdl {

namespace {

// What fontconfig answered, copied out so that it outlives the fontconfig pattern.
struct Match {
  std::string path;
  int index = 0;
  std::string family;
  bool coversJapanese = false;
};

// Asks fontconfig for its closest match, which may be a different font from the one named; the
// caller has to check family or coversJapanese.
std::optional<Match> FcFind(const char* pattern, bool bold) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!pat) return std::nullopt;
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  // The configuration's rules and then the defaults have to be applied before FcFontMatch, which
  // expects a completed pattern.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* found = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!found) return std::nullopt;
  Match m;
  FcChar8* file = nullptr;
  FcChar8* family = nullptr;
  int index = 0;
  FcLangSet* langs = nullptr;
  if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) m.path = reinterpret_cast<char*>(file);
  if (FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch) m.family = reinterpret_cast<char*>(family);
  if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch) m.index = index;
  if (FcPatternGetLangSet(found, FC_LANG, 0, &langs) == FcResultMatch)
    m.coversJapanese = FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) != FcLangDifferentLang;
  // The file and family strings and the language set belong to this pattern, so it is released
  // only after they have been read.
  FcPatternDestroy(found);
  if (m.path.empty()) return std::nullopt;
  return m;
}

}  // namespace

std::optional<FontFace> FindFontFace(bool bold, const std::string& overridePath) {
  std::string explicitPath = overridePath;
  if (explicitPath.empty())
    if (const char* env = std::getenv("LOGICGRID_FONT")) explicitPath = env;
  // A missing explicit file is logged and the search goes on with fontconfig. The environment
  // variable is consulted only when no path was passed in.
  if (!explicitPath.empty()) {
    if (std::filesystem::exists(explicitPath)) return FontFace{explicitPath, 0};
    Orvek::Utility::Log::Warning("Font file not found: {0}", explicitPath);
  }
  if (!FcInit()) return std::nullopt;
  // fontconfig always answers with some font; accept a named family only when it is
  // the one asked for, and the last resort only when it covers Japanese.
  const std::pair<const char*, const char*> preferred[] = {{"Noto Sans CJK JP", "Noto Sans CJK JP"},
                                                           {"IPAGothic", "IPAGothic"},
                                                           {"IPAexGothic", "IPAexGothic"}};
  for (const auto& [pattern, family] : preferred) {
    auto m = FcFind(pattern, bold);
    // Without this comparison a substitute for a missing family would be accepted and the later
    // choices would never be tried.
    if (m && m->family == family) return FontFace{m->path, m->index};
  }
  auto m = FcFind(":lang=ja", bold);
  if (m && m->coversJapanese) return FontFace{m->path, m->index};
  return std::nullopt;
}

const char* FontInstallHint() {
  return "no font covering Japanese was found; install one (apt-get install fonts-noto-cjk) or set LOGICGRID_FONT "
         "to a font file";
}

struct FontCache::MappedFile {
  const void* data = nullptr;
  std::size_t size = 0;
  bool failureLogged = false;  // a face that cannot open says so once, not at every size
#if defined(LOGICGRID_MAP_FONTS)
  ~MappedFile() {
    if (data) munmap(const_cast<void*>(data), size);
  }
#endif
};

FontCache::FontCache(FontFace regular, std::optional<FontFace> bold)
    : regular_(std::move(regular)), bold_(std::move(bold)) {}

FontCache::~FontCache() {
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  fonts_.clear();
  files_.clear();
}

std::size_t FontCache::MappedFiles() const {
  std::size_t n = 0;
  for (const auto& [path, file] : files_) n += file->data ? 1 : 0;
  return n;
}

const FontCache::MappedFile* FontCache::Map(const std::string& path) {
  // A file that cannot be mapped is remembered too, and read through the stream instead.
  auto it = files_.find(path);
  if (it != files_.end()) return it->second->data ? it->second.get() : nullptr;
  auto file = std::make_unique<MappedFile>();
#if defined(LOGICGRID_MAP_FONTS)
  // Never waits: a FIFO named as the font would block an open without a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st {};
  if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= INT_MAX) {
    void* data = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (data != MAP_FAILED) {
      // A size reads a few tables and the glyphs it draws, scattered over the file:
      // reading ahead would only bring in outlines nothing draws.
      madvise(data, static_cast<std::size_t>(st.st_size), MADV_RANDOM);
      file->data = data;
      file->size = static_cast<std::size_t>(st.st_size);
    }
  }
  if (fd >= 0) close(fd);
#endif
  const MappedFile* mapped = file->data ? file.get() : nullptr;
  files_.emplace(path, std::move(file));
  return mapped;
}

_TTF_Font* FontCache::Get(int pixelSize, bool bold) {
  if (pixelSize < 1) pixelSize = 1;
  auto key = std::make_pair(pixelSize, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const FontFace& face = bold && bold_ ? *bold_ : regular_;
  TTF_Font* font = nullptr;
  if (const MappedFile* file = Map(face.path)) {
    SDL_RWops* rw = SDL_RWFromConstMem(file->data, static_cast<int>(file->size));
    if (rw) font = TTF_OpenFontIndexRW(rw, 1, pixelSize, face.index);
#if defined(LOGICGRID_MAP_FONTS)
    // Opening a size copies the tables it keeps out of the file; the pages it read for
    // that are let go (they are the file's, unchanged), so what stays mapped is what
    // drawing glyphs reads.
    madvise(const_cast<void*>(file->data), file->size, MADV_DONTNEED);
#endif
  } else if (std::error_code ec; std::filesystem::is_regular_file(face.path, ec)) {
    font = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
  } else {
    // A FIFO, a device or a folder: reading it could block or never end.
    TTF_SetError("not a regular file");
  }
  if (!font) {
    if (auto f = files_.find(face.path); f == files_.end() || !f->second->failureLogged) {
      Orvek::Utility::Log::Error("Cannot open font {0}: {1}", face.path, std::string(TTF_GetError()));
      if (f != files_.end()) f->second->failureLogged = true;
    }
  } else if (bold && !bold_) {
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);  // synthesised bold when no bold face exists
  }
  fonts_[key] = font;
  return font;
}

}  // namespace Orvek::Platform::Sdl
