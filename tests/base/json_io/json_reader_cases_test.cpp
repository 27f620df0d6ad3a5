// The texts the reader accepts and rejects, run against the reader and against the
// reference it must agree with: what an accepted text builds (as compact text), and for a
// rejected one the byte offset and what the message names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/json/json_number.h"
#include "base/json/json_operation.h"
#include "base/json/json_reader.h"
#include "support/reference_json_reader.h"

namespace {

using Orvek::Platform::kMaxJsonDepth;
using Orvek::Utility::JsonOperation;
using Orvek::Utility::JsonValue;
using Orvek::Utility::ParseError;

// What one text must lead to. While compact holds a value, Check compares only that string; when
// it is empty, offset and reason are what the thrown ParseError must carry. reason is a bare
// pointer, so it has to outlive the table, as the string literals passed here do.
struct Outcome {
  std::optional<std::string> compact;  // set when the text is accepted
  std::size_t offset = 0;
  const char* reason = "";
};
Outcome Accepted(std::string compact) { return {std::move(compact), 0, ""}; }
// The offset counts bytes from zero, a skipped byte order mark included. The reason need only
// occur somewhere in the message, so a short fragment of the wording is enough.
Outcome Rejected(std::size_t offset, const char* reason) { return {std::nullopt, offset, reason}; }

// The text is a std::string rather than a C string because some entries contain NUL bytes, and the
// readers must see its full length.
struct Case {
  std::string text;
  Outcome want;
};

using Reader = std::function<JsonValue(std::string_view)>;
// Both readers are held to the same expectation, so a disagreement between them shows up as a
// failure under one of the two names. A rule changed in one reader has to be changed in the other
// and in the table.
const std::pair<const char*, Reader> kReaders[] = {
    {"reader", [](std::string_view t) { return Orvek::Platform::ReadJson(t); }},
    {"reference", [](std::string_view t) { return ReferenceJson::ReadJson(t); }},
};

// Reads the text with each reader and turns the result back into compact text, which checks values
// and key order in one comparison. Mismatches are recorded without ending the test, so the second
// reader and the following cases still run. ParseError is the one exception handled here; another
// type leaves Check and fails the test.
void Check(const Case& c) {
  for (const auto& [name, read] : kReaders) {
    SCOPED_TRACE(std::string(name) + " on [" + c.text + "]");
    try {
      const std::string got = JsonOperation::objectToJson(read(c.text));
      // Getting here means the reader did not throw, so a case that expects a rejection has
      // already failed; the text it built goes into the report.
      if (!c.want.compact)
        ADD_FAILURE() << "accepted as " << got << "; want rejected at " << c.want.offset;
      else
        EXPECT_EQ(got, *c.want.compact);
    } catch (const ParseError& e) {
      // An accepted case has no offset or reason to compare, so the loop goes on to the next
      // reader rather than check the error against the defaults.
      if (c.want.compact) {
        ADD_FAILURE() << "rejected: " << e.what();
        continue;
      }
      // The offset is checked twice, as the number the exception carries and as the words in its
      // message, so the two cannot drift apart.
      EXPECT_EQ(e.Offset(), c.want.offset) << e.what();
      EXPECT_THAT(e.what(), ::testing::HasSubstr("byte offset " + std::to_string(c.want.offset)));
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.want.reason));
    }
  }
}

