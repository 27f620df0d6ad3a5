/*
 * Checks the text that the writers produce from JSON trees: compact, two indented layouts that
 * differ in where the comma goes, and a YAML form. The expected strings are exact, down to tabs,
 * blanks after colons and the order of members. Number formatting gets the most attention: the
 * compact form has to agree with ToText over a large generated set, while the indented and YAML
 * forms round doubles to four decimals. Values that JSON cannot express come out as null in each
 * form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "base/format.h"
#include "base/json/json_operation.h"

using namespace Orvek::Utility;
using J = JsonOperation;

namespace {

// {a: 1, b: [1, 2], c: {d: 'x'}, e: ['x', {f: 0.333333}]}
JsonObject IndentFixture() {
  // The members are chosen for layout: b is a list of numbers that fits on one line, e holds an
  // object and must be broken up, and f has more decimals than the indented writers keep.
  return JsonObject{{"a", 1},
                    {"b", JsonArray{1, 2}},
                    {"c", JsonObject{{"d", "x"}}},
                    {"e", JsonArray{"x", JsonObject{{"f", 0.333333}}}}};
}

}  // namespace

TEST(JsonString, EscapesTheFiveCharactersAndOtherControls) {
  struct Case {
    // std::string instead of a C string, because one case contains a zero byte that would
    // otherwise end the text early.
    std::string in, out;
  } cases[] = {
      {"plain", "\"plain\""},
      {"a\\nb", "\"a\\\\nb\""},  // a backslash and n stay two characters
      {"l\nc\rt\t", "\"l\\nc\\rt\\t\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"\\\"", "\"\\\\\\\"\""},
      {"\f/\x01\x7f", "\"\\u000C/\\u0001\x7f\""},  // controls become \u escapes, DEL stays
      {"\xe3\x81\x82\xc3\xa9", "\"\xe3\x81\x82\xc3\xa9\""},
      {"", "\"\""},
      {std::string("a\0b", 3), "\"a\\u0000b\""},
  };
  for (const auto& c : cases) EXPECT_EQ(J::jsonString(c.in), c.out) << c.in;
}

TEST(CompactJson, DoublesNearTheTopOfTheRangeStayReadable) {
  // Fifteen digits would round these past the largest double.
  EXPECT_EQ(J::objectToJson(1.7976931348623157e308), "1.7976931348623157E+308");
  EXPECT_EQ(J::objectToJson(-std::numeric_limits<double>::max()), "-1.7976931348623157E+308");
  // This value has exactly fifteen digits and lies below the largest double, so it needs no extra
  // digits and prints as given.
  EXPECT_EQ(J::objectToJson(1.79769313486231e308), "1.79769313486231E+308");
}

TEST(Writers, NonFiniteNumbersAreWrittenAsNull) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const JsonObject tree{{"t", JsonValue(static_cast<float>(inf))},
                        {"l", JsonArray{nan, -inf, JsonValue(std::numeric_limits<float>::quiet_NaN()), 1.5}}};
  // float and double are both covered, and ordinary numbers beside them are untouched. In the
  // indented forms below, a list of nulls and numbers still counts as simple and stays on one
  // line.
  EXPECT_EQ(J::objectToJson(tree), R"({"t":null,"l":[null,null,null,1.5]})");
  EXPECT_EQ(J::objectToFormatJson(tree), "{\n\t\"t\": null,\n\t\"l\": [null, null, null, 1.5]\n}");
  EXPECT_EQ(J::objectToFormatJsonFistComma(tree), "{\n\t\"t\": null\n\t,\"l\": [null,null,null,1.5]\n}");
  EXPECT_EQ(J::objectToYaml(tree), "\n  t: null\n  l: [null, null, null, 1.5]");
  // The text form keeps its words; only JSON texts cannot hold them.
  EXPECT_EQ(J::objectToString(JsonValue(inf), ""), ToText(JsonValue(inf)));
}

TEST(CompactJson, WritesTreesWithoutWhiteSpace) {
  JsonValue tree = JsonObject{{"a", 1}, {"b", JsonArray{true, nullptr, "x\"y"}}, {"c", 0.1}, {"d", 2.5f}};
  EXPECT_EQ(J::objectToJson(tree), R"({"a":1,"b":[true,null,"x\"y"],"c":0.1,"d":2.5})");

  struct Case {
    JsonValue value;
    const char* text;
  } cases[] = {
      {nullptr, "null"},
      {JsonObject{}, "{}"},
      {JsonArray{}, "[]"},
      {0.30000000000000004, "0.3"},
      {0.12345, "0.12345"},
      {12.5f, "12.5"},
      {-7L, "-7"},
      {false, "false"},
      {1e15, "1E+15"},
      {1e-5, "1E-05"},
      {JsonValue(static_cast<signed char>(-8)), "-8"},
      {JsonObject{{"k\n", JsonArray{JsonArray{}, JsonObject{}}}}, "{\"k\\n\":[[],{}]}"},
  };
  // Doubles are written with at most fifteen significant digits, which turns 0.30000000000000004
  // into 0.3. From 1e15 up and at 1e-5 the exponent form appears, with a sign and at least two
  // digits.
  for (const auto& c : cases) EXPECT_EQ(J::objectToJson(c.value), c.text);
}

// The writers format numbers on their own; the text must stay that of ToText.
TEST(CompactJson, NumbersMatchTheTextForm) {
  // The seed is fixed, so every run tests the same numbers and a failure can be repeated.
  std::mt19937_64 rng(12345);
  std::vector<double> doubles = {0.0,
                                 -0.0,
                                 1.0 / 3.0,
                                 123456789012345.0,
                                 999999999999999.5,
                                 1e15,
                                 1e-4,
                                 9.99999999999999e-5,
                                 12345678901234.25,  // exact ties at the 15th digit
                                 12345678901234.75,
                                 -1234567890123.125,
                                 99999999999999.95,
                                 0.000099999999999999995,
                                 std::numeric_limits<double>::max(),
                                 std::numeric_limits<double>::denorm_min(),
                                 std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity()};
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t bits = rng();
    double d;
    // Random bits read as a double reach all exponents, including tiny and non-finite values.
    // memcpy is the defined way to reinterpret the bytes.
    std::memcpy(&d, &bits, sizeof d);
    doubles.push_back(d);
    // Bit patterns rarely give everyday magnitudes, so this adds numbers from 0 to about 1003,
    // scaled by powers of two from -40 to 39.
    doubles.push_back(std::ldexp(static_cast<double>(rng() % 1000000) / 997.0, static_cast<int>(rng() % 80) - 40));
  }
  // Decimals of 15 to 17 digits, many ending on a 16th-digit tie, across the range.
  for (int exp = -330; exp <= 308; ++exp) {
    // The first digit is never 0, so the digit count is real. For sixteen digits the last is
    // forced to 5, which puts the decimal midway between two fifteen-digit results. The lowest
    // exponents underflow to zero and the highest may overflow to infinity, which the loop below
    // skips.
    for (int len : {15, 16, 17}) {
      std::string digits;
      for (int k = 0; k < len; ++k) digits += static_cast<char>('0' + (k == 0 ? 1 + rng() % 9 : rng() % 10));
      if (len == 16) digits.back() = '5';
      std::string text = digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exp);
      doubles.push_back(std::strtod(text.c_str(), nullptr));
      // Adds the neighbour one step closer to zero, negated, so that rounding is also tried right
      // beside the tie and with the other sign.
      doubles.push_back(-std::nextafter(doubles.back(), 0.0));
    }
  }
  for (double d : doubles) {
    // Past 1.79769313486231E+308 the writer keeps 17 digits (tested above).
    if (!std::isfinite(d)) continue;  // written as null (tested below)
    if (!(std::fabs(d) > 1.79769313486231e308)) {
      ASSERT_EQ(J::objectToJson(d), ToText(d)) << d;
    }
    float f = static_cast<float>(d);
    // The same number is tried as a float, which has its own text form. Values that are no longer
    // finite are left out because they are written as null.
    if (std::isfinite(f)) {
      ASSERT_EQ(J::objectToJson(f), ToText(f)) << f;
    }
  }
  // The smallest value matters because its positive counterpart does not fit in 64 bits, so a
  // writer that simply negates it would overflow.
  for (std::int64_t v :
       {std::numeric_limits<std::int64_t>::min(), std::int64_t{0}, std::numeric_limits<std::int64_t>::max()})
    EXPECT_EQ(J::objectToJson(JsonValue(static_cast<long long>(v))), std::to_string(v));
}

TEST(FormatJson, TrailingCommaLayout) {
  // A list stays on one line when it holds only numbers, bools or nulls. A string or a container
  // in it puts each element on its own line, as for e.
  EXPECT_EQ(J::objectToFormatJson(IndentFixture(), 0),
            "{\n"
            "\t\"a\": 1,\n"
            "\t\"b\": [1, 2],\n"
            "\t\"c\": {\n"
            "\t\t\"d\": \"x\"\n"
            "\t},\n"
            "\t\"e\": [\n"
            "\t\t\"x\",\n"
            "\t\t{\n"
            "\t\t\t\"f\": 0.3333\n"
            "\t\t}\n"
            "\t]\n"
            "}");

  struct Case {
    JsonValue value;
    const char* text;
  } cases[] = {
      {nullptr, "null"},
      {JsonObject{}, "{}"},
      {JsonArray{}, "[]"},
      {JsonArray{1, nullptr, 2}, "[1, null, 2]"},
      {JsonArray{"a"}, "[\n\t\"a\"\n]"},
      {JsonArray{JsonArray{}}, "[\n\t[]\n]"},
      {0.12345, "0.1235"},
      {-0.12345, "-0.1235"},
      {0.00005, "0.0001"},
      {1.23456, "1.2346"},
      {2.0, "2"},
      {1e300, "1E+300"},        // too large to scale, kept as it is
      {0.333333f, "0.333333"},  // floats are not rounded
      {true, "true"},
  };
  // Doubles are rounded to four decimals with halves going away from zero, so 0.12345 gives 0.1235
  // and -0.12345 gives -0.1235. Trailing zeros are dropped, so 2.0 prints as 2. Empty containers
  // stay on one line, but an empty list inside another list still breaks the outer one.
  for (const auto& c : cases) EXPECT_EQ(J::objectToFormatJson(c.value, 0), c.text);
  // A nested call indents to its depth.
  EXPECT_EQ(J::objectToFormatJson(JsonObject{{"k", 1}}, 2), "{\n\t\t\t\"k\": 1\n\t\t}");
}

TEST(FormatJson, LeadingCommaLayout) {
  // The comma opens the next line here, and one-line lists have no blank after it.
  EXPECT_EQ(J::objectToFormatJsonFistComma(IndentFixture(), 0),
            "{\n"
            "\t\"a\": 1\n"
            "\t,\"b\": [1,2]\n"
            "\t,\"c\": {\n"
            "\t\t\"d\": \"x\"\n"
            "\t}\n"
            "\t,\"e\": [\n"
            "\t\t\"x\"\n"
            "\t\t,{\n"
            "\t\t\t\"f\": 0.3333\n"
            "\t\t}\n"
            "\t]\n"
            "}");

  struct Case {
    JsonValue value;
    const char* text;
  } cases[] = {
      {JsonArray{"a", "b"}, "[\"a\",\"b\"]"},
      {JsonArray{1, nullptr}, "[1,null]"},
      {JsonArray{JsonObject{}, 1}, "[\n\t{}\n\t,1\n]"},
      {JsonObject{}, "{}"},
      {-0.12345, "-0.1235"},
  };
  // Strings alone do not break a list in this layout, unlike the trailing-comma one: ["a","b"]
  // stays on one line. A container does, even an empty one.
  for (const auto& c : cases) EXPECT_EQ(J::objectToFormatJsonFistComma(c.value, 0), c.text);
}

TEST(Yaml, IndentedBlocksAndFlowLists) {
  JsonValue tree = JsonObject{
      {"a", 1}, {"b", JsonArray{1, "x"}}, {"c", JsonObject{{"d", "p, q"}}}, {"e", JsonArray{JsonObject{{"f", true}}}}};
  // A filled object starts with a line break so that it can follow its key directly, which is why
  // the root text begins with one and "c: " keeps its trailing blank. Strings in a one-line list
  // are quoted even when plain, because commas separate the elements there.
  EXPECT_EQ(J::objectToYaml(tree, 0),
            "\n"
            "  a: 1\n"
            "  b: [1, \"x\"]\n"
            "  c: \n"
            "    d: \"p, q\"\n"
            "  e: \n"
            "    - \n"
            "      f: true");

  struct Case {
    JsonValue value;
    const char* text;
  } cases[] = {
      {JsonObject{{"k", "a:b"}}, "\n  k: a:b"},
      {JsonObject{{"k", "a,b"}}, "\n  k: \"a,b\""},
      {JsonObject{{"k\"", "#x"}}, "\n  k\": #x"},  // keys are never quoted
      {JsonObject{}, "{}"},
      {"plain text", "plain text"},
      {"tab\there", "\"tab\\there\""},
      {nullptr, "null"},
      {JsonArray{}, "[]"},
      {JsonArray{0.12345, nullptr}, "[0.1235, null]"},
      {JsonArray{JsonArray{1}, 2}, "\n  - [1]\n  - 2"},
      {0.00005, "0.0001"},
      {false, "false"},
  };
  // Outside one-line lists a string is quoted when it holds a comma or a control character such as
  // a tab, but not for a colon or a hash sign. A list that holds a container becomes a block of "-
  // " entries, in which an inner [1] still stays on one line.
  for (const auto& c : cases) EXPECT_EQ(J::objectToYaml(c.value, 0), c.text);
}
