// The json subcommand: reads JSON from a file or standard input, then writes it back
// in one of the writers' forms, prints the value at a dotted path or a JSON Pointer, or
// applies a patch document and writes the result.
#include <iostream>
#include <stdexcept>
#include <string>

#include "base/errors.h"
#include "base/json/json_operation.h"
#include "base/json/json_patch.h"
#include "base/json/json_pointer.h"
#include "base/json/json_reader.h"
#include "cli_registry.h"

namespace LogicGridCli {
namespace {

using Orvek::Utility::JsonOperation;
using Orvek::Utility::JsonValue;

struct JsonOptions {
  std::string input;
  std::string write = "compact";
  std::string get;
  std::string pointer;
  std::string patch;
};

JsonValue ReadDocument(const std::string& path) {
  const std::string text = ReadInput(path);
  try {
    return Orvek::Platform::ReadJson(text);
  } catch (const Orvek::Utility::ParseError& e) {
    throw std::runtime_error((path.empty() || path == "-" ? std::string("standard input") : path) + ": " +
                             e.what());
  }
}

std::string Written(const JsonValue& value, const std::string& form) {
  if (form == "format") return JsonOperation::objectToFormatJson(value);
  if (form == "firstcomma") return JsonOperation::objectToFormatJsonFistComma(value);
  if (form == "yaml") return JsonOperation::objectToYaml(value);
  return JsonOperation::objectToJson(value);
}

void Print(const JsonValue& value, const std::string& form) {
  std::string text = Written(value, form);
  if (text.empty() || text.back() != '\n') text.push_back('\n');
  std::cout << text;
}

// Applies the operations in order and stops at the first that fails, naming it; the
// result is not written then, so a partly applied patch is never shown as a result.
void ApplyPatch(const JsonValue& doc, const std::string& patchPath) {
  const auto* target = doc.TryGet<Orvek::Utility::JsonObject>();
  if (!target) throw std::runtime_error("the input is not a JSON object (a patch applies to an object)");
  const JsonValue patch = ReadDocument(patchPath);
  const auto* list = patch.TryGet<Orvek::Utility::JsonArray>();
  if (!list) throw std::runtime_error(patchPath + ": a patch document is a JSON array of operations");
  for (std::size_t i = 0; i < list->Count(); ++i) {
    const Orvek::Utility::JsonArray one{(*list)[i]};
    if (!Orvek::Utility::JsonPatch::Patch(*target, one, true))
      throw std::runtime_error(patchPath + ": operation " + std::to_string(i) +
                               " failed: " + JsonOperation::objectToJson((*list)[i]));
  }
}

const CommandRegistrar kJson("json", [](CLI::App& app) -> std::function<int()> {
  auto options = std::make_shared<JsonOptions>();
  app.description("read JSON and write it back, print a value at a path or pointer, or apply a patch");
  app.add_option("input", options->input, "JSON file (standard input when absent or -)");
  app.add_option("--write", options->write, "output form")
      ->check(CLI::IsMember({"compact", "format", "firstcomma", "yaml"}));
  auto* get = app.add_option("--get", options->get, "print the value at a dotted path (null when absent)");
  auto* pointer = app.add_option("--pointer", options->pointer, "print the value at a JSON Pointer (null when absent)");
  auto* patch = app.add_option("--patch", options->patch, "apply a patch document (a file) and write the result");
  get->excludes(pointer)->excludes(patch);
  pointer->excludes(patch);
  return [options, get, pointer, patch]() {
    const JsonValue doc = ReadDocument(options->input);
    if (*get) {
      Print(JsonOperation::get(doc, options->get), options->write);
    } else if (*pointer) {
      Print(Orvek::Utility::JsonPointer::GetValue(doc, options->pointer, JsonValue()), options->write);
    } else {
      if (*patch) ApplyPatch(doc, options->patch);
      Print(doc, options->write);
    }
    return 0;
  };
});

}  // namespace
}  // namespace LogicGridCli
