/*
 * Pins the number sequences, bounds and empty-range behaviour of the random generator, then the
 * tick arithmetic and the replaceable local clock. The generator tests use fixed seeds except
 * where default seeding itself is checked, so their results repeat from run to run. The clock
 * source is shared by the process, so the test that replaces it also puts the system clock back.
 */
#include "platform/random_clock.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <vector>

#include "base/errors.h"

namespace {

using Orvek::Platform::Random;

TEST(RandomTest, SequencesArePinnedForEverySeed) {
  // xoshiro256** over a splitmix64-filled state, computed by an independent model.
  const struct {
    std::int32_t seed;
    std::array<std::uint64_t, 3> first;
  } cases[] = {
      {0, {0x99ec5f36cb75f2b4ull, 0xbf6e1f784956452aull, 0x1a5f849d4933e6e0ull}},
      {-1, {0x55e3f231329b5602ull, 0x4f16521cb00ea1b8ull, 0x86e8869c43c7dd52ull}},
      {42, {0x15780b2e0c2ec716ull, 0x6104d9866d113a7eull, 0xae17533239e499a1ull}},
  };
  for (const auto& c : cases) {
    Random r(c.seed);
    for (const auto expected : c.first) EXPECT_EQ(r.NextUInt64(), expected) << c.seed;
    r.Seed(c.seed);
    EXPECT_EQ(r.NextUInt64(), c.first[0]) << "reseeding restarts the sequence";
  }
}

TEST(RandomTest, RangesStayInsideTheirBounds) {
  Random r(7);
  std::vector<int> seen(10, 0);
  for (int i = 0; i < 5000; ++i) {
    const int v = r.Next(-3, 7);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 7);
    // The shift by 3 maps the values -3 to 6 onto the indexes 0 to 9.
    ++seen[v + 3];
    const double d = r.NextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    const float f = r.NextFloat();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
    ASSERT_GE(r.Next(), 0);
    ASSERT_LT(r.Next(3), 3);
  }
  // With 5000 draws over ten values the standard deviation is about 21, so 350 lies some seven
  // deviations below the mean.
  for (int count : seen) EXPECT_GT(count, 350);  // about 500 each

  // The full 32-bit span does not overflow.
  const int wide = r.Next(INT32_MIN, INT32_MAX);
  // The upper bound is exclusive here too.
  EXPECT_LT(wide, INT32_MAX);
}

TEST(RandomTest, DegenerateRanges) {
  Random a(1), b(1);
  EXPECT_EQ(a.Next(5, 5), 5);
  EXPECT_EQ(a.Next(0), 0);
  EXPECT_EQ(a.Next(-4), 0);
  // Both generators start from seed 1, so a still matches b's first draw only if its three earlier
  // calls left the state alone.
  EXPECT_EQ(a.NextUInt64(), b.NextUInt64()) << "empty ranges draw nothing";
  EXPECT_THROW(a.Next(3, 2), Orvek::Utility::ArgumentOutOfRangeError);
}

TEST(RandomTest, DefaultSeedingDiffersBetweenGenerators) {
  Random a, b;
  EXPECT_NE(a.NextUInt64(), b.NextUInt64());
}

TEST(ClockTest, TicksCountFromYearOne) {
  using Orvek::Platform::TicksFromDateTime;
  EXPECT_EQ(TicksFromDateTime(1, 1, 1), 0);
  // 719162 days of 864000000000 ticks each, a tick being 100 nanoseconds.
  EXPECT_EQ(TicksFromDateTime(1970, 1, 1), 621355968000000000);
  EXPECT_EQ(TicksFromDateTime(2000, 3, 1, 12, 30, 15), 630875106150000000);
  EXPECT_EQ(TicksFromDateTime(2024, 2, 29) - TicksFromDateTime(2024, 2, 28), 864000000000);
}

TEST(ClockTest, SystemClockIsLocalTimeAndCanBePinned) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  ASSERT_TRUE(localtime_r(&now, &local));
  const std::int64_t expected = Orvek::Platform::TicksFromDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                                                   local.tm_hour, local.tm_min, local.tm_sec);
  const std::int64_t ticks = Orvek::Platform::LocalTicks();
  EXPECT_GE(ticks, expected);
  // Allows five seconds to pass between the two clock readings, at ten million ticks a second.
  EXPECT_LT(ticks, expected + 5 * 10'000'000);

  Orvek::Platform::SetLocalTicksSource([] { return std::int64_t{1234}; });
  EXPECT_EQ(Orvek::Platform::LocalTicks(), 1234);
  Orvek::Platform::SetLocalTicksSource(nullptr);
  EXPECT_GE(Orvek::Platform::LocalTicks(), expected);
}

}  // namespace
