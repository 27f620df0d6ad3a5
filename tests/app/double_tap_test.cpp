// A double tap through the real game, offscreen: on the board's area off its cells (an
// item label, the gap between two sub-grids) it zooms in about the point and, again,
// fits the board; on a cell it stays two taps, two marks, and never zooms.
#include <gtest/gtest.h>

#include <string>

#include "base/json/json_reader.h"
#include "base/json/json_value.h"
#include "game_run.h"

namespace AppTest {
namespace {

constexpr const char* kLevel3 = APP_TEST_DATA "/level3_continue";
const std::string kProbe = "InGame/Board/Viewport/Grid/MT05/C00";

// Two clicks at a window point, one frame apart: the game's own double tap.
std::string DoubleClick(float x, float y) {
  const std::string at = std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
  return "click " + at + "\nclick " + at + "\nframes 5\n";
}

// The moves in the saved game's undo list.
std::size_t SavedMoves(const GameRun& game) {
  using namespace Orvek::Utility;
  const JsonValue record = Orvek::Platform::ReadJson(ReadText(game.File("data/continue")));
  const JsonObject* top = record.TryGet<JsonObject>();
  const JsonValue* undo = top ? top->Find("undo") : nullptr;
  const JsonArray* moves = undo ? undo->TryGet<JsonArray>() : nullptr;
  return moves ? moves->Count() : 0;
}

TEST(DoubleTap, OffTheCellsItTogglesTheZoomOnACellItMarksTwice) {
  struct Case {
    const char* window;
    const char* lang;
  };
  for (const Case& c : {Case{"360x740", "en"}, Case{"360x740", "jp"}, Case{"1280x720", "en"}}) {
    SCOPED_TRACE(std::string(c.window) + " " + c.lang);
    GameRun game(kLevel3);
    ASSERT_TRUE(game.Script(c.window, c.lang, "frames 20\nrects OUT/fitted.txt\n"));
    const auto fitted = game.Rects("fitted.txt");
    const Box label = fitted.at("InGame/Rows/Viewport/Content/VT0/C0");
    const Box cell = fitted.at(kProbe);
    // The gap between the first two sub-grids of the top row, halfway down the first.
    const Box first = fitted.at("InGame/Board/Viewport/Grid/MT05"),
              second = fitted.at("InGame/Board/Viewport/Grid/MT04");
    ASSERT_GE(second.x - first.Right(), 2) << "a gap a click can land in";
    const float gapX = (first.Right() + second.x) / 2, gapY = first.y + first.h / 2;

    ASSERT_TRUE(game.Script(c.window, c.lang,
                            "frames 5\n" + DoubleClick(label.CentreX(), label.CentreY()) + "rects OUT/label.txt\n" +
                                DoubleClick(label.CentreX(), label.CentreY()) + "rects OUT/label2.txt\n" +
                                DoubleClick(gapX, gapY) + "rects OUT/gap.txt\n"));
    const auto gap = game.Rects("gap.txt");
    const float large = game.Rects("label.txt").at(kProbe).w;
    EXPECT_GE(large, 44) << "zoomed to cells a finger can hit";
    EXPECT_GE(large, 1.5f * cell.w);
    EXPECT_NEAR(game.Rects("label2.txt").at(kProbe).w, cell.w, 0.05f) << "again: fitted";
    EXPECT_NEAR(gap.at(kProbe).w, large, 0.05f) << "the gap between sub-grids zooms too";
    // About the point: the gap is still under it, give or take the gap's own width.
    const Box first2 = gap.at("InGame/Board/Viewport/Grid/MT05"), second2 = gap.at("InGame/Board/Viewport/Grid/MT04");
    EXPECT_NEAR((first2.Right() + second2.x) / 2, gapX, 4);
    ASSERT_TRUE(game.Script(
        c.window, c.lang, "frames 5\n" + DoubleClick((first2.Right() + second2.x) / 2, gapY) + "rects OUT/gap2.txt\n"));
    EXPECT_NEAR(game.Rects("gap2.txt").at(kProbe).w, cell.w, 0.05f);
    EXPECT_EQ(SavedMoves(game), 0u) << "no double tap off the cells marks one";

    // On a cell: two marks (exclusion, then match), the board as it was.
    ASSERT_TRUE(game.Script(c.window, c.lang,
                            "frames 5\n" + DoubleClick(cell.CentreX(), cell.CentreY()) + "rects OUT/cell.txt\n"));
    EXPECT_NEAR(game.Rects("cell.txt").at(kProbe).w, cell.w, 0.05f) << "a cell's double tap does not zoom";
    EXPECT_EQ(SavedMoves(game), 2u);
  }
}

}  // namespace
}  // namespace AppTest