// Which byte is blamed depends on the error. A well-formed token in the wrong place is reported at
// its last byte: in [1] true the word covers bytes 4 to 7, hence 7. Overflow also names the
// number's last byte, 4 for 1e309. A malformed number is reported at the first byte that does not
// fit, or at the end of the text, 2 for both 1. and 1e. When two errors meet, malformed comes
// before misplaced, so [1] - is an invalid number at 5, and misplaced comes before overflow, so
// [1] 1e400 is unexpected at 8.
TEST(JsonReaderCases, AcceptsAndRejectsLikeTheReference) {
  // A hex escape in a C++ literal swallows all hex digits that follow, so a literal is split where
  // such a digit comes next, as before the 1 after a byte order mark. Texts with NUL bytes pass
  // their length, since construction from a plain pointer would stop at the first NUL. Integers
  // that fit 64 signed bits stay integers and lose the sign of zero, so -0 gives 0; a fraction, an
  // exponent or a larger magnitude makes a double, so -0.0 gives -0 and 9223372036854775808 gives
  // 9.22337203685478E+18.
  const Case cases[] = {
      // Numbers at and beyond every limit, and malformed ones.
      {"0", Accepted("0")},
      {"-0", Accepted("0")},
      {"1", Accepted("1")},
      {"-1", Accepted("-1")},
      {"0.0", Accepted("0")},
      {"-0.0", Accepted("-0")},
      {"1e0", Accepted("1")},
      {"1E+2", Accepted("100")},
      {"1e-2", Accepted("0.01")},
      {"1.5e308", Accepted("1.5E+308")},
      {"1.7976931348623157e308", Accepted("1.7976931348623157E+308")},
      {"1.7976931348623158e308", Accepted("1.7976931348623157E+308")},
      {"1.7976931348623159e308", Rejected(21, "number overflow")},
      {"1e309", Rejected(4, "number overflow")},
      {"-1e309", Rejected(5, "number overflow")},
      {"4.9e-324", Accepted("4.94065645841247E-324")},
      {"2e-324", Accepted("0")},
      {"3e-324", Accepted("4.94065645841247E-324")},
      {"1e-400", Accepted("0")},
      {"-1e-400", Accepted("-0")},
      {"9223372036854775807", Accepted("9223372036854775807")},
      {"9223372036854775808", Accepted("9.22337203685478E+18")},
      {"-9223372036854775808", Accepted("-9223372036854775808")},
      {"-9223372036854775809", Accepted("-9.22337203685478E+18")},
      {"18446744073709551615", Accepted("1.84467440737096E+19")},
      {"18446744073709551616", Accepted("1.84467440737096E+19")},
      {"123456789012345678901234567890", Accepted("1.23456789012346E+29")},
      {"01", Rejected(1, "unexpected")},
      {"-", Rejected(1, "invalid number")},
      {"-a", Rejected(1, "invalid number")},
      {"+1", Rejected(0, "invalid literal")},
      {".5", Rejected(0, "invalid literal")},
      {"1.", Rejected(2, "invalid number")},
      {"1.e2", Rejected(2, "invalid number")},
      {"1e", Rejected(2, "invalid number")},
      {"1e+", Rejected(3, "invalid number")},
      {"1e-", Rejected(3, "invalid number")},
      {"00", Rejected(1, "unexpected")},
      {"-01", Rejected(2, "unexpected")},
      {"1.5.", Rejected(3, "invalid literal")},
      {"0x10", Rejected(1, "invalid literal")},
      {"Infinity", Rejected(0, "invalid literal")},
      {"-Infinity", Rejected(1, "invalid number")},
      {"NaN", Rejected(0, "invalid literal")},
      {"1_000", Rejected(1, "invalid literal")},
      {"- 1", Rejected(1, "invalid number")},
      {"1 2", Rejected(2, "unexpected")},
      {"[-]", Rejected(2, "invalid number")},
      {"[1.]", Rejected(3, "invalid number")},
      {"[1e]", Rejected(3, "invalid number")},
      {"1E400", Rejected(4, "number overflow")},
      {"[1e400]", Rejected(5, "number overflow")},
      {"-0e0", Accepted("-0")},
      {"0e-0", Accepted("0")},
      // Strings and every escape; lone and broken surrogates.
      {"\"\"", Accepted("\"\"")},
      {"\"\\\"\"", Accepted("\"\\\"\"")},
      {"\"\\\\\"", Accepted("\"\\\\\"")},
      {"\"\\/\"", Accepted("\"/\"")},
      {"\"\\b\\f\\n\\r\\t\"", Accepted("\"\\u0008\\u000C\\n\\r\\t\"")},
      {"\"\\u0000\"", Accepted("\"\\u0000\"")},
      {"\"\\u00e9\"", Accepted("\"\xC3\xA9\"")},
      {"\"\\u00E9\"", Accepted("\"\xC3\xA9\"")},
      {"\"\\uFFFF\"", Accepted("\"\xEF\xBF\xBF\"")},
      {"\"\\uD83D\\uDE00\"", Accepted("\"\xF0\x9F\x98\x80\"")},
      {"\"\\ud83d\\ude00\"", Accepted("\"\xF0\x9F\x98\x80\"")},
      {"\"\\uD800\"", Rejected(7, "surrogate")},
      {"\"\\uDC00\"", Rejected(6, "surrogate")},
      {"\"\\uD800\\u0041\"", Rejected(12, "surrogate")},
      // Escaped and plain keys and strings side by side through nested containers, a
      // repeated escaped key among them.
      {R"({"a\n":{"b\t":"c\r","d":"e"},"f\"":"g\u00e9","a\n":["x\/",{"y\\":"z","k":"v\b"}],"h":"i"})",
       Accepted("{\"a\\n\":[\"x/\",{\"y\\\\\":\"z\",\"k\":\"v\\u0008\"}],\"f\\\"\":\"g\xC3\xA9\",\"h\":\"i\"}")},
      {"\"\\uD800x\"", Rejected(7, "surrogate")},
      {"\"\\uD800\\\"", Rejected(8, "surrogate")},
      {"\"\\uDBFF\\uDFFF\"", Accepted("\"\xF4\x8F\xBF\xBF\"")},
      {"\"\\uD800\\uD800\"", Rejected(12, "surrogate")},
      {"\"\\u12\"", Rejected(5, "4 hex digits")},
      {"\"\\u12G4\"", Rejected(5, "4 hex digits")},
      {"\"\\x\"", Rejected(2, "after backslash")},
      {"\"\\'\"", Rejected(2, "after backslash")},
      {"\"\\a\"", Rejected(2, "after backslash")},
      {"\"\\U0041\"", Rejected(2, "after backslash")},
      {"\"\\0\"", Rejected(2, "after backslash")},
      {"\"\\", Rejected(2, "after backslash")},
      {"\"\\u", Rejected(3, "4 hex digits")},
      {"'a'", Rejected(0, "invalid literal")},
      {"\"a", Rejected(2, "missing closing quote")},
      {"\"a\"\"b\"", Rejected(5, "unexpected")},
      // UTF-8: valid sequences, overlong forms, encoded surrogates, beyond U+10FFFF, cut short.
      {"\"\xC3\xA9\"", Accepted("\"\xC3\xA9\"")},
      {"\"\xE3\x81\x82\"", Accepted("\"\xE3\x81\x82\"")},
      {"\"\xF0\x9F\x98\x80\"", Accepted("\"\xF0\x9F\x98\x80\"")},
      {"\"\xF4\x8F\xBF\xBF\"", Accepted("\"\xF4\x8F\xBF\xBF\"")},
      {"\"\xEF\xBF\xBF\"", Accepted("\"\xEF\xBF\xBF\"")},
      {"\"\xC2\x80\"", Accepted("\"\xC2\x80\"")},
      {"\"\xC0\x80\"", Rejected(1, "ill-formed UTF-8")},
      {"\"\xC1\xBF\"", Rejected(1, "ill-formed UTF-8")},
      {"\"\xE0\x80\x80\"", Rejected(2, "ill-formed UTF-8")},
      {"\"\xE0\x9F\xBF\"", Rejected(2, "ill-formed UTF-8")},
      {"\"\xF0\x80\x80\x80\"", Rejected(2, "ill-formed UTF-8")},
      {"\"\xF0\x8F\xBF\xBF\"", Rejected(2, "ill-formed UTF-8")},
      {"\"\xED\xA0\x80\"", Rejected(2, "ill-formed UTF-8")},
      {"\"\xED\xBF\xBF\"", Rejected(2, "ill-formed UTF-8")},
      {"\"\xED\x9F\xBF\"", Accepted("\"\xED\x9F\xBF\"")},
      {"\"\xF4\x90\x80\x80\"", Rejected(2, "ill-formed UTF-8")},
      {"\"\xF5\x80\x80\x80\"", Rejected(1, "ill-formed UTF-8")},
      {"\"\xFF\"", Rejected(1, "ill-formed UTF-8")},
      {"\"\xFE\"", Rejected(1, "ill-formed UTF-8")},
      {"\"\x80\"", Rejected(1, "ill-formed UTF-8")},
      {"\"\xE3\x81\"", Rejected(3, "ill-formed UTF-8")},
      {"\"\xF0\x9F\x98\"", Rejected(4, "ill-formed UTF-8")},
      {"\"\xC3", Rejected(2, "ill-formed UTF-8")},
      {"\"\xE3"
       "A\x82\"",
       Rejected(2, "ill-formed UTF-8")},
      {"\xFF", Rejected(0, "invalid literal")},
      {"[1]\xFF", Rejected(3, "invalid literal")},
      {"\xC3\xA9", Rejected(0, "invalid literal")},
      // Byte order marks: one is skipped, anything else is content.
      {"\xEF\xBB\xBF"
       "1",
       Accepted("1")},
      {"\xEF\xBB\xBF", Rejected(3, "unexpected end of input")},
      {"\xEF\xBB\xBF\xEF\xBB\xBF"
       "1",
       Rejected(3, "invalid literal")},
      {"\xEF\xBB"
       "1",
       Rejected(2, "invalid BOM")},
      {"\xEF", Rejected(1, "invalid BOM")},
      {" \xEF\xBB\xBF"
       "1",
       Rejected(1, "invalid literal")},
      {"\"\xEF\xBB\xBF\"", Accepted("\"\xEF\xBB\xBF\"")},
      {"\xFE\xFF"
       "1",
       Rejected(0, "invalid literal")},
      {"\xEF\xBB\xBF [1,]", Rejected(7, "unexpected")},
      // Structure: trailing commas, missing parts, garbage after the value, comments.
      {"[]", Accepted("[]")},
      {"{}", Accepted("{}")},
      {"[1,]", Rejected(3, "unexpected")},
      {"[,1]", Rejected(1, "unexpected")},
      {"[1,,2]", Rejected(3, "unexpected")},
      {"{\"a\":1,}", Rejected(7, "unexpected")},
      {"{,}", Rejected(1, "unexpected")},
      {"{\"a\"}", Rejected(4, "unexpected")},
      {"{\"a\":}", Rejected(5, "unexpected")},
      {"{\"a\" 1}", Rejected(5, "unexpected")},
      {"{a:1}", Rejected(1, "invalid literal")},
      {"{'a':1}", Rejected(1, "invalid literal")},
      {"['a']", Rejected(1, "invalid literal")},
      {"[1] [2]", Rejected(4, "unexpected")},
      {"[1]x", Rejected(3, "invalid literal")},
      {"[1] ", Accepted("[1]")},
      {" [1] ", Accepted("[1]")},
      {"\x09\x0A\x0D [1]", Accepted("[1]")},
      {"\x0C[1]", Rejected(0, "invalid literal")},
      {"\x0B[1]", Rejected(0, "invalid literal")},
      {"\xC2\xA0[1]", Rejected(0, "invalid literal")},
      {"[1}", Rejected(2, "unexpected")},
      {"{\"a\":1]", Rejected(6, "unexpected")},
      {"]", Rejected(0, "unexpected")},
      {"}", Rejected(0, "unexpected")},
      {"[", Rejected(1, "unexpected end of input")},
      {"{", Rejected(1, "unexpected end of input")},
      {":", Rejected(0, "unexpected")},
      {",", Rejected(0, "unexpected")},
      {"\"a\":1", Rejected(3, "unexpected")},
      {"true", Accepted("true")},
      {"false", Accepted("false")},
      {"null", Accepted("null")},
      {"True", Rejected(0, "invalid literal")},
      {"nul", Rejected(3, "invalid literal")},
      {"nulll", Rejected(4, "invalid literal")},
      {"truex", Rejected(4, "invalid literal")},
      {"[true false]", Rejected(10, "unexpected")},
      {"//c", Rejected(0, "invalid literal")},
      {"/*c*/[1]", Rejected(0, "invalid literal")},
      {"[1]//c", Rejected(3, "invalid literal")},
      {"#", Rejected(0, "invalid literal")},
      {"[1] true", Rejected(7, "unexpected")},
      {"[1] \"abc\"", Rejected(8, "unexpected")},
      {"{\"a\" \"bc\"}", Rejected(8, "unexpected")},
      {"[1 \"x\"]", Rejected(5, "unexpected")},
      {"{\"a\":1 \"b\":2}", Rejected(9, "unexpected")},
      {"[1] 123", Rejected(6, "unexpected")},
      {"{\"a\":1}}", Rejected(7, "unexpected")},
      {"[[]]]", Rejected(4, "unexpected")},
      {"[\"a\",]", Rejected(5, "unexpected")},
      {"{\"a\":{\"b\":[1,{}]}}", Accepted("{\"a\":{\"b\":[1,{}]}}")},
      {"{\"b\":1,\"a\":2,\"b\":3}", Accepted("{\"b\":3,\"a\":2}")},
      {"{\"\\u0061\":1,\"a\":2}", Accepted("{\"a\":2}")},
      {"{\"\":1}", Accepted("{\"\":1}")},
      {"[null,true,false]", Accepted("[null,true,false]")},
      {"[1] \"ab", Rejected(7, "missing closing quote")},
      {"[1] tru", Rejected(7, "invalid literal")},
      {"[1] 1e400", Rejected(8, "unexpected")},
      {"[1] -", Rejected(5, "invalid number")},
      {"[1 \"\\x\"]", Rejected(5, "after backslash")},
      // Control characters, inside strings and out.
      {"\"\x01\"", Rejected(1, "control character")},
      {"\"\x1F\"", Rejected(1, "control character")},
      {"\"\x7F\"", Accepted("\"\x7F\"")},
      {"\"\x0A\"", Rejected(1, "control character")},
      {"\"\x09\"", Rejected(1, "control character")},
      {"\x01", Rejected(0, "invalid literal")},
      {"[1,\x01]", Rejected(3, "invalid literal")},
      // Empty input and NUL bytes.
      {"", Rejected(0, "unexpected end of input")},
      {" ", Rejected(1, "unexpected end of input")},
      {"\x0A", Rejected(1, "unexpected end of input")},
      {std::string("\x00", 1), Rejected(0, "unexpected end of input")},
      {std::string("[1]\x00", 4), Rejected(3, "unexpected NUL byte")},
      {std::string("[\x00]", 3), Rejected(1, "unexpected end of input")},
      {std::string("\"a\x00\"", 4), Rejected(2, "missing closing quote")},
      {std::string("1\x00", 2), Rejected(1, "unexpected NUL byte")},
  };
  for (const auto& c : cases) Check(c);
  // An empty view need not point anywhere: rejected the same way, without touching it.
  try {
    // A default string_view has a null data pointer, unlike the empty std::string in the table,
    // which points at a terminator. Only the reader is called here, not the reference.
    Orvek::Platform::ReadJson(std::string_view{});
    ADD_FAILURE() << "an empty view was accepted";
  } catch (const Orvek::Utility::ParseError& e) {
    EXPECT_EQ(e.Offset(), 0u);
  }
}

