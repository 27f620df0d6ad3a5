// Puzzle subcommands: generate, hint, solve, verify, stats.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/json/json_operation.h"
#include "base/json/json_reader.h"
#include "cli_output.h"
#include "cli_registry.h"
#include "platform/random_clock.h"
#include "platform/resource_store.h"
#include "puzzle/difficulty.h"
#include "puzzle/exact_solver.h"
#include "puzzle/level_table.h"
#include "puzzle/logic_grid.h"
#include "puzzle/puzzle_code.h"
#include "puzzle/puzzle_data.h"
#include "puzzle/randomizer_xorshift.h"
#include "storage/text_data.h"

namespace LogicGridCli {
namespace {

using LogicPuzzle::ExactSolver;
using LogicPuzzle::LogicGrid;
using LogicPuzzle::PuzzleData;
using Orvek::Utility::JsonArray;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonOperation;
using Orvek::Utility::JsonValue;

// --lang and --resources, given before the command or to it.
struct TextOptions {
  // Empty means not given; ApplyTextOptions then leaves the current language alone.
  std::string lang;
  std::string resources;
};
// One store for the root app and the subcommands, so --lang sets the same string on either side of
// the command name.
TextOptions& Texts() {
  static TextOptions options;
  return options;
}

// Adds both options to the subcommand and to its parent. Several commands call this with the same
// root, and CLI11 raises an error on a repeated option name, hence the lookups: the first command
// set up adds them to the root, later ones find them there and add only their own.
void AddTextOptions(CLI::App& app) {
  auto add = [](CLI::App& target) {
    if (target.get_option_no_throw("--lang") == nullptr)
      target.add_option("--lang", Texts().lang, "text language (en or jp)")->check(CLI::IsMember({"en", "jp"}));
    if (target.get_option_no_throw("--resources") == nullptr)
      target.add_option("--resources", Texts().resources, "resource folder (holds Data/text.json)");
  };
  add(app);
  if (CLI::App* root = app.get_parent()) add(*root);
}

// Belongs at the start of a callback: during setup the command line is not parsed yet and both
// strings are still empty.
void ApplyTextOptions() {
  if (!Texts().resources.empty()) UseResourceFolder(Texts().resources);
  if (!Texts().lang.empty()) Orvek::TextData::SetLanguage(Texts().lang);
}

}  // namespace

std::string LevelOptionHelp() {
  return "level " + LogicPuzzle::LevelTable::RangeText() + " (" + LogicPuzzle::LevelTable::SizesText() + ")";
}

// A non-empty code wins, and level and seed are then not looked at. Otherwise the seed's bits are
// kept as an unsigned number, so --seed -1 becomes 4294967295. The clock is read once, here;
// callers must go on with the returned code rather than call again, or they may get another
// puzzle.
LogicPuzzle::PuzzleCode PuzzleCodeOf(const std::string& code, int level, std::optional<int> seed) {
  if (!code.empty()) {
    LogicPuzzle::PuzzleCode::ParseError error{};
    const auto parsed = LogicPuzzle::PuzzleCode::Parse(code, &error);
    if (!parsed) throw std::runtime_error("'" + code + "': " + LogicPuzzle::PuzzleCode::ErrorText(error));
    return *parsed;
  }
  LogicPuzzle::PuzzleSizeOfLevel(level);  // refuses a level outside the level table
  // The clock's low 32 bits, as RandomizerXorshift() takes them, so the code names the puzzle.
  const auto s = seed ? static_cast<std::uint32_t>(*seed) : static_cast<std::uint32_t>(Orvek::Platform::LocalTicks());
  return LogicPuzzle::PuzzleCode(level, s);
}

namespace {

// Read and parse errors are not caught here; they travel through the callback to Run, which prints
// them on one line.
JsonObject ReadRecord(const std::string& path) {
  const std::string text = ReadInput(path);
  const JsonValue value = Orvek::Platform::ReadJson(text);
  // Null when the top value is something else, such as an array; the pointer leads into value, so
  // it is used only before the return.
  const JsonObject* record = value.TryGet<JsonObject>();
  if (record == nullptr) throw std::runtime_error("the input is not a JSON object (a game record is expected)");
  return *record;
}

void PrintText(const LogicGrid& board, const LogicPuzzle::PuzzleCode& code, const LogicPuzzle::Difficulty& rating) {
  std::cout << "Code: " << code.ToString() << '\n';
  std::cout << "Difficulty: " << rating.stars << " of 5 stars\n\n";
  for (int c = 0; c < board.CountCategory(); ++c) {
    // Builds one line per category: the first item follows the colon after a space, later ones
    // after a comma, as in "Name: a, b, c".
    std::string line = board.GetCategory(c).ToReadableString() + ":";
    for (int i = 0; i < board.CountItem(); ++i)
      line += (i ? ", " : " ") + board.GetCategoryItem(c, i).ToReadableString();
    std::cout << line << '\n';
  }
  std::cout << '\n';
  for (int i = 0; i < board.CountClue(); ++i)
    std::cout << (i + 1) << ". " << board.GetClue(i).ToReadableString() << '\n';
}

std::function<int()> SetupGenerate(CLI::App& app) {
  struct Options {
    int level = 0;
    std::optional<int> seed;
    std::string code;
    std::string format = "json";
  };
  auto opt = std::make_shared<Options>();
  app.description("generate a puzzle and print its game record");
  auto* level =
      app.add_option("--level", opt->level, LevelOptionHelp())->check(CLI::Range(0, LogicPuzzle::LevelTable::Last()));
  auto* seed = app.add_option("--seed", opt->seed, "seed of the xorshift source (default: the clock)");
  auto* code = app.add_option("--code", opt->code, "a puzzle code such as 2-K7QF2MXA (instead of --level and --seed)");
  code->excludes(level)->excludes(seed);
  app.add_option("--format", opt->format, "json (default) or text")->check(CLI::IsMember({"json", "text"}));
  AddTextOptions(app);
  // The raw option pointers belong to the app, which lives in Run until the callback has returned.
  return [opt, level, code] {
    ApplyTextOptions();
    // Tests what was typed, not the value: level is 0 both by default and after --level 0.
    if (level->count() == 0 && code->count() == 0) throw CLI::RequiredError("--level or --code");
    const LogicPuzzle::PuzzleCode named = PuzzleCodeOf(opt->code, opt->level, opt->seed);
    const LogicGrid board(named.Level(), named.MakePuzzle());
    if (opt->format == "text")
      PrintText(board, named, LogicPuzzle::Difficulty::Rate(named.MakePuzzle(), named.Level()));
    else
      std::cout << JsonOperation::objectToJson(board.SerializeDictionary()) << '\n';
    return 0;
  };
}

std::function<int()> SetupHint(CLI::App& app) {
  auto file = std::make_shared<std::string>();
  app.description("print the next hint for a game record");
  app.add_option("FILE", *file, "game record (standard input when absent)");
  AddTextOptions(app);
  return [file] {
    ApplyTextOptions();
    const LogicGrid board(ReadRecord(*file));
    const auto hint = board.GetHint();
    // Having no hint to give is a normal answer: JSON null and exit code 0, so a caller can always
    // parse the output.
    if (!hint) {
      std::cout << "null\n";
      return 0;
    }
    JsonArray reasons;
    for (const JsonObject& r : hint->reason) reasons.Add(r);
    JsonObject out;
    out.Add("hint", static_cast<int>(hint->hint));
    out.Add("ci1", hint->ci1.ToString());
    out.Add("ci2", hint->ci2.ToString());
    out.Add("reason", reasons);
    out.Add("text", hint->ToReadableString());
    std::cout << JsonOperation::objectToJson(out) << '\n';
    return 0;
  };
}

std::function<int()> SetupSolve(CLI::App& app) {
  struct Options {
    std::string file;
    bool steps = false;
  };
  auto opt = std::make_shared<Options>();
  app.description("solve a game record by the deduction rules; prints the number of hints or -1");
  app.add_option("FILE", opt->file, "game record (standard input when absent)");
  app.add_flag("--steps", opt->steps, "print each applied hint first");
  AddTextOptions(app);
  return [opt] {
    ApplyTextOptions();
    const JsonObject record = ReadRecord(opt->file);
    LogicGrid board(record);
    // The steps are played on a second grid, so board keeps the record's state for the TryClear
    // below.
    if (opt->steps) {
      // The same order of rules on a board without marks, showing each hint.
      LogicGrid replay(board.GetLevel(), PuzzleData(record));
      // Each hint is applied before the next is asked for, since the next search has to see its
      // marks. Clue hints are used up first; once the inference loop starts, clue hints are not
      // asked for again.
      while (auto hint = replay.GetClueHint(false)) {
        std::cout << hint->ToReadableString() << '\n';
        replay.ExecHint(*hint);
      }
      while (auto hint = replay.SerchInferHint()) {
        std::cout << hint->ToReadableString() << '\n';
        replay.ExecHint(*hint);
      }
    }
    // Printed last, after any steps. The exit code is 0 even for -1, so a script has to read the
    // number.
    std::cout << board.TryClear() << '\n';
    return 0;
  };
}

// None leaves the switch for the final return, which also serves a value outside the enumeration.
const char* ResultText(ExactSolver::Result r) {
  switch (r) {
    case ExactSolver::Result::Unique: return "unique";
    case ExactSolver::Result::Multiple: return "multiple";
    case ExactSolver::Result::None: break;
  }
  return "none";
}

// Exit code 0 needs both a unique answer and a match with the stored one; other results of the
// search give 1. Text options are not added, as no puzzle text is printed.
std::function<int()> SetupVerify(CLI::App& app) {
  auto file = std::make_shared<std::string>();
  app.description("decide by exhaustive search whether the clues admit exactly one answer");
  app.add_option("FILE", *file, "game or puzzle record (standard input when absent)");
  return [file] {
    const PuzzleData puzzle(ReadRecord(*file));
    ExactSolver solver(puzzle.answer(), puzzle.clues());
    const ExactSolver::Result result = solver.Solve();
    std::cout << ResultText(result) << '\n';
    if (result != ExactSolver::Result::Unique) return 1;
    // Clues can force a single answer that differs from the one in the record. "unique" is already
    // on standard output by then, so the mismatch goes to standard error and into the exit code.
    if (solver.Solution() != puzzle.answer()) {
      std::cerr << "logicgrid-cli: the clues' only answer is not the stored answer\n";
      return 1;
    }
    return 0;
  };
}

// Nearest-rank percentile for p from 0 to 1. It sorts its own copy, so the caller's order stays.
// With 10 values, p = 0.9 gives 0.9 * 9 + 0.5 = 8.6, index 8; p = 0.5 gives index 5, the upper of
// the two middle values. An empty list answers 0 before size() - 1 could wrap around.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto rank = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(rank, v.size() - 1)];
}

std::function<int()> SetupStats(CLI::App& app) {
  struct Options {
    int level = 0;
    int count = 0;
    int seed = 0;
  };
  auto opt = std::make_shared<Options>();
  app.description("generate puzzles with consecutive seeds and report clue counts, times and checks");
  app.add_option("--level", opt->level, LevelOptionHelp())
      ->required()
      ->check(CLI::Range(0, LogicPuzzle::LevelTable::Last()));
  // The lower bound of 1 matters: the progress bar divides by count, and the last seed is seed +
  // count - 1.
  app.add_option("--count", opt->count, "number of puzzles")->required()->check(CLI::Range(1, 10000000));
  app.add_option("--seed", opt->seed, "first seed (default 0)");
  return [opt] {
    const auto size = LogicPuzzle::PuzzleSizeOfLevel(opt->level);
    // The bar redraws itself with carriage returns, so it is shown only when standard error is a
    // terminal.
    const bool progress = isatty(STDERR_FILENO) != 0;
    std::vector<double> clues;
    std::vector<double> millis;
    int solved = 0;
    int unique = 0;
    // Indexed directly by the star rating, which therefore has to stay within 0 to 5; the report
    // prints entries 1 to 5.
    int stars[6] = {};
    std::vector<double> scores, clueSteps, comparisons, eliminations, chains;
    for (int k = 0; k < opt->count; ++k) {
      // The sum is unsigned so that it wraps instead of overflowing: seed 2147483647 with k = 1
      // becomes -2147483648.
      LogicPuzzle::RandomizerXorshift rnd(
          static_cast<int>(static_cast<unsigned>(opt->seed) + static_cast<unsigned>(k)));
      // Only the construction of the puzzle lies between the two clock readings; solving and
      // rating are not timed.
      const auto start = std::chrono::steady_clock::now();
      const PuzzleData puzzle(size.categories, size.items, rnd);
      const auto stop = std::chrono::steady_clock::now();
      millis.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
      clues.push_back(static_cast<double>(puzzle.clues().size()));
      // A new grid for each puzzle, because TryClear works on the grid itself; a negative result
      // counts as not solved.
      LogicGrid board(opt->level, puzzle);
      if (board.TryClear() >= 0) ++solved;
      const auto rating = LogicPuzzle::Difficulty::Rate(puzzle, opt->level);
      ++stars[rating.stars];
      scores.push_back(rating.score);
      clueSteps.push_back(rating.clueSteps);
      comparisons.push_back(rating.comparisons);
      eliminations.push_back(rating.eliminations);
      chains.push_back(rating.chains);
      ExactSolver solver(puzzle.answer(), puzzle.clues());
      // The same two conditions as in verify; Solution() is read only once the search has said
      // Unique.
      if (solver.Solve() == ExactSolver::Result::Unique && solver.Solution() == puzzle.answer()) ++unique;
      // Draws on every 16th puzzle and on the last, so the bar ends full: with 100 puzzles at k =
      // 0, 16, ... 96 and 99.
      if (progress && (k % 16 == 0 || k + 1 == opt->count)) {
        const int width = 40;
        // At k = 49 of 100 this is 50 * 40 / 100 = 20 marks. It stays within 0 to 40, so the
        // padding length is never negative, and the product reaches at most 400,000,000, which
        // fits an int.
        const int done = (k + 1) * width / opt->count;
        std::fprintf(stderr, "\r[%s%s] %d/%d", std::string(done, '#').c_str(), std::string(width - done, ' ').c_str(),
                     k + 1, opt->count);
        std::fflush(stderr);
      }
    }
    if (progress) std::fprintf(stderr, "\n");
    // The last seed is computed with the same wrapping as in the loop: seed 5 and count 10 give
    // 14.
    std::printf("level %d (%d categories x %d items), %d puzzles, seeds %d to %d\n", opt->level, size.categories,
                size.items, opt->count, opt->seed, static_cast<int>(static_cast<unsigned>(opt->seed) + opt->count - 1));
    std::printf("clues: min %.0f, median %.0f, max %.0f\n", Percentile(clues, 0), Percentile(clues, 0.5),
                Percentile(clues, 1));
    std::printf("generation time (ms): median %.3f, p99 %.3f\n", Percentile(millis, 0.5), Percentile(millis, 0.99));
    std::printf("solved by TryClear: %d of %d\n", solved, opt->count);
    std::printf("unique by exact search: %d of %d\n", unique, opt->count);
    std::printf("difficulty: 1 star %d, 2 stars %d, 3 stars %d, 4 stars %d, 5 stars %d\n", stars[1], stars[2], stars[3],
                stars[4], stars[5]);
    std::printf("solve steps (median): clue %.0f, comparison %.0f, elimination %.0f, chain %.0f; score median %.0f\n",
                Percentile(clueSteps, 0.5), Percentile(comparisons, 0.5), Percentile(eliminations, 0.5),
                Percentile(chains, 0.5), Percentile(scores, 0.5));
    std::printf("difficulty score: p10 %.0f p30 %.0f p50 %.0f p70 %.0f p90 %.0f\n", Percentile(scores, 0.1),
                Percentile(scores, 0.3), Percentile(scores, 0.5), Percentile(scores, 0.7), Percentile(scores, 0.9));
    return 0;
  };
}

// Defined for their constructors, which add the commands to Commands(). Within this file they run
// from top to bottom, so the subcommands are added to the app in this order.
const CommandRegistrar generateCommand("generate", SetupGenerate);
const CommandRegistrar hintCommand("hint", SetupHint);
const CommandRegistrar solveCommand("solve", SetupSolve);
const CommandRegistrar verifyCommand("verify", SetupVerify);
const CommandRegistrar statsCommand("stats", SetupStats);

}  // namespace
}  // namespace LogicGridCli
