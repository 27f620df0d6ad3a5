/*
 * Checks the markup engine that finds tags in angle brackets, parses their attributes and replaces
 * registered tags with text from a handler, and the helpers that measure and cut rich text without
 * breaking its tags. The tests follow the path of a tag: the scanner finds it, the name is split
 * off, GetParams reads the attributes, and ProcessMarkup passes everything to the handler, which
 * may use ProcArg or ProcArgAndEnc to build its answer. Handlers live in a registry shared by the
 * whole program, so tests that register one use tag names of their own.
 */
#include "commands/rich_text_extension.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/format.h"
#include "base/log.h"

namespace Orvek::Utility {

// gtest finds this function by argument-dependent lookup when it prints a failed comparison. That
// lookup does not reach into an unnamed namespace, so the function has to stay outside the one
// below.
void PrintTo(const MarkupParams& params, std::ostream* os) {
  *os << "{";
  for (const auto& [name, value] : params) *os << " [" << name << "]=[" << value << "]";
  *os << " }";
}

namespace {

using ::testing::ElementsAre;
using RTE = RichTextExtension;

// What a handler saw on one call.
struct Seen {
  // The whole text between the brackets, including a closing slash, whereas tag holds the bare
  // name: "</n>" gives "/n" and "n".
  std::string value;
  std::string tag;
  MarkupParams param;
  // Kept as an address for comparison and not read through.
  const void* context = nullptr;
};

// Registers a handler under a name no other test uses and records its calls.
std::vector<Seen>& Record(const std::string& tag, std::optional<std::string> result) {
  // The handler keeps a reference to its vector after Record has returned, so the storage must
  // last as long as the program. Elements of a std::map stay in place when others are added, which
  // keeps earlier references valid.
  static std::map<std::string, std::vector<Seen>> calls;
  // A second Record under the same name goes on with the same vector and changes only the result
  // that the handler gives.
  auto& seen = calls[tag];
  RTE::AddMarkupTag(tag, [&seen, result](const std::string& value, const std::string& t, const MarkupParams& p,
                                         ContextRef ctx) {
    seen.push_back({value, t, p, ctx.Address()});
    return result;
  });
  return seen;
}

// The index is a byte offset into the whole text and not into the part after start: searching
// "<x><y>" from 1 reports 3. The length includes both brackets, hence the + 2 below.
TEST(MarkupScanner, FindsShortestTagWithoutLineFeed) {
  struct Case {
    std::string text;
    std::size_t start;
    std::optional<std::pair<std::size_t, std::string>> match;  // index, content
  };
  const std::vector<Case> cases = {
      {"a<b>c", 0, {{1, "b"}}},
      {"<a <b>", 0, {{0, "a <b"}}},  // content ends at the first ">"
      {"<>", 0, {{0, ""}}},
      {"<a\n<b>", 0, {{3, "b"}}},  // no line feed inside a tag
      {"<a\n>", 0, std::nullopt},
      {"a < b", 0, std::nullopt},
      {"<x><y>", 1, {{3, "y"}}},
      {"<\xE3\x81\x82>", 0, {{0, "\xE3\x81\x82"}}},
  };
  for (const Case& c : cases) {
    auto m = RTE::makupRegex(c.text, c.start);
    // This has to be an ASSERT, because the lines below read c.match, which must not be empty
    // there.
    ASSERT_EQ(m.has_value(), c.match.has_value()) << c.text;
    if (!m) continue;
    EXPECT_EQ(m->index, c.match->first) << c.text;
    EXPECT_EQ(m->content, c.match->second) << c.text;
    EXPECT_EQ(m->length, c.match->second.size() + 2) << c.text;
  }
}

// One leading slash is split off as the closing mark, and the name then runs to the first space or
// equals sign. The length covers both, so "/color" gives 1 + 5 = 6, the offset just past the name.
TEST(MarkupScanner, TagNameStopsAtUnicodeSpaceOrEquals) {
  struct Case {
    std::string content, tag;
    bool closing;
  };
  const std::vector<Case> cases = {
      {"color=red", "color", false},
      {"/color", "color", true},
      {"n/", "n/", false},  // a self-closing slash is part of the name
      {"n /", "n", false},
      {"b\tx", "b", false},
      {"b\xC2\xA0x", "b", false},      // no-break space
      {"b\xE3\x80\x80x", "b", false},  // ideographic space
      {"b\x85x", "b\x85x", false},     // a stray byte is no NEL
      {"", "", false},
      {"/", "", true},
      {"=x", "", false},
  };
  for (const Case& c : cases) {
    auto n = RTE::inmarkRegex(c.content);
    EXPECT_EQ(n.tag, c.tag) << c.content;
    EXPECT_EQ(n.closing, c.closing) << c.content;
    EXPECT_EQ(n.length, c.tag.size() + (c.closing ? 1 : 0)) << c.content;
  }
}

// Ordinary URLs go through ProcessMarkup as well, so text without a registered tag must come back
// unchanged. This holds as long as no test registers "b" or "unregistered".
TEST(ProcessMarkup, UnregisteredTagsPassUnchanged) {
  for (const char* text : {"menu://push/Title", "a<b>c", "", "<", "<unregistered a=1>"}) {
    EXPECT_EQ(RTE::ProcessMarkup(text), text);
  }
}

// A closing tag calls the handler too, which makes three calls for this text. The slash at the end
// of the third tag stays in value but does not get into the attributes.
TEST(ProcessMarkup, ReplacesRegisteredTagsWithContentNameAndAttributes) {
  auto& seen = Record("n", "42");
  int screen = 0;
  EXPECT_EQ(RTE::ProcessMarkup("x<n>y</n>z<n a=1 b='q r'/>", &screen), "x42y42z42");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].value, "n");
  EXPECT_TRUE(seen[0].param.Empty());
  EXPECT_EQ(seen[0].context, &screen);
  EXPECT_EQ(seen[1].value, "/n");
  EXPECT_EQ(seen[1].tag, "n");
  EXPECT_EQ(seen[2].value, "n a=1 b='q r'/");
  EXPECT_EQ(seen[2].param, (MarkupParams{{"a", "1"}, {"b", "q r"}}));
}

