/*
 * Starts the command-line tool, hands control to the chosen subcommand and turns the outcome into
 * an exit code. Registrars fill Commands() before main begins; Run then calls each setup to
 * declare its options and keeps the returned callback beside its subcommand. After the parse it
 * runs the callback of the subcommand that was given, or prints the help when there was none.
 * Standard output is closed after Run, because a write can fail as late as the flush.
 */
#include <cstdio>
#include <iostream>

#include "base/errors.h"
#include "cli_output.h"
#include "cli_registry.h"
#include "platform/file_read.h"

namespace LogicGridCli {

std::vector<RegisteredCommand>& Commands() {
  // Built on the first call, so a registrar in another source file can use it whatever the order
  // of static initialisation.
  static std::vector<RegisteredCommand> commands;
  return commands;
}

CommandRegistrar::CommandRegistrar(std::string name, CommandSetup setup) {
  Commands().push_back({std::move(name), std::move(setup)});
}

std::string ReadInput(const std::string& path) {
  std::string text;
  const bool standardInput = path.empty() || path == "-";
  const std::string name = standardInput ? std::string("standard input") : path;
  // Only a regular file is opened by name (a FIFO or device could block or never end);
  // standard input may be a pipe. Either way at most kMaxInputBytes are read.
  const Orvek::Platform::FileReadResult read =
      standardInput ? Orvek::Platform::ReadDescriptor(0, name, kMaxInputBytes, text)
                    : Orvek::Platform::ReadRegularFile(path, kMaxInputBytes, text);
  if (!read.ok()) throw Orvek::Utility::IOError("cannot read " + name + ": " + read.message);
  return text;
}

}  // namespace LogicGridCli

namespace {

int Run(int argc, char** argv) {
  CLI::App app{"logicgrid-cli: puzzle tool for logic-grid puzzles (generate, solve, verify, JSON utilities)"};
  app.set_version_flag("--version", std::string("logicgrid-cli ") + LOGICGRID_VERSION);
  app.require_subcommand(0, 1);

  std::vector<std::pair<CLI::App*, std::function<int()>>> runs;
  for (auto& cmd : LogicGridCli::Commands()) {
    auto* sub = app.add_subcommand(cmd.name);
    runs.emplace_back(sub, cmd.setup(*sub));
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
    std::fprintf(stderr, "logicgrid-cli: %s (see --help)\n", e.what());
    return LogicGridCli::kExitBadInput;
  }
  try {
    for (auto& [sub, run] : runs)
      if (sub->parsed()) return run();
  } catch (const LogicGridCli::CannotWrite& e) {
    // CannotWrite derives from std::runtime_error, so its handler stands first; the general one
    // would answer 2 instead of 1.
    std::fprintf(stderr, "logicgrid-cli: %s\n", e.what());
    return LogicGridCli::kExitCouldNotRun;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "logicgrid-cli: %s\n", e.what());
    return LogicGridCli::kExitBadInput;
  }
  std::cout << app.help();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  LogicGridCli::GuardStandardStreams();
  const int code = Run(argc, argv);
  try {
    LogicGridCli::FinishStandardOutput();
  } catch (const LogicGridCli::CannotWrite& e) {
    // Lost output outranks the command's own result: a 0 from Run becomes 1 here.
    std::fprintf(stderr, "logicgrid-cli: %s\n", e.what());
    return LogicGridCli::kExitCouldNotRun;
  }
  return code;
}
