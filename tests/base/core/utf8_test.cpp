/*
 * Checks UTF-8 decoding and encoding at the edges of validity. Decode turns an ill-formed byte
 * into U+FFFD with length 1, so a caller can step on, while SequenceLength reports 0 for it.
 */
#include <gtest/gtest.h>

#include "base/utf8.h"

namespace Utf8 = Orvek::Utility::Utf8;

TEST(Utf8Test, DecodesWellFormedAndReadsEveryOtherByteAsReplacement) {
  struct Case {
    const char* bytes;
    char32_t codePoint;
    std::size_t length;
  } cases[] = {
      {"A", U'A', 1},
      {"\xC3\xA9", U'\u00E9', 2},
      {"\xE3\x83\x88", U'\u30C8', 3},
      {"\xF0\x9F\x90\xA2", U'\U0001F422', 4},
      {"\xC0\xAF", U'\uFFFD', 1},          // overlong
      {"\xE0\x80\xAF", U'\uFFFD', 1},      // overlong
      {"\xED\xA0\x80", U'\uFFFD', 1},      // surrogate
      {"\xF4\x90\x80\x80", U'\uFFFD', 1},  // above U+10FFFF
      {"\xE3\x83", U'\uFFFD', 1},          // cut short
      {"\x85", U'\uFFFD', 1},              // stray continuation, not NEL
  };
  for (const auto& c : cases) {
    const auto ch = Utf8::Decode(c.bytes, 0);
    EXPECT_EQ(ch.codePoint, c.codePoint) << c.bytes;
    EXPECT_EQ(ch.length, c.length) << c.bytes;
    EXPECT_EQ(Utf8::SequenceLength(c.bytes, 0), c.codePoint == U'\uFFFD' ? 0u : c.length) << c.bytes;
  }
  EXPECT_EQ(Utf8::SequenceLength("", 0), 0u);
  // The letter and the three-byte character count as one each, and the two bytes of the cut-off
  // sequence as one each: 1 + 1 + 2 = 4.
  EXPECT_EQ(Utf8::Count("a\xE3\x83\x88\xE3\x83"), 4u);
}

TEST(Utf8Test, AppendRoundTripsAndReplacesWhatCannotBeEncoded) {
  // These are the first and last code points of each encoded length, from one byte to four.
  for (char32_t cp : {U'\0', U'\u007F', U'\u0080', U'\u07FF', U'\u0800', U'\uFFFF', U'\U00010000', U'\U0010FFFF'}) {
    std::string s;
    Utf8::Append(s, cp);
    const auto ch = Utf8::Decode(s, 0);
    EXPECT_EQ(ch.codePoint, cp);
    EXPECT_EQ(ch.length, s.size());
  }
  std::string bad;
  // A surrogate and a value above U+10FFFF each become EF BF BD, the encoding of U+FFFD.
  Utf8::Append(bad, 0xD800);
  Utf8::Append(bad, 0x110000);
  EXPECT_EQ(bad, "\xEF\xBF\xBD\xEF\xBF\xBD");
}