// Since a name ends at a space or an equals sign, "<sc/>" is a tag called "sc/" and finds no
// handler. With a space before the slash the name is "sc".
TEST(ProcessMarkup, SelfClosingSlashBelongsToTheNameUnlessSeparated) {
  auto& seen = Record("sc", "!");
  EXPECT_EQ(RTE::ProcessMarkup("<sc/>|<sc />"), "<sc/>|!");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].value, "sc /");
  EXPECT_TRUE(seen[0].param.Empty());
}

// This handler returns its own tag, so scanning the inserted text again would never end. The count
// of two, one for each tag in the input, shows that the scan goes on after the inserted text.
TEST(ProcessMarkup, InsertedTextIsNotScannedAgainAndNullLeavesTheTag) {
  auto& again = Record("again", "<again>");
  Record("keep", std::nullopt);
  EXPECT_EQ(RTE::ProcessMarkup("<again><keep>\xE3\x81\x82<again>"), "<again><keep>\xE3\x81\x82<again>");
  EXPECT_EQ(again.size(), 2u);
}

// Errors thrown by a handler are not swallowed, so a caller of ProcessMarkup has to expect them.
TEST(ProcessMarkup, HandlerExceptionPropagates) {
  RTE::AddMarkupTag("boom", [](auto&, auto&, auto&, ContextRef) -> std::optional<std::string> {
    throw InvalidOperationError("boom");
  });
  EXPECT_THROW(RTE::ProcessMarkup("a<boom>"), InvalidOperationError);
}

TEST(ProcessMarkup, LaterRegistrationReplacesHandler) {
  Record("twice", "1");
  Record("twice", "2");
  EXPECT_EQ(RTE::ProcessMarkup("<twice>"), "2");
}

