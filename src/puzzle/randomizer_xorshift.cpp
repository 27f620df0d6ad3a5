#include "puzzle/randomizer_xorshift.h"

#include "platform/random_clock.h"

namespace LogicPuzzle {

namespace {
// Nearest double to 4294967295.1: above every 32-bit result, so Value() stays below 1.
constexpr double kDivisor = 4294967295.1;
}  // namespace

RandomizerXorshift::RandomizerXorshift() { Seed(static_cast<std::uint32_t>(Orvek::Platform::LocalTicks())); }

RandomizerXorshift::RandomizerXorshift(int seed) { Seed(static_cast<std::uint32_t>(seed)); }

void RandomizerXorshift::Seed(std::uint32_t s) {
  x_ = 123456789u;
  y_ = 362436069u;
  z_ = 521288629u;
  w_ = s;
  getRand();
  // A seed-dependent warm-up spreads nearby seeds apart.
  const std::uint32_t k = w_ % 10u + 5u;
  for (std::uint32_t i = 0; i < k; ++i) getRand();
}

std::uint32_t RandomizerXorshift::getRand() {
  const std::uint32_t t = x_ ^ (x_ << 11);
  x_ = y_;
  y_ = z_;
  z_ = w_;
  w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
  return w_;
}

int RandomizerXorshift::Range(int min, int max) {
  if (max <= min) return min;
  const std::uint32_t r = getRand();
  // The span can exceed INT_MAX; take it in unsigned arithmetic.
  const std::uint32_t span = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min);
  return static_cast<int>(static_cast<std::int64_t>(min) + (r % span));
}

double RandomizerXorshift::Range(double min, double max) {
  const std::uint32_t r = getRand();
  return (max - min) * (r / kDivisor) + min;
}

double RandomizerXorshift::Value() { return getRand() / kDivisor; }

}  // namespace LogicPuzzle
