/*
 * Produces random numbers and the local time, which meet in the default constructor: a Random made
 * without a seed takes it from LocalTicks and an instance counter. SplitMix64 spreads a seed over
 * the four state words, NextUInt64 advances them, and the ranged and floating-point draws are
 * derived from its output. A Random has no lock of its own, so threads must not draw from one at
 * the same time, whereas the replaceable clock source is guarded by a mutex.
 */
#include "platform/random_clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <utility>

#include "base/errors.h"

namespace Orvek::Platform {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// The seed is a local copy that SplitMix64 advances on each call, so the four words differ. They
// are therefore never all zero, a state the generator could not leave.
void FillState(std::uint64_t (&s)[4], std::uint64_t seed) {
  for (auto& word : s) word = SplitMix64(seed);
}

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86'400;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kDaysToUnixEpoch = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Counting January and February with the year before puts the leap day at the year's end. For
  // 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080, and 584388 + 135080 - 719468
  // gives 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146'097 + static_cast<std::int64_t>(doe) - 719'468;
}

std::int64_t SystemLocalTicks() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto sinceEpoch = duration_cast<duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(now.time_since_epoch());
  std::int64_t ticks = sinceEpoch.count();
  std::int64_t secs = ticks / kTicksPerSecond;
  std::int64_t frac = ticks % kTicksPerSecond;
  // Division truncates toward zero, so a time before 1970 has to be floored: -1 tick gives secs 0
  // and frac -1, corrected to secs -1 and frac 9,999,999.
  if (frac < 0) {
    frac += kTicksPerSecond;
    --secs;
  }
  const std::time_t t = static_cast<std::time_t>(secs);
  std::tm local{};
  long offset = 0;
  if (localtime_r(&t, &local)) offset = local.tm_gmtoff;
  return (kDaysToUnixEpoch * 86'400 + secs + offset) * kTicksPerSecond + frac;
}

std::mutex& SourceMutex() {
  static std::mutex m;
  return m;
}
std::function<std::int64_t()>& Source() {
  static std::function<std::int64_t()> source;
  return source;
}

std::atomic<std::uint64_t> g_instances{0};

}  // namespace

Random::Random() {
  // Mixing a counter in keeps generators created within one clock tick apart.
  const std::uint64_t n = g_instances.fetch_add(1, std::memory_order_relaxed);
  FillState(s_, static_cast<std::uint64_t>(LocalTicks()) ^ (n * 0xD1B54A32D192ED03ull));
}

Random::Random(std::int32_t seed) { Seed(seed); }

void Random::Seed(std::int32_t seed) { FillState(s_, static_cast<std::uint32_t>(seed)); }

std::uint64_t Random::NextUInt64() {
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

// The threshold equals 2^64 mod bound, so the values kept divide evenly among the residues. For
// bound 3 it is 1: only r = 0 is drawn again. One call may thus use up several outputs, and a
// bound of 0 would divide by zero, so callers rule it out.
std::uint64_t Random::Below(std::uint64_t bound) {
  // Values below the threshold would make the low residues more likely.
  const std::uint64_t threshold = (0 - bound) % bound;
  for (;;) {
    const std::uint64_t r = NextUInt64();
    if (r >= threshold) return r % bound;
  }
}

std::int32_t Random::Next() { return static_cast<std::int32_t>(Below(0x7FFFFFFFull)); }

std::int32_t Random::Next(std::int32_t maxExclusive) {
  if (maxExclusive <= 0) return 0;
  return static_cast<std::int32_t>(Below(static_cast<std::uint64_t>(maxExclusive)));
}

std::int32_t Random::Next(std::int32_t minInclusive, std::int32_t maxExclusive) {
  if (minInclusive > maxExclusive) {
    throw Utility::ArgumentOutOfRangeError("'minValue' cannot be greater than maxValue.", "minValue");
  }
  if (minInclusive == maxExclusive) return minInclusive;
  // The width is taken in 64 bits because it can exceed an int32: from -2147483648 to 2147483647
  // it is 4294967295.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  return static_cast<std::int32_t>(minInclusive + static_cast<std::int64_t>(Below(span)));
}

// Dropping 11 bits leaves 53, which a double holds exactly, so the largest result is 1 - 2^-53 and
// rounding never reaches 1.
double Random::NextDouble() { return static_cast<double>(NextUInt64() >> 11) * 0x1.0p-53; }

float Random::NextFloat() { return static_cast<float>(NextUInt64() >> 40) * 0x1.0p-24f; }

std::int64_t LocalTicks() {
  std::function<std::int64_t()> source;
  {
    std::lock_guard lock(SourceMutex());
    source = Source();
  }
  return source ? source() : SystemLocalTicks();
}

void SetLocalTicksSource(std::function<std::int64_t()> source) {
  std::lock_guard lock(SourceMutex());
  Source() = std::move(source);
}

std::int64_t TicksFromDateTime(int year, int month, int day, int hour, int minute, int second) {
  const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  // For 0001-01-01 the day count is -719162, which the epoch offset brings to 0, so midnight of
  // that day is tick 0.
  return (days + kDaysToUnixEpoch) * kTicksPerDay +
         (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * kTicksPerSecond;
}

}  // namespace Orvek::Platform