// A name ends at a plain space, unlike a tag name, which ends at a tab as well. A backslash keeps
// the following quote from ending the value, and an unclosed quote runs to the end of the text.
// Entities are decoded once, so "&amp;lt;" becomes "&lt;" and not "<".
TEST(GetParams, ParsesNamesValuesQuotesAndEscapes) {
  struct Case {
    std::string text;
    MarkupParams expected;
  };
  const std::vector<Case> cases = {
      {" a=1 b=\"x y\" c", {{"a", "1"}, {"b", "x y"}, {"c", ""}}},
      {"flag other=2", {{"flag", ""}, {"other", "2"}}},
      {"v=&lt;x&gt;", {{"v", "<x>"}}},
      {"v='it\\'s' w=1", {{"v", "it\\'s"}, {"w", "1"}}},  // the backslash stays
      {"v=\"a\\\"b\" w=2", {{"v", "a\\\"b"}, {"w", "2"}}},
      {"v='open", {{"v", "open"}}},
      {"a=1 b=2 a=3", {{"a", "3"}, {"b", "2"}}},  // first place, last value
      {"a= b", {{"a", ""}, {"b", ""}}},            // a space after "=" is an empty value
      {"a\tb=1", {{"a\tb", "1"}}},                 // a tab does not end a name
      {"a = 1", {{"a", ""}, {"1", ""}}},
      {"x=&amp;lt;", {{"x", "&lt;"}}},
      {"=5", {{"", "5"}}},
      {"a  ", {{"a", ""}}},
      {"", {}},
      {"   ", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RTE::GetParams(c.text), c.expected) << c.text;
  }
}

// Decoding must handle &amp; last, or "&amp;lt;" would turn into "&lt;" and then into "<".
// Encoding must handle & first, or the ampersands of the entities it has just written would be
// encoded again.
TEST(XmlCoding, FixedOrderOfReplacements) {
  EXPECT_EQ(RTE::xmlDecode("&lt;&gt;&quot;&apos;&amp;"), "<>\"'&");
  EXPECT_EQ(RTE::xmlDecode("&amp;lt;"), "&lt;");
  EXPECT_EQ(RTE::xmlEncode("<a href=\"x\">'&'</a>"), "&lt;a href=&quot;x&quot;&gt;&apos;&amp;&apos;&lt;/a&gt;");
  EXPECT_EQ(RTE::xmlDecode(RTE::xmlEncode("&lt; <\"'>")), "&lt; <\"'>");
}

// The type of an argument comes from a second attribute, its name followed by "type": "i" is
// converted as "itype" says. Without a type, or with an unknown one such as "bool", the text stays
// a string. Text that is no number becomes 0, but a missing argument throws.
TEST(ProcArg, ConvertsByTypeAttribute) {
  const MarkupParams p{{"s", "7"}, {"i", "12"}, {"itype", "int"}, {"bad", "abc"}, {"badtype", "int"},
                       {"f", "2.5"}, {"ftype", "float"}, {"o", "x"}, {"otype", "bool"}};
  EXPECT_EQ(RTE::ProcArg(p, "s"), JsonValue("7"));
  EXPECT_EQ(RTE::ProcArg(p, "i"), JsonValue(12));
  EXPECT_EQ(RTE::ProcArg(p, "bad"), JsonValue(0));
  EXPECT_EQ(RTE::ProcArg(p, "f"), JsonValue(2.5f));
  EXPECT_EQ(RTE::ProcArg(p, "o"), JsonValue("x"));
  EXPECT_THROW(RTE::ProcArg(p, "missing"), KeyNotFoundError);
}

// GetParams decodes the value to "<lvl>", ProcArg expands that to "9", and the conversion to int
// comes last. Converting first would give 0, as it does for "abc".
TEST(ProcArg, ExpandsMarkupInValues) {
  Record("lvl", "9");
  EXPECT_EQ(RTE::ProcArg(RTE::GetParams("a=&lt;lvl&gt; atype=int"), "a"), JsonValue(9));
}

