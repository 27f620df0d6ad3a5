#include <gtest/gtest.h>

#include <stdexcept>

#include "script.h"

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
      "quit");
  ASSERT_EQ(cmds.size(), 9u);
  EXPECT_EQ(cmds[0].kind, Kind::Frames);
  EXPECT_EQ(cmds[0].count, 10);
  EXPECT_EQ(cmds[0].line, 2);
  EXPECT_EQ(cmds[1].text, "Canvas/InGame/Board/MT01/C12");
  EXPECT_EQ(cmds[2].kind, Kind::TapAt);
  EXPECT_FLOAT_EQ(cmds[2].y, 960.5f);
  EXPECT_EQ(cmds[2].line, 5);
  EXPECT_EQ(cmds[3].kind, Kind::Key);
  EXPECT_EQ(cmds[6].text, "out.png");
  EXPECT_EQ(cmds[8].kind, Kind::Quit);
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
      {"key home", "line 1: unknown key 'home' (known: back)"},
      {"\n\nquit now", "line 3: 'quit' takes 0 arguments"},
      {"tap", "line 1: 'tap' takes an object path"},
  };
  for (const auto& c : cases) {
    try {
      ParseScript(c.script);
      ADD_FAILURE() << c.script;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}
