// Arbitrary bytes read as JSON. Malformed text must end in a ParseError; an accepted
// tree must go through every writer and a deep copy, and its compact text must read
// back to a tree that writes the same text again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/format.h"
#include "base/json/json_operation.h"
#include "base/json/json_reader.h"

using Orvek::Utility::JsonArray;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonOperation;
using Orvek::Utility::JsonValue;

namespace {

// What the compact writer does not carry through a second read unchanged: negative
// zero is written "-0", as every integral double is written without a point, and
// reads back as the integer 0.
struct Limits {
  bool negativeZero = false;
};

Limits Survey(const JsonValue& root) {
  Limits limits;
  std::vector<JsonValue> pending{root};
  while (!pending.empty()) {
    const JsonValue v = std::move(pending.back());
    pending.pop_back();
    if (const auto* d = v.TryGet<double>()) {
      if (*d == 0 && std::signbit(*d)) limits.negativeZero = true;
    } else if (const auto* a = v.TryGet<JsonArray>()) {
      for (const auto& e : *a) pending.push_back(e);
    } else if (const auto* o = v.TryGet<JsonObject>()) {
      for (const auto& [key, e] : *o) pending.push_back(e);
    }
  }
  return limits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  JsonValue value;
  try {
    value = Orvek::Platform::ReadJson(text);
  } catch (const Orvek::Utility::ParseError& e) {
    if (e.Offset() > size) __builtin_trap();
    return 0;
  }

  static_cast<void>(JsonOperation::objectToFormatJson(value));
  static_cast<void>(JsonOperation::objectToFormatJsonFistComma(value));
  static_cast<void>(JsonOperation::objectToYaml(value));
  const std::string compact = JsonOperation::objectToJson(value);
  if (JsonOperation::objectToJson(JsonOperation::copyObject(value)) != compact) __builtin_trap();

  const Limits limits = Survey(value);
  JsonValue again;
  try {
    again = Orvek::Platform::ReadJson(compact);
  } catch (const Orvek::Utility::ParseError&) {
    __builtin_trap();
  }
  const std::string rewritten = JsonOperation::objectToJson(again);
  if (rewritten != compact) {
    // After one more pass the text must be settled even where negative zero changed it.
    if (!limits.negativeZero) __builtin_trap();
    if (JsonOperation::objectToJson(Orvek::Platform::ReadJson(rewritten)) != rewritten) __builtin_trap();
  }
  return 0;
}
