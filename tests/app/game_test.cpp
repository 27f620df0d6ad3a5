// The game executable itself, offscreen, on fixed saved games: what a player sees at the
// window sizes players use in both languages, a first frame that is already finished,
// a whole game by keys, and the mouse and window changes reaching the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include "game_run.h"
#include "png_image.h"

namespace AppTest {
namespace {

constexpr const char* kLevel0 = LOGICGRID_PLAYTHROUGH_DIR "/continue";
constexpr const char* kLevel3 = APP_TEST_DATA "/level3_continue";

bool Differs(const std::array<int, 3>& a, const std::array<int, 3>& b, int by = 64) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) >= by) return true;
  return false;
}

// A line the colour of neither cell runs between two neighbouring cells, at a quarter,
// a half and three quarters of their shared edge.
::testing::AssertionResult LineBetween(const PngImage& png, const Box& a, const Box& b) {
  const bool sideBySide = b.x >= a.Right() - 1;
  const auto inA = png.At(a.CentreX(), a.CentreY()), inB = png.At(b.CentreX(), b.CentreY());
  for (float f : {0.25f, 0.5f, 0.75f}) {
    bool found = false;
    if (sideBySide) {
      const int y = static_cast<int>(a.y + a.h * f);
      for (int x = static_cast<int>(std::floor(a.Right())) - 1; x <= static_cast<int>(std::ceil(b.x)) + 1 && !found;
           ++x)
        found = Differs(png.At(x, y), inA) && Differs(png.At(x, y), inB);
    } else {
      const int x = static_cast<int>(a.x + a.w * f);
      for (int y = static_cast<int>(std::floor(a.Bottom())) - 1; y <= static_cast<int>(std::ceil(b.y)) + 1 && !found;
           ++y)
        found = Differs(png.At(x, y), inA) && Differs(png.At(x, y), inB);
    }
    if (!found)
      return ::testing::AssertionFailure() << "no line at " << f << " of the edge between the cells at (" << a.x << ", "
                                           << a.y << ") and (" << b.x << ", " << b.y << ")";
  }
  return ::testing::AssertionSuccess();
}

// Pixels inside box (shrunk by margin each side) that differ between two screenshots.
int ChangedPixels(const PngImage& a, const PngImage& b, const Box& box, int margin = 0) {
  int changed = 0;
  for (int y = static_cast<int>(box.y) + margin; y < static_cast<int>(box.Bottom()) - margin; ++y)
    for (int x = static_cast<int>(box.x) + margin; x < static_cast<int>(box.Right()) - margin; ++x)
      changed += a.At(x, y) != b.At(x, y);
  return changed;
}

// "1280x720" as a test name's part, "1280_720".
std::string SizeName(std::string window) {
  std::replace(window.begin(), window.end(), 'x', '_');
  return window;
}

std::string Cell(const std::string& grid, int row, int column) {
  return "InGame/Board/Viewport/Grid/" + grid + "/C" + std::to_string(row) + std::to_string(column);
}

// ---------------------------------------------------------------- every window

class EveryWindow : public ::testing::TestWithParam<std::tuple<const char*, const char*>> {};

