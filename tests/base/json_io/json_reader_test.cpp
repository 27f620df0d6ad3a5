/*
 * Feeds fixed and generated JSON text to ReadJson and checks either the value tree that comes back
 * or the byte offset and message of the ParseError thrown. Fixed texts pin down number types,
 * escapes, key order, UTF-8 and error positions; generated ones reach the nesting limit and build
 * large documents. The memory tests take a part out, drop what it came from, then use the part, so
 * the order of those steps matters.
 */
#include "base/json/json_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <thread>

#include "base/errors.h"
#include "base/json/json_operation.h"

namespace {

using Orvek::Platform::kMaxJsonDepth;
using Orvek::Platform::ReadJson;
using Orvek::Utility::JsonArray;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonOperation;
using Orvek::Utility::JsonType;
using Orvek::Utility::JsonValue;
using Orvek::Utility::ParseError;

// Wraps a single 0 in depth levels: depth 2 gives [[0]] or {"k":{"k":0}}. An object level puts
// five bytes before its content and an array level one, which the offset checks rely on.
std::string Nested(std::size_t depth, char open, char close) {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += open == '{' ? std::string("{\"k\":") : std::string(1, open);
  text += "0";
  text += std::string(depth, close);
  return text;
}

// The form of the literal comes first: a fraction or exponent makes a double even for a whole
// value, so 1e2 gives 100.0. A plain integer stays int64 while it fits; 9223372036854775807 is
// exact, and one more falls over to a double.
TEST(JsonReaderTest, IntegerLiteralsAreInt64AndTheRestDouble) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  struct Case {
    const char* text;
    JsonValue want;
  };
  const Case cases[] = {
      {"0", JsonValue(0LL)},
      {"-0", JsonValue(0LL)},
      {"42", JsonValue(42LL)},
      {"-7", JsonValue(-7LL)},
      {"9223372036854775807", JsonValue(static_cast<long long>(kMax))},
      {"-9223372036854775808", JsonValue(static_cast<long long>(kMin))},
      {"9223372036854775808", JsonValue(9223372036854775808.0)},
      {"-9223372036854775809", JsonValue(-9223372036854775809.0)},
      {"18446744073709551616", JsonValue(18446744073709551616.0)},
      {"1.0", JsonValue(1.0)},
      {"1e2", JsonValue(100.0)},
      {"1E2", JsonValue(100.0)},
      {"-2.5e-3", JsonValue(-0.0025)},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadJson(c.text), c.want) << c.text;
}

TEST(JsonReaderTest, ReadsScalarsStringsAndNestedContainers) {
  const JsonValue v = ReadJson(
      R"( {"s":"a\"b\\c\/\n\u3042\ud83d\ude00","t":true,"f":false,"n":null,
          "list":[1,[],{},[2.5]],"obj":{"x":{"y":"z"}}} )");
  const JsonObject& o = v.AsObject();
  EXPECT_EQ(o.At("s").AsString(), "a\"b\\c/\n\xE3\x81\x82\xF0\x9F\x98\x80");
  EXPECT_EQ(o.At("t"), JsonValue(true));
  EXPECT_EQ(o.At("f"), JsonValue(false));
  EXPECT_TRUE(o.At("n").IsNull());
  const JsonArray& list = o.At("list").AsArray();
  ASSERT_EQ(list.Count(), 4u);
  EXPECT_EQ(list[0], JsonValue(1LL));
  EXPECT_TRUE(list[1].AsArray().Empty());
  EXPECT_TRUE(list[2].AsObject().Empty());
  EXPECT_EQ(list[3].AsArray()[0], JsonValue(2.5));
  EXPECT_EQ(o.At("obj").AsObject().At("x").AsObject().At("y").AsString(), "z");
}

TEST(JsonReaderTest, KeysKeepOrderAndARepeatedKeyReplacesInItsFirstPlace) {
  // Copied into a value because the document ReadJson returns here is a temporary. The second b
  // puts [4] where 1 stood, so b still comes before a.
  const JsonObject o = ReadJson(R"({"b":1,"a":{"x":1},"c":3,"b":[4],"":5})").AsObject();
  EXPECT_THAT(o.Keys(), ::testing::ElementsAre("b", "a", "c", ""));
  EXPECT_EQ(o.At("b").AsArray()[0], JsonValue(4LL));
  EXPECT_EQ(o.At(""), JsonValue(5LL));
}

TEST(JsonReaderTest, SkipsAByteOrderMarkAndCountsItInOffsets) {
  EXPECT_EQ(ReadJson("\xEF\xBB\xBF[7]").AsArray()[0], JsonValue(7LL));
  try {
    ReadJson("\xEF\xBB\xBF[1,]");
    FAIL() << "no error";
  } catch (const ParseError& e) {
    // Three bytes of mark plus the three of "[1," put the stray ] at 6; without the mark it would
    // be 3.
    EXPECT_EQ(e.Offset(), 6u);
  }
  // Only one mark is skipped; a second one is content.
  EXPECT_THROW(ReadJson("\xEF\xBB\xBF\xEF\xBB\xBF[7]"), ParseError);
}