// Arguments are counted from arg0 up to the first gap. With arg0 and arg2 alone, "{0}{1}" has one
// argument, so formatting fails and the result is empty. Without arg0 formatting is skipped and
// the braces stay. In "{2,4}" the 4 is a minimum width that aligns right, and -4 aligns left.
TEST(ProcArgAndEnc, FormatsCutsAndEncodes) {
  struct Case {
    std::string replace;
    MarkupParams param;
    std::string expected;
  };
  // start and length count characters, not bytes, and values past the end are clipped. "url2"
  // encodes twice, so a space becomes %20 and then %2520. Names of encodings are case-sensitive:
  // "URL" changes nothing.
  const std::vector<Case> cases = {
      {"Lv {0} of {1}", {{"arg0", "3"}, {"arg1", "4"}}, "Lv 3 of 4"},
      {"[{0}]", {{"arg0", "abc"}, {"arg0type", "int"}}, "[0]"},
      {"{0:D3}|{1:F2}|{2,4}|{2,-4}|{{}}", {{"arg0", "7"}, {"arg0type", "int"}, {"arg1", "1.5"},
                                           {"arg1type", "float"}, {"arg2", "ab"}}, "007|1.50|  ab|ab  |{}"},
      {"{0}{1}", {{"arg0", "a"}, {"arg2", "c"}}, ""},  // arg1 missing: only arg0 counts
      {"{0}", {{"arg0", "a"}, {"arg1", "b"}, {"arg2", "c"}, {"arg3", "d"}, {"arg4", "e"}, {"arg5", "f"},
               {"arg6", "g"}}, "a"},
      {"{0}", {{"arg1", "b"}}, "{0}"},  // without arg0 nothing is formatted
      {"abcdef", {{"start", "2"}}, "cdef"},
      {"abcdef", {{"start", "9"}}, ""},
      {"abcdef", {{"start", "6"}}, ""},
      {"abcdef", {{"length", "3"}}, "abc"},
      {"abcdef", {{"length", "9"}}, "abcdef"},
      {"abcdef", {{"start", "1"}, {"length", "2"}}, "bc"},
      {"\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86", {{"start", "1"}, {"length", "1"}}, "\xE3\x81\x84"},
      {"a b&c", {{"enc", "url"}}, "a%20b%26c"},
      {"a b&c", {{"enc", "url2"}}, "a%2520b%2526c"},
      {"\xE3\x81\x82", {{"enc", "url"}}, "%E3%81%82"},
      {"h\xC3\xA9llo", {{"enc", "base64"}}, "aMOpbGxv"},
      {"a\nb\"c\\", {{"enc", "json"}}, "a\\nb\\\"c\\\\"},
      {"a b", {{"enc", "URL"}}, "a b"},
      {"{0}", {{"arg0", "x y"}, {"enc", "url"}}, "x%20y"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RTE::ProcArgAndEnc(c.replace, &c.param), c.expected) << c.replace;
  }
  // Without parameters the text is not formatted, so even "{9}" passes and no error arises.
  EXPECT_EQ(RTE::ProcArgAndEnc("{9} a", nullptr), "{9} a");
}

TEST(ProcArgAndEnc, FormatErrorIsLoggedAndGivesEmptyText) {
  CapturingLogSink log;
  const MarkupParams onlyArg0{{"arg0", "a"}};
  EXPECT_EQ(RTE::ProcArgAndEnc("{1}", &onlyArg0), "");
  EXPECT_EQ(RTE::ProcArgAndEnc("{0", &onlyArg0), "");
  // The log carries the formatter's own description of each error.
  std::vector<std::string> expected;
  // Running the formatter directly on the same formats and the same single argument gives the
  // expected messages, so the test does not depend on their wording.
  for (const char* format : {"{1}", "{0"}) {
    try {
      FormatList(format, {JsonValue("a")});
    } catch (const FormatError& e) {
      expected.emplace_back(e.what());
    }
  }
  // Without this check a format that did not throw would go unnoticed, and the Each below would
  // pass on an empty list.
  ASSERT_EQ(expected.size(), 2u);
  EXPECT_EQ(log.Texts(LogLevel::Error), expected);
  EXPECT_THAT(expected, ::testing::Each(::testing::Not(::testing::IsEmpty())));
}

