// Puzzle engine costs: generation per level, hints on boards part-way through a solve,
// the full rule-based solve, and the game record's write and read.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/json/json_operation.h"
#include "base/json/json_reader.h"
#include "puzzle/level_table.h"
#include "puzzle/logic_grid.h"
#include "puzzle/puzzle_data.h"
#include "puzzle/randomizer_xorshift.h"

namespace {

using LogicPuzzle::LevelTable;
using LogicPuzzle::LogicGrid;
using LogicPuzzle::PuzzleData;
using LogicPuzzle::PuzzleSizeOfLevel;
using LogicPuzzle::RandomizerXorshift;

PuzzleData MakePuzzle(int level, int seed) {
  const auto size = PuzzleSizeOfLevel(level);
  RandomizerXorshift rnd(seed);
  return PuzzleData(size.categories, size.items, rnd);
}

// A board halfway through the player's solve: half of the hints GetHint would give
// from no marks to the end are applied.
LogicGrid HalfSolved(int level, int seed) {
  const PuzzleData puzzle = MakePuzzle(level, seed);
  LogicGrid probe(level, puzzle);
  int steps = 0;
  while (auto hint = probe.GetHint()) {
    probe.DoHint(hint);
    ++steps;
  }
  LogicGrid board(level, puzzle);
  for (int i = 0; i < steps / 2; ++i) board.DoHint(board.GetHint());
  return board;
}

constexpr int kBoards = 16;  // boards per level, so one puzzle's shape does not decide

void BM_Generate(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const auto size = PuzzleSizeOfLevel(level);
  int seed = 0;
  for (auto _ : state) {
    RandomizerXorshift rnd(seed++);
    PuzzleData puzzle(size.categories, size.items, rnd);
    benchmark::DoNotOptimize(puzzle);
  }
}
BENCHMARK(BM_Generate)->DenseRange(0, LevelTable::Last())->Unit(benchmark::kMicrosecond);

void BM_GetHint(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  std::vector<LogicGrid> boards;
  for (int s = 0; s < kBoards; ++s) boards.push_back(HalfSolved(level, s));
  std::size_t i = 0;
  for (auto _ : state) {
    auto hint = boards[i++ % boards.size()].GetHint();
    benchmark::DoNotOptimize(hint);
  }
}
BENCHMARK(BM_GetHint)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_SerchInferHint(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  std::vector<LogicGrid> boards;
  for (int s = 0; s < kBoards; ++s) boards.push_back(HalfSolved(level, s));
  std::size_t i = 0;
  for (auto _ : state) {
    auto hint = boards[i++ % boards.size()].SerchInferHint();
    benchmark::DoNotOptimize(hint);
  }
}
BENCHMARK(BM_SerchInferHint)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_TryClear(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  std::vector<PuzzleData> puzzles;
  for (int s = 0; s < kBoards; ++s) puzzles.push_back(MakePuzzle(level, s));
  std::size_t i = 0;
  for (auto _ : state) {
    // A fresh board each time: TryClear keeps its moves in the history.
    state.PauseTiming();
    LogicGrid board(level, puzzles[i++ % puzzles.size()]);
    state.ResumeTiming();
    benchmark::DoNotOptimize(board.TryClear());
  }
}
BENCHMARK(BM_TryClear)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_RecordWriteRead(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const LogicGrid board = HalfSolved(level, 1);
  for (auto _ : state) {
    const std::string text = Orvek::Utility::JsonOperation::objectToJson(board.SerializeDictionary());
    const auto value = Orvek::Platform::ReadJson(text);
    LogicGrid restored(value.AsObject());
    benchmark::DoNotOptimize(restored);
  }
}
BENCHMARK(BM_RecordWriteRead)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
