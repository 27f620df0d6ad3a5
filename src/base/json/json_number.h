#pragma once
// A JSON number literal to the nearest double (ties to even), whatever the C locale.
#include <string_view>

namespace Orvek::Utility {

// literal is a well-formed JSON number. A value beyond the range of a double gives an
// infinity; one below it gives zero (with the literal's sign).
double ParseJsonDouble(std::string_view literal);

// The same through the C library's strtod: the path for toolchains without the fast
// converter, kept callable so that both can be compared.
double ParseJsonDoubleWithStrtod(std::string_view literal);

}  // namespace Orvek::Utility