// Builds a nest of the given depth: depth 3 with innermost 7 gives [{"k":[7]}]. The text has no
// spaces and is already in compact form, so an accepted chain is expected to come back as itself.
std::string Chain(std::size_t depth, std::size_t innermost) {
  // Alternates arrays and objects; innermost is the value in the middle.
  std::string open, close;
  for (std::size_t i = 0; i < depth; ++i) {
    open += i % 2 ? "{\"k\":" : "[";
    // Closers go in at the front because the container opened last must be closed first.
    close.insert(0, i % 2 ? "}" : "]");
  }
  return open + std::to_string(innermost) + close;
}

TEST(JsonReaderCases, NestingUpToTheLimitAndBeyond) {
  // Exactly kMaxJsonDepth containers, which must still be accepted: the limit itself is a legal
  // depth.
  const std::string deepest = Chain(kMaxJsonDepth, 7);
  Check({deepest, Accepted(deepest)});
  // The bracket that opens level 513 is where reading stops, also after a long prefix
  // and inside an otherwise broken text.
  const std::string tooDeep = Chain(kMaxJsonDepth + 1, 7);
  // The last opening bracket in the text belongs to the innermost container, the single one beyond
  // the limit, so its index is the expected offset.
  Check({tooDeep, Rejected(tooDeep.find_last_of("[{"), "nesting deeper")});
  // The prefix is 6 bytes long and opens one level itself, so the chain's bracket number
  // kMaxJsonDepth is the first beyond the limit. A longer chain begins with the same opening text,
  // which lets the shorter one supply the position. The brackets inside the string must not count
  // as closing levels.
  Check({"[\"]]\"," + Chain(kMaxJsonDepth + 10, 1) + "]",
         Rejected(6 + Chain(kMaxJsonDepth, 1).find_last_of("[{"), "nesting deeper")});
  // The text is cut just after the bracket that goes too deep, then continued with a doubled comma
  // and no closers. The depth error must win, since it comes first in the text.
  Check({tooDeep.substr(0, tooDeep.find_last_of("[{") + 1) + "1,,",
         Rejected(tooDeep.find_last_of("[{"), "nesting deeper")});
  // Closing one level makes room for another.
  const std::string wide = "[" + Chain(kMaxJsonDepth - 1, 1) + "," + Chain(kMaxJsonDepth - 1, 2) + "]";
  // The outer array takes one level and each chain the remaining kMaxJsonDepth - 1, so both reach
  // the limit exactly. A reader that counted opened containers without giving levels back would
  // refuse the second chain.
  Check({wide, Accepted(wide)});
}

