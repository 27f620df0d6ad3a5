#pragma once
// xorshift128 source: the one the game uses. Integer arithmetic only, so a seed gives
// the same sequence on every machine and build.
#include <cstdint>

#include "puzzle/randomizer_interface.h"

namespace LogicPuzzle {

class RandomizerXorshift final : public IRandomizer {
 public:
  // Seeded from the low 32 bits of the local clock in 100 ns ticks.
  RandomizerXorshift();
  // The seed is taken as unsigned 32 bits (-1 is 4294967295).
  explicit RandomizerXorshift(int seed);

  // One step; returns the new w.
  std::uint32_t getRand();

  // max <= min gives min without stepping.
  int Range(int min, int max) override;
  double Range(double min, double max) override;
  double Value() override;

  std::uint32_t x() const { return x_; }
  std::uint32_t y() const { return y_; }
  std::uint32_t z() const { return z_; }
  std::uint32_t w() const { return w_; }

 private:
  void Seed(std::uint32_t s);

  std::uint32_t x_ = 0;
  std::uint32_t y_ = 0;
  std::uint32_t z_ = 0;
  std::uint32_t w_ = 0;
};

}  // namespace LogicPuzzle
