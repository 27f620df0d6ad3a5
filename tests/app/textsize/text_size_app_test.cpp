// The text size through the real game, its fonts and its saved settings, at three
// steps, on phones both ways, a small square and a desktop window, in both languages: the board's view, the
// clue list and the buttons stay inside the window and apart, every clue line within
// the list's width, the result and the how-to-play page inside the window, and the
// page's own controls a finger's size on a phone at every step.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "game_run.h"

namespace AppTest {
namespace {

constexpr const char* kLevel3 = APP_TEST_DATA "/level3_continue";
constexpr const char* kLevel3Solved = APP_TEST_DATA "/level3_solved";

bool Overlap(const Box& a, const Box& b, float slack = 0.5f) {
  return a.x < b.Right() - slack && b.x < a.Right() - slack && a.y < b.Bottom() - slack && b.y < a.Bottom() - slack;
}

std::string Describe(const Box& b) {
  return std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w) + "x" + std::to_string(b.h);
}

// A run with the text size stored as the player left it.
class SizedRun : public GameRun {
 public:
  SizedRun(const char* record, int step) : GameRun(record) {
    std::ofstream(File("data/settings.json")) << "{\"TextSize\": " << step << "}\n";
  }
};

TEST(TextSizeApp, EveryStepFitsPhonesAndADesktopWindowInBothLanguages) {
  for (const char* window : {"360x740", "540x960", "1280x720", "740x360", "400x400"})
    for (const char* lang : {"en", "jp"})
      for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(std::string(window) + " " + lang + " step " + std::to_string(step));
        int width = 0, height = 0;
        ASSERT_EQ(std::sscanf(window, "%dx%d", &width, &height), 2);
        const Box screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
        const bool phone = std::string(window) == "360x740";

        SizedRun game(kLevel3, step);
        ASSERT_TRUE(game.Script(window, lang,
                                "frames 20\nrects OUT/game.txt\ntap Main/Root/InGame/Footer/Menu\nframes 30\n"
                                "key End\nframes 30\nrects OUT/page.txt\n"));
        const auto rects = game.Rects("game.txt");
        for (const char* part : {"InGame/Board/Viewport", "InGame/Clues/Viewport", "InGame/Footer/Undo",
                                 "InGame/Footer/Hint", "InGame/Footer/Menu", "InGame/Footer/NewGame"}) {
          ASSERT_TRUE(rects.count(part)) << part;
          EXPECT_TRUE(rects.at(part).Inside(screen)) << part << " " << Describe(rects.at(part));
        }
        const Box board = rects.at("InGame/Board/Viewport"), clues = rects.at("InGame/Clues/Viewport");
        EXPECT_FALSE(Overlap(board, clues));
        for (const char* button : {"InGame/Footer/Undo", "InGame/Footer/Hint"})
          EXPECT_FALSE(Overlap(clues, rects.at(button))) << button;
        int lines = 0;
        for (const auto& [path, box] : rects)
          if (path.rfind("InGame/Clues/Viewport/Content/CL", 0) == 0 && path.find('/', 32) == std::string::npos) {
            EXPECT_GE(box.x, clues.x - 0.5f) << path;
            EXPECT_LE(box.Right(), clues.Right() + 0.5f) << path;
            ++lines;
          }
        EXPECT_GT(lines, 0);

        const auto page = game.Rects("page.txt");
        ASSERT_TRUE(page.count("HowToPlay/Page"));
        EXPECT_TRUE(page.at("HowToPlay/Page").Inside(screen)) << Describe(page.at("HowToPlay/Page"));
        for (const char* control : {"TextSize", "Motion"}) {
          const std::string path = std::string("HowToPlay/Page/Scroll/Viewport/Content/") + control;
          ASSERT_TRUE(page.count(path)) << path;
          const Box b = page.at(path);
          EXPECT_TRUE(b.Inside(page.at("HowToPlay/Page/Scroll/Viewport"))) << path << " scrolled into view by End";
          if (phone) {
            EXPECT_GE(b.w, 44.0f) << path;
            EXPECT_GE(b.h, 44.0f) << path;
          }
        }

        SizedRun solved(kLevel3Solved, step);
        ASSERT_TRUE(solved.Script(window, lang, "frames 30\nrects OUT/result.txt\n"));
        const auto result = solved.Rects("result.txt");
        ASSERT_TRUE(result.count("Result/Panel") && result.count("Result/Panel/OK"));
        EXPECT_TRUE(result.at("Result/Panel").Inside(screen)) << Describe(result.at("Result/Panel"));
        EXPECT_TRUE(result.at("Result/Panel/OK").Inside(result.at("Result/Panel")));
        if (phone) {
          EXPECT_GE(result.at("Result/Panel/OK").h, 44.0f);
        }
      }
}

// The button on the page steps the size, and the next start of the game has it.
TEST(TextSizeApp, ThePagesButtonIsKeptForTheNextStart) {
  SizedRun game(kLevel3, 0);
  ASSERT_TRUE(game.Script("360x740", "en",
                          "frames 20\ntap Main/Root/InGame/Footer/Menu\nframes 30\nkey End\nframes 30\n"
                          "tap Main/Root/HowToPlay/Page/Scroll/Viewport/Content/TextSize\nframes 5\n"
                          "tap Main/Root/HowToPlay/Page/Scroll/Viewport/Content/TextSize\nframes 5\n"));
  EXPECT_NE(ReadText(game.File("data/settings.json")).find("\"TextSize\":2"), std::string::npos)
      << ReadText(game.File("data/settings.json"));
  ASSERT_TRUE(game.Script("360x740", "en", "frames 20\ndump OUT/scene.yaml\n"));
  const std::string scene = ReadText(game.File("scene.yaml"));
  // The first clue line's text at the largest step: 34 units by 1.5.
  const std::size_t line = scene.find("name: CL0");
  ASSERT_NE(line, std::string::npos);
  const std::size_t font = scene.find("fontSize: ", line);
  ASSERT_NE(font, std::string::npos);
  EXPECT_EQ(scene.substr(font, 12), "fontSize: 51");
}

}  // namespace
}  // namespace AppTest
