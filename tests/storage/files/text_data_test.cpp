/*
 * Checks how TextData picks a language column from a JSON table, expands references between texts
 * and copes with missing ids and broken tables. A test writes a table, chooses a language through
 * the system language, SetLanguage or ChangeLanguage, and reads texts back. TextData, the resource
 * root and the system language are shared by the whole process, so the fixture sets them before
 * each test and clears them afterwards. Failures surface in two ways: ChangeLanguage throws, while
 * a lookup logs and answers with the id.
 */
#include "storage/text_data.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/log.h"
#include "platform/resource_store.h"
#include "platform/system_info.h"
#include "support/temp_dir.h"

namespace {

using Orvek::TextData;
using Orvek::Platform::ResourceStore;
using Orvek::Utility::CapturingLogSink;
using Orvek::Utility::LogLevel;

// Each test writes its own Data/text.json and starts from an unloaded table.
class TextDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResourceStore::SetResourceRoot(dir_.path());
    TextData::Reset();
    Orvek::Platform::SetSystemLanguage("en");
  }
  // Runs before dir_ is destroyed, so the resource root stops pointing at the folder while it
  // still exists.
  void TearDown() override {
    TextData::Reset();
    ResourceStore::SetResourceRoot({});
    Orvek::Platform::SetSystemLanguage("");
  }
  // Only writes the file. A table that is already loaded stays in use until a language change or a
  // Reset makes TextData read again.
  void Table(std::string_view json) { dir_.Write("Data/text.json", json); }

  storage_test::TempDir dir_;
};

TEST_F(TextDataTest, FirstLookupLoadsTheColumnOfTheSystemLanguage) {
  // The entry under the empty key names the columns. The system code "ja" selects the column "jp",
  // here index 1, so "OK" gives its element 1.
  Table(R"({"": ["en", "jp"], "OK": ["OK", "了解"]})");
  Orvek::Platform::SetSystemLanguage("ja");
  EXPECT_EQ(TextData::Text("OK"), "了解");
  EXPECT_EQ(TextData::GetCurrentLang(), "jp");
  // The empty key is looked up like an id, so its text is the name of the column in use.
  EXPECT_EQ(TextData::Text(""), "jp");

  // The choice is made once: a later change of the system language does not apply.
  Orvek::Platform::SetSystemLanguage("en");
  EXPECT_EQ(TextData::Text("OK"), "了解");
}

TEST_F(TextDataTest, LanguagesOtherThanJapaneseChooseEnglish) {
  // The columns are swapped so that "en" is index 1: taking the first column without searching by
  // name would fail here.
  Table(R"({"": ["jp", "en"], "OK": ["了解", "OK"]})");
  Orvek::Platform::SetSystemLanguage("fr");
  EXPECT_EQ(TextData::GetCurrentLang(), "en");
  EXPECT_EQ(TextData::Text("OK"), "OK");
}

TEST_F(TextDataTest, SetLanguageBeforeFirstUseAndAfterLoading) {
  Table(R"({"": ["en", "jp"], "OK": ["OK", "了解"]})");
  TextData::SetLanguage("jp");
  EXPECT_EQ(TextData::Text("OK"), "了解");
  TextData::SetLanguage("en");
  EXPECT_EQ(TextData::Text("OK"), "OK");
  EXPECT_EQ(TextData::GetCurrentLang(), "en");
}

TEST_F(TextDataTest, UnlistedLanguageSelectsTheFirstColumn) {
  Table(R"({"": ["en", "jp"], "OK": ["OK", "了解"]})");
  TextData::ChangeLanguage("de");
  EXPECT_EQ(TextData::Text("OK"), "OK");
  EXPECT_EQ(TextData::Text(""), "en");
  // The requested name is kept although the texts come from "en", so GetCurrentLang and Text("")
  // can differ.
  EXPECT_EQ(TextData::GetCurrentLang(), "de");
}

TEST_F(TextDataTest, MissingIdAnswersItselfAndLogsOncePerId) {
  Table(R"({"": ["en"]})");
  CapturingLogSink log;
  // A label asks every frame until it has a text.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(TextData::Text("NOPE{0}"), "NOPE{0}");
    EXPECT_EQ(TextData::Text("OTHER"), "OTHER");
  }
  EXPECT_FALSE(TextData::Has("NOPE{0}"));
  // Six misses leave two lines, in the order in which the ids were first missed.
  EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"unknown error : TextData.Text(NOPE{0})",
                                                                  "unknown error : TextData.Text(OTHER)"}));
}

