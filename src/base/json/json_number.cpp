#include "base/json/json_number.h"

#include <clocale>
#include <cstdlib>
#include <string>

// The fast converter is a header-only Debian package; a toolchain that cannot see it
// (the browser build) falls back to strtod, which is correctly rounded there too.
#if __has_include(<fast_float/fast_float.h>)
#include <fast_float/fast_float.h>
#define ORVEK_JSON_FAST_FLOAT 1
#endif

namespace Orvek::Utility {

double ParseJsonDoubleWithStrtod(std::string_view literal) {
  // strtod needs a terminated copy (the text after a literal could continue it, as in
  // "0" before "x1") and reads the locale's decimal point.
  std::string copy;
  copy.reserve(literal.size() + 4);
  const char* point = std::localeconv()->decimal_point;
  for (const char c : literal) {
    if (c == '.')
      copy += point;
    else
      copy += c;
  }
  return std::strtod(copy.c_str(), nullptr);
}

double ParseJsonDouble(std::string_view literal) {
#ifdef ORVEK_JSON_FAST_FLOAT
  double value = 0;
  fast_float::from_chars(literal.data(), literal.data() + literal.size(), value);
  return value;
#else
  return ParseJsonDoubleWithStrtod(literal);
#endif
}

}  // namespace Orvek::Utility
