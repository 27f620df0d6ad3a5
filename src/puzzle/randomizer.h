#pragma once
// Adapter over the platform's general-purpose random generator. Its sequence is the
// platform's, not the game's published one; the deterministic sources are
// RandomizerXorshift and RandomizerLinear.
#include "platform/random_clock.h"
#include "puzzle/randomizer_interface.h"

namespace LogicPuzzle {

class Randomizer final : public IRandomizer {
 public:
  // The platform's default seeding.
  Randomizer() = default;
  explicit Randomizer(int seed) : random(seed) {}

  // min > max raises ArgumentOutOfRangeError, as the platform generator does.
  int Range(int min, int max) override { return random.Next(min, max); }
  double Range(double min, double max) override { return (max - min) * random.NextDouble() + min; }
  double Value() override { return random.NextDouble(); }

 private:
  Orvek::Platform::Random random;  // owned
};

}  // namespace LogicPuzzle