// Negative values throw, even on empty text, while values that are too large are clipped.
// RichTextExtension::Substring differs: there a negative length means up to the end.
TEST(ProcArgAndEnc, NegativeStartOrLengthIsRaised) {
  const MarkupParams start{{"start", "-1"}}, length{{"length", "-2"}};
  EXPECT_THROW(RTE::ProcArgAndEnc("abc", &start), ArgumentOutOfRangeError);
  EXPECT_THROW(RTE::ProcArgAndEnc("", &length), ArgumentOutOfRangeError);
}

// Encoding runs on the formatted text, so the handler's own "=" and "&" are encoded too: "lv=2&n=a
// b" becomes one piece that cannot be taken for several URL arguments.
TEST(ProcArgAndEnc, TypicalHandlerRoundTrip) {
  RTE::AddMarkupTag("q", [](auto&, auto&, const MarkupParams& p, ContextRef) -> std::optional<std::string> {
    return RTE::ProcArgAndEnc("lv={0}&n={1}", &p);
  });
  EXPECT_EQ(RTE::ProcessMarkup("menu://push/A?<q arg0=2 arg1=\"a b\" enc=url>"), "menu://push/A?lv%3D2%26n%3Da%20b");
}

// Length counts the characters left once the supported tags are dropped. "<b>bold</b> <x>" gives 4
// + 1 + 3 = 8, because "<x>" is not supported and counts as text.
TEST(RichText, RemoveMarkupAndLength) {
  const auto& ui = RTE::UiSupportedTags();
  EXPECT_THAT(ui, ElementsAre("color", "size", "b", "i", "material", "quad"));
  struct Case {
    std::string text, removed;
    int length;
  };
  const std::vector<Case> cases = {
      {"<b>bold</b> <x>", "bold <x>", 8},
      {"<color=#ff0000>r</color><size=20>s</size>", "rs", 2},
      {"<B>x</B>", "<B>x</B>", 8},  // names are case-sensitive
      {"a < b", "a < b", 5},
      {"<b\n>x", "<b\n>x", 5},
      {"\xE3\x81\x82<i>\xE3\x81\x84</i>", "\xE3\x81\x82\xE3\x81\x84", 2},
      {"<b>unclosed", "unclosed", 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RTE::RemoveMarkup(c.text, ui), c.removed) << c.text;
    EXPECT_EQ(RTE::Length(c.text, ui), c.length) << c.text;
  }
  // With an empty list of supported tags nothing is markup, so the text stays whole.
  EXPECT_EQ(RTE::RemoveMarkup("<b>x</b>", {}), "<b>x</b>");
}

// Each stack entry pairs a tag's name with its full content. Opening writes the contents in stack
// order, and closing writes only the names in reverse, which nests the tags correctly.
TEST(RichText, TagHelpers) {
  const RTE::TagStack stack{{"color", "color=red"}, {"b", "b"}};
  std::string out;
  RTE::StartTags(out, stack);
  RTE::EndTags(out, stack);
  EXPECT_EQ(out, "<color=red><b></b></color>");
  EXPECT_TRUE(RTE::IsSupportedTag("b", RTE::UiSupportedTags()));
  EXPECT_FALSE(RTE::IsSupportedTag("bold", RTE::UiSupportedTags()));
}

