#pragma once
// Subcommands of logicgrid-cli register themselves at static initialisation, so each
// command lives in its own file and main.cpp never changes when one is added.
#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/puzzle_code.h"

namespace LogicGridCli {

// Exit code for bad input: one line on standard error, never a crash.
constexpr int kExitBadInput = 2;

// Adds a subcommand to the app. The returned callback runs when it was chosen and
// gives the exit code.
using CommandSetup = std::function<std::function<int()>(CLI::App& app)>;

struct CommandRegistrar {
  CommandRegistrar(std::string name, CommandSetup setup);
};

struct RegisteredCommand {
  std::string name;
  CommandSetup setup;
};
std::vector<RegisteredCommand>& Commands();

// Reads a whole file, or standard input when path is empty or "-". Raises
// Orvek::Utility::IOError with a message naming the file.
std::string ReadInput(const std::string& path);

// The puzzle that --code names, or else --level with --seed (the clock when absent). A bad
// code raises std::runtime_error with one line saying why.
LogicPuzzle::PuzzleCode PuzzleCodeOf(const std::string& code, int level, std::optional<int> seed);

// The help of a --level option, from the level table: "level 0 to 3 (0: 3 x 4, ...)".
std::string LevelOptionHelp();

}  // namespace LogicGridCli
