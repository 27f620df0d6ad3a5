/*
 * Runs the tool: each registered command gets a CLI11 subcommand and its setup before argv is
 * parsed, since the parser has to know the options first, and the callback of the command that was
 * chosen then gives the exit code. Registrars fill Commands() during static initialisation, before
 * main reads it. Parse errors and exceptions from a callback both end as a message on standard
 * error with kExitBadInput; with no command, the help is printed and the code is 0.
 */
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "base/errors.h"
#include "cli_registry.h"

namespace LogicGridCli {

std::vector<RegisteredCommand>& Commands() {
  // Built on first use, so a registrar in any file can run before this file's own statics.
  static std::vector<RegisteredCommand> commands;
  return commands;
}

CommandRegistrar::CommandRegistrar(std::string name, CommandSetup setup) {
  Commands().push_back({std::move(name), std::move(setup)});
}

std::string ReadInput(const std::string& path) {
  if (path.empty() || path == "-") {
    std::ostringstream ss;
    ss << std::cin.rdbuf();
    return ss.str();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Orvek::Utility::IOError("cannot open '" + path + "'");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw Orvek::Utility::IOError("cannot read '" + path + "'");
  return text;
}

}  // namespace LogicGridCli

int main(int argc, char** argv) {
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
  } catch (const std::exception& e) {
    std::fprintf(stderr, "logicgrid-cli: %s\n", e.what());
    return LogicGridCli::kExitBadInput;
  }
  std::cout << app.help();
  return 0;
}
