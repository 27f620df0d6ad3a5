/*
 * Checks the text codecs for percent escapes, Base64 and HTML colours, mostly through tables of
 * input and expected output. They treat bad input differently: percent decoding keeps what it
 * can't decode, while Base64 and colour parsing return an empty optional.
 */
#include "base/text_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Orvek::Platform::Base64Decode;
using Orvek::Platform::Base64Encode;
using Orvek::Platform::ParseHtmlColor;
using Orvek::Platform::PercentDecode;
using Orvek::Platform::PercentEncode;
using Orvek::Utility::Rgba;

TEST(PercentEncodeTest, KeepsUnreservedAndEscapesEveryOtherByteInUpperCase) {
  EXPECT_EQ(PercentEncode("AZaz09-._~"), "AZaz09-._~");
  EXPECT_EQ(PercentEncode("a b+c/d?e=f&g%"), "a%20b%2Bc%2Fd%3Fe%3Df%26g%25");
  EXPECT_EQ(PercentEncode("\xE3\x81\x82"), "%E3%81%82");  // one Japanese character
  // The explicit length passes one NUL byte; a bare literal would arrive as an empty string.
  EXPECT_EQ(PercentEncode(std::string("\0", 1)), "%00");
}

// An escape is decoded only where the bytes form valid UTF-8, and a bad one does not spoil its
// neighbours: in %C3%41 the first stays as written and the second still becomes A. A plus sign is
// not read as a space.
TEST(PercentDecodeTest, DecodesValidEscapesAndLeavesTheRestAsWritten) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"a%20b", "a b"},
      {"a+b", "a+b"},
      {"%e3%81%82", "\xE3\x81\x82"},
      {"%E3%81%82x", "\xE3\x81\x82x"},
      {"100%", "100%"},
      {"%4", "%4"},
      {"%zz%41", "%zzA"},
      {"%FF", "%FF"},                // never valid in UTF-8
      {"%C3", "%C3"},                // truncated sequence
      {"%C3%41", "%C3A"},            // lead byte without its continuation
      {"%81%E3%81%82", "%81\xE3\x81\x82"},
      {"%C0%80", "%C0%80"},          // overlong form of U+0000
      {"%ED%A0%80", "%ED%A0%80"},    // surrogate
      {"%F0%9F%98%80", "\xF0\x9F\x98\x80"},
      {"%2541", "%41"},              // one pass only
  };
  for (const auto& c : cases) EXPECT_EQ(PercentDecode(c.in), c.out) << c.in;
}

TEST(PercentCodecTest, DecodingUndoesEncoding) {
  // The literal percent sign is encoded as %25, which is what lets it survive the way back. The
  // round trip needs valid UTF-8: a lone FF byte would become %FF and stay so.
  const std::string text = "key=\xE6\x97\xA5\xE6\x9C\xAC & 100% ~ok";
  EXPECT_EQ(PercentDecode(PercentEncode(text)), text);
}

TEST(Base64Test, EncodesWithPaddingAndDecodesBack) {
  struct Case {
    const char* plain;
    const char* coded;
  };
  // One leftover byte needs two padding signs and two need one. The last row uses the slash, which
  // belongs to the standard alphabet and not the URL one.
  const Case cases[] = {{"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},
                        {"foo", "Zm9v"},    {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                        {"foobar", "Zm9vYmFy"}, {"\xFF\xFE\xFD", "//79"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Encode(c.plain), c.coded) << c.plain;
    // An empty optional never equals a string, so the empty row also proves that empty input
    // decodes successfully.
    EXPECT_EQ(Base64Decode(c.coded), std::string(c.plain)) << c.coded;
  }
}

TEST(Base64Test, RejectsMalformedText) {
  // Zh== and Zm9= have correct length and padding but leave non-zero bits in the part that
  // decoding discards: h is 33, binary 100001, and its low four bits must be zero. Spaces and text
  // after padding are refused too.
  for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v!A==", "Zh==", "Zm9=", "=Zm9", "Zg==Zg==", "Zm 9v"})
    EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
}

TEST(ParseHtmlColorTest, ReadsEveryHexForm) {
  struct Case {
    const char* text;
    Rgba color;
  };
  // A short form doubles each digit, so alpha 8 means 0x88, not 0x08. Without alpha digits the
  // colour is opaque.
  const Case cases[] = {
      {"#F00", {1, 0, 0, 1}},
      {"#0f08", {0, 1, 0, 0x88 / 255.0f}},
      {"#336699", {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}},
      {"#33669900", {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0}},
  };
  for (const auto& c : cases) {
    const auto got = ParseHtmlColor(c.text);
    ASSERT_TRUE(got.has_value()) << c.text;
    EXPECT_EQ(*got, c.color) << c.text;
  }
}

TEST(ParseHtmlColorTest, ReadsColourNamesInAnyCase) {
  EXPECT_EQ(ParseHtmlColor("red"), (Rgba{1, 0, 0, 1}));
  EXPECT_EQ(ParseHtmlColor("DarkSlateGray"), (Rgba{0x2F / 255.0f, 0x4F / 255.0f, 0x4F / 255.0f, 1}));
  // First and last of the table, so a broken search order shows.
  EXPECT_EQ(ParseHtmlColor("aliceblue"), (Rgba{0xF0 / 255.0f, 0xF8 / 255.0f, 1, 1}));
  EXPECT_EQ(ParseHtmlColor("yellowgreen"), (Rgba{0x9A / 255.0f, 0xCD / 255.0f, 0x32 / 255.0f, 1}));
  EXPECT_EQ(ParseHtmlColor("transparent"), (Rgba{0, 0, 0, 0}));
}

TEST(ParseHtmlColorTest, RejectsOtherText) {
  // Only 3, 4, 6 or 8 digits are accepted, the hash is required, and surrounding spaces are not
  // trimmed.
  for (const char* bad : {"", "#", "#12", "#12345", "#1234567", "#123456789", "#GGG", "F00", "redd", " red",
                          "#F00 "})
    EXPECT_FALSE(ParseHtmlColor(bad).has_value()) << bad;
}

}  // namespace
