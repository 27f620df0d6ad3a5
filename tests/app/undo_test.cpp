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

#include "png_image.h"
#include "support/temp_dir.h"

namespace AppTest {
namespace {

constexpr const char* kLevel0 = LOGICGRID_PLAYTHROUGH_DIR "/continue";
constexpr const char* kBoard = "Main/Root/InGame/Board/Viewport/Grid/";

struct Box {
  float x = 0, y = 0, w = 0, h = 0;
  int CentreX() const { return static_cast<int>(x + w / 2); }
  int CentreY() const { return static_cast<int>(y + h / 2); }
};

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The game on one data folder, run as often as a test likes (each run a new process).
class Player {
 public:
  explicit Player(const char* record) {
    std::filesystem::create_directories(dir_.path() / "data");
    std::filesystem::copy_file(record, dir_.path() / "data" / "continue");
  }
  std::string File(const std::string& name) const { return (dir_.path() / name).string(); }

  // Runs a script ("OUT/" names this player's folder) and quits, which saves the game.
  ::testing::AssertionResult Play(std::string script) {
    for (std::size_t at; (at = script.find("OUT/")) != std::string::npos;) script.replace(at, 4, File(""));
    std::ofstream(File("script.txt")) << "frames 30\n" << script << "quit\n";
    const std::string command = std::string("'") + LOGICGRID_GAME + "' --ads off --data-dir '" + File("data") +
                                "' --resources '" LOGICGRID_RESOURCES_DIR "' --lang en --window 540x960 --script '" +
                                File("script.txt") + "' >'" + File("log.txt") + "' 2>&1";
    if (std::system(command.c_str()) != 0)
      return ::testing::AssertionFailure() << command << "\n" << ReadText(File("log.txt"));
    return ::testing::AssertionSuccess();
  }
  // Each shown object's box by its path, from a "rects" file.
  std::map<std::string, Box> Rects(const std::string& name) const {
    std::map<std::string, Box> out;
    std::istringstream in(ReadText(File(name)));
    Box b;
    std::string path;
    while (in >> b.x >> b.y >> b.w >> b.h && std::getline(in >> std::ws, path)) out.emplace(path, b);
    return out;
  }

 private:
  storage_test::TempDir dir_;
};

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
  Player probe(kLevel0);
  ASSERT_TRUE(probe.Play("rects OUT/rects.txt\n"));
  const auto rects = probe.Rects("rects.txt");
  const std::string cellPath = std::string(kBoard) + "MT02/C00", rowPath = std::string(kBoard) + "MT02/C01";
  ASSERT_TRUE(rects.count(cellPath) && rects.count(rowPath));
  const Box cell = rects.at(cellPath), row = rects.at(rowPath);
  const int margin = static_cast<int>(cell.w / 4);

  Player same(kLevel0);
  ASSERT_TRUE(same.Play("screenshot OUT/empty.png\n" + way.match(cell) + "frames 20\nscreenshot OUT/match.png\n" +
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

  Player restarted(kLevel0);
  ASSERT_TRUE(restarted.Play(way.match(cell) + "frames 20\nscreenshot OUT/match.png\n" + way.exclude(cell)));
  ASSERT_TRUE(restarted.Play(way.resume(cell) + "frames 20\nscreenshot OUT/continued.png\n" +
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
