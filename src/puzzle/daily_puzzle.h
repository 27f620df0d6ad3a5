#pragma once
// The daily puzzle: one seed per calendar date, the same for every player who sees that
// date on their own clock, so a day's puzzle of each level is shared without a server.
//
// Ownership: plain values.
#include <cstdint>

namespace LogicPuzzle {

struct LocalDate {
  int year = 1;
  int month = 1;
  int day = 1;

  // Days since 1 January 1970 (negative before), so consecutive dates differ by one.
  int DayNumber() const noexcept;
  static LocalDate FromDayNumber(int days) noexcept;
  // The date of the local clock (Orvek::Platform::LocalTicks, which tests can pin).
  static LocalDate Today();

  bool operator==(const LocalDate&) const noexcept = default;
};

// The seed of the date's puzzle: the date written as the number yyyymmdd, readable and
// stable; the level's board size makes the puzzles of one day differ between levels.
int DailySeed(const LocalDate& date) noexcept;

}  // namespace LogicPuzzle