TEST_P(EveryWindow, GridLinesBetweenAllCellsAndTheCluesInTheirPlace) {
  const auto [window, lang] = GetParam();
  int width = 0, height = 0;
  ASSERT_EQ(std::sscanf(window, "%dx%d", &width, &height), 2);
  GameRun run(kLevel0);
  ASSERT_TRUE(run.Script(window, lang, "frames 30\nscreenshot OUT/board.png\nrects OUT/rects.txt\n"));
  PngImage png(run.File("board.png"));
  ASSERT_TRUE(png.Loaded());
  ASSERT_EQ(png.Width(), width);
  ASSERT_EQ(png.Height(), height);
  const auto rects = run.Rects("rects.txt");

  int pairs = 0;
  for (const char* grid : {"MT01", "MT02", "MT12"})
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        ASSERT_TRUE(rects.count(Cell(grid, r, c))) << Cell(grid, r, c);
        const Box& cell = rects.at(Cell(grid, r, c));
        ASSERT_TRUE(cell.x >= 0 && cell.y >= 0 && cell.Right() <= width && cell.Bottom() <= height)
            << Cell(grid, r, c) << " is on screen";
        if (width > height) {
          EXPECT_GE(cell.w, 36) << "cells of a wide window";
        }
        if (c + 1 < 4) {
          EXPECT_TRUE(LineBetween(png, cell, rects.at(Cell(grid, r, c + 1)))) << grid;
          ++pairs;
        }
        if (r + 1 < 4) {
          EXPECT_TRUE(LineBetween(png, cell, rects.at(Cell(grid, r + 1, c)))) << grid;
          ++pairs;
        }
      }
  EXPECT_EQ(pairs, 3 * 24);

  const Box board = rects.at("InGame/Board"), clues = rects.at("InGame/Clues");
  for (const Box& b : {board, clues}) EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.Right() <= width && b.Bottom() <= height);
  if (width > height) {
    EXPECT_GE(clues.x, board.Right() - 1) << "a wide window puts the clues beside the board";
  } else {
    EXPECT_GE(clues.y, board.Bottom() - 1) << "an upright window puts the clues below the board";
  }
  // The first clue is written out inside the list: dark glyph pixels on the light panel.
  const Box first = rects.at("InGame/Clues/Viewport/Content/CL0");
  EXPECT_TRUE(clues.Holds(first.x, first.y) && clues.Holds(first.Right() - 1, first.Bottom() - 1));
  int ink = 0;
  for (int y = static_cast<int>(first.y); y < static_cast<int>(first.Bottom()); ++y)
    for (int x = static_cast<int>(first.x); x < static_cast<int>(first.Right()); ++x) {
      const auto p = png.At(x, y);
      ink += p[0] + p[1] + p[2] < 3 * 128;
    }
  EXPECT_GT(ink, 100) << "the first clue's text";
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, EveryWindow,
                         ::testing::Combine(::testing::Values("540x960", "720x1600", "1280x720", "1920x1080"),
                                            ::testing::Values("en", "jp")),
                         [](const auto& info) {
                           return SizeName(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
                         });

// ---------------------------------------------------------------- the first frame

class FirstFrame : public ::testing::TestWithParam<std::tuple<const char*, const char*, const char*>> {};

// The clock is the one thing that changes on its own: its box is left out, and the
// five seconds between the two frames must show there.
TEST_P(FirstFrame, EqualsAFrameFiveSecondsLater) {
  const auto [record, window, lang] = GetParam();
  GameRun first(record), later(record);
  ASSERT_TRUE(first.Run(window, lang, "--frames 1 --screenshot '" + first.File("first.png") + "'"));
  ASSERT_TRUE(later.Script(window, lang, "frames 300\nscreenshot OUT/later.png\nrects OUT/rects.txt\n"));
  PngImage a(first.File("first.png")), b(later.File("later.png"));
  ASSERT_TRUE(a.Loaded() && b.Loaded());
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  const Box clock = later.Rects("rects.txt").at("InGame/Header/Time");
  const Box screen{0, 0, static_cast<float>(a.Width()), static_cast<float>(a.Height())};
  EXPECT_EQ(ChangedPixels(a, b, screen) - ChangedPixels(a, b, clock), 0) << "pixels outside the clock differ";
  EXPECT_GT(ChangedPixels(a, b, clock), 0) << "the clock moved on";
}

INSTANTIATE_TEST_SUITE_P(Boards, FirstFrame,
                         ::testing::Values(std::make_tuple(kLevel0, "540x960", "en"),
                                           std::make_tuple(kLevel0, "1920x1080", "jp"),
                                           std::make_tuple(kLevel3, "540x960", "jp")),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == kLevel0 ? "Level0_" : "Level3_") +
                                  SizeName(std::get<1>(info.param)) + "_" + std::get<2>(info.param);
                         });

// ---------------------------------------------------------------- keys

