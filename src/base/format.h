#pragma once
// Composite formatting ("{0}", "{1,5}", "{0,-5}", "{0:00}", "{0:D2}", "{0:F2}", "{{", "}}")
// and the text form of values, with "." as the decimal separator whatever the locale.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/json/json_value.h"

namespace Orvek::Utility {

// The text form of a value: a string is itself, booleans "True"/"False", integers in
// decimal, 32-bit floats with up to 7 and doubles with up to 15 significant digits
// ("2", "0.1", "1E+15", "1E-05"), NaN and infinities as "NaN", "Infinity", "-Infinity".
std::string ToText(const JsonValue& value);
std::string FloatToText(float value);
std::string DoubleToText(double value);

// One value with a format specifier: standard ("D2", "F2", "N0", "G", "G7", "E3", "X4",
// "P1") or custom ("00", "0.00", "#,##0", "#.#"). An empty specifier gives ToText.
// A specifier that does not apply to the value (e.g. "D" on a double) raises FormatError.
std::string FormatValue(const JsonValue& value, std::string_view spec);

// Composite formatting over a list of values. A malformed placeholder or an index
// beyond the list raises FormatError.
std::string FormatList(std::string_view format, const std::vector<JsonValue>& args);

namespace detail {
template <class T>
JsonValue FormatArg(const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    return JsonValue(v);
  } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, unsigned char>) {
    return JsonValue(static_cast<long long>(v));
  } else if constexpr (std::is_same_v<T, char>) {
    return JsonValue(std::string(1, v));
  } else {
    return JsonValue(v);
  }
}
}  // namespace detail

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  return FormatList(format, std::vector<JsonValue>{detail::FormatArg(args)...});
}

}  // namespace Orvek::Utility
