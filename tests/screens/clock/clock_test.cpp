// The play clock's wake: the next second can be shown by refreshing its label alone,
// with the time the board will have, while the board itself waits for the next step.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/headless/headless_engine.h"
#include "engine/services.h"
#include "engine/ui_graphics.h"
#include "puzzle/logic_grid.h"
#include "puzzle/puzzle_data.h"
#include "puzzle/randomizer_xorshift.h"
#include "screens/game_clock.h"

namespace LogicPuzzle {
namespace {

namespace FrameTime = Orvek::Platform::FrameTime;
using Orvek::Platform::TextLabel;
namespace Wake = Orvek::Platform::Wake;

LogicGrid Board() {
  RandomizerXorshift rnd(1);
  return LogicGrid(0, PuzzleData(3, 4, rnd));
}

TEST(GameClockTest, TextIsTheBoardsOwnPlayTime) {
  for (float seconds : {0.0f, 0.999f, 59.999f, 60.0f, 3599.5f, 3600.0f, 86399.9f, 360000.0f, 1e12f,
                        std::numeric_limits<float>::infinity(), std::nanf("")}) {
    LogicGrid board = Board();
    board.UpdateTime(seconds);
    EXPECT_EQ(GameClock::Text(seconds), board.GetPlayTime()) << seconds;
  }
}

struct ClockFixture : ::testing::Test {
  Orvek::Platform::Headless::HeadlessEngine engine;
  LogicGrid board = Board();
  TextLabel* label = nullptr;
  void SetUp() override {
    label = Orvek::Platform::GameObject::Create("Time")->AddComponent<TextLabel>();
    Wake::TakeNext();
    FrameTime::SetScale(1);
  }
  void TearDown() override {
    Wake::TakeNext();
    FrameTime::SetScale(1);
  }
};

TEST_F(ClockFixture, TheNextSecondRefreshesTheLabelAndLeavesTheBoard) {
  GameClock::Tick(board, 1.25f, label);
  EXPECT_EQ(label->Text(), "00:00:01");
  Wake::Refresh refresh;
  const float wake = Wake::TakeNext(&refresh);
  EXPECT_NEAR(wake, 0.752f, 1e-4f);
  ASSERT_TRUE(refresh);
  // Three quiet seconds later the label shows 4 s, due again at the next whole second.
  EXPECT_NEAR(refresh(3.0f), 0.752f, 1e-3f);
  EXPECT_EQ(label->Text(), "00:00:04");
  EXPECT_FLOAT_EQ(board.PlaySeconds(), 1.25f);  // the next step adds the quiet time
  // A slowed clock counts the quiet time slowed, as the step would.
  FrameTime::SetScale(0.5f);
  refresh(6.0f);
  EXPECT_EQ(label->Text(), "00:00:04");
  // The step then makes it the board's.
  GameClock::Tick(board, 3.0f, label);
  EXPECT_EQ(label->Text(), "00:00:04");
  EXPECT_FLOAT_EQ(board.PlaySeconds(), 4.25f);
}

TEST_F(ClockFixture, AnySoonerWakeNeedsAStep) {
  struct Case {
    const char* what;
    float other;  // another wake asked in the same frame; negative: none
    bool labelled;
    bool refreshes;
  } cases[] = {
      {"the clock alone", -1, true, true},
      {"a later wake", 5.0f, true, true},
      {"a tween's next frame", 0.0f, true, false},
      {"a delay due sooner", 0.3f, true, false},
      {"no label to show", -1, false, false},
  };
  for (const auto& c : cases) {
    board = Board();
    GameClock::Tick(board, 0.5f, c.labelled ? label : nullptr);
    if (c.other >= 0) Wake::Within(c.other);
    Wake::Refresh refresh;
    const float wake = Wake::TakeNext(&refresh);
    EXPECT_NEAR(wake, c.other >= 0 ? std::min(c.other, 0.502f) : 0.502f, 1e-4f) << c.what;
    EXPECT_EQ(static_cast<bool>(refresh), c.refreshes) << c.what;
    // Taken once: the next frame asks again.
    Wake::Refresh again;
    EXPECT_LT(Wake::TakeNext(&again), 0) << c.what;
    EXPECT_FALSE(again) << c.what;
  }
}

}  // namespace
}  // namespace LogicPuzzle
