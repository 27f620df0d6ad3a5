/*
 * Pins the text form of a puzzle code and the puzzle it names. ToString writes the level digit, a
 * dash, seven base-32 symbols for the seed and one check symbol; Parse reverses that, or returns
 * nullopt and puts the reason in the optional error. The tests run from round trips and fixed
 * texts through tolerated and mistyped input to MakePuzzle.
 */
#include "puzzle/puzzle_code.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "puzzle/randomizer_xorshift.h"

namespace LogicPuzzle {
namespace {

using E = PuzzleCode::ParseError;

TEST(PuzzleCode, RoundTripsEveryLevelAndTheSeedExtremes) {
  const std::regex shape("[0-3]-[2-9A-HJ-NP-Z]{8}");
  for (int level = 0; level < 4; ++level) {
    for (std::uint32_t seed : {0u, 1u, 31u, 32u, 12345u, 0x7fffffffu, 0x80000000u, 0xffffffffu}) {
      const PuzzleCode code(level, seed);
      const std::string text = code.ToString();
      SCOPED_TRACE(text);
      EXPECT_TRUE(std::regex_match(text, shape));
      // Starts as Shape so that the last check proves a successful Parse sets None.
      E error = E::Shape;
      EXPECT_EQ(PuzzleCode::Parse(text, &error), code);
      EXPECT_EQ(error, E::None);
    }
  }
}

// The text is part of what players share: it must never change between builds.
TEST(PuzzleCode, TextIsPinned) {
  EXPECT_EQ(PuzzleCode(0, 0).ToString(), "0-22222222");
  EXPECT_EQ(PuzzleCode(3, 123456789).ToString(), "3-25PRMAPY");
}

TEST(PuzzleCode, AcceptsWhatAPersonTypes) {
  const PuzzleCode code(2, 987654321);
  std::string lower = code.ToString();
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(PuzzleCode::Parse(lower), code);
  EXPECT_EQ(PuzzleCode::Parse("  " + code.ToString() + "\n"), code);
  EXPECT_EQ(PuzzleCode::Parse(code.ToString().erase(1, 1)), code);
}

TEST(PuzzleCode, RefusesEverySingleMistypedSymbol) {
  const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (std::uint32_t seed : {5u, 20261225u, 0xdeadbeefu}) {
    const std::string good = PuzzleCode(1, seed).ToString();
    for (std::size_t i = 0; i < good.size(); ++i) {
      if (i == 1) continue;  // the dash
      for (char c : alphabet) {
        if (c == good[i]) continue;
        std::string typo = good;
        // At position 0 another digit up to 5 still names a level, so the check symbol has to
        // cover the level too.
        typo[i] = c;
        E error = E::None;
        EXPECT_FALSE(PuzzleCode::Parse(typo, &error)) << typo;
        EXPECT_NE(error, E::None);
      }
    }
  }
}

// Luhn mod 32 misses only the swap of the symbols worth 0 and 31 ("2" and "Z").
TEST(PuzzleCode, RefusesSwappedNeighbours) {
  int swaps = 0;
  for (std::uint32_t seed = 0; seed < 4000000000u; seed += 123456791u) {
    const std::string good = PuzzleCode(3, seed).ToString();
    for (std::size_t i = 2; i + 1 < good.size(); ++i) {
      if (good[i] == good[i + 1]) continue;
      std::string swapped = good;
      std::swap(swapped[i], swapped[i + 1]);
      // Luhn doubles every other symbol and adds the base-32 digits: 31 gives 62, that is 1 + 30 =
      // 31 again, and 0 stays 0, so their order leaves no trace.
      const bool edgePair = (good[i] == '2' && good[i + 1] == 'Z') || (good[i] == 'Z' && good[i + 1] == '2');
      if (!edgePair) {
        EXPECT_FALSE(PuzzleCode::Parse(swapped)) << good << " -> " << swapped;
      }
      ++swaps;
    }
  }
  // Guards against a loop that compares nothing: 33 seeds with 7 neighbouring pairs each give at
  // most 231 swaps.
  EXPECT_GT(swaps, 100);
}

TEST(PuzzleCode, SaysWhyACodeIsRefused) {
  const struct {
    std::string text;
    E error;
  } cases[] = {
      {"", E::Shape},
      {"3-25NQCQN", E::Shape},
      {"3-25NQCQNXX", E::Shape},
      {"X-25NQCQNX", E::Shape},
      {"3-25NQCQN0", E::Symbol},
      {"3-2ONQCQNX", E::Symbol},
      {"3-25NQCQNY", E::Check},
      {PuzzleCode(7, 99).ToString(), E::Level},
      {PuzzleCode(0, 0).ToString().replace(2, 1, "Z"), E::Check},
  };
  for (const auto& c : cases) {
    E error = E::None;
    EXPECT_FALSE(PuzzleCode::Parse(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_NE(PuzzleCode::ErrorText(error), "");
  }
}

TEST(PuzzleCode, NamesTheSeededPuzzle) {
  const PuzzleCode code(2, 8);
  // Level 2 is 5 x 5, so a generator seeded with 8 must give the same answer and clues as the
  // code.
  RandomizerXorshift rnd(8);
  const PuzzleData expected(5, 5, rnd);
  const PuzzleData made = code.MakePuzzle();
  EXPECT_EQ(made.answer(), expected.answer());
  EXPECT_EQ(made.clues(), expected.clues());
}

}  // namespace
}  // namespace LogicPuzzle