// The level-0 puzzle of tests/playthrough solved by keys alone: one exclusion undone by
// Ctrl+Z and one by U, then the eight matches walked to with arrows and h j k l and
// marked by o and Enter.
TEST(GameByKeys, AWholeLevelZeroGameEndsInTheResult) {
  GameRun run(kLevel0);
  ASSERT_TRUE(run.Script("540x960", "en",
                         "frames 30\n"
                         "rects OUT/rects.txt\n"
                         "screenshot OUT/start.png\n"
                         "key Down\nkey k\n"  // down and back up to the top-left cell
                         "key x\nscreenshot OUT/x.png\n"
                         // An undone mark fades out over a fifth of a second.
                         "key ctrl+z\nframes 15\nscreenshot OUT/ctrlz.png\n"
                         "key space\nscreenshot OUT/space.png\n"
                         "key u\nframes 15\nscreenshot OUT/u.png\n"
                         // The cursor is on the top-left cell: row 0, column 0 of the board.
                         "key l\nkey l\nkey Right\nkey o\n"                    // (0, 3)
                         "key l\nkey Right\nkey Return\n"                      // (0, 5)
                         "key j\nkey l\nkey l\nkey o\n"                        // (1, 7)
                         "key h\nkey h\nkey Left\nkey h\nkey h\nkey Return\n"  // (1, 2)
                         "key Down\nkey l\nkey l\nkey l\nkey l\nkey o\n"       // (2, 6)
                         "key h\nkey h\nkey h\nkey h\nkey h\nkey h\nkey o\n"   // (2, 0)
                         "key j\nkey l\nkey o\n"                               // (3, 1)
                         "key l\nkey l\nkey l\ndump OUT/almost.yaml\nkey o\n"  // (3, 4)
                         "frames 60\nscreenshot OUT/result.png\ndump OUT/scene.yaml\n"));
  EXPECT_EQ(ReadText(run.File("almost.yaml")).find("name: Result"), std::string::npos) << "not before the last match";
  EXPECT_NE(ReadText(run.File("scene.yaml")).find("name: Result"), std::string::npos)
      << "the last match opens the result";

  // The first cell: marked by x and by Space, bare again after each undo (its middle,
  // clear of the ring the first key brought up).
  const Box cell = run.Rects("rects.txt").at(Cell("MT02", 0, 0));
  PngImage start(run.File("start.png")), x(run.File("x.png")), ctrlz(run.File("ctrlz.png")),
      space(run.File("space.png")), u(run.File("u.png"));
  const int margin = static_cast<int>(cell.w / 4);
  EXPECT_GT(ChangedPixels(start, x, cell, margin), 20) << "x marks";
  EXPECT_EQ(ChangedPixels(start, ctrlz, cell, margin), 0) << "Ctrl+Z undoes";
  EXPECT_GT(ChangedPixels(start, space, cell, margin), 20) << "Space marks";
  EXPECT_EQ(ChangedPixels(start, u, cell, margin), 0) << "U undoes";
  EXPECT_GT(ChangedPixels(start, x, cell), ChangedPixels(start, x, cell, margin)) << "the ring shows after a key";
  EXPECT_EQ(ChangedPixels(ctrlz, u, cell), 0) << "and stays";
}

// ---------------------------------------------------------------- mouse and window

