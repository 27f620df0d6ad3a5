/*
 * Checks the dispatcher that sends a URL to the handler registered for its scheme or, when there
 * is none, to the platform's opener, along with the helpers that take URLs and paths apart. Open
 * refuses a URL when fatalAbort is set or the text is empty, then expands markup, looks up the
 * scheme and calls the handler with the URL, option and context. The handlers, fatalAbort and
 * LatestUrl are static and shared by all tests, so the fixture resets the last two and the tests
 * use different scheme names.
 */
#include "commands/url_scheme.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/log.h"
#include "engine/services.h"

namespace Orvek::Utility {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Takes the place of the platform's opener, so that no test opens a real link, and keeps the URLs
// in the order they came.
struct RecordingOpener : Platform::IUrlOpener {
  std::vector<std::string> opened;
  void Open(const std::string& url) override { opened.push_back(url); }
};

struct Call {
  std::string url;
  JsonValue option;
  const void* context;
};

// Each test gets a fresh platform opener, the dispatcher's switches reset, and its own
// recording handler under a scheme name no other test registers ("menu" is never
// registered here, so it stays a foreign scheme).
class UrlSchemeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::Url::SetOpener(opener_);
    UrlScheme::fatalAbort = false;
    UrlScheme::LatestUrl = "";
  }
  void TearDown() override {
    Platform::Url::SetOpener(nullptr);
    UrlScheme::fatalAbort = false;
  }

  std::vector<Call>& Register(const std::string& scheme) {
    // The handler stays registered after the test has ended, so it shares ownership of the vector
    // and does not point into the fixture.
    auto calls = std::make_shared<std::vector<Call>>();
    // Keeps the returned reference valid until the test ends, even if the handler is replaced and
    // lets go of its share.
    keep_.push_back(calls);
    UrlScheme::AddScheme(scheme, [calls](const std::string& url, const JsonValue& option, ContextRef context) {
      calls->push_back({url, option, context.Address()});
    });
    return *calls;
  }

  std::shared_ptr<RecordingOpener> opener_ = std::make_shared<RecordingOpener>();
  std::vector<std::shared_ptr<std::vector<Call>>> keep_;
  CapturingLogSink log_;
};

// The handler receives the whole URL, scheme included. The registered name has no colon and is
// case-sensitive, so "audio:" and "Audio" are not found.
TEST_F(UrlSchemeTest, RegisteredSchemeGetsUrlOptionAndContext) {
  auto& audio = Register("audio");
  int screen = 0;
  const JsonObject option{{"k", JsonValue(1)}};
  EXPECT_TRUE(UrlScheme::Open("audio:click", JsonValue(option), &screen));
  ASSERT_EQ(audio.size(), 1u);
  EXPECT_EQ(audio[0].url, "audio:click");
  EXPECT_EQ(audio[0].option, JsonValue(option));
  EXPECT_EQ(audio[0].context, &screen);
  EXPECT_EQ(UrlScheme::LatestUrl, "audio:click");
  EXPECT_THAT(opener_->opened, IsEmpty());
  EXPECT_TRUE(UrlScheme::IsExistScheme("audio"));
  EXPECT_FALSE(UrlScheme::IsExistScheme("audio:"));
  EXPECT_FALSE(UrlScheme::IsExistScheme("Audio"));
}

// Open returns true here as well, and LatestUrl is updated just as for a registered scheme.
// "Tone:x" misses the handler for "tone" because of its capital letter.
TEST_F(UrlSchemeTest, ForeignOrMissingSchemeGoesToPlatformOpener) {
  Register("tone");
  for (const char* url : {"menu://push/Title", "no colon at all", "Tone:x", "https://example.invalid/a?b=1"}) {
    EXPECT_TRUE(UrlScheme::Open(url)) << url;
  }
  EXPECT_THAT(opener_->opened,
              ElementsAre("menu://push/Title", "no colon at all", "Tone:x", "https://example.invalid/a?b=1"));
  EXPECT_EQ(UrlScheme::LatestUrl, "https://example.invalid/a?b=1");
}

// In ":x" the text before the colon is empty, which is a name like any other once registered. The
// fixture does not remove this handler, so later tests also depend on a URL without a colon not
// counting as one with an empty scheme.
TEST_F(UrlSchemeTest, EmptySchemeNameCanBeRegistered) {
  auto& bare = Register("");
  EXPECT_TRUE(UrlScheme::Open(":x"));
  EXPECT_THAT(opener_->opened, IsEmpty());
  ASSERT_EQ(bare.size(), 1u);
  EXPECT_TRUE(UrlScheme::IsUrlScheme(":y"));
}

