/*
 * Turns command-line text into checked values, and a failed parse into one line on standard error
 * with the usage exit code. The validators are closures that CLI11 calls during parsing: an empty
 * return accepts the text, anything else is the error message. Numbers and window sides share
 * ParseWhole, and WindowSizeValue accepts exactly what ParseWindowSize reads, so a caller can
 * parse an accepted size again and rely on a result. ParseCommandLine runs the parser and words
 * the outcome.
 */
#include "command_line.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace LogicGridGame {
namespace {

// The whole text has to be the number: "12a", " 12" and "+12" are refused, as is a value beyond
// long long. "-5" is read as a number and left to the callers' range checks.
std::optional<long long> ParseWhole(std::string_view text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

using PathTest = bool (*)(const std::filesystem::path&, std::error_code&);

CLI::Validator ExistingPath(std::string kind, PathTest test) {
  return CLI::Validator(
      [kind, test](std::string& text) -> std::string {
        // With an error_code, a path that can't be examined counts as missing instead of throwing.
        std::error_code ec;
        if (test(text, ec)) return {};
        return "no " + kind + " " + Quoted(text);
      },
      "");
}

}  // namespace

std::optional<WindowSize> ParseWindowSize(const std::string& text) {
  // "540x960" splits at index 3 into 540 and 960. "540x" leaves an empty half and "1x2x3" leaves
  // "2x3", and ParseWhole refuses both.
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return std::nullopt;
  const auto w = ParseWhole(std::string_view(text).substr(0, x));
  const auto h = ParseWhole(std::string_view(text).substr(x + 1));
  if (!w || !h) return std::nullopt;
  // Checked as long long, so the casts to int below can't change a value.
  for (const long long side : {*w, *h})
    if (side < kMinWindowSide || side > kMaxWindowSide) return std::nullopt;
  return WindowSize{static_cast<int>(*w), static_cast<int>(*h)};
}

CLI::Validator WholeNumber(long long min, long long max) {
  return CLI::Validator(
      [min, max](std::string& text) -> std::string {
        const auto value = ParseWhole(text);
        if (value && *value >= min && *value <= max) return {};
        return "wants a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", not " +
               Quoted(text);
      },
      "");
}

CLI::Validator WindowSizeValue() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (ParseWindowSize(text)) return {};
        return "wants a size WxH from " + std::to_string(kMinWindowSide) + "x" + std::to_string(kMinWindowSide) +
               " to " + std::to_string(kMaxWindowSide) + "x" + std::to_string(kMaxWindowSide) +
               " (e.g. 540x960), not " + Quoted(text);
      },
      "");
}

CLI::Validator OneOf(std::vector<std::string> words) {
  return CLI::Validator(
      [words](std::string& text) -> std::string {
        std::string list;
        for (const std::string& w : words) {
          if (w == text) return {};
          list += (list.empty() ? "" : ", ") + w;
        }
        return "wants one of " + list + ", not " + Quoted(text);
      },
      "");
}

CLI::Validator ExistingFolder() {
  return ExistingPath("folder", [](const std::filesystem::path& p, std::error_code& ec) {
    return std::filesystem::is_directory(p, ec);
  });
}

CLI::Validator ExistingFile() {
  return ExistingPath("file", [](const std::filesystem::path& p, std::error_code& ec) {
    return std::filesystem::is_regular_file(p, ec);
  });
}

std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
    std::string message = e.what();
    // Names just the first leftover: "--foo" becomes an unknown option, "foo" or a lone "-" an
    // unexpected argument.
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
      const std::vector<std::string> extras = app.remaining();
      if (!extras.empty()) {
        const std::string& first = extras.front();
        message =
            (first.size() > 1 && first.front() == '-' ? "unknown option " : "unexpected argument ") + Quoted(first);
      }
    }
    for (char& c : message)
      if (c == '\n') c = ' ';
    std::fprintf(stderr, "%s: %s (see --help)\n", app.get_name().c_str(), message.c_str());
    return kExitUsage;
  }
  return std::nullopt;
}

}  // namespace LogicGridGame
