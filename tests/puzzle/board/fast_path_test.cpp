// The board indexes its clues and counts matches per line to answer quickly; these
// tests hold its answers to the literal rules on many boards part-way through play.
#include <gtest/gtest.h>

#include <random>

#include "base/errors.h"
#include "board_fixture.h"
#include "puzzle/puzzle_data.h"
#include "puzzle/randomizer_xorshift.h"
#include "reference_rules.h"

namespace LogicPuzzle {
namespace {

using Reference::Flatten;
using CS = LogicGrid::CellState;

void ExpectSameAsReference(const LogicGrid& g) {
  Reference::Rules ref(g);
  ASSERT_EQ(Flatten(g.SerchInferHint()), Flatten(ref.InferHint()));
  ASSERT_EQ(Flatten(g.GetClueHint(false)), Flatten(ref.ClueHint(false)));
  ASSERT_EQ(Flatten(g.GetClueHint(true)), Flatten(ref.ClueHint(true)));
  bool anyMiss = false;
  const int C = g.CountCategory();
  const int n = g.CountItem();
  for (int vcat = 0; vcat < C; ++vcat)
    for (int hcat = vcat + 1; hcat < C; ++hcat)
      for (int vidx = 0; vidx < n; ++vidx)
        for (int hidx = 0; hidx < n; ++hidx) {
          GridPos p(hcat, vcat, hidx, vidx);
          for (CS s : {CS::XCheck, CS::VCheck}) ASSERT_EQ(g.getMissClueNo(p, s), ref.MissClueNo(p, s));
          if (ref.MissClueNo(p, g.GetCellState(p)) >= 0) anyMiss = true;
        }
  ASSERT_EQ(g.IsMiss(), anyMiss);
}

TEST(FastPathTest, AgreesWithTheLiteralRulesThroughoutPlay) {
  for (int level = 0; level < 4; ++level) {
    const int sizes[4][2] = {{3, 4}, {4, 4}, {5, 5}, {6, 5}};
    for (int seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
      RandomizerXorshift rnd(seed * 97 + level);
      PuzzleData puzzle(sizes[level][0], sizes[level][1], rnd);
      // Generated clues put the smaller category first; mirror some of them so both
      // orientations are met.
      std::vector<Clue> clues;
      for (const Clue& c : puzzle.clues()) {
        bool mirror = (c.op() == Clue::Opecode::Equal || c.op() == Clue::Opecode::NotEqual) && clues.size() % 2 == 0;
        clues.push_back(mirror ? Clue(c.v2(), c.op(), c.v1()) : c);
      }
      LogicGrid g(level, PuzzleData(puzzle.answer(), clues));
      std::mt19937 pick(static_cast<unsigned>(seed));
      const auto cells = g.GetEmptyCell();
      for (int step = 0; step < 80; ++step) {
        ExpectSameAsReference(g);
        if (HasFatalFailure()) return;
        switch (pick() % 5) {
          case 0: g.SetCellState(cells[pick() % cells.size()], static_cast<CS>(pick() % 3)); break;
          case 1: g.Undo(); break;
          default: g.DoHint(g.GetHint()); break;
        }
      }
    }
  }
}

TEST(FastPathTest, CluesOffTheBoardFailAsTheLookupsDo) {
  LogicGrid g(Testing::SmallAnswer(), Testing::Clues({"A1!=B2"}));
  g.AddClue(Clue("A1==D1"));
  EXPECT_EQ(g.getMissClueNo(GridPos(1, 0, 1, 0), CS::VCheck), 0);  // the NotEqual clue comes first
  EXPECT_THROW(g.getMissClueNo(GridPos(1, 0, 0, 0), CS::VCheck), Orvek::Utility::KeyNotFoundError);
  EXPECT_EQ(g.getMissClueNo(GridPos(1, 0, 0, 0), CS::XCheck), -1);
  g.SetCellState(GridPos(1, 0, 1, 0), CS::XCheck);  // (A1, B2) is excluded, so the first clue is spent
  EXPECT_THROW(g.GetClueHint(false), Orvek::Utility::KeyNotFoundError);
}

}  // namespace
}  // namespace LogicPuzzle
