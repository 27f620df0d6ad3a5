/*
 * Derives a 32-bit seed from the system clock, shifted to local time.
 */
#include "puzzle/randomizer_clock_seed.h"

#include <chrono>
#include <ctime>

namespace LogicPuzzle {

std::uint32_t ClockSeed() {
  // Ticks from 0001-01-01 to 1970-01-01.
  constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&secs, &local);
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
  // Nanoseconds become ticks by dividing by 100, and the UTC offset in seconds by multiplying by
  // 10,000,000.
  const std::int64_t ticks = kUnixEpochTicks + sinceEpoch / 100 + static_cast<std::int64_t>(local.tm_gmtoff) * 10000000LL;
  // Keeping the low 32 bits makes the seed wrap about every 429 seconds.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks));
}

}  // namespace LogicPuzzle
