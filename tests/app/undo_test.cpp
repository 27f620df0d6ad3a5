// Undo through the game executable, offscreen: a match, then an exclusion on the same
// cell, then undo shows the match again (with its automatic exclusions), whether the
// undo comes in the same run or after the game was quit and started again on the same
// data folder; by keys and by mouse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "game_run.h"
#include "png_image.h"

namespace AppTest {
namespace {

constexpr const char* kLevel0 = LOGICGRID_PLAYTHROUGH_DIR "/continue";
constexpr const char* kBoard = "InGame/Board/Viewport/Grid/";

// A run on the phone-shaped window, in English, after the first frames.
::testing::AssertionResult Play(GameRun& game, const std::string& script) {
  return game.Script("540x960", "en", "frames 30\n" + script);
}

// Pixels inside box (shrunk by margin each side, which leaves out the keys' ring) that
// differ between two screenshots.
int ChangedPixels(const PngImage& a, const PngImage& b, const Box& box, int margin) {
  int changed = 0;
  for (int y = static_cast<int>(box.y) + margin; y < static_cast<int>(box.y + box.h) - margin; ++y)
    for (int x = static_cast<int>(box.x) + margin; x < static_cast<int>(box.x + box.w) - margin; ++x)
      changed += a.At(x, y) != b.At(x, y);
  return changed;
}

struct Way {
  const char* name;
  // Script lines that make a match on the top-left cell, then an exclusion on it; the
  // pointer, where one is used, stays over the cell.
  std::string (*match)(const Box& cell);
  std::string (*exclude)(const Box& cell);
  // What the second run does first, so the pointer is where the first run left it.
  std::string (*resume)(const Box& cell);
};

void PrintTo(const Way& way, std::ostream* os) { *os << way.name; }

std::string At(const Box& c) { return std::to_string(c.CentreX()) + " " + std::to_string(c.CentreY()); }

class UndoAfterAMatch : public ::testing::TestWithParam<Way> {};

TEST_P(UndoAfterAMatch, ShowsTheMatchAgainInTheSameRunAndAfterARestart) {
  const Way& way = GetParam();
  // Where the cells are: the top-left one (where the keys' cursor starts) and the next
  // one in its row, which the match excludes automatically.
  GameRun probe(kLevel0);
  ASSERT_TRUE(Play(probe, "rects OUT/rects.txt\n"));
  const auto rects = probe.Rects("rects.txt");
  const std::string cellPath = std::string(kBoard) + "MT02/C00", rowPath = std::string(kBoard) + "MT02/C01";
  ASSERT_TRUE(rects.count(cellPath) && rects.count(rowPath));
  const Box cell = rects.at(cellPath), row = rects.at(rowPath);
  const int margin = static_cast<int>(cell.w / 4);

  GameRun same(kLevel0);
  ASSERT_TRUE(Play(same, "screenshot OUT/empty.png\n" + way.match(cell) + "frames 20\nscreenshot OUT/match.png\n" +
                        way.exclude(cell) + "frames 20\nscreenshot OUT/excluded.png\n" +
                        "key ctrl+z\nframes 20\nscreenshot OUT/undone.png\n"));
  PngImage empty(same.File("empty.png")), match(same.File("match.png")), excluded(same.File("excluded.png")),
      undone(same.File("undone.png"));
  ASSERT_TRUE(empty.Loaded() && match.Loaded() && excluded.Loaded() && undone.Loaded());
  ASSERT_GT(ChangedPixels(empty, match, cell, margin), 20) << "the match shows";
  ASSERT_GT(ChangedPixels(empty, match, row, 0), 20) << "with its automatic exclusion beside it";
  ASSERT_GT(ChangedPixels(match, excluded, cell, margin), 20) << "the exclusion replaces the match";
  ASSERT_GT(ChangedPixels(match, excluded, row, 0), 20) << "and its automatic exclusions go";
  EXPECT_EQ(ChangedPixels(match, undone, cell, margin), 0) << "undo shows the match again";
  EXPECT_EQ(ChangedPixels(match, undone, row, 0), 0) << "and its automatic exclusion";

  GameRun restarted(kLevel0);
  ASSERT_TRUE(Play(restarted, way.match(cell) + "frames 20\nscreenshot OUT/match.png\n" + way.exclude(cell)));
  ASSERT_TRUE(Play(restarted, way.resume(cell) + "frames 20\nscreenshot OUT/continued.png\n" +
                             "key ctrl+z\nframes 20\nscreenshot OUT/undone.png\n"));
  PngImage before(restarted.File("match.png")), continued(restarted.File("continued.png")),
      after(restarted.File("undone.png"));
  ASSERT_TRUE(before.Loaded() && continued.Loaded() && after.Loaded());
  ASSERT_GT(ChangedPixels(before, continued, cell, margin), 20) << "the game continues with the exclusion";
  EXPECT_EQ(ChangedPixels(before, after, cell, margin), 0) << "undo after the restart shows the match again";
  EXPECT_EQ(ChangedPixels(before, after, row, 0), 0) << "and its automatic exclusion";
}

INSTANTIATE_TEST_SUITE_P(
    KeysAndMouse, UndoAfterAMatch,
    ::testing::Values(Way{"Keys", [](const Box&) { return std::string("key o\n"); },
                          [](const Box&) { return std::string("key x\n"); }, [](const Box&) { return std::string(); }},
                      Way{"Mouse", [](const Box& c) { return "click " + At(c) + "\nclick " + At(c) + "\n"; },
                          [](const Box& c) { return "click " + At(c) + " right\n"; },
                          [](const Box& c) { return "move " + At(c) + "\n"; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace AppTest
