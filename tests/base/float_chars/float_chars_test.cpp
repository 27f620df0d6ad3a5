// The C-library forms the browser build uses give the standard library's texts and
// values byte for byte: the JSON number forms must not depend on the build.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/float_chars.h"

using namespace Orvek::Utility;

namespace {
// Covers both zeros, the smallest subnormal, the smallest normal and the largest double, values
// near the switch to exponent form, and 9007199254740993, which is 2^53 + 1 and has no exact
// double.
const double kDoubles[] = {0.0,
                           -0.0,
                           1.0,
                           0.1,
                           1.0 / 3,
                           2.0 / 3,
                           123456789012345.0,
                           1e15,
                           999999999999999.5,
                           0.000123456789,
                           1e-5,
                           5e-324,
                           2.2250738585072014e-308,
                           1.7976931348623157e308,
                           -42.125,
                           3.14159265358979,
                           0.30000000000000004,
                           9007199254740993.0,
                           1e21,
                           1e22,
                           123.456e-7};

// Formats into a local buffer and copies out just the written part, since the functions return an
// end pointer and add no terminator. The caller names Real explicitly, which also selects the
// matching overload of f.
template <class Real, class F>
std::string Text(F f, Real v, int digits) {
  char buf[64];
  auto r = f(buf, buf + sizeof buf, v, digits);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}
}  // namespace

TEST(FloatChars, PortableFormsMatchTheStandardLibrary) {
  for (double d : kDoubles) {
    // Seventeen significant digits are enough to tell any two doubles apart; one digit forces the
    // heaviest rounding.
    for (int digits : {1, 7, 15, 17}) {
      EXPECT_EQ((Text<double>(FloatChars::Portable::General<double>, d, digits)),
                (Text<double>(FloatChars::General<double>, d, digits)))
          << d << " @" << digits;
      const float f = static_cast<float>(d);
      // Doubles beyond the float range, such as 1.7976931348623157e308, turn into infinity when
      // narrowed and are left out of the float comparison.
      if (std::isfinite(f)) {
        EXPECT_EQ((Text<float>(FloatChars::Portable::General<float>, f, digits)),
                  (Text<float>(FloatChars::General<float>, f, digits)))
            << f << " @" << digits;
      }
    }
    char a[64], b[64];
    // The strings are built from the returned end pointers, so a difference in length fails as
    // well as one in digits.
    auto pa = FloatChars::Portable::ShortestScientific(a, a + sizeof a, d);
    auto pb = FloatChars::ShortestScientific(b, b + sizeof b, d);
    EXPECT_EQ(std::string(a, pa.ptr), std::string(b, pb.ptr)) << d;
  }
}

TEST(FloatChars, PortableParseMatchesTheStandardLibrary) {
  const char* texts[] = {"0", "1", "-2.5", "0.1", "3.4028235e38", "1e-40", "123456789.123456789",
                         "1E10", "4.9e-324", "2.2250738585072014e-308", "1.7976931348623157e308", "7.0e-46", "1e-400", "1e400"};
  for (const char* t : texts) {
    const std::string s = t;
    double d1 = -1, d2 = -1;
    auto r1 = FloatChars::Portable::Parse(s.data(), s.data() + s.size(), d1);
    auto r2 = FloatChars::Parse(s.data(), s.data() + s.size(), d2);
    EXPECT_EQ(r1.ec, r2.ec) << t;
    // The end pointers must agree even when parsing fails, because a caller uses them to tell how
    // much text was consumed.
    EXPECT_EQ(r1.ptr, r2.ptr) << t;
    // After a range error such as 1e400 the values are not compared, only the error code and the
    // end pointer.
    if (r2.ec == std::errc()) {
      EXPECT_EQ(d1, d2) << t;
    }
  }
  // Floats: the range errors too, since the reader retries those as doubles.
  for (const char* t : {"0.1", "3.4028235e38", "16777217", "1e-40", "1e39", "-1e39", "1.17549435e-38", "1e-50"}) {
    // Among the float texts, 16777217 is 2^24 + 1, halfway between two floats. 1e39 lies above the
    // float range and 1e-50 below the smallest subnormal, though both are ordinary doubles.
    const std::string s = t;
    float f1 = -1, f2 = -1;
    auto r1 = FloatChars::Portable::Parse(s.data(), s.data() + s.size(), f1);
    auto r2 = FloatChars::Parse(s.data(), s.data() + s.size(), f2);
    EXPECT_EQ(r1.ec, r2.ec) << t;
    if (r2.ec == std::errc()) {
      EXPECT_EQ(f1, f2) << t;
    }
  }
}
