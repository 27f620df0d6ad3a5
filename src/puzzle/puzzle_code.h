#pragma once
// PuzzleCode: a short name for a generated puzzle, made of its level and the seed of its
// xorshift source, such as "3-K7QF2MXA": the level digit (a level of the level table,
// which has at most ten for that reason), a dash, the 32-bit seed as
// seven symbols of a base-32 alphabet that leaves out the look-alikes 0, 1, I and O
// (most significant first), then one check symbol (Luhn mod 32 over the level and the
// seven seed symbols). The check catches every single mistyped symbol and nearly every
// swap of two neighbours, so a mistyped code is refused instead of naming another puzzle.
// Pure integer arithmetic: a code names the same puzzle on every build.
//
// Ownership: a plain value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "puzzle/puzzle_data.h"

namespace LogicPuzzle {

class PuzzleCode {
 public:
  enum class ParseError : int { None = 0, Shape, Level, Symbol, Check };

  PuzzleCode(int level, std::uint32_t seed) noexcept : level_(level), seed_(seed) {}

  int Level() const noexcept { return level_; }
  std::uint32_t Seed() const noexcept { return seed_; }
  // The seed as the generator's int argument (the same 32 bits).
  int SeedAsInt() const noexcept { return static_cast<int>(seed_); }

  std::string ToString() const;

  // Reads a code typed by a person: surrounding blanks are dropped, letters may be of
  // either case and the dash may be left out. On failure error tells why.
  static std::optional<PuzzleCode> Parse(std::string_view text, ParseError* error = nullptr);
  // One English line for a parse failure, for the tool.
  static std::string ErrorText(ParseError error);
  // The text id of a parse failure, for the game.
  static const char* ErrorTextId(ParseError error);

  // Generates the puzzle the code names; the same as PuzzleData(C, n, RandomizerXorshift(seed)).
  PuzzleData MakePuzzle() const;

  bool operator==(const PuzzleCode&) const noexcept = default;

 private:
  int level_;
  std::uint32_t seed_;
};

}  // namespace LogicPuzzle
