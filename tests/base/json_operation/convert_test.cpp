/*
 * Checks the JsonOperation converters that turn a loosely typed JsonValue into a number, bool,
 * string, vector or quaternion, and the reverse step that reduces engine types to plain JSON
 * values. Nearly all of them take a fallback, returned for null and for kinds they don't accept;
 * the bool converter throws on unsupported kinds instead. The fallbacks are chosen to stand apart
 * from the converted results, so a table row shows which path was taken. Rows are labelled in
 * failures through objectToJson.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/errors.h"
#include "base/json/json_operation.h"

using namespace Orvek::Utility;
using J = JsonOperation;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// These helpers force the narrow value kinds; a bare literal would be stored as an int, which the
// converters treat differently.
JsonValue I16(int v) { return JsonValue(static_cast<short>(v)); }
JsonValue U8(int v) { return JsonValue(static_cast<unsigned char>(v)); }
JsonValue I8(int v) { return JsonValue(static_cast<signed char>(v)); }

}  // namespace

// The source kind decides what happens out of range. A 64-bit integer keeps its low 32 bits, so
// 4294967297 gives 1; a double is cut toward zero and saturates, with NaN giving 0; a string that
// doesn't fit gives the fallback. Strings may have spaces around the number but not inside, and
// 16-bit and 8-bit kinds are not accepted.
TEST(Converters, ToInt) {
  struct Case {
    JsonValue value;
    std::int32_t expected;
  } cases[] = {
      {nullptr, -99},
      {4294967297L, 1},
      {-1L, -1},
      {2147483648L, std::numeric_limits<std::int32_t>::min()},  // low bits, not saturated
      {2.9, 2},
      {-2.9, -2},
      {1e10, std::numeric_limits<std::int32_t>::max()},
      {-1e10, std::numeric_limits<std::int32_t>::min()},
      {kNaN, 0},
      {-kInf, std::numeric_limits<std::int32_t>::min()},
      {7, 7},
      {-7.5f, -7},
      {I16(5), -99},
      {U8(5), -99},
      {I8(5), -99},
      {" 42 ", 42},
      {"\t-17\n", -17},
      {"+8", 8},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", -99},
      {"4.2", -99},
      {"", -99},
      {"-", -99},
      {"1 2", -99},
      {"0x10", -99},
      {true, -99},
      {JsonArray{1}, -99},
      {JsonObject{}, -99},
      {Vec2{1, 2}, -99},
  };
  for (const auto& c : cases) EXPECT_EQ(J::objectToInt(c.value, -99), c.expected) << J::objectToJson(c.value);
}

// Runs each value through both converters to show where they part. Positive doubles saturate at
// the top of the target type, so 5e9 becomes 4294967295 as unsigned but stays exact as 64-bit. A
// negative integer wraps, while the string "-1" is refused for unsigned; "-0" passes because its
// value is 0.
TEST(Converters, ToUintAndLong) {
  struct Case {
    JsonValue value;
    std::uint32_t asUint;
    std::int64_t asLong;
  } cases[] = {
      {nullptr, 99u, 99},
      {-1L, 4294967295u, -1},
      {4294967297L, 1u, 4294967297L},
      {-1, 4294967295u, -1},
      {-1.5, 4294967295u, -1},
      {-0.5, 0u, 0},
      {-1e12, 2147483648u, -1000000000000L},  // saturates at INT32_MIN, read as unsigned
      {5e9, 4294967295u, 5000000000L},
      {1e30, 4294967295u, std::numeric_limits<std::int64_t>::max()},
      {-1e30, 2147483648u, std::numeric_limits<std::int64_t>::min()},
      {kNaN, 0u, 0},
      {3.99f, 3u, 3},
      {"4294967295", 4294967295u, 4294967295L},
      {"4294967296", 99u, 4294967296L},
      {"-1", 99u, -1},
      {"-0", 0u, 0},
      {"-9223372036854775808", 99u, std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", 99u, 99},
      {"99999999999999999999999", 99u, 99},
      {I16(1), 99u, 99},
      {false, 99u, 99},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(J::objectToUint(c.value, 99u), c.asUint) << J::objectToJson(c.value);
    EXPECT_EQ(J::objectToLong(c.value, 99), c.asLong) << J::objectToJson(c.value);
  }
}

// Numbers are reduced to low bits, strings are range checked: 300 gives 44 as a byte, but "256"
// gives the fallback. For 70000.7 the integer part is 70000, which leaves 4464 in 16 bits and 112
// in 8. The narrow kinds are accepted unevenly: a 16-bit value by all three converters, an
// unsigned byte by the two byte converters, and a signed byte by objectToSByte alone.
TEST(Converters, ToNarrowIntegers) {
  struct Case {
    JsonValue value;
    std::int16_t asShort;
    std::uint8_t asByte;
    std::int8_t asSByte;
  } cases[] = {
      {nullptr, 11, 11, 11},     {65537L, 1, 1, 1},        {300, 300, 44, 44},      {-1, -1, 255, -1},
      {70000.7, 4464, 112, 112},  // truncated to 32 bits first, then low bits
      {1e12, -1, 255, -1},        // 32-bit saturation, then low bits
      {-129.9f, -129, 127, 127}, {I16(-2), -2, 254, -2},   {U8(200), 11, 200, -56}, {I8(-3), 11, 11, -3},
      {"255", 255, 255, 11},     {"-128", -128, 11, -128}, {"256", 256, 11, 11},    {"32768", 11, 11, 11},
      {" -5 ", -5, 11, -5},      {true, 11, 11, 11},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(J::objectToShort(c.value, 11), c.asShort) << J::objectToJson(c.value);
    EXPECT_EQ(J::objectToByte(c.value, 11), c.asByte) << J::objectToJson(c.value);
    EXPECT_EQ(J::objectToSByte(c.value, 11), c.asSByte) << J::objectToJson(c.value);
  }
}

// Integers beyond 24 bits may round, as 16777217 does to 16777216. Values too large for a float
// give the fallback whether they come as a double or as text, while a tiny one such as 1E-50
// becomes 0. Text may omit the digits on one side of the point, but not both, and an exponent sign
// needs digits after it.
TEST(Converters, ToFloat) {
  struct Case {
    JsonValue value;
    float expected;
  } cases[] = {
      {nullptr, -1},        {16777217L, 16777216.0f},
      {0.1, 0.1f},          {3, 3.0f},
      {2.5f, 2.5f},         {I16(1), -1},
      {"4.2", 4.2f},        {" -1.5e3 ", -1500.0f},
      {"+.5", 0.5f},        {"5.", 5.0f},
      {"1E-50", 0.0f},  // underflow is still a number
      {"1e39", -1},     // beyond the float range
      {1e308, -1},      // likewise a double: no float infinity from a finite number
      {-3.5e38, -1},        {3.4e38, 3.4e38f},
      {"1e", -1},           {".", -1},
      {"1,5", -1},          {"NaN", -1},
      {"abc", -1},          {false, -1},
      {JsonArray{1.0}, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(J::objectToFloat(c.value, -1), c.expected) << J::objectToJson(c.value);
}

TEST(Converters, ToBoolAcceptsOnlyStringsAndBooleans) {
  EXPECT_TRUE(J::objectToBool(nullptr, true));
  EXPECT_FALSE(J::objectToBool(nullptr, false));
  EXPECT_TRUE(J::objectToBool("true", false));
  // The fallback is true here, so a false result proves that the text was judged and not ignored.
  // Only the exact lower-case word counts as true, without trimming.
  for (const char* s : {"True", "TRUE", "1", "", " true"}) EXPECT_FALSE(J::objectToBool(s, true)) << s;
  EXPECT_TRUE(J::objectToBool(true, false));
  EXPECT_FALSE(J::objectToBool(false, true));
  // Numbers are not read as truth values: even 0 and 1 throw, as do containers and vectors, and
  // the fallback is not used.
  for (const JsonValue& v : {JsonValue(1), JsonValue(0L), JsonValue(1.0), JsonValue(JsonArray{}),
                             JsonValue(JsonObject{}), JsonValue(Vec2{})}) {
    try {
      J::objectToBool(v, false);
      ADD_FAILURE() << "no error for " << JsonTypeName(v.Type());
    } catch (const InvalidCastError& e) {
      EXPECT_STREQ(e.what(), "Specified cast is not valid.");
    }
  }
}

// Booleans come out capitalised, and objectToBool reads "True" as false, so the two converters are
// not inverses.
TEST(Converters, ToStringUsesTheTextForm) {
  struct Case {
    JsonValue value;
    const char* expected;
  } cases[] = {
      {nullptr, "dflt"}, {"s", "s"}, {true, "True"}, {-7L, "-7"}, {0.1, "0.1"}, {1e15, "1E+15"}, {2.5f, "2.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(J::objectToString(c.value, "dflt"), c.expected);
}

TEST(Converters, Vectors) {
  // Components the array lacks keep the fallback, here z = 9, whereas an element that is present
  // but not numeric becomes 0. Surplus elements are ignored, and a vector of another size is not
  // converted.
  EXPECT_EQ(J::objectToVector3(JsonArray{1, 2}, Vec3{7, 8, 9}), (Vec3{1, 2, 9}));
  EXPECT_EQ(J::objectToVector3(JsonArray{"x", 2, 3, 4}, Vec3{7, 8, 9}), (Vec3{0, 2, 3}));
  EXPECT_EQ(J::objectToVector3(JsonArray{"1.5", 2.5, 3L}, Vec3{}), (Vec3{1.5f, 2.5f, 3}));
  EXPECT_EQ(J::objectToVector3(Vec3{4, 5, 6}, Vec3{}), (Vec3{4, 5, 6}));
  EXPECT_EQ(J::objectToVector3(Vec2{4, 5}, Vec3{7, 8, 9}), (Vec3{7, 8, 9}));
  EXPECT_EQ(J::objectToVector3(nullptr, Vec3{7, 8, 9}), (Vec3{7, 8, 9}));
  EXPECT_EQ(J::objectToVector2(JsonArray{1, 2, 3}, Vec2{}), (Vec2{1, 2}));
  EXPECT_EQ(J::objectToVector2("1,2", Vec2{5, 6}), (Vec2{5, 6}));
  EXPECT_EQ(J::objectToVector4(JsonArray{}, Vec4{1, 2, 3, 4}), (Vec4{1, 2, 3, 4}));
  EXPECT_EQ(J::objectToVector4(JsonArray{9, 9, 9, 9, 9}, Vec4{}), (Vec4{9, 9, 9, 9}));

  const Quat dflt{1, 2, 3, 4};
  // Unlike the vectors, a quaternion is never filled in part: fewer than four elements return the
  // whole fallback.
  EXPECT_EQ(J::objectToQuaternion(JsonArray{0, 0, 0}, dflt), dflt);
  EXPECT_EQ(J::objectToQuaternion(JsonArray{0, 0, 0, 1, 5}, dflt), Quat::Identity());
  EXPECT_EQ(J::objectToQuaternion(JsonArray{"a", 0.5, 0, 2}, dflt), (Quat{0, 0.5f, 0, 2}));  // not normalised
  EXPECT_EQ(J::objectToQuaternion(Quat{0, 1, 0, 0}, dflt), (Quat{0, 1, 0, 0}));
  EXPECT_EQ(J::objectToQuaternion(Vec4{0, 1, 0, 0}, dflt), dflt);
}

TEST(Converters, JsonableObject) {
  EXPECT_EQ(J::objectToJsonableObject(nullptr), JsonValue());
  EXPECT_EQ(J::objectToJsonableObject("s"), JsonValue("s"));
  EXPECT_EQ(J::objectToJsonableObject(2.5), JsonValue(2.5));
  EXPECT_EQ(J::objectToJsonableObject(true), JsonValue(true));
  EXPECT_EQ(J::objectToJsonableObject(U8(3)), U8(3));
  // Containers are not passed through, even when their contents are plain JSON values; like
  // actions and opaque objects they become null.
  EXPECT_EQ(J::objectToJsonableObject(JsonObject{{"a", 1}}), JsonValue());
  EXPECT_EQ(J::objectToJsonableObject(JsonArray{1}), JsonValue());
  EXPECT_EQ(J::objectToJsonableObject(JsonValue::Action([] {})), JsonValue());
  EXPECT_EQ(J::objectToJsonableObject(JsonValue::Opaque(std::make_shared<int>(1))), JsonValue());

  // Engine types become arrays in component order. Colour components are scaled by 255 and cut,
  // not rounded, so 0.5 gives 127.5 and then 127.
  struct Case {
    JsonValue value;
    const char* json;
  } cases[] = {
      {Vec2{1.5f, -2}, "[1.5,-2]"},
      {Vec3{1, 2, 3}, "[1,2,3]"},
      {Vec4{1, 2, 3, 4}, "[1,2,3,4]"},
      {Quat::Identity(), "[0,0,0,1]"},
      {Rgba{0.5f, 1.0f, 0, 2.0f}, "[127,255,0,254]"},  // 2.0 * 255 = 510, low 8 bits
  };
  for (const auto& c : cases) {
    JsonValue v = J::objectToJsonableObject(c.value);
    EXPECT_EQ(J::objectToJson(v), c.json);
  }
  // Element kinds: floats for the vectors, bytes for the colour.
  EXPECT_EQ(J::objectToJsonableObject(Vec2{1, 2}).AsArray()[0].Type(), JsonType::Float);
  // The written JSON can't show the element kind, so it is checked directly.
  EXPECT_EQ(J::objectToJsonableObject(Rgba{}).AsArray()[0].Type(), JsonType::UInt8);
}
