/*
 * Checks how values become text, both alone through ToText and inside placeholders through
 * FormatList. The tables pair inputs with exact expected strings; bad placeholders must raise
 * FormatError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/errors.h"
#include "base/format.h"

using namespace Orvek::Utility;

// Doubles show at most 15 significant digits and floats 7, so a third prints differently for each
// type. Exponent form starts at 1e15 for doubles, at 1e7 for floats, and below 0.0001.
TEST(TextForm, NumbersFollowTheDigitLimits) {
  struct Case {
    JsonValue value;
    const char* text;
  } cases[] = {
      {2.0, "2"},
      {0.1, "0.1"},
      {1e15, "1E+15"},
      {1e14, "100000000000000"},
      {0.00001, "1E-05"},
      {0.0001, "0.0001"},
      {1.0 / 3.0, "0.333333333333333"},
      {1.0f / 3.0f, "0.3333333"},
      {1e7f, "1E+07"},
      {1234567.0f, "1234567"},
      {-2.5f, "-2.5"},
      {true, "True"},
      {false, "False"},
      {-42, "-42"},
      {JsonValue(std::numeric_limits<long>::min()), "-9223372036854775808"},
      {std::nan(""), "NaN"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
      {"text", "text"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToText(c.value), c.text) << c.text;
}

TEST(Format, Placeholders) {
  struct Case {
    const char* format;
    std::vector<JsonValue> args;
    const char* out;
  } cases[] = {
      {"Save IO Error : {0}", {"disk"}, "Save IO Error : disk"},
      {"{1}{0}", {"a", "b"}, "ba"},
      {"[{0,5}]", {42}, "[   42]"},
      {"[{0,-5}]", {42}, "[42   ]"},
      {"{0:00}:{1:00}", {3, 7}, "03:07"},
      {"{0:D2}", {5}, "05"},
      {"{0:D3}", {-5}, "-005"},
      {"{0:F2}", {2.675}, "2.67"},
      {"{0:F2}", {0.125}, "0.13"},
      {"{0:F1}", {-0.04}, "0.0"},
      {"{0:F0}", {2.5}, "3"},
      {"{0:N0}", {1234567}, "1,234,567"},
      {"{0:X}", {255}, "FF"},
      {"{0:X}", {-1}, "FFFFFFFF"},
      {"{0:G}", {0.5}, "0.5"},
      {"{0:E2}", {1234.5}, "1.23E+003"},
      {"{0:0.00}", {3.14159}, "3.14"},
      {"{0:#,##0}", {1234}, "1,234"},
      {"{0:#.#}", {0.0}, ""},
      {"{0:00}", {-3}, "-03"},
      {"{{{0}}}", {1}, "{1}"},
      {"{0:P1}", {0.256}, "25.6 %"},
  };
  // Halves round away from zero, judged on the stored value: 0.125 is exact and gives 0.13, while
  // 2.675 is stored slightly lower and gives 2.67. A negative number that rounds to zero loses its
  // sign.
  for (const auto& c : cases) EXPECT_EQ(FormatList(c.format, c.args), c.out) << c.format;
}

TEST(Format, MalformedPlaceholdersRaise) {
  // One argument is passed, so {1} fails for its index and not its syntax.
  for (const char* f : {"{", "}", "{x}", "{0", "{0,}", "{1}", "{0:{}}", "a}b"})
    EXPECT_THROW(FormatList(f, {1}), FormatError) << f;
  // D takes integers only.
  EXPECT_THROW(FormatList("{0:D2}", {1.5}), FormatError);
}
