/*
 * Feeds script text to ParseScript and checks the command list that comes back, without running a
 * command or opening a window. Two tests read well-formed scripts and look at each command's kind,
 * its operands and the source line it came from. The last one feeds malformed scripts and compares
 * the whole exception text, so a reworded message has to be changed here too.
 */
#include "script.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace LogicGridGame;
using Kind = ScriptCommand::Kind;

TEST(Script, ParsesEveryCommand) {
  auto cmds = ParseScript(
      "# play a little\n"
      "frames 10\n"
      "tap Canvas/InGame/Board/MT01/C12\n"
      "\n"
      "tapat 540 960.5\r\n"
      "key back\n"
      "pause\nresume\n"
      "screenshot out.png\n"
      "dump scene.yaml\n"
      "rects rects.txt\n"
      "quit");
  // Twelve lines give ten commands, since the comment and the blank line yield none. The assertion
  // stops the test before the indexing below could run past the end.
  ASSERT_EQ(cmds.size(), 10u);
  EXPECT_EQ(cmds[0].kind, Kind::Frames);
  EXPECT_EQ(cmds[0].count, 10);
  EXPECT_EQ(cmds[0].line, 2);
  EXPECT_EQ(cmds[1].text, "Canvas/InGame/Board/MT01/C12");
  EXPECT_EQ(cmds[2].kind, Kind::TapAt);
  EXPECT_FLOAT_EQ(cmds[2].y, 960.5f);
  EXPECT_EQ(cmds[2].line, 5);
  EXPECT_EQ(cmds[3].kind, Kind::Key);
  EXPECT_EQ(cmds[6].text, "out.png");
  EXPECT_EQ(cmds[8].kind, Kind::Rects);
  EXPECT_EQ(cmds[8].text, "rects.txt");
  EXPECT_EQ(cmds[9].kind, Kind::Quit);
}

TEST(Script, ParsesTheDesktopInput) {
  auto cmds = ParseScript(
      "key ctrl+z\n"
      "key Left\n"
      "click 10 20\n"
      "click 30 40 right\n"
      "move 5 6\n"
      "wheel 0 -1.5\n"
      "drag 1 2 300 400\n"
      "resize 1280x720\n"
      "drag 1 2 3 4 right\n");
  ASSERT_EQ(cmds.size(), 9u);
  EXPECT_EQ(cmds[0].text, "ctrl+z");
  EXPECT_EQ(cmds[1].text, "Left");
  EXPECT_EQ(cmds[2].kind, Kind::Click);
  EXPECT_FALSE(cmds[2].secondary);
  EXPECT_TRUE(cmds[3].secondary);
  EXPECT_FLOAT_EQ(cmds[3].x, 30);
  EXPECT_EQ(cmds[4].kind, Kind::Move);
  EXPECT_EQ(cmds[5].kind, Kind::Wheel);
  EXPECT_FLOAT_EQ(cmds[5].y, -1.5f);
  EXPECT_EQ(cmds[6].kind, Kind::Drag);
  EXPECT_FLOAT_EQ(cmds[6].x2, 300);
  EXPECT_FLOAT_EQ(cmds[6].y2, 400);
  EXPECT_EQ(cmds[7].kind, Kind::Resize);
  // The WxH pair comes back in x and y, the same fields that hold a point for click.
  EXPECT_FLOAT_EQ(cmds[7].x, 1280);
  EXPECT_FLOAT_EQ(cmds[7].y, 720);
  EXPECT_FALSE(cmds[6].secondary);
  EXPECT_TRUE(cmds[8].secondary);
}

TEST(Script, BadLinesNameTheLineAndReason) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"frames 1\njump 3", "line 2: unknown command 'jump'"},
      {"frames x", "line 1: the frame count must be a number, not 'x'"},
      {"frames -2", "line 1: the frame count must not be negative"},
      {"tapat 1", "line 1: 'tapat' takes 2 arguments"},
      {"key nosuchkey", "line 1: unknown key 'nosuchkey'"},
      {"key hyper+x", "line 1: unknown key 'hyper+x'"},
      {"click 1 2 middle", "line 1: the button must be left or right"},
      {"click 1", "line 1: 'click' takes X Y and optionally left or right"},
      {"drag 1 2 3", "line 1: 'drag' takes X1 Y1 X2 Y2 and optionally left or right"},
      {"drag 1 2 3 4 up", "line 1: the button must be left or right"},
      {"resize 1280", "line 1: 'resize' wants WxH, e.g. 1280x720"},
      {"resize 10x10", "line 1: the size must be 64 to 8192 each way"},
      {"\n\nquit now", "line 3: 'quit' takes 0 arguments"},
      {"tap", "line 1: 'tap' takes an object path"},
  };
  for (const auto& c : cases) {
    try {
      ParseScript(c.script);
      // Reached when ParseScript accepts the bad script; an exception of another type escapes the
      // catch and fails the test as well.
      ADD_FAILURE() << c.script;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}
