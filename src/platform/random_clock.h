#pragma once
// The general-purpose random generator and the local clock.
//
// Random is xoshiro256** (Blackman and Vigna) whose 256-bit state is filled from the
// 32-bit seed by splitmix64. Every draw is defined here on 64-bit integers only, with
// no standard-library distribution involved, so one seed gives one sequence on every
// compiler, platform and build.
#include <cstdint>
#include <functional>

namespace Orvek::Platform {

class Random {
 public:
  // Seeded from the local clock and a process-wide counter, so two generators made in
  // the same tick still differ.
  Random();
  explicit Random(std::int32_t seed);

  // Re-seeds in place; the sequence restarts exactly as Random(seed) would.
  void Seed(std::int32_t seed);

  // The next raw 64-bit output of the generator.
  std::uint64_t NextUInt64();
  // Uniform in [0, 2^31 - 1).
  std::int32_t Next();
  // Uniform in [0, maxExclusive); 0 when maxExclusive <= 0 (nothing is drawn then).
  std::int32_t Next(std::int32_t maxExclusive);
  // Uniform in [minInclusive, maxExclusive). Equal bounds answer minInclusive without
  // drawing; minInclusive > maxExclusive raises ArgumentOutOfRangeError.
  std::int32_t Next(std::int32_t minInclusive, std::int32_t maxExclusive);
  // Uniform in [0, 1) with 53 random bits.
  double NextDouble();
  // Uniform in [0, 1) with 24 random bits.
  float NextFloat();

 private:
  // Unbiased draw in [0, bound) for bound >= 1 (rejection on the top bits).
  std::uint64_t Below(std::uint64_t bound);
  std::uint64_t s_[4];
};

// The local date and time in 100-nanosecond ticks since midnight of 1 January of year 1
// (proleptic Gregorian calendar), in the local time zone.
std::int64_t LocalTicks();

// Replaces the clock behind LocalTicks (tests pin it); an empty function restores the
// system clock. Not meant to be swapped while other threads read the clock.
void SetLocalTicksSource(std::function<std::int64_t()> source);

// Ticks for a local calendar date and time (no time-zone shift is applied).
std::int64_t TicksFromDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

}  // namespace Orvek::Platform
