// Small and near-square windows through the real game, offscreen, with the expert
// board: the screen's parts each inside the window and none over another, the title
// clear of the clock, the four buttons side by side inside their row, and the hint card
// inside the window, off the board and off the buttons; the item labels and the clue
// text at a size these windows can read.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game_run.h"

namespace AppTest {
namespace {

constexpr const char* kLevel3 = APP_TEST_DATA "/level3_continue";

bool Overlap(const Box& a, const Box& b, float slack = 0.5f) {
  return std::min(a.Right(), b.Right()) - std::max(a.x, b.x) > slack &&
         std::min(a.Bottom(), b.Bottom()) - std::max(a.y, b.y) > slack;
}

struct TextSizes {
  float scale = 0, label = 1e9f, clue = 0;  // the screen's scale; sizes in screen pixels
};

// From a scene dump: the root canvas's scale, the smallest item label and the first
// clue line's text size.
TextSizes SizesIn(const std::string& yaml) {
  TextSizes out;
  std::istringstream in(yaml);
  float font = 0, labelUnits = 1e9f;
  bool inClue = false;
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos) continue;
    const std::string text = line.substr(at);
    if (out.scale == 0 && text.rfind("scale: [", 0) == 0) out.scale = std::stof(text.substr(8));
    if (text.rfind("name: ", 0) == 0) inClue = text == "name: CL0";
    if (text.rfind("fontSize: ", 0) == 0) {
      font = std::stof(text.substr(10));
      if (inClue && out.clue == 0) out.clue = font;
    }
    if (text == "fitGroup: RowItems" || text == "fitGroup: ColumnItems") labelUnits = std::min(labelUnits, font);
  }
  out.label = labelUnits * out.scale;
  out.clue *= out.scale;
  return out;
}

TEST(SmallWindow, EveryPartFitsBesideTheOthersAndSoDoesTheHintCard) {
  const std::vector<std::string> parts = {"Header", "Corner", "Columns", "Rows", "Board", "Clues", "Footer"};
  const std::vector<std::string> buttons = {"Undo", "Hint", "Menu", "NewGame"};
  // Labels and clue text in screen pixels at least (stacked, 400x400 had 5.8 and 7.1).
  const std::map<std::string, std::pair<float, float>> readable = {
      {"400x400", {7.4f, 9}}, {"500x500", {9.3f, 11.3f}}, {"600x400", {8.2f, 10}}};
  for (const char* window : {"400x400", "500x500", "600x400"})
    for (const char* lang : {"en", "jp"}) {
      SCOPED_TRACE(std::string(window) + " " + lang);
      GameRun game(kLevel3);
      ASSERT_TRUE(game.Script(window, lang,
                              "frames 20\nrects OUT/board.txt\ndump OUT/scene.yaml\nkey shift+h\nframes 30\n"
                              "rects OUT/hint.txt\n"));
      const TextSizes sizes = SizesIn(ReadText(game.File("scene.yaml")));
      EXPECT_GE(sizes.label, readable.at(window).first);
      EXPECT_GE(sizes.clue, readable.at(window).second);
      const auto rects = game.Rects("board.txt");
      const Box screen = rects.at("InGame");
      for (std::size_t i = 0; i < parts.size(); ++i) {
        const Box a = rects.at("InGame/" + parts[i]);
        EXPECT_TRUE(a.Inside(screen)) << parts[i];
        for (std::size_t k = i + 1; k < parts.size(); ++k)
          EXPECT_FALSE(Overlap(a, rects.at("InGame/" + parts[k]))) << parts[i] << " and " << parts[k];
      }
      EXPECT_FALSE(Overlap(rects.at("InGame/Header/Title"), rects.at("InGame/Header/Time")));
      const Box footer = rects.at("InGame/Footer");
      for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Box b = rects.at("InGame/Footer/" + buttons[i]);
        EXPECT_TRUE(b.Inside(footer)) << buttons[i];
        if (i > 0) {
          EXPECT_FALSE(Overlap(b, rects.at("InGame/Footer/" + buttons[i - 1]))) << buttons[i];
        }
      }

      const auto hint = game.Rects("hint.txt");
      ASSERT_TRUE(hint.count("Hint/Panel"));
      const Box card = hint.at("Hint/Panel");
      EXPECT_TRUE(card.Inside(screen));
      EXPECT_FALSE(Overlap(card, hint.at("InGame/Board"))) << "the card covers none of the board";
      for (const std::string& b : buttons)
        EXPECT_FALSE(Overlap(card, hint.at("InGame/Footer/" + b))) << "the card covers " << b;
    }
}

}  // namespace
}  // namespace AppTest
