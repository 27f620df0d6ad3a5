// Tap targets a finger can hit, through the real game on a 360x740 phone: every button
// of the game screen and of each dialog over it is at least 44 px each way (board cells
// and clue lines have rules of their own), and the hint card lies inside the window,
// clear of the board and of the buttons it needs.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game_run.h"

namespace AppTest {
namespace {

constexpr const char* kLevel3 = APP_TEST_DATA "/level3_continue";
constexpr const char* kLevel3Solved = APP_TEST_DATA "/level3_solved";
constexpr float kFinger = 44;

// The paths (below Main/Root/, as in a rects file) of every object with a Button in a
// scene dump.
std::set<std::string> ButtonPaths(const std::string& yaml) {
  std::set<std::string> out;
  std::vector<std::pair<std::size_t, std::string>> stack;  // indent, name
  std::istringstream in(yaml);
  for (std::string line; std::getline(in, line);) {
    const std::size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos) continue;
    const std::string text = line.substr(indent);
    if (text.rfind("name: ", 0) == 0) {
      while (!stack.empty() && stack.back().first >= indent) stack.pop_back();
      stack.emplace_back(indent, text.substr(6));
    } else if (text == "type: Button" && !stack.empty()) {
      std::string path;
      for (const auto& [at, name] : stack) path += (path.empty() ? "" : "/") + name;
      if (path.rfind("Main/Root/", 0) == 0) path.erase(0, 10);
      out.insert(path);
    }
  }
  return out;
}

// A board cell (Grid/MTvh/Crc) or a clue line (CLn).
bool CellOrClueLine(const std::string& path) {
  const std::string leaf = path.substr(path.rfind('/') + 1);
  return path.find("/Board/Viewport/Grid/") != std::string::npos || leaf.rfind("CL", 0) == 0;
}

struct Screen {
  const char* name;
  const char* record;
  const char* script;  // from the game screen to this screen
  const char* button;  // one of its buttons, so an empty walk cannot pass
};

const Screen kScreens[] = {
    {"game", kLevel3, "", "InGame/Corner/Theme"},
    {"new-game menu", kLevel3, "key Escape\nframes 30\n", "NewGame/Panel/Close"},
    {"hint card", kLevel3, "key shift+h\nframes 30\n", "Hint/Panel/Close"},
    {"message", kLevel3, "key Escape\nframes 30\ntap Main/Root/NewGame/Panel/Extras/Statistics\nframes 30\n",
     "CommonDialog/Panel/OK"},
    {"keypad", kLevel3, "key Escape\nframes 30\ntap Main/Root/NewGame/Panel/Daily/EnterCode\nframes 30\n",
     "EnterCode/Panel/Keys/K0"},
    {"restart question", kLevel3,
     "key Right\nkey x\nkey Escape\nframes 30\ntap Main/Root/NewGame/Panel/Restart\nframes 30\n",
     "Confirm/Panel/Buttons/Yes"},
    {"how to play", kLevel3, "tap Main/Root/InGame/Footer/Menu\nframes 30\n", "HowToPlay/Page/Footer/OK"},
    {"result", kLevel3Solved, "", "Result/Panel/OK"},
};

TEST(TapTargets, EveryButtonOnAPhoneIsAFingerWideAndTall) {
  for (const char* lang : {"en", "jp"})
    for (const Screen& s : kScreens) {
      SCOPED_TRACE(std::string(s.name) + " " + lang);
      GameRun game(s.record);
      ASSERT_TRUE(game.Script("360x740", lang,
                              std::string("frames 20\n") + s.script + "rects OUT/rects.txt\ndump OUT/scene.yaml\n"));
      const auto rects = game.Rects("rects.txt");
      const auto buttons = ButtonPaths(ReadText(game.File("scene.yaml")));
      ASSERT_TRUE(buttons.count(s.button) && rects.count(s.button)) << s.button << " not shown";
      int checked = 0;
      for (const std::string& path : buttons) {
        const auto at = rects.find(path);
        if (at == rects.end() || CellOrClueLine(path)) continue;  // hidden, or a rule of its own
        const Box& b = at->second;
        EXPECT_GE(b.w, kFinger) << path << " is " << b.w << "x" << b.h;
        EXPECT_GE(b.h, kFinger) << path << " is " << b.w << "x" << b.h;
        ++checked;
      }
      EXPECT_GE(checked, 4);
    }
}

// Sharing more than a rounding's width each way.
bool Overlap(const Box& a, const Box& b, float slack = 0.5f) {
  return a.x < b.Right() - slack && b.x < a.Right() - slack && a.y < b.Bottom() - slack && b.y < a.Bottom() - slack;
}

TEST(TapTargets, TheHintCardLeavesTheBoardUndoAndTheBulbUncoveredInsideTheWindow) {
  for (const char* window : {"360x740", "540x960", "800x600", "1024x768", "1280x720", "1366x768", "1920x1080"})
    for (const char* lang : {"en", "jp"}) {
      SCOPED_TRACE(std::string(window) + " " + lang);
      int width = 0, height = 0;
      ASSERT_EQ(std::sscanf(window, "%dx%d", &width, &height), 2);
      GameRun game(kLevel3);
      ASSERT_TRUE(game.Script(window, lang, "frames 20\nkey shift+h\nframes 30\nrects OUT/rects.txt\n"));
      const auto rects = game.Rects("rects.txt");
      ASSERT_TRUE(rects.count("Hint/Panel"));
      const Box card = rects.at("Hint/Panel");
      EXPECT_TRUE(card.Inside(Box{0, 0, static_cast<float>(width), static_cast<float>(height)}))
          << card.x << ", " << card.y << " " << card.w << "x" << card.h;
      for (const char* part : {"InGame/Footer/Undo", "InGame/Footer/Hint"}) {
        ASSERT_TRUE(rects.count(part)) << part;
        EXPECT_FALSE(Overlap(card, rects.at(part))) << part;
      }
      // A wide window keeps it to the right-hand column, off the board whose cell it
      // may show (an upright one has it over the clues, below the board).
      if (width > height) {
        ASSERT_TRUE(rects.count("InGame/Board/Viewport"));
        EXPECT_FALSE(Overlap(card, rects.at("InGame/Board/Viewport")));
      }
    }
}

}  // namespace
}  // namespace AppTest
