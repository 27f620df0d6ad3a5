// The hint card of an upright window through the real game, offscreen: it rests on the
// buttons over the clue list, yet the board and the clue line it names stay in sight,
// in both languages, for the first hint, a later one and once the cell shows.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game_run.h"

namespace AppTest {
namespace {

constexpr const char* kLevel3 = APP_TEST_DATA "/level3_continue";

TEST(UprightHintCard, LeavesTheBoardAndTheClueItNamesInSight) {
  struct Ask {
    const char* what;
    const char* script;
  };
  // Shift+H asks, Enter makes the move; asked again, the card shows the cell.
  const Ask asks[] = {
      {"the first hint", "key shift+h\nframes 30\n"},
      {"the first hint, its cell shown", "key shift+h\nframes 30\nkey shift+h\nframes 30\n"},
      {"the third hint",
       "key shift+h\nframes 30\nkey Return\nframes 30\nkey shift+h\nframes 30\nkey Return\n"
       "frames 30\nkey shift+h\nframes 30\n"},
  };
  for (const char* window : {"360x740", "390x844", "540x960"})
    for (const char* lang : {"en", "jp"})
      for (const Ask& ask : asks)
        for (const int textSize : {0, 2}) {
        // The largest text size once, on the first hint: the card gives up its larger words first.
        if (textSize != 0 && &ask != &asks[0]) continue;
        SCOPED_TRACE(std::string(window) + " " + lang + ", " + ask.what + ", text size " + std::to_string(textSize));
        GameRun game(kLevel3);
        if (textSize != 0) std::ofstream(game.File("data/settings.json")) << "{\"TextSize\": " << textSize << "}\n";
        ASSERT_TRUE(game.Script(window, lang, std::string("frames 20\n") + ask.script + "rects OUT/rects.txt\n"));
        const auto rects = game.Rects("rects.txt");
        ASSERT_TRUE(rects.count("Hint/Panel"));
        const Box card = rects.at("Hint/Panel"), board = rects.at("InGame/Board"),
                  list = rects.at("InGame/Clues/Viewport"), footer = rects.at("InGame/Footer");
        std::string cited;
        for (const auto& [path, box] : rects)
          if (path.size() > 6 && path.compare(path.size() - 6, 6, "/Cited") == 0)
            cited = path.substr(0, path.size() - 6);
        ASSERT_FALSE(cited.empty()) << "a clue is named";
        const Box line = rects.at(cited);
        EXPECT_TRUE(card.Inside(rects.at("Hint")));
        EXPECT_GE(card.y, board.Bottom() - 0.5f) << "the card covers none of the board";
        EXPECT_TRUE(line.Inside(list)) << cited << " lies in the list's view";
        EXPECT_GE(card.y, line.Bottom() - 0.5f) << cited << " is above the card";
        EXPECT_LE(card.Bottom(), footer.y + 0.5f) << "the buttons stay clear";
        for (const char* button : {"Hint/Panel/Actions/Apply", "Hint/Panel/Close"}) {
          ASSERT_TRUE(rects.count(button)) << button;
          EXPECT_GE(rects.at(button).h, 44) << button;
          EXPECT_TRUE(rects.at(button).Inside(card)) << button;
        }
        EXPECT_GE(rects.at("Hint/Panel/Text").h, 10) << "the card still says what it means";
      }
}

// Where there is room (the right-hand column of a wide window) the card's words grow
// with the player's text size.
TEST(WideHintCard, ItsWordsFollowTheTextSize) {
  float heights[2] = {0, 0};
  for (const int step : {0, 2}) {
    GameRun game(kLevel3);
    std::ofstream(game.File("data/settings.json")) << "{\"TextSize\": " << step << "}\n";
    ASSERT_TRUE(game.Script("1280x720", "en", "frames 20\nkey shift+h\nframes 30\nrects OUT/rects.txt\n"));
    const auto rects = game.Rects("rects.txt");
    ASSERT_TRUE(rects.count("Hint/Panel/Text"));
    EXPECT_TRUE(rects.at("Hint/Panel").Inside(rects.at("Hint")));
    heights[step / 2] = rects.at("Hint/Panel/Text").h;
  }
  EXPECT_GE(heights[1], heights[0] * 1.3f) << heights[0] << " -> " << heights[1];
}

}  // namespace
}  // namespace AppTest
