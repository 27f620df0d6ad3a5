/*
 * Checks that PuzzleData, given a size and a random source, generates puzzles that are repeatable,
 * well formed and have exactly one answer. Generation draws the answer first, one category and its
 * item numbers at a time, then cells for clues, and last the draws that shuffle the clues. One
 * source written for these tests records the bounds of each integer draw so that this order can be
 * checked; another answers out of bounds. Finished puzzles go to ExactSolver, which decides
 * uniqueness, and to a LogicGrid, which has to fill its board from the clues.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/json/json_operation.h"
#include "base/log.h"
#include "puzzle/exact_solver.h"
#include "puzzle/logic_grid.h"
#include "puzzle/puzzle_data.h"
#include "puzzle/randomizer_xorshift.h"

namespace LogicPuzzle {
namespace {

// Delegates to xorshift and records every draw, to check the order of the draws.
class RecordingRandomizer final : public IRandomizer {
 public:
  explicit RecordingRandomizer(int seed) : inner(seed) {}
  int Range(int min, int max) override {
    const int r = inner.Range(min, max);
    // Keeps the bounds and not the result: the bounds show the size of the pool drawn from, and a
    // test can replay them on another source.
    draws.push_back({min, max});
    return r;
  }
  double Range(double min, double max) override {
    // Records a failure without stopping, so generation still finishes with a value from the inner
    // source.
    ADD_FAILURE() << "the generator draws integers only";
    return inner.Range(min, max);
  }
  double Value() override {
    ADD_FAILURE() << "the generator draws integers only";
    return inner.Value();
  }
  // Public so that tests can compare the next raw value after a run.
  RandomizerXorshift inner;
  std::vector<std::pair<int, int>> draws;
};

std::vector<std::string> Texts(const std::vector<Clue>& clues) {
  std::vector<std::string> out;
  for (const auto& c : clues) out.push_back(c.ToString());
  return out;
}

TEST(PuzzleGeneration, SameSeedSamePuzzle) {
  for (int level = 0; level <= 3; ++level) {
    const auto size = PuzzleSizeOfLevel(level);
    RandomizerXorshift a(level * 31 + 5), b(level * 31 + 5);
    const PuzzleData p(size.categories, size.items, a);
    const PuzzleData q(size.categories, size.items, b);
    EXPECT_EQ(p.answer(), q.answer());
    EXPECT_EQ(Texts(p.clues()), Texts(q.clues()));
    // Equal puzzles could still come from different numbers of draws. Comparing the next raw value
    // shows that both sources were left in the same state.
    EXPECT_EQ(a.getRand(), b.getRand());
  }
}

// The exact JSON text, key order included. The clues can be checked by hand against the rows: J6
// stands with b2, and 2 is below 3, so J6<_b3 holds.
constexpr const char* kLevelZeroSeedOne =
    R"({"level":0,"mtx":[["b2","c4","J6"],["b5","c7","J3"],["b7","c1","J1"],["b3","c6","J2"]],)"
    R"("clue":["b7==J1","b3!=J3","J6<_b3","b5==c7","c1==J1","c4==J6"]})";

// Pins the sequence: a change of draw order or arithmetic changes every puzzle.
TEST(PuzzleGeneration, LevelZeroSeedOneIsStable) {
  RandomizerXorshift rnd(1);
  const PuzzleData p(3, 4, rnd);
  LogicGrid board(0, p);
  EXPECT_EQ(Orvek::Utility::JsonOperation::objectToJson(board.SerializeDictionary()), kLevelZeroSeedOne);
}

TEST(PuzzleGeneration, GeneratedPuzzlesAreWellFormedUniqueAndSolvable) {
  for (int level = 0; level <= 3; ++level) {
    const auto size = PuzzleSizeOfLevel(level);
    for (int seed = 0; seed < 40; ++seed) {
      SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
      RandomizerXorshift rnd(seed);
      const PuzzleData p(size.categories, size.items, rnd);
      ASSERT_EQ(p.answer().size(), static_cast<std::size_t>(size.items));
      std::set<char16_t> letters;
      for (int c = 0; c < size.categories; ++c) {
        const Category cat = p.answer()[0][c].category();
        // insert reports false for a letter already seen, so no two columns may share a category.
        EXPECT_TRUE(letters.insert(cat.code()).second);
        EXPECT_TRUE((cat.code() >= u'A' && cat.code() <= u'K') || (cat.code() >= u'a' && cat.code() <= u'e'));
        std::set<int> values;
        for (const auto& row : p.answer()) {
          ASSERT_EQ(row.size(), static_cast<std::size_t>(size.categories));
          EXPECT_EQ(row[c].category(), cat);
          // Item numbers are distinct within a column but need not run on from 1: four items may
          // be any four of 1 to 7.
          EXPECT_TRUE(values.insert(row[c].item()).second);
          EXPECT_GE(row[c].item(), 1);
          EXPECT_LE(row[c].item(), 7);
        }
      }
      // Allows at most one greater or less clue for an ordered pair of categories, whatever the
      // items are. The right-hand side must be numeric, since it gives the value to compare with.
      std::set<std::pair<char16_t, char16_t>> comparisons;
      for (const Clue& clue : p.clues()) {
        if (clue.op() == Clue::Opecode::Greater || clue.op() == Clue::Opecode::Less) {
          EXPECT_TRUE(clue.v2().category().numerically());
          EXPECT_TRUE(comparisons.insert({clue.v1().category().code(), clue.v2().category().code()}).second)
              << clue.ToString();
        }
      }
      // Two separate demands: the solver must find one answer and it must be the generated one,
      // and the board must also get there by its own solving. IsFillGridLine comes after TryClear
      // because the board starts empty.
      ExactSolver solver(p.answer(), p.clues());
      EXPECT_EQ(solver.Solve(), ExactSolver::Result::Unique);
      EXPECT_EQ(solver.Solution(), p.answer());
      LogicGrid board(level, p);
      EXPECT_GE(board.TryClear(), 0);
      EXPECT_TRUE(board.IsFillGridLine());
    }
  }
}

// Stopping at one right match per item left this puzzle with two answers.
TEST(PuzzleGeneration, LevelThreeSeedEightHasOneAnswer) {
  RandomizerXorshift rnd(8);
  // These are the sizes of level 3. The sweep above also reaches this seed; here it keeps a test
  // of its own.
  const PuzzleData p(6, 5, rnd);
  ExactSolver solver(p.answer(), p.clues());
  EXPECT_EQ(solver.Solve(), ExactSolver::Result::Unique);
  EXPECT_EQ(solver.Solution(), p.answer());
}

TEST(PuzzleGeneration, DrawsInTheDocumentedOrder) {
  RecordingRandomizer rnd(3);
  const PuzzleData p(4, 4, rnd);
  const auto& d = rnd.draws;
  std::size_t at = 0;
  // The upper bound is exclusive and shrinks with the pool. The first category draws (0,16) for
  // its letter and (0,7), (0,6), (0,5), (0,4) for its items; the next starts at (0,15). That makes
  // 20 draws for the answer.
  for (int j = 0; j < 4; ++j) {
    ASSERT_EQ(d.at(at++), std::pair(0, 16 - j));
    for (int k = 0; k < 4; ++k) ASSERT_EQ(d.at(at++), std::pair(0, 7 - k));
  }
  const int l = static_cast<int>(p.clues().size());
  // Also keeps the unsigned d.size() - l below from wrapping around.
  ASSERT_GE(d.size(), at + l);
  // Clue cells are drawn from the open cells: never more than the 96 of a fresh board.
  for (std::size_t i = at; i < d.size() - l; ++i) {
    EXPECT_EQ(d[i].first, 0);
    EXPECT_GE(d[i].second, 1);
    // Four categories form 6 pairs of 16 cells each, which is 96.
    EXPECT_LE(d[i].second, 96);
  }
  // The shuffle makes one draw per clue, each with the same bounds.
  for (std::size_t i = d.size() - l; i < d.size(); ++i) EXPECT_EQ(d[i], std::pair(0, l - 1));
}

TEST(PuzzleGeneration, SingleClueIsNotShuffledAndLeavesTheSourceAlone) {
  // Two categories of two items: the first clue already decides the grid.
  for (int seed = 0; seed < 20; ++seed) {
    RecordingRandomizer rnd(seed);
    const PuzzleData p(2, 2, rnd);
    ASSERT_EQ(p.clues().size(), 1u);
    // With one clue the shuffle still asks for a draw, but over the empty range (0,0).
    EXPECT_EQ(rnd.draws.back(), std::pair(0, 0));
    RecordingRandomizer again(seed);
    // Replaying the draws but the last leaves the source in the same state.
    for (std::size_t i = 0; i + 1 < rnd.draws.size(); ++i) again.Range(rnd.draws[i].first, rnd.draws[i].second);
    EXPECT_EQ(again.inner.getRand(), rnd.inner.getRand());
  }
}

// A source answering outside the bounds it was given must not index past a pool.
class OutOfBoundsRandomizer final : public IRandomizer {
 public:
  // The upper bound is exclusive, so returning it gives an index one past the end: the first draw,
  // from 16 letters, answers 16 where 15 is the last.
  int Range(int, int max) override { return max; }
  double Range(double min, double) override { return min; }
  double Value() override { return 0; }
};

TEST(PuzzleGeneration, DrawsOutsideTheirBoundsFail) {
  OutOfBoundsRandomizer rnd;
  EXPECT_THROW(PuzzleData(3, 4, rnd), Orvek::Utility::ArgumentOutOfRangeError);
}

TEST(PuzzleGeneration, ExhaustedPoolsFail) {
  RandomizerXorshift a(1);
  // There are 16 category letters, A to K and a to e, so a 17th category finds the pool empty. In
  // the same way an eighth item finds the numbers 1 to 7 used up.
  EXPECT_THROW(PuzzleData(17, 2, a), Orvek::Utility::ArgumentOutOfRangeError);
  RandomizerXorshift b(1);
  EXPECT_THROW(PuzzleData(2, 8, b), Orvek::Utility::ArgumentOutOfRangeError);
}

TEST(PuzzleGeneration, LevelSizes) {
  EXPECT_EQ(PuzzleSizeOfLevel(0).categories, 3);
  EXPECT_EQ(PuzzleSizeOfLevel(0).items, 4);
  EXPECT_EQ(PuzzleSizeOfLevel(3).categories, 6);
  EXPECT_EQ(PuzzleSizeOfLevel(3).items, 5);
  EXPECT_EQ(PuzzleSizeOfLevel(5).categories, 6);
  EXPECT_EQ(PuzzleSizeOfLevel(5).items, 6);
  // Levels run from 0 to 5; the values just outside either end are refused.
  EXPECT_THROW(PuzzleSizeOfLevel(6), Orvek::Utility::ArgumentOutOfRangeError);
  EXPECT_THROW(PuzzleSizeOfLevel(-1), Orvek::Utility::ArgumentOutOfRangeError);
}

}  // namespace
}  // namespace LogicPuzzle