// fatalAbort is checked before emptiness, so the last call logs "fatalAbort url:" and not the
// message for empty text. A null pointer is treated like an empty URL.
TEST_F(UrlSchemeTest, RefusedUrlsLogAndKeepLatestUrl) {
  auto& click = Register("click");
  UrlScheme::LatestUrl = "before";
  EXPECT_FALSE(UrlScheme::Open(""));
  EXPECT_FALSE(UrlScheme::Open(static_cast<const char*>(nullptr)));
  UrlScheme::fatalAbort = true;
  EXPECT_FALSE(UrlScheme::Open("click:x"));
  EXPECT_FALSE(UrlScheme::Open(""));
  EXPECT_THAT(log_.Texts(LogLevel::Warning),
              ElementsAre("call url:empty!!", "call url:empty!!", "fatalAbort url:click:x", "fatalAbort url:"));
  EXPECT_EQ(UrlScheme::LatestUrl, "before");
  EXPECT_THAT(click, IsEmpty());
  EXPECT_THAT(opener_->opened, IsEmpty());
}

// Both halves come from markup: the text becomes "mk:5" before the scheme is looked up, so a tag
// can decide which handler runs. The context given to Open reaches the tag handlers too, which is
// where the 5 comes from.
TEST_F(UrlSchemeTest, MarkupIsExpandedBeforeRoutingButLatestUrlKeepsTheOriginal) {
  auto& calls = Register("mk");
  RichTextExtension::AddMarkupTag("mkscheme", [](auto&, auto&, auto&, ContextRef) -> std::optional<std::string> {
    return "mk";
  });
  RichTextExtension::AddMarkupTag("mkwho", [](auto&, auto&, auto&, ContextRef ctx) -> std::optional<std::string> {
    return ctx.As<int>() ? std::to_string(*ctx.As<int>()) : "none";
  });
  int who = 5;
  EXPECT_TRUE(UrlScheme::Open("<mkscheme>:<mkwho>", {}, &who));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].url, "mk:5");
  EXPECT_EQ(UrlScheme::LatestUrl, "<mkscheme>:<mkwho>");
  EXPECT_TRUE(UrlScheme::IsUrlScheme("<mkscheme>:x"));
}

TEST_F(UrlSchemeTest, IsUrlSchemeOpensNothing) {
  auto& calls = Register("chk");
  EXPECT_TRUE(UrlScheme::IsUrlScheme("chk:x"));
  EXPECT_TRUE(UrlScheme::IsUrlScheme("chk://x"));
  EXPECT_FALSE(UrlScheme::IsUrlScheme("chkx"));
  EXPECT_FALSE(UrlScheme::IsUrlScheme("menu://push"));
  EXPECT_FALSE(UrlScheme::IsUrlScheme(""));
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_THAT(opener_->opened, IsEmpty());
}

// The running handler is replaced from within itself, so the dispatcher must keep it alive until
// it returns. The new handler takes over from the next Open, which leaves both counters at 1.
TEST_F(UrlSchemeTest, HandlerMayReplaceItselfWhileRunningAndItsErrorsPropagate) {
  int first = 0, second = 0;
  UrlScheme::AddScheme("self", [&](const std::string&, const JsonValue&, ContextRef) {
    ++first;
    UrlScheme::AddScheme("self", [&](const std::string&, const JsonValue&, ContextRef) { ++second; });
  });
  EXPECT_TRUE(UrlScheme::Open("self:a"));
  EXPECT_TRUE(UrlScheme::Open("self:b"));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  UrlScheme::AddScheme("fail", [](const std::string&, const JsonValue&, ContextRef) {
    throw InvalidOperationError("bad");
  });
  EXPECT_THROW(UrlScheme::Open("fail:x"), InvalidOperationError);
}

// Elements that are not strings are skipped without failing, so the 3 does no harm. The first
// refused URL ends the list: after "" the entry "lst:c" is not opened and the count stays at 2.
TEST_F(UrlSchemeTest, OpenListOpensStringsInOrderAndStopsAtRefusal) {
  auto& calls = Register("lst");
  EXPECT_TRUE(UrlScheme::OpenList(JsonValue(JsonArray{JsonValue(3), JsonValue("lst:a"), JsonValue("lst:b")})));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].url, "lst:a");
  EXPECT_EQ(calls[1].url, "lst:b");

  EXPECT_FALSE(UrlScheme::OpenList(JsonValue(JsonArray{JsonValue(""), JsonValue("lst:c")})));
  EXPECT_EQ(calls.size(), 2u);

  // A single string works like a list of one. An empty list succeeds because nothing was refused,
  // while null, a number and an object fail.
  EXPECT_TRUE(UrlScheme::OpenList(JsonValue("lst:d")));
  EXPECT_FALSE(UrlScheme::OpenList(JsonValue("")));
  EXPECT_TRUE(UrlScheme::OpenList(JsonValue(JsonArray{})));
  EXPECT_FALSE(UrlScheme::OpenList(JsonValue()));
  EXPECT_FALSE(UrlScheme::OpenList(JsonValue(7)));
  EXPECT_FALSE(UrlScheme::OpenList(JsonValue(JsonObject{})));
  EXPECT_EQ(calls.size(), 3u);
}

