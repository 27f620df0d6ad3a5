#pragma once
// JSON text to a JsonValue tree for the engine's own files (templates, settings, text
// assets): integer literals become int64, every other number a double.
#include <string_view>

#include "utility/json/json_value.h"

#include <nlohmann/json.hpp>
namespace Orvek::Platform {
namespace detail {
inline Utility::JsonValue FromNlohmann(const nlohmann::ordered_json& j) {
  using Utility::JsonArray;
  using Utility::JsonObject;
  using Utility::JsonValue;
  using T = nlohmann::ordered_json::value_t;
  switch (j.type()) {
    case T::boolean: return JsonValue(j.get<bool>());
    case T::string: return JsonValue(j.get<std::string>());
    case T::number_integer:
    case T::number_unsigned: return JsonValue(static_cast<long long>(j.get<std::int64_t>()));
    case T::number_float: return JsonValue(j.get<double>());
    case T::array: {
      JsonArray a;
      for (const auto& e : j) a.Add(FromNlohmann(e));
      return a;
    }
    case T::object: {
      JsonObject o;
      for (auto it = j.begin(); it != j.end(); ++it) o.Set(it.key(), FromNlohmann(it.value()));
      return o;
    }
    default: return {};
  }
}
}  // namespace detail
// Raises on malformed text.
inline Utility::JsonValue ParseJsonText(std::string_view text) {
  return detail::FromNlohmann(nlohmann::ordered_json::parse(text.begin(), text.end()));
}
}  // namespace Orvek::Platform
