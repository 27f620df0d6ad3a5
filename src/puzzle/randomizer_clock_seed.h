#pragma once
// Seed for the time-seeded sources: the low 32 bits of the local date and time in
// 100 ns ticks since 1 January of year 1.
#include <cstdint>

namespace LogicPuzzle {

std::uint32_t ClockSeed();

}  // namespace LogicPuzzle
