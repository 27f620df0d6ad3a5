#include "puzzle/randomizer_linear.h"

#include <cmath>

#include "platform/random_clock.h"

namespace LogicPuzzle {

namespace {
// Nearest double to 2147483647.1: above every 31-bit result, so Value() stays below 1.
constexpr double kDivisor = 2147483647.1;
}  // namespace

RandomizerLinear::RandomizerLinear() : x_(static_cast<std::uint32_t>(Orvek::Platform::LocalTicks())) {}

RandomizerLinear::RandomizerLinear(int seed) : x_(static_cast<std::uint32_t>(seed)) {}

std::uint32_t RandomizerLinear::getRand() {
  x_ = x_ * 1103515245u + 12345u;
  return x_ & 0x7fffffffu;
}

int RandomizerLinear::Range(int min, int max) {
  const std::uint32_t r = getRand();
  const auto span = static_cast<std::int32_t>(static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min));
  const double v = std::trunc(r / kDivisor * span + min);
  // With reversed or extreme bounds the value can leave the int range; wrap it
  // modulo 2^32 rather than converting out of range.
  const auto wide = static_cast<std::int64_t>(v);
  return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

double RandomizerLinear::Range(double min, double max) {
  const std::uint32_t r = getRand();
  return (max - min) * (r / kDivisor) + min;
}

double RandomizerLinear::Value() { return getRand() / kDivisor; }

}  // namespace LogicPuzzle
