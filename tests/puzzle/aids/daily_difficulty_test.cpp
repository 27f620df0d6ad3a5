#include <gtest/gtest.h>

#include "platform/random_clock.h"
#include "puzzle/board/board_fixture.h"
#include "puzzle/daily_puzzle.h"
#include "puzzle/difficulty.h"
#include "puzzle/logic_grid.h"
#include "puzzle/puzzle_code.h"

namespace LogicPuzzle {
namespace {

TEST(DailyPuzzle, DatesAndDayNumbers) {
  EXPECT_EQ((LocalDate{1970, 1, 1}.DayNumber()), 0);
  EXPECT_EQ((LocalDate{2000, 3, 1}.DayNumber()), 11017);
  EXPECT_EQ((LocalDate{1969, 12, 31}.DayNumber()), -1);
  EXPECT_EQ((LocalDate{2024, 3, 1}.DayNumber() - LocalDate{2024, 2, 28}.DayNumber()), 2);  // leap day between
  EXPECT_EQ((LocalDate{2100, 3, 1}.DayNumber() - LocalDate{2100, 2, 28}.DayNumber()), 1);  // no leap day
  for (int d = -800000; d < 800000; d += 997) EXPECT_EQ(LocalDate::FromDayNumber(d).DayNumber(), d);
  EXPECT_EQ(DailySeed({2026, 12, 25}), 20261225);
}

TEST(DailyPuzzle, TodayFollowsTheLocalClock) {
  Orvek::Platform::SetLocalTicksSource([] { return Orvek::Platform::TicksFromDateTime(2026, 12, 25, 23, 59, 59); });
  EXPECT_EQ(LocalDate::Today(), (LocalDate{2026, 12, 25}));
  Orvek::Platform::SetLocalTicksSource([] { return Orvek::Platform::TicksFromDateTime(2027, 1, 1, 0, 0, 0); });
  EXPECT_EQ(LocalDate::Today(), (LocalDate{2027, 1, 1}));
  EXPECT_EQ(LocalDate::Today().DayNumber() - (LocalDate{2026, 12, 25}).DayNumber(), 7);
  Orvek::Platform::SetLocalTicksSource({});
}

// The rating replays exactly the rule-based solve: as many steps as TryClear applies.
TEST(Difficulty, CountsTheStepsOfTheRuleBasedSolve) {
  for (int level = 0; level < 4; ++level) {
    for (std::uint32_t seed = 0; seed < 25; ++seed) {
      const PuzzleData puzzle = PuzzleCode(level, seed).MakePuzzle();
      const Difficulty d = Difficulty::Rate(puzzle);
      LogicGrid board(level, puzzle);
      EXPECT_EQ(d.Steps(), board.TryClear()) << level << " " << seed;
      EXPECT_TRUE(d.solved);
      EXPECT_GE(d.stars, 1);
      EXPECT_LE(d.stars, 5);
    }
  }
}

TEST(Difficulty, TellsTheKindsOfStepApart) {
  using Testing::Clues;
  using Testing::SmallAnswer;
  // Matches from clues, then the last cells of lines, then links through a third category.
  const Difficulty direct =
      Difficulty::Rate(PuzzleData(SmallAnswer(), Clues({"A1==B3", "A2==B1", "A3==B4", "A1==c5", "A2==c2", "A3==c7"})));
  EXPECT_EQ(direct.clueSteps, 6);
  EXPECT_EQ(direct.comparisons, 0);
  EXPECT_GT(direct.eliminations, 0);
  EXPECT_GT(direct.chains, 0);
  // A2 <_ c5 (c5 at sorted position 2) rules out c7; c5 is already out through A1 == c5.
  const Difficulty compared =
      Difficulty::Rate(PuzzleData(SmallAnswer(), Clues({"A1==B3", "A2==B1", "A3==B4", "A1==c5", "A2<_c5", "A3==c7"})));
  EXPECT_EQ(compared.clueSteps, 5);
  EXPECT_EQ(compared.comparisons, 1);
  // An unsolvable puzzle is rated hardest.
  const Difficulty stuck = Difficulty::Rate(PuzzleData(SmallAnswer(), Clues({"A1==B3"})));
  EXPECT_FALSE(stuck.solved);
  EXPECT_EQ(stuck.stars, 5);
}

// Ratings of fixed puzzles are part of what players see and compare.
TEST(Difficulty, RatingsArePinned) {
  std::string stars;
  for (int level = 0; level < 4; ++level)
    for (std::uint32_t seed = 0; seed < 8; ++seed)
      stars += std::to_string(Difficulty::Rate(PuzzleCode(level, seed).MakePuzzle()).stars);
  EXPECT_EQ(stars, "21211232523343334333243344435454");
}

}  // namespace
}  // namespace LogicPuzzle