// The scheme keeps its separator and the option keeps its "?". A colon after the "?" does not
// count, so "a:b?c:d" has the scheme "a:". A URL with no name before the separator is refused,
// although Open accepts ":x" when the empty name is registered.
TEST(UrlSchemeParsing, SplitUrl) {
  struct Case {
    std::string url;
    bool ok;
    std::string scheme, host, option;
  };
  const std::vector<Case> cases = {
      {"audio:click", true, "audio:", "click", ""},
      {"menu://push/Game/Title?lv=2", true, "menu://", "push/Game/Title", "?lv=2"},
      {"menu://", true, "menu://", "", ""},
      {"menu:", true, "menu:", "", ""},
      {"menu://?x", true, "menu://", "", "?x"},
      {"a:b://c", true, "a:b://", "c", ""},
      {"a:b?c:d", true, "a:", "b", "?c:d"},
      {"click", false, "", "", ""},
      {":x", false, "", "", ""},
      {"://x", false, "", "", ""},
      {"", false, "", "", ""},
  };
  for (const Case& c : cases) {
    // The old texts show that a failed split empties all three outputs.
    std::string scheme = "old", host = "old", option = "old";
    EXPECT_EQ(UrlScheme::SplitUrl(c.url, scheme, host, option), c.ok) << c.url;
    EXPECT_EQ(scheme, c.scheme) << c.url;
    EXPECT_EQ(host, c.host) << c.url;
    EXPECT_EQ(option, c.option) << c.url;
  }
}

// A repeated name keeps its first place and takes the last value, so x is "2". Parts without "="
// or without a name are dropped, and the first "=" divides name from value, so w is "a=b". A plus
// sign stays a plus, and the invalid "%ZZ" is left as it is.
TEST(UrlSchemeParsing, GetArgs) {
  auto args = UrlScheme::GetArgs("menu://push/A?x=1&y=%20b&z&=q&x=2&&w=a=b&p=%E3%81%82+%ZZ");
  ASSERT_TRUE(args.has_value());
  EXPECT_THAT(args->Keys(), ElementsAre("x", "y", "w", "p"));
  EXPECT_EQ(args->At("x"), JsonValue("2"));
  EXPECT_EQ(args->At("y"), JsonValue(" b"));
  EXPECT_EQ(args->At("w"), JsonValue("a=b"));
  EXPECT_EQ(args->At("p"), JsonValue("\xE3\x81\x82+%ZZ"));

  auto encodedKey = UrlScheme::GetArgs("?%6B=v");
  ASSERT_TRUE(encodedKey.has_value());
  EXPECT_EQ(encodedKey->At("k"), JsonValue("v"));

  // With nothing after the "?", or no "?" at all, there is no result. Arguments that are all
  // dropped still give an object, but an empty one.
  EXPECT_FALSE(UrlScheme::GetArgs("menu://push/A?").has_value());
  EXPECT_FALSE(UrlScheme::GetArgs("menu://push/A").has_value());
  auto onlyJunk = UrlScheme::GetArgs("a?z&=q");
  ASSERT_TRUE(onlyJunk.has_value());
  EXPECT_TRUE(onlyJunk->Empty());
}

// Empty parts and "." disappear, and ".." removes the part before it. With nothing left to remove,
// ".." is ignored: in "a/../../b/c" the first one drops "a", the second does nothing, and "b/c"
// remains.
TEST(UrlSchemeParsing, ProcRelativePath) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a/b/../c", "a/c"}, {"/a/./b/", "a/b"}, {"../a", "a"},       {"a/..", ""},
      {"", ""},            {"a//b", "a/b"},    {"a/b/c/../../d", "a/d"}, {"a/../../b/c", "b/c"},
      {"...", "..."},      {"Prefabs/Menu/../Game/./Title", "Prefabs/Game/Title"},
  };
  for (const auto& [path, expected] : cases) {
    EXPECT_EQ(UrlScheme::ProcRelativePath(path), expected) << path;
  }
}

}  // namespace
}  // namespace Orvek::Utility
