#include "backends/sdl/sdl_fonts.h"

#include <SDL_ttf.h>
#include <dirent.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/log.h"

using namespace Orvek::Platform::Sdl;

namespace {

// Lines of the process's memory map that map the file.
int Mappings(const std::string& path) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  int n = 0;
  while (std::getline(maps, line))
    if (line.size() >= path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0) ++n;
  return n;
}

int OpenFiles() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

class Fonts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0);
    auto face = FindFontFace(false);
    ASSERT_TRUE(face) << FontInstallHint();
    regular_ = *face;
    bold_ = FindFontFace(true);
  }
  void TearDown() override { TTF_Quit(); }
  FontFace regular_;
  std::optional<FontFace> bold_;
};

// A face covering Japanese is tens of megabytes: every size reads the one mapping of
// its file, and no file stays open for it.
TEST_F(Fonts, EverySizeOfAFaceReadsOneMappingOfItsFile) {
  const int filesBefore = OpenFiles();
  {
    FontCache cache(regular_, bold_);
    EXPECT_EQ(cache.MappedFiles(), 0u);  // nothing is read before a size is asked for
    for (int size = 10; size <= 40; size += 3) {
      ASSERT_NE(cache.Get(size, false), nullptr) << size;
      ASSERT_NE(cache.Get(size, true), nullptr) << size;
    }
    const bool twoFiles = bold_ && bold_->path != regular_.path;
    EXPECT_EQ(cache.MappedFiles(), twoFiles ? 2u : 1u);
    EXPECT_EQ(Mappings(regular_.path), 1);
    if (twoFiles) {
      EXPECT_EQ(Mappings(bold_->path), 1);
    }
    EXPECT_EQ(OpenFiles(), filesBefore);
  }
  EXPECT_EQ(Mappings(regular_.path), 0) << "the mapping outlived the cache";
}

// Read from the mapping, a size measures and draws Latin and Japanese alike (its
// outlines are read when first drawn, after pages it opened with were let go).
TEST_F(Fonts, SizesOpenedFromTheMappingMeasureAndDraw) {
  FontCache cache(regular_, bold_);
  int lastWidth = 0;
  for (int size : {12, 18, 27}) {
    TTF_Font* font = cache.Get(size, false);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(cache.Get(size, false), font);  // kept, not opened again
    int w = 0, h = 0;
    ASSERT_EQ(TTF_SizeUTF8(font, "The rabbit owner paid $30.", &w, &h), 0);
    EXPECT_GT(w, lastWidth) << size;
    lastWidth = w;
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0x65E5));  // 日
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, "日本語のヒント", SDL_Color{255, 255, 255, 255});
    ASSERT_NE(s, nullptr);
    long ink = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) ink += static_cast<Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3] > 128;
    EXPECT_GT(ink, 7L * size) << "hardly any ink at " << size;
    SDL_FreeSurface(s);
  }
}

TEST_F(Fonts, AFileThatCannotBeOpenedGivesNoFontAndAnError) {
  Orvek::Utility::CapturingLogSink log;
  FontCache cache(FontFace{"/nonexistent/font.ttc", 0}, std::nullopt);
  EXPECT_EQ(cache.Get(16, false), nullptr);
  EXPECT_EQ(cache.Get(16, false), nullptr);
  EXPECT_EQ(cache.MappedFiles(), 0u);
  ASSERT_EQ(log.Texts(Orvek::Utility::LogLevel::Error).size(), 1u);
  EXPECT_NE(log.Texts(Orvek::Utility::LogLevel::Error)[0].find("/nonexistent/font.ttc"), std::string::npos);
}

}  // namespace