// Only visible characters count towards start and length. From "<b>hello</b>" with 1 and 3 the "h"
// is skipped and "ell" is kept, with the tag that was open at that point written before it and
// closed after it. A negative start acts as 0, and a negative length means up to the end. A
// closing tag that does not match the innermost open one is dropped.
TEST(RichText, SubstringKeepsTagsBalanced) {
  struct Case {
    std::string text;
    int start, length;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"<b>hello</b>", 1, 3, "<b>ell</b>"},
      {"<color=red>ab</color>cd", 1, 2, "<color=red>b</color>c"},
      {"<b>hello</b>", 0, 0, ""},
      {"<b>hello</b> x", 2, -1, "<b>llo</b> x"},
      {"<b>hello</b>", 0, 99, "<b>hello</b>"},
      {"<b><i>ab</i>cd</b>", 1, 2, "<b><i>b</i>c</b>"},
      {"ab<b>cd", 0, 2, "ab"},                // tags after the last character are not written
      {"<b>hi</b>", 5, 3, ""},                // start beyond the text: no stray closing tag
      {"</b>x", 0, -1, "x"},                  // a closing tag with nothing open is left out
      {"</b>x", -1, -1, "x"},
      {"<b><i>x</b>y", -1, -1, "<b><i>xy</i></b>"},  // mismatched closing tag left out
      {"<b>x", -1, -1, "<b>x</b>"},
      {"a<x>b", 2, 2, "x>"},                  // an unknown tag is visible text
      {"<b>a<x>b</b>", 0, 3, "<b>a<x</b>"},
      {"a < b", 0, 5, "a < b"},               // a lone "<" is visible, not swallowed
      {"\xE3\x81\x82<b>\xE3\x81\x84\xE3\x81\x86</b>", 1, 1, "<b>\xE3\x81\x84</b>"},
      {"\xF0\x9F\x98\x80x", 0, 1, "\xF0\x9F\x98\x80"},
      {"\xFF\xFE", 1, 1, "\xFE"},             // stray bytes are single characters
  };
  const auto& ui = RTE::UiSupportedTags();
  for (const Case& c : cases) {
    EXPECT_EQ(RTE::Substring(c.text, c.start, c.length, ui), c.expected)
        << c.text << " from " << c.start << " length " << c.length;
  }
}

// Every cut of a text, joined, shows the same visible text as the whole.
TEST(RichText, SubstringPiecesAddUpToTheVisibleText) {
  const auto& ui = RTE::UiSupportedTags();
  const std::string text = "<color=red>\xE3\x81\x82<b>bc</b></color> <x> d\xC3\xA9<i>f";
  const int n = RTE::Length(text, ui);
  // The text has 11 visible characters, three of them from the unsupported "<x>", so some cuts
  // fall inside it. The loop includes 0 and n, where one of the two pieces shows nothing.
  for (int cut = 0; cut <= n; ++cut) {
    const std::string left = RTE::Substring(text, 0, cut, ui);
    const std::string right = RTE::Substring(text, cut, -1, ui);
    EXPECT_EQ(RTE::RemoveMarkup(left, ui) + RTE::RemoveMarkup(right, ui), RTE::RemoveMarkup(text, ui)) << cut;
    EXPECT_EQ(RTE::Length(left, ui), cut);
  }
}

// As gives the object back under its own type or a base type, and null for an unrelated type. An
// object passed as const is found only under the const type, so a handler cannot gain write access
// through the context.
TEST(ContextRef, FindsObjectByItsTypeOrBase) {
  struct Base {
    virtual ~Base() = default;
  };
  struct Derived : Base {};
  struct Other {};
  Derived d;
  const ContextRef ref(&d);
  EXPECT_EQ(ref.As<Derived>(), &d);
  EXPECT_EQ(ref.As<Base>(), static_cast<Base*>(&d));
  EXPECT_EQ(ref.As<Other>(), nullptr);
  const Other constOther;
  EXPECT_EQ(ContextRef(&constOther).As<Other>(), nullptr);
  EXPECT_EQ(ContextRef(&constOther).As<const Other>(), &constOther);
  EXPECT_TRUE(ContextRef().IsNull());
  EXPECT_EQ(ContextRef(static_cast<Derived*>(nullptr)).As<Derived>(), nullptr);
}

}  // namespace
}  // namespace Orvek::Utility
