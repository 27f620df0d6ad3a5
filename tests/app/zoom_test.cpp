// The level-3 board through the real game, offscreen: fitted whole to a desktop window,
// zoomed on a phone by a pinch and back by a key, the zoom kept across a new start, the
// header readable where the right-hand column is narrow, and its result inside short
// windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "game_run.h"

namespace AppTest {
namespace {

constexpr const char* kLevel3 = APP_TEST_DATA "/level3_continue";
// The same game solved (by hints, at 1280x720): it opens on its result.
constexpr const char* kLevel3Solved = APP_TEST_DATA "/level3_solved";

std::string Cell(const std::string& grid, int row, int column) {
  return "InGame/Board/Viewport/Grid/" + grid + "/C" + std::to_string(row) + std::to_string(column);
}

// Every cell of the six-category board, by its rects path.
std::vector<std::string> AllCells() {
  std::vector<std::string> cells;
  for (int v = 0; v < 5; ++v)
    for (int h = v + 1; h <= 5; ++h)
      for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) cells.push_back(Cell("MT" + std::to_string(v) + std::to_string(h), r, c));
  return cells;
}

TEST(ExpertBoard, ADesktopWindowShowsTheWholeBoardWithReadableCells) {
  struct Case {
    const char* window;
    const char* lang;
    float minCell;
  };
  for (const Case& c : {Case{"1280x720", "en", 22}, Case{"1366x768", "jp", 22}, Case{"1920x1080", "en", 32},
                        Case{"1920x1080", "jp", 32}}) {
    SCOPED_TRACE(std::string(c.window) + " " + c.lang);
    GameRun game(kLevel3);
    ASSERT_TRUE(game.Script(c.window, c.lang, "frames 20\nrects OUT/rects.txt\n"));
    const auto rects = game.Rects("rects.txt");
    const Box view = rects.at("InGame/Board/Viewport");
    for (const std::string& cell : AllCells()) {
      ASSERT_TRUE(rects.count(cell)) << cell;
      const Box b = rects.at(cell);
      EXPECT_TRUE(b.Inside(view)) << cell << " at " << b.x << ", " << b.y;
      EXPECT_GE(b.w, c.minCell) << cell;
    }
    // The clock and the level's name side by side, not over each other.
    const Box title = rects.at("InGame/Header/Title"), time = rects.at("InGame/Header/Time");
    EXPECT_LE(title.Right(), time.x + 0.5f);
  }
}

TEST(ExpertBoard, APinchOnAPhoneGivesCellsAFingerCanHitAndTheZoomIsKept) {
  GameRun game(kLevel3);
  ASSERT_TRUE(game.Script("360x740", "en",
                          "frames 20\nrects OUT/fitted.txt\npinch 180 300 2\nframes 5\nrects OUT/zoomed.txt\n"
                          "pinch 180 300 0.5\nframes 5\nrects OUT/back.txt\npinch 180 300 2\nframes 5\n"));
  const std::string probe = Cell("MT05", 0, 0);
  const auto fitted = game.Rects("fitted.txt"), zoomed = game.Rects("zoomed.txt"), back = game.Rects("back.txt");
  const float cell = fitted.at(probe).w;
  // Every cell still on the screen is at least 44 px wide, twice its fitted width.
  for (const auto& [path, box] : zoomed)
    if (path.rfind("InGame/Board/Viewport/Grid/MT", 0) == 0 && path.size() == probe.size()) {
      EXPECT_GE(box.w, 44) << path;
      EXPECT_NEAR(box.w, 2 * cell, 1.5f) << path;
    }
  EXPECT_NEAR(back.at(probe).w, cell, 0.05f) << "closing the fingers fits the board again";

  // The game quit zoomed; the next start opens it zoomed as it was.
  ASSERT_TRUE(game.Script("360x740", "en", "frames 20\nrects OUT/again.txt\n"));
  EXPECT_NEAR(game.Rects("again.txt").at(probe).w, 2 * cell, 1.5f);
  EXPECT_EQ(ReadText(game.File("data/continue")).find("zoom"), std::string::npos) << "the record keeps its keys";
  EXPECT_NE(ReadText(game.File("data/continue.extra")).find("\"zoom\""), std::string::npos) << "the side file has it";

  // Ctrl+0 fits it again.
  ASSERT_TRUE(game.Script("360x740", "en", "frames 5\nkey ctrl+0\nrects OUT/fit.txt\n"));
  EXPECT_NEAR(game.Rects("fit.txt").at(probe).w, cell, 0.05f);
}

TEST(ExpertBoard, TheZoomKeysStepInAndOutOnTheDesktop) {
  GameRun game(kLevel3);
  // Ctrl with "=" (or "+", Shift+= on most layouts) zooms in, with "-" out.
  ASSERT_TRUE(game.Script("1280x720", "en",
                          "frames 20\nrects OUT/fitted.txt\nkey ctrl+=\nframes 5\nrects OUT/in.txt\n"
                          "key ctrl+shift+=\nkey ctrl+shift+=\nframes 5\nrects OUT/in3.txt\n"
                          "key ctrl+-\nframes 5\nrects OUT/out.txt\n"));
  const std::string probe = Cell("MT01", 0, 0);
  // Each step is about a quarter (the lines between cells do not grow with them).
  const float fitted = game.Rects("fitted.txt").at(probe).w, in = game.Rects("in.txt").at(probe).w,
              in3 = game.Rects("in3.txt").at(probe).w, out = game.Rects("out.txt").at(probe).w;
  EXPECT_NEAR(in / fitted, 1.25f, 0.06f);
  EXPECT_NEAR(in3 / in, 1.25f * 1.25f, 0.1f);
  EXPECT_NEAR(out / in3, 1 / 1.25f, 0.05f);
}

TEST(ExpertBoard, TheResultOfAnExpertGameFitsShortWindowsAndItsButtonAFinger) {
  struct Case {
    const char* window;
    const char* lang;
  };
  for (const Case& c : {Case{"1280x720", "en"}, Case{"1280x720", "jp"}, Case{"1366x768", "jp"}, Case{"800x600", "en"},
                        Case{"360x740", "jp"}}) {
    SCOPED_TRACE(std::string(c.window) + " " + c.lang);
    GameRun game(kLevel3Solved);
    ASSERT_TRUE(game.Script(c.window, c.lang, "frames 40\nrects OUT/rects.txt\n"));
    const auto rects = game.Rects("rects.txt");
    ASSERT_TRUE(rects.count("Result/Panel"));
    const Box window = rects.at("Result"), panel = rects.at("Result/Panel"), ok = rects.at("Result/Panel/OK");
    EXPECT_TRUE(panel.Inside(window)) << panel.y << " + " << panel.h;
    EXPECT_GE(ok.h, 44);
    EXPECT_GE(ok.w, 44);
    // Every answer chip inside the panel.
    for (const auto& [path, box] : rects)
      if (path.rfind("Result/Panel/Table/", 0) == 0) {
        EXPECT_TRUE(box.Inside(panel)) << path;
      }
  }
}

}  // namespace
}  // namespace AppTest
