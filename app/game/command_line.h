#pragma once
// The game's command-line conventions, the same as the tool's: a usage error is one
// line "logicgrid: ..." on standard error naming the problem, and exit code 2; --help
// and --version print to standard output and exit 0. The validators below keep the
// help's placeholder (N, WxH, DIR, FILE) free of CLI11's type suffixes and say in
// their message what was wanted.
#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

namespace LogicGridGame {

constexpr int kExitFailure = 1;  // the game could not run (no display, missing resources)
constexpr int kExitUsage = 2;    // the command line asked for something invalid

struct WindowSize {
  int width = 0;
  int height = 0;
};
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 8192;

// "WxH" (or "WXH"), both sides whole numbers from kMinWindowSide to kMaxWindowSide.
std::optional<WindowSize> ParseWindowSize(const std::string& text);

// A whole number from min to max.
CLI::Validator WholeNumber(long long min, long long max);
// A window size as ParseWindowSize takes it.
CLI::Validator WindowSizeValue();
// One of the given words.
CLI::Validator OneOf(std::vector<std::string> words);
CLI::Validator ExistingFolder();
CLI::Validator ExistingFile();

// Parses argv into app. Answers the exit code when the program stops here (help,
// version, or a usage error already reported as "<program>: ..."), nullopt to go on.
std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv);

}  // namespace LogicGridGame