TEST(JsonReaderTest, MalformedTextNamesOffsetAndExpectation) {
  struct Case {
    // A std::string, not a char pointer, since some rows hold a NUL and need an explicit length to
    // keep it and what follows.
    std::string text;
    std::size_t offset;
    const char* reasonPart;
  };
  const Case cases[] = {
      {"", 0, "expected '[', '{', or a literal"},
      {"   ", 3, "unexpected end of input"},
      {"[1,", 3, "expected '[', '{', or a literal"},
      {"[1 2]", 3, "expected ']'"},
      {"{\"a\" 1}", 5, "expected ':'"},
      {"{\"a\":1,}", 7, "expected string literal"},
      {"{1:2}", 1, "expected string literal"},
      {"[1] x", 4, "expected end of input"},
      {"tru", 3, "invalid literal"},
      {"\"ab", 3, "missing closing quote"},
      {"01", 1, "expected end of input"},
      {"[.5]", 1, "invalid literal"},
      {"NaN", 0, "invalid literal"},
      {"1e400", 4, "number overflow"},
      {"\"\\x\"", 2, "invalid string"},
      {"\"\\ud800\"", 7, "surrogate"},
      {"\"a\tb\"", 2, "control character"},
      {std::string("[1]\0", 4), 3, "unexpected NUL byte"},
      {std::string("[1]\0[2]", 7), 3, "unexpected NUL byte"},
      {std::string("[\0]", 3), 1, "unexpected end of input"},
      {std::string("\"a\0\"", 4), 2, "missing closing quote"},
      {"[1]//c", 3, "expected end of input"},
  };
  for (const auto& c : cases) {
    try {
      ReadJson(c.text);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const ParseError& e) {
      EXPECT_EQ(e.Offset(), c.offset) << c.text << ": " << e.what();
      EXPECT_THAT(e.what(), ::testing::HasSubstr("byte offset " + std::to_string(c.offset))) << c.text;
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.reasonPart)) << c.text;
    }
  }
}

TEST(JsonReaderTest, RejectsInvalidUtf8) {
  // In order: a byte UTF-8 never uses, a lead byte without its continuation, an overlong NUL, an
  // encoded surrogate, a code point past U+10FFFF, a stray continuation byte, and a bad byte
  // outside a string.
  for (const char* text : {"\"\xFF\"", "\"\xC3\"", "\"\xC0\x80\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"",
                           "[\"ok\", \"\x80\"]", "\xFF"}) {
    EXPECT_THROW(ReadJson(text), ParseError) << text;
  }
  EXPECT_EQ(ReadJson("\"\xE3\x81\x82\xF4\x8F\xBF\xBF\"").AsString(), "\xE3\x81\x82\xF4\x8F\xBF\xBF");
}

TEST(JsonReaderTest, AcceptsNestingUpToTheLimitAndRejectsOneLevelMore) {
  for (char open : {'[', '{'}) {
    const char close = open == '[' ? ']' : '}';
    const std::string deepest = Nested(kMaxJsonDepth, open, close);
    JsonValue v = ReadJson(deepest);
    EXPECT_EQ(JsonOperation::objectToJson(JsonOperation::copyObject(v)), deepest);
    std::size_t depth = 0;
    // Steps into the first element or the k member until it meets the 0, counting one per
    // container, to show that no level was lost.
    for (JsonValue cur = v; cur.IsArray() || cur.IsObject(); ++depth)
      cur = cur.IsArray() ? cur.AsArray()[0] : cur.AsObject().At("k");
    EXPECT_EQ(depth, kMaxJsonDepth);

    const std::string tooDeep = Nested(kMaxJsonDepth + 1, open, close);
    // The error must point at the opening bracket of level 513, which has 512 levels before it:
    // offset 512 for arrays, 2560 for objects.
    const std::size_t levelWidth = open == '[' ? 1 : 5;
    try {
      ReadJson(tooDeep);
      ADD_FAILURE() << "no error for depth " << kMaxJsonDepth + 1;
    } catch (const ParseError& e) {
      EXPECT_EQ(e.Offset(), kMaxJsonDepth * levelWidth) << e.what();
      EXPECT_THAT(e.what(), ::testing::HasSubstr("nesting deeper than 512"));
    }
  }
}

TEST(JsonReaderTest, BracketsInsideStringsDoNotCountAsNesting) {
  // The outer array is a level too, so 511 inside it reach the limit. The escaped quote must not
  // end the string, or the [ after it would count.
  std::string text = "[\"[[[{{\\\"[\"," + Nested(kMaxJsonDepth - 1, '[', ']') + "]";
  EXPECT_NO_THROW(ReadJson(text));
  text = "[\"[[[{{\\\"[\"," + Nested(kMaxJsonDepth, '[', ']') + "]";
  try {
    ReadJson(text);
    ADD_FAILURE() << "no error";
  } catch (const ParseError& e) {
    // The search starts past the string element and lands on the first nested bracket, at 12;
    // adding 511 gives 523, the bracket that opens level 513.
    EXPECT_EQ(e.Offset(), text.find('[', 1 + text.find("\",")) + kMaxJsonDepth - 1);
  }
}

