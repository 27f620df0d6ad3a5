/*
 * Turns calendar dates into a running day count and back, and derives a day's seed from the date;
 * Today cuts the local ticks into whole days and feeds them through FromDayNumber.
 */
#include "puzzle/daily_puzzle.h"

#include "platform/random_clock.h"

namespace LogicPuzzle {

// Civil-date arithmetic on the proleptic Gregorian calendar, in eras of 400 years.
int LocalDate::DayNumber() const noexcept {
  const int y = month <= 2 ? year - 1 : year;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  // The year is taken to start in March, so a leap day falls at its very end: 1 March gives 0 and
  // 1 January gives (153 * 10 + 2) / 5 = 306.
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

LocalDate LocalDate::FromDayNumber(int days) noexcept {
  const int z = days + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp < 10 ? mp + 3 : mp - 9;
  return LocalDate{yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

LocalDate LocalDate::Today() {
  constexpr std::int64_t kTicksPerDay = 864000000000;
  // Ticks count from 1 January of year 1, which is day -719162 of the 1970 count.
  const std::int64_t days = Orvek::Platform::LocalTicks() / kTicksPerDay;
  return FromDayNumber(static_cast<int>(days - 719162));
}

int DailySeed(const LocalDate& date) noexcept { return date.year * 10000 + date.month * 100 + date.day; }

}  // namespace LogicPuzzle