// The level-3 board, too big for an upright window: a right-click marks and clears, the
// wheel and a drag scroll it with the hover following, a resize lays it out anew.
TEST(GameByMouse, RightClickWheelDragAndResize) {
  GameRun layout(kLevel3);
  ASSERT_TRUE(layout.Script("540x960", "en", "frames 30\nrects OUT/rects.txt\n"));
  const auto before = layout.Rects("rects.txt");
  const Box view = before.at("InGame/Board/Viewport");
  const Box target = before.at(Cell("MT04", 1, 1));
  ASSERT_TRUE(view.Holds(target.x, target.y) && view.Holds(target.Right() - 1, target.Bottom() - 1));
  const int tx = target.CentreX(), ty = target.CentreY(), vx = view.CentreX(), vy = view.CentreY();

  GameRun run(kLevel3);
  std::ostringstream script;
  script << "frames 30\nscreenshot OUT/still.png\n"
         << "move " << tx << " " << ty << "\nscreenshot OUT/hover.png\n"
         << "click " << tx << " " << ty << " right\nscreenshot OUT/marked.png\n"
         << "click " << tx << " " << ty << " right\nscreenshot OUT/cleared.png\n"
         << "move " << vx << " " << vy << "\nframes 2\nrects OUT/start.txt\n"
         << "wheel 0 -1\nframes 30\nrects OUT/wheeled.txt\nscreenshot OUT/wheeled.png\n"
         << "wheel 1 0\nframes 30\nrects OUT/panned.txt\n"
         << "drag " << vx << " " << vy << " " << vx << " " << vy - 200 << "\nframes 60\nrects OUT/dragged.txt\n"
         << "resize 1280x720\nframes 10\nscreenshot OUT/wide.png\nrects OUT/wide.txt\n"
         << "resize 540x960\nframes 10\nrects OUT/upright.txt\n";
  ASSERT_TRUE(run.Script("540x960", "en", script.str()));

  PngImage still(run.File("still.png")), hover(run.File("hover.png")), marked(run.File("marked.png")),
      cleared(run.File("cleared.png"));
  const Box sameRow = before.at(Cell("MT04", 1, 3)), elsewhere = before.at(Cell("MT04", 3, 3));
  EXPECT_GT(ChangedPixels(still, hover, sameRow), 0) << "the pointer lights its row";
  EXPECT_EQ(ChangedPixels(still, hover, elsewhere), 0);
  EXPECT_GT(ChangedPixels(hover, marked, target), 20) << "a right-click marks an exclusion";
  EXPECT_EQ(ChangedPixels(hover, cleared, target), 0) << "and a second one clears it";

  // The board's content moves; the top-left cell tells by how much.
  const std::string corner = Cell("MT05", 0, 0);
  const auto start = run.Rects("start.txt"), wheeled = run.Rects("wheeled.txt"), panned = run.Rects("panned.txt"),
             dragged = run.Rects("dragged.txt");
  const float cell = start.at(corner).h;
  EXPECT_NEAR(start.at(corner).y - wheeled.at(corner).y, 3 * cell, cell) << "a notch scrolls about three cells";
  EXPECT_NEAR(wheeled.at(corner).x - panned.at(corner).x, 3 * cell, cell) << "sideways";
  EXPECT_GT(panned.at(corner).y - dragged.at(corner).y, 100) << "a drag upward scrolls the board up";

  // The hover follows the cell now under the still pointer: its row is lit, the rest not.
  PngImage after(run.File("wheeled.png"));
  std::string under;
  for (const auto& [path, box] : wheeled)
    if (path.rfind("InGame/Board/Viewport/Grid/MT", 0) == 0 && path.size() == Cell("MT00", 0, 0).size() &&
        box.Holds(static_cast<float>(vx), static_cast<float>(vy)))
      under = path;
  ASSERT_FALSE(under.empty());
  const std::string grid = under.substr(under.size() - 8, 4);
  const int r = under[under.size() - 2] - '0', c = under[under.size() - 1] - '0';
  const Box lit = wheeled.at(Cell(grid, r, (c + 2) % 5)), dark = wheeled.at(Cell(grid, (r + 2) % 5, (c + 2) % 5));
  EXPECT_TRUE(Differs(after.At(lit.CentreX(), lit.CentreY()), after.At(dark.CentreX(), dark.CentreY()), 4))
      << "the row of " << under << " is lit";

  const auto wide = run.Rects("wide.txt"), upright = run.Rects("upright.txt");
  EXPECT_GE(wide.at("InGame/Clues").x, wide.at("InGame/Board").Right() - 1) << "wide: the clues beside the board";
  EXPECT_GE(upright.at("InGame/Clues").y, upright.at("InGame/Board").Bottom() - 1) << "upright: below it";
  EXPECT_EQ(PngImage(run.File("wide.png")).Width(), 1280);
}

}  // namespace
}  // namespace AppTest