TEST_F(TextDataTest, ReferencesAreExpanded) {
  Table(R"({"": ["en"],
    "name": ["Ann"],
    "twice": ["【name】 and 【name】"],
    "nested": ["<【twice】>"],
    "early": ["[【late】]"],
    "late": ["【name】!"],
    "open": ["【name】 then 【 never closed"],
    "self": ["x【self】"],
    "brackets": ["】 first【name】"]})");
  TextData::ChangeLanguage("en");
  EXPECT_EQ(TextData::Text("twice"), "Ann and Ann");
  EXPECT_EQ(TextData::Text("nested"), "<Ann and Ann>");
  // A reference to a text later in the table is expanded in a later pass.
  EXPECT_EQ(TextData::Text("early"), "[Ann!]");
  // An opening bracket without a closing one stays as plain text, and so does a closing bracket
  // that comes before any opening one.
  EXPECT_EQ(TextData::Text("open"), "Ann then 【 never closed");
  EXPECT_EQ(TextData::Text("brackets"), "】 firstAnn");
  // 100 passes, each replacing the one reference by the unexpanded original.
  EXPECT_EQ(TextData::Text("self"), std::string(101, 'x') + "【self】");
}

TEST_F(TextDataTest, BrokenTablesRaiseFromALanguageChangeAndAreLoggedOnceByLookups) {
  // The faults lie in or include index 1, the "jp" column requested below; a row such as ["OK"]
  // has only index 0.
  const struct {
    const char* name;
    const char* json;  // nullptr: no resource at all
  } cases[] = {
      {"missing resource", nullptr},
      {"not json", "{"},
      {"not an object", R"(["en"])"},
      {"no language list", R"({"OK": ["OK"]})"},
      {"column too short", R"({"": ["en", "jp"], "OK": ["OK"]})"},
      {"not a string", R"({"": ["en", "jp"], "OK": ["OK", 3]})"},
      {"unknown reference", R"({"": ["en", "jp"], "OK": ["【NONE】", "【NONE】"]})"},
      {"doubling reference", R"({"": ["en", "jp"], "OK": ["【OK】【OK】", "【OK】【OK】"]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing a file that does not exist is no error, which the first case relies on.
    std::filesystem::remove(dir_.path() / "Data/text.json");
    if (c.json) Table(c.json);
    TextData::Reset();
    EXPECT_THROW(TextData::ChangeLanguage("jp"), Orvek::Utility::Error);

    // A lookup that loads it reports the table once, naming it, then answers ids as
    // themselves without a line for each.
    TextData::Reset();
    // Must not throw even with a broken table: loading is left to the first lookup, whose error
    // the sink created next captures.
    TextData::SetLanguage("jp");
    CapturingLogSink log;
    for (int frame = 0; frame < 3; ++frame) {
      EXPECT_EQ(TextData::Text("OK"), "OK");
      EXPECT_EQ(TextData::Text("LV0"), "LV0");
    }
    EXPECT_FALSE(TextData::Loaded());
    const auto errors = log.Texts(LogLevel::Error);
    // Stops the test here on a mismatch, because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Text table not loaded : ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("Data/text"), std::string::npos) << errors[0];
  }
  // Choosing the language again loads the table anew.
  Table(R"({"": ["en", "jp"], "OK": ["OK", "了解"]})");
  // No Reset comes before this: naming the same language again is enough to leave the failed
  // state.
  TextData::SetLanguage("jp");
  EXPECT_EQ(TextData::Text("OK"), "了解");
  EXPECT_TRUE(TextData::Loaded());
}

TEST_F(TextDataTest, AFailedLanguageChangeKeepsThePreviousLanguage) {
  Table(R"({"": ["en", "jp"], "OK": ["OK", "了解"]})");
  TextData::ChangeLanguage("en");
  Table(R"({"": ["en", "jp"], "OK": ["OK"]})");
  EXPECT_THROW(TextData::ChangeLanguage("jp"), Orvek::Utility::Error);
  EXPECT_EQ(TextData::GetCurrentLang(), "en");
  EXPECT_EQ(TextData::Text("OK"), "OK");
  // Tells a loaded table from none: without one, "OK" would still answer "OK", but the empty key
  // would answer an empty string.
  EXPECT_EQ(TextData::Text(""), "en");
}

TEST_F(TextDataTest, AReferenceThatDoublesIsRefusedWithItsId) {
  // Each pass would double the text: 2^100 copies.
  Table(R"({"": ["en"], "fine": ["ok"], "grow": ["【grow】【grow】"]})");
  try {
    TextData::ChangeLanguage("en");
    ADD_FAILURE() << "no error";
  } catch (const Orvek::Utility::Error& e) {
    EXPECT_NE(std::string(e.what()).find("\"grow\" expands beyond"), std::string::npos) << e.what();
  }
}

TEST_F(TextDataTest, ProcSentenceCapitalisesOnlyEnglishLowercaseAscii) {
  Table(R"({"": ["en", "jp"]})");
  // Only the first byte counts. "é" starts with a byte outside a to z in UTF-8 and stays as it is,
  // "z" tests the end of the range, and the empty text has no first byte to read.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"the cat", "The cat"}, {"z", "Z"}, {"3 cats", "3 cats"}, {"The cat", "The cat"},
               {"éclair", "éclair"},   {"", ""},   {"[x]", "[x]"}};
  TextData::ChangeLanguage("en");
  for (const auto& c : cases) EXPECT_EQ(TextData::ProcSentence(c.in), c.out) << c.in;
  TextData::ChangeLanguage("jp");
  EXPECT_EQ(TextData::ProcSentence("the cat"), "the cat");
}

}  // namespace