// Repeated keys keep their first place in small objects and in ones large enough to be
// indexed, also when nested objects reuse the same keys meanwhile.
TEST(JsonReaderCases, RepeatedKeysInObjectsOfEverySize) {
  // size counts the distinct keys; the outer object in the text has size + 2 members, since the
  // last and the first key are given again at the end.
  for (const int size : {2, 9, 31, 32, 33, 100}) {
    std::string text = "{";
    std::string want = "{";
    for (int i = 0; i < size; ++i) {
      // Every third key gets the long middle part, so short and long keys mix in one object: keys
      // 0 and 3 are long, keys 1 and 2 short.
      const std::string key =
          "\"key" + std::string(i % 3 ? "" : "-long-enough-for-the-heap-") + std::to_string(i) + "\"";
      // Each value is an object that gives the outer key twice, so key 1 holds
      // {"key1":1,"key1":-1} and must read as {"key1":-1}. The same names are in use on two levels
      // at once, and a lookup that mixed the levels would put a value in the wrong object.
      text += key + ":{" + key + ":" + std::to_string(i) + "," + key + ":" + std::to_string(-i) + "},";
      // The first and last members are overwritten by the repeats at the end of the text, so they
      // are expected with their final value but at their first position.
      want += (i ? "," : "") + key + ":" +
              (i == 0 || i == size - 1 ? std::string("\"again\"") : "{" + key + ":" + std::to_string(-i) + "}");
    }
    const std::string first = "\"key-long-enough-for-the-heap-0\"";
    // This must follow the same rule as the keys in the loop; another spelling would add a key
    // instead of repeating one. For size 31 the last index is 30, a multiple of 3, so the long
    // form applies.
    const std::string last =
        "\"key" + std::string((size - 1) % 3 ? "" : "-long-enough-for-the-heap-") + std::to_string(size - 1) + "\"";
    // The last key is repeated before the first, the reverse of their places in the object, so
    // moving a repeated key to the end would give a visibly different order.
    text += last + ":\"again\"," + first + ":\"again\"}";
    Check({text, Accepted(want + "}")});
  }
}

