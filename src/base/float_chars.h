#pragma once
// Floating-point to_chars/from_chars for the number writers and readers. Where the
// standard library has them these are the standard calls; where it lacks them (the
// browser build's libc++) the same texts come from the C library: the precision form
// of to_chars is defined as printf's, strtod/strtof round correctly, and the shortest
// form is the first precision that reads back to the same value.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>
#include <version>

namespace Orvek::Utility::FloatChars {

// The C library's forms, in every build (tests compare them with the standard's).
namespace Portable {

inline std::to_chars_result Copy(char* first, char* last, const char* text, int n) {
  if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
  std::char_traits<char>::copy(first, text, static_cast<std::size_t>(n));
  return {first + n, std::errc()};
}

template <class Real>
std::to_chars_result General(char* first, char* last, Real v, int precision) {
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
  return Copy(first, last, buf, n < static_cast<int>(sizeof buf) ? n : -1);
}

inline std::to_chars_result ShortestScientific(char* first, char* last, double v) {
  char buf[64];
  int n = 0;
  for (int digits = 0; digits <= 16; ++digits) {
    n = std::snprintf(buf, sizeof buf, "%.*e", digits, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return Copy(first, last, buf, n);
}

// Takes what from_chars takes in its general format (the callers have checked the
// syntax); out of range as from_chars reports it, v untouched then.
template <class Real>
std::from_chars_result Parse(const char* first, const char* last, Real& v) {
  const std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  const Real r = sizeof(Real) == sizeof(float) ? static_cast<Real>(std::strtof(text.c_str(), &end))
                                               : static_cast<Real>(std::strtod(text.c_str(), &end));
  const auto used = static_cast<std::size_t>(end - text.c_str());
  if (used == 0) return {first, std::errc::invalid_argument};
  // strtod reports ERANGE for denormals too; from_chars only for an overflow or an
  // underflow to zero.
  if (errno == ERANGE && (r == 0 || r > std::numeric_limits<Real>::max() || r < -std::numeric_limits<Real>::max()))
    return {first + used, std::errc::result_out_of_range};
  v = r;
  return {first + used, std::errc()};
}

}  // namespace Portable

#if defined(__cpp_lib_to_chars)

template <class Real>
std::to_chars_result General(char* first, char* last, Real v, int precision) {
  return std::to_chars(first, last, v, std::chars_format::general, precision);
}
inline std::to_chars_result ShortestScientific(char* first, char* last, double v) {
  return std::to_chars(first, last, v, std::chars_format::scientific);
}
template <class Real>
std::from_chars_result Parse(const char* first, const char* last, Real& v) {
  return std::from_chars(first, last, v);
}

#else

using Portable::General;
using Portable::Parse;
using Portable::ShortestScientific;

#endif

}  // namespace Orvek::Utility::FloatChars
