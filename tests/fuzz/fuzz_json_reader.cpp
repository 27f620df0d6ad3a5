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

#include "platform/json_reader.h"
#include "utility/errors.h"
#include "utility/format.h"
#include "utility/json/json_operation.h"

using Orvek::Utility::JsonArray;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonOperation;
using Orvek::Utility::JsonValue;

namespace {

// What the compact writer is known not to carry through a second read: it writes
// control characters other than tab, line feed and carriage return unescaped (which no
// JSON reader takes), a double whose 15-digit form rounds past the double range, and
// negative zero as "-0", which reads back as the integer 0.
struct Limits {
  bool rawControl = false;
  bool roundsOutOfRange = false;
  bool negativeZero = false;
};

void NoteString(const std::string& s, Limits& limits) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') limits.rawControl = true;
}

Limits Survey(const JsonValue& root) {
  Limits limits;
  std::vector<JsonValue> pending{root};
  while (!pending.empty()) {
    const JsonValue v = std::move(pending.back());
    pending.pop_back();
    if (const auto* s = v.TryGet<std::string>()) {
      NoteString(*s, limits);
    } else if (const auto* d = v.TryGet<double>()) {
      if (*d == 0 && std::signbit(*d)) limits.negativeZero = true;
      if (std::isinf(std::strtod(Orvek::Utility::DoubleToText(*d).c_str(), nullptr))) limits.roundsOutOfRange = true;
    } else if (const auto* a = v.TryGet<JsonArray>()) {
      for (const auto& e : *a) pending.push_back(e);
    } else if (const auto* o = v.TryGet<JsonObject>()) {
      for (const auto& [key, e] : *o) {
        NoteString(key, limits);
        pending.push_back(e);
      }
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
    if (limits.rawControl || limits.roundsOutOfRange) return 0;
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