// Doubles must be the correctly rounded value of the literal, as the C library reads it.
TEST(JsonReaderCases, DoublesAreCorrectlyRounded) {
  // This is 1 + 2^-53, exactly midway between 1 and the next double, 1 + 2^-52.
  std::string longHalfway = "1.00000000000000011102230246251565404236316680908203125";  // ties to even: 1
  // One nonzero digit far behind the tie lifts the value above the midpoint, so the result must be
  // the next double after 1. A parser that dropped digits past some length would still say 1.
  std::string longAbove = longHalfway + "000000000000000000000000000000000000001";
  std::string manyDigits = "0." + std::string(700, '3') + "e1";
  // Each text has to be read as a double, since the check below asks for one: it needs a fraction,
  // an exponent or a magnitude beyond 64 signed bits, as 18446744073709551617 has. None may
  // overflow, because the readers reject that and the exception would end the test. Zero with a
  // huge exponent, 0e999999, is still zero.
  std::vector<std::string> texts = {
      "0.1", "3.141592653589793238462643383279", "2.2250738585072011e-308", "2.2250738585072012e-308",
      "9007199254740993.0", "9007199254740995e0", "1e23", "8.98846567431158e307", "4.9406564584124654e-324",
      "2.4703282292062327e-324", "2.4703282292062328e-324", "7.2057594037927933e16",
      "-123456789012345678901234567890e-10", "0.000000000000000000000000000000000000000000001e-2",
      "18446744073709551617", "1.7976931348623157e308", "1.7976931348623158079e308", "5e-324", "0e999999", longHalfway,
      longAbove, manyDigits,
      // Where the exact short path ends: 2^53 digits, powers 1e22.
      "0.9007199254740992", "0.9007199254740993", "9007199254740993e-22", "1e22", "1e-22", "45e-23",
      "9.999999999999999e22", "-0.0e5", "0.0000000000000000001", "1.0000000000000000001"};
  // Fractions of every length up to 20 digits, with and without an integer part and an
  // exponent, so that every run of digits crosses eight-byte steps in each place.
  const std::string digits = "98765432101234567890";
  for (std::size_t n = 1; n <= digits.size(); ++n) {
    const std::string d = digits.substr(0, n);
    // For n = 3 this gives 0.987, 987.987, -9.987, 0.987e-7, 987e3 and 0.987E+22. In the second
    // form the fraction is cut from d, so it has the smaller of n and 21 - n digits.
    for (const std::string& text : {"0." + d, d + "." + d.substr(0, 20 - n + 1), "-" + d.substr(0, 1) + "." + d,
                                    "0." + d + "e-7", d + "e" + std::to_string(n), "0." + d + "E+22"})
      texts.push_back(text);
  }
  // strtod takes its decimal point from the locale, and with a comma there it would stop at the
  // dot. The setting applies to the whole process and stays after this test.
  std::setlocale(LC_NUMERIC, "C");
  for (const std::string& text : texts) {
    const double want = std::strtod(text.c_str(), nullptr);
    // Comparing bits is stricter than comparing values: == takes 0.0 and -0.0 as equal, while
    // -0.0e5 must keep its sign. There is no tolerance, so an error in the last binary place
    // fails.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(Orvek::Utility::ParseJsonDouble(text)), std::bit_cast<std::uint64_t>(want))
        << text;
    // Both functions are held to the same bits, so it makes no difference to a result which of
    // them parses a number.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(Orvek::Utility::ParseJsonDoubleWithStrtod(text)),
              std::bit_cast<std::uint64_t>(want))
        << text;
    for (const auto& [name, read] : kReaders) {
      // Alone (the last bytes of the text) and inside an array.
      const JsonValue alone = read(text);
      // More text follows the number here, so a parser that looks at several bytes at a time must
      // still stop at the comma.
      const JsonValue inArray = read("[" + text + ",0]");
      for (const JsonValue* v : {&alone, &inArray.AsArray()[0]}) {
        // TryGet gives null for another kind, so this shows that the number became a double and
        // guards the dereference below. Being an ASSERT, it ends the whole test at the first
        // failure.
        ASSERT_NE(v->TryGet<double>(), nullptr) << name << " " << text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*v->TryGet<double>()), std::bit_cast<std::uint64_t>(want))
            << name << " " << text;
      }
    }
  }
}

}  // namespace
