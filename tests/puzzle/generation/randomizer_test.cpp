/*
 * Pins the random sources to exact numbers, since a changed sequence would change what a seed
 * produces. Many tests build two sources with one seed, draw from the first through Range or Value
 * and step the second by hand, then compare. The clock test replaces the tick source for a moment,
 * and Randomizer is compared with the platform generator draw by draw.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "platform/random_clock.h"
#include "puzzle/randomizer.h"
#include "puzzle/randomizer_linear.h"
#include "puzzle/randomizer_xorshift.h"

namespace LogicPuzzle {
namespace {

TEST(RandomizerXorshift, SeedZeroGivesPublishedStateAndRanges) {
  RandomizerXorshift rnd(0);
  // The state is read before the first draw, because drawing changes it.
  EXPECT_EQ(rnd.x(), 2679179225u);
  EXPECT_EQ(rnd.y(), 3321076868u);
  EXPECT_EQ(rnd.z(), 2157037257u);
  EXPECT_EQ(rnd.w(), 1598123249u);
  std::vector<int> got;
  for (int i = 0; i < 5; ++i) got.push_back(rnd.Range(0, 100));
  EXPECT_EQ(got, (std::vector<int>{63, 0, 61, 23, 58}));
}

TEST(RandomizerXorshift, FirstStepAfterSeed12345) {
  RandomizerXorshift rnd(12345);
  EXPECT_EQ(rnd.getRand(), 3326077644u);
}

TEST(RandomizerXorshift, EmptyOrReversedRangeDoesNotStep) {
  RandomizerXorshift a(77), b(77);
  // An empty or reversed range returns its lower argument. The equal getRand values below show
  // that neither call advanced the source.
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(7, 3), 7);
  EXPECT_EQ(a.getRand(), b.getRand());
}

TEST(RandomizerXorshift, UnitRangeStillSteps) {
  RandomizerXorshift a(3), b(3);
  // 0 is the only possible result, yet each call takes a step, so 20 raw steps bring the other
  // source to the same point.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(a.Range(0, 1), 0);
  for (int i = 0; i < 20; ++i) b.getRand();
  EXPECT_EQ(a.getRand(), b.getRand());
}

TEST(RandomizerXorshift, FullIntSpanStaysInRange) {
  RandomizerXorshift rnd(9);
  for (int i = 0; i < 1000; ++i) {
    // The span is 4294967295, which does not fit in an int, so signed subtraction would overflow.
    const int v = rnd.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(v, INT32_MAX);
  }
}

TEST(RandomizerXorshift, DoublesUseTheStepResult) {
  RandomizerXorshift a(41), b(41);
  const double r = b.getRand();
  // The divisor is given by its bits, so the comparison can be exact.
  EXPECT_EQ(a.Value(), r / std::bit_cast<double>(0x41EFFFFFFFE33333ull));
  const double r2 = b.getRand();
  EXPECT_EQ(a.Range(2.0, 6.0), 4.0 * (r2 / std::bit_cast<double>(0x41EFFFFFFFE33333ull)) + 2.0);
}

TEST(RandomizerLinear, SeedOne) {
  RandomizerLinear a(1), b(1);
  EXPECT_EQ(a.getRand(), 1103527590u);
  // The step gives 1103527590, about 0.514 of the divisor. Times 10 that is 5.14, cut to 5.
  EXPECT_EQ(b.Range(0, 10), 5);
}

TEST(RandomizerLinear, ValueDividesByThePublishedDivisor) {
  const double div = std::bit_cast<double>(0x41DFFFFFFFC66666ull);
  // 2147483647 is the largest value a step can give, so Value stays below 1.
  EXPECT_LT(2147483647.0 / div, 1.0);
  RandomizerLinear a(5), b(5);
  const double r = b.getRand();
  EXPECT_EQ(a.Value(), r / div);
}

TEST(RandomizerLinear, ReversedBoundsScaleDownward) {
  RandomizerLinear a(1), b(1);
  const double r = b.getRand();
  // The width is 0 - 10 = -10, so the same draw gives 10 - 5.14 = 4.86, cut to 4.
  // RandomizerXorshift returns the first bound instead.
  EXPECT_EQ(a.Range(10, 0), static_cast<int>(r / std::bit_cast<double>(0x41DFFFFFFFC66666ull) * -10 + 10));
}

TEST(Randomizers, MinusOneSeedIsAllOnes) {
  RandomizerLinear l1(-1);
  EXPECT_EQ(l1.x(), 4294967295u);
  // The unsigned product wraps modulo 2^32 before the mask drops the top bit.
  EXPECT_EQ(l1.getRand(), (4294967295u * 1103515245u + 12345u) & 0x7fffffffu);
}

TEST(Randomizers, ClockSeedIsTheLowWordOfTheLocalTicks) {
  const std::int64_t ticks = Orvek::Platform::TicksFromDateTime(2026, 12, 23, 7, 0, 0);
  // The clock stands still while both unseeded sources are built, so they see the same ticks. The
  // empty source set afterwards removes the override.
  Orvek::Platform::SetLocalTicksSource([ticks] { return ticks; });
  RandomizerXorshift timed;
  RandomizerLinear timedLinear;
  Orvek::Platform::SetLocalTicksSource({});
  const auto low = static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks)));
  RandomizerXorshift seeded(low);
  EXPECT_EQ(timed.getRand(), seeded.getRand());
  EXPECT_EQ(timedLinear.x(), static_cast<std::uint32_t>(low));
}

TEST(Randomizer, FollowsThePlatformGeneratorsDraws) {
  Randomizer rnd(17);
  Orvek::Platform::Random platform(17);
  for (int i = 0; i < 50; ++i) {
    // Both sides must draw in the same order, because every call moves its generator on.
    EXPECT_EQ(rnd.Range(-3, 9), platform.Next(-3, 9));
    EXPECT_EQ(rnd.Value(), platform.NextDouble());
    EXPECT_EQ(rnd.Range(2.0, 4.0), 2.0 * platform.NextDouble() + 2.0);
  }
}

}  // namespace
}  // namespace LogicPuzzle