// A large document's containers share memory that lives as long as any of them does.
TEST(JsonReaderTest, AMemberOfALargeDocumentOutlivesItOnAnotherThread) {
  std::string text = "[";
  for (int i = 0; i < 3000; ++i) text += (i ? "," : "") + std::string("{\"n\":") + std::to_string(i) + ",\"a\":[1,2]}";
  text += "]";
  JsonValue kept, last;
  std::thread reader([&] {
    const JsonValue root = ReadJson(text);
    kept = root.AsArray()[17];
    last = root.AsArray()[2999];
  });
  reader.join();  // the reading thread and its root are gone
  EXPECT_EQ(kept.AsObject().At("n"), JsonValue(17L));
  JsonArray a = kept.AsObject().At("a").AsArray();
  for (int i = 0; i < 100; ++i) a.Add(i);  // outgrows the room it was read with
  EXPECT_EQ(a[101], JsonValue(99));
  EXPECT_EQ(last.AsObject().At("n"), JsonValue(2999L));
  // Drops the object a was taken from; the array must keep its elements readable without it.
  kept = JsonValue();
  EXPECT_EQ(a[0], JsonValue(1L));
}

// An array read with only numbers in it is destroyed without visiting its members;
// one given a string afterwards, by any way in, must free it (the sanitizer build
// reports the leak otherwise).
TEST(JsonReaderTest, AnArrayOfNumbersGivenAStringLaterFreesIt) {
  const std::string text = "[1,2.5,true,null]";
  const JsonValue big(std::string(200, 'x'));
  const std::function<void(JsonArray&)> changes[] = {
      [&](JsonArray& a) { a[0] = big; },
      [&](JsonArray& a) { a.Add(big); },
      [&](JsonArray& a) { a.Insert(1, big); },
      [&](JsonArray& a) { *a.begin() = big; },
      [&](JsonArray& a) { *(a.end() - 1) = big; },
      [&](JsonArray& a) {
        for (JsonValue& v : a) v = big;
      },
  };
  for (const auto& change : changes) {
    JsonValue v = ReadJson(text);
    JsonArray a = v.AsArray();
    change(a);
    // With v emptied, a is left to free the members when the loop body ends.
    v = JsonValue();
    const JsonArray& read = a;  // const: looking must not change what destroys it
    EXPECT_TRUE(std::any_of(read.begin(), read.end(), [&](const JsonValue& e) { return e == big; }));
  }
}

// In a large document, containers about as large as the reader places in shared
// memory, on either side of that size.
TEST(JsonReaderTest, ContainersOfEverySizeInALargeDocumentAreWhole) {
  std::string text = "[";
  for (int n = 380; n < 440; ++n) {
    text += n > 380 ? ",[" : "[";
    for (int i = 0; i < n; ++i) text += i ? "," + std::to_string(i % 10) : "0";
    text += "]";
  }
  text += "]";
  const JsonValue v = ReadJson(text);
  ASSERT_EQ(v.AsArray().Count(), 60u);
  for (std::size_t k = 0; k < 60; ++k) {
    const JsonArray& a = v.AsArray()[k].AsArray();
    ASSERT_EQ(a.Count(), 380 + k);
    // Elements hold their index modulo 10, so the last of 380 is 9.
    EXPECT_EQ(a[a.Count() - 1], JsonValue(static_cast<long long>((a.Count() - 1) % 10)));
  }
}

// Integers of every length, followed by each thing that may end one, and last in the
// text where fewer than eight bytes remain.
TEST(JsonReaderTest, IntegersOfEveryLengthReadExactly) {
  // All 19 digits stay below the int64 maximum, so no prefix, negated or not, overflows stoll or
  // turns into a double.
  const std::string digits = "8765432109876543210";
  for (std::size_t n = 1; n <= digits.size(); ++n) {
    const std::string literal = digits.substr(0, n);
    const long long want = std::stoll(literal);
    for (const std::string next : {",1]", "]", " ]", "\n]", ".5]", "e1]"}) {
      const JsonValue v = ReadJson("[" + literal + next);
      // The suffix's first two characters belong to the number here: 8 followed by e1] is compared
      // with stod of 8e1, which is 80.
      if (next[0] == '.' || next[0] == 'e')
        EXPECT_EQ(v.AsArray()[0], JsonValue(std::stod(literal + next.substr(0, 2)))) << literal << next;
      else
        EXPECT_EQ(v.AsArray()[0], JsonValue(want)) << literal << next;
    }
    EXPECT_EQ(ReadJson(literal), JsonValue(want)) << literal;
    EXPECT_EQ(ReadJson("-" + literal), JsonValue(-want)) << literal;
  }
}

}  // namespace
