#pragma once
// The random source the puzzle generator draws from. A puzzle is a pure function of
// the source, so a seeded deterministic source reproduces a puzzle anywhere.

namespace LogicPuzzle {

class IRandomizer {
 public:
  virtual ~IRandomizer() = default;

  // An integer from min up to max - 1.
  virtual int Range(int min, int max) = 0;
  // A double from min up to (but not reaching) max.
  virtual double Range(double min, double max) = 0;
  // A double in [0, 1).
  virtual double Value() = 0;

 protected:
  IRandomizer() = default;
  IRandomizer(const IRandomizer&) = default;
  IRandomizer& operator=(const IRandomizer&) = default;
};

}  // namespace LogicPuzzle
