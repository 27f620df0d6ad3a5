#pragma once
// Linear congruential source (period 2^32, bits 0 to 30 returned). Deterministic on
// every machine; kept beside the xorshift source for reproducing older sequences.
#include <cstdint>

#include "puzzle/randomizer_interface.h"

namespace LogicPuzzle {

class RandomizerLinear final : public IRandomizer {
 public:
  // Seeded from the low 32 bits of the local clock in 100 ns ticks.
  RandomizerLinear();
  // The seed is taken as unsigned 32 bits.
  explicit RandomizerLinear(int seed);

  // Advances x and returns it with the top bit cleared: 0 to 2147483647.
  std::uint32_t getRand();

  // Does not check min against max; the result scales with (max - min).
  int Range(int min, int max) override;
  double Range(double min, double max) override;
  double Value() override;

  std::uint32_t x() const { return x_; }

 private:
  std::uint32_t x_ = 0;
};

}  // namespace LogicPuzzle
