// Arbitrary bytes read by the reader and by the reference it replaced: both accept with
// the same tree (kinds, bits of every double, key order), or both reject at the same
// byte offset.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/json/json_reader.h"
#include "support/reference_json_reader.h"

using Orvek::Utility::JsonArray;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonValue;

namespace {

// Nesting is bounded by the readers' depth limit, so recursion stays shallow.
bool Same(const JsonValue& a, const JsonValue& b) {
  if (a.Type() != b.Type()) return false;
  if (const auto* d = a.TryGet<double>())
    return std::bit_cast<std::uint64_t>(*d) == std::bit_cast<std::uint64_t>(b.Get<double>());
  if (const auto* x = a.TryGet<JsonArray>()) {
    const JsonArray& y = b.AsArray();
    if (x->Count() != y.Count()) return false;
    for (std::size_t i = 0; i < x->Count(); ++i)
      if (!Same((*x)[i], y[i])) return false;
    return true;
  }
  if (const auto* x = a.TryGet<JsonObject>()) {
    const JsonObject& y = b.AsObject();
    if (x->Count() != y.Count()) return false;
    for (std::size_t i = 0; i < x->Count(); ++i) {
      const auto& [ka, va] = x->EntryAt(i);
      const auto& [kb, vb] = y.EntryAt(i);
      if (ka != kb || !Same(va, vb)) return false;
    }
    return true;
  }
  return a == b;
}

template <class Read>
std::optional<JsonValue> Try(Read read, std::string_view text, std::size_t& offset) {
  try {
    return read(text);
  } catch (const Orvek::Utility::ParseError& e) {
    offset = e.Offset();
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t offset = 0, referenceOffset = 0;
  const auto tree = Try([](std::string_view t) { return Orvek::Platform::ReadJson(t); }, text, offset);
  const auto reference = Try([](std::string_view t) { return ReferenceJson::ReadJson(t); }, text, referenceOffset);
  if (tree.has_value() != reference.has_value()) __builtin_trap();
  if (tree ? !Same(*tree, *reference) : offset != referenceOffset) __builtin_trap();
  return 0;
}
