// The print subcommand: a puzzle as an A4 PDF or SVG page.
#include <memory>
#include <optional>
#include <string>

#include "cli_output.h"
#include "cli_registry.h"
#include "platform/resource_store.h"
#include "print/puzzle_printer.h"
#include "puzzle/difficulty.h"
#include "puzzle/level_table.h"
#include "puzzle/logic_grid.h"
#include "storage/text_data.h"

namespace LogicGridCli {
namespace {

std::function<int()> SetupPrint(CLI::App& app) {
  struct Options {
    int level = 0;
    std::optional<int> seed;
    std::string code;
    std::string lang = "en";
    std::string resources;
    std::string format = "pdf";
    std::string output;
    bool solution = false;
  };
  // Shared ownership keeps the fields alive after SetupPrint returns: CLI11 writes into them
  // during the parse, and the callback reads them later.
  auto opt = std::make_shared<Options>();
  app.description("print a puzzle on an A4 page (PDF or SVG)");
  auto* level =
      app.add_option("--level", opt->level, LevelOptionHelp())->check(CLI::Range(0, LogicPuzzle::LevelTable::Last()));
  auto* seed = app.add_option("--seed", opt->seed, "seed of the xorshift source (default: the clock)");
  // The parser refuses a seed without --level; the exclusions below keep --code apart from both,
  // since a code already carries level and seed.
  seed->needs(level);
  auto* code = app.add_option("--code", opt->code, "a puzzle code (instead of --level and --seed)");
  code->excludes(level)->excludes(seed);
  app.add_option("--lang", opt->lang, "text language (en or jp)")->check(CLI::IsMember({"en", "jp"}));
  app.add_option("--resources", opt->resources, "resource folder (holds Data/text.json)");
  app.add_flag("--solution", opt->solution, "add a page with the answer");
  app.add_option("--format", opt->format, "pdf (default) or svg")->check(CLI::IsMember({"pdf", "svg"}));
  app.add_option("-o,--output", opt->output, "the file to write")->required();
  return [opt, level, code] {
    // Neither option is marked required, as one of the two will do. Without this test the level
    // would keep its default 0 and a puzzle nobody asked for would be printed.
    if (level->count() == 0 && code->count() == 0) throw CLI::RequiredError("--level or --code");
    if (!opt->resources.empty()) UseResourceFolder(opt->resources);
    Orvek::TextData::SetLanguage(opt->lang);
    const LogicPuzzle::PuzzleCode named = PuzzleCodeOf(opt->code, opt->level, opt->seed);
    const LogicPuzzle::PuzzleData puzzle = named.MakePuzzle();
    const LogicPuzzle::LogicGrid board(named.Level(), puzzle);
    LogicPuzzle::PuzzlePrinter::Options print;
    print.format =
        opt->format == "svg" ? LogicPuzzle::PuzzlePrinter::Format::Svg : LogicPuzzle::PuzzlePrinter::Format::Pdf;
    print.solution = opt->solution;
    print.verticalLabels = opt->lang == "jp";
    // Set even when the clock gave the seed, so the printer gets the code that names this very
    // puzzle.
    print.code = named.ToString();
    print.stars = LogicPuzzle::Difficulty::Rate(puzzle, named.Level()).stars;
    // Render finishes before the output is touched, so an exception up to that point leaves an
    // existing file as it was.
    WriteOutputFile(opt->output, LogicPuzzle::PuzzlePrinter::Render(board, print));
    return 0;
  };
}

const CommandRegistrar printCommand("print", SetupPrint);

}  // namespace
}  // namespace LogicGridCli
