// Colour conversion: records, byte arrays, "rgb(...)"/"rgba(...)" and HTML colours.
#include <array>

#include "base/json/json_operation.h"
#include "base/text_codec.h"

namespace Orvek::Utility {

namespace {

// Splits the text between "rgb(" / "rgba(" and the last character at ",". The last
// character is dropped whatever it is.
bool ColorParts(const std::string& text, std::size_t prefix, std::size_t want, std::array<float, 4>& out) {
  // At least one character must follow the prefix, or the length subtraction below would wrap
  // around. A bare "rgb(" has size 4, less than 5, and is refused.
  if (text.size() < prefix + 1) return false;
  std::string_view body(text.data() + prefix, text.size() - prefix - 1);
  std::size_t count = 0;
  std::size_t start = 0;
  // Runs one step past the end so that the last part, which has no comma after it, is closed too:
  // "255,0,0" ends its parts at i = 3, 5 and 7.
  for (std::size_t i = 0; i <= body.size(); ++i) {
    if (i < body.size() && body[i] != ',') continue;
    // Checked before the store, so a surplus part fails instead of being written past the wanted
    // count.
    if (count == want) return false;
    std::string part(body.substr(start, i - start));
    auto byte = static_cast<std::uint8_t>(JsonOperation::objectToInt(JsonValue(std::move(part)), 0));
    out[count++] = static_cast<float>(byte) / 255.0f;
    start = i + 1;
  }
  return count == want;
}

}  // namespace

Rgba JsonOperation::objectToColor(const JsonValue& value, Rgba defaultValue) {
  switch (value.Type()) {
    case JsonType::Rgba: return *value.TryGet<Rgba>();
    case JsonType::Rgba8: {
      const Rgba8& c = *value.TryGet<Rgba8>();
      return Rgba{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
    }
    case JsonType::Array: {
      const JsonArray& a = *value.TryGet<JsonArray>();
      // Starting from the default lets a short array override only its leading channels: [255, 0]
      // sets r to 1 and g to 0 and keeps the default b and a. Entries after the fourth are
      // ignored.
      Rgba r = defaultValue;
      float* components[] = {&r.r, &r.g, &r.b, &r.a};
      std::size_t n = a.Count() < 4 ? a.Count() : 4;
      for (std::size_t i = 0; i < n; ++i) *components[i] = static_cast<float>(objectToInt(a[i], 0)) / 255.0f;
      return r;
    }
    case JsonType::String: {
      const std::string& s = *value.TryGet<std::string>();
      std::array<float, 4> parts{};
      if (s.starts_with("rgb(")) {
        if (!ColorParts(s, 4, 3, parts)) return defaultValue;
        return Rgba{parts[0], parts[1], parts[2], 1.0f};
      }
      if (s.starts_with("rgba(")) {
        if (!ColorParts(s, 5, 4, parts)) return defaultValue;
        return Rgba{parts[0], parts[1], parts[2], parts[3]};
      }
      // Reached only without either prefix; a malformed "rgb(" text has already returned the
      // default.
      if (auto parsed = Orvek::Platform::ParseHtmlColor(s)) return *parsed;
      return defaultValue;
    }
    default: return defaultValue;
  }
}

}  // namespace Orvek::Utility
