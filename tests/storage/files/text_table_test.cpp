// Checks of the shipped text table: every id the puzzle engine asks for exists in both
// languages, and every format has exactly the places its callers fill.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "base/format.h"
#include "platform/resource_store.h"
#include "storage/text_data.h"

namespace {

using Orvek::TextData;
using Orvek::Utility::Format;

// The case of a letter carries meaning: lowercase categories also have the ">_" and "<_" formats,
// and the loops below decide this with islower.
const std::string kNameLetters = "ABCDEFGHIJK";
const std::string kNumericLetters = "abcde";

// Reads the file directly, past TextData, so the tests can see missing ids and both language
// columns. A missing or malformed file makes the parse throw.
nlohmann::ordered_json RawTable() {
  std::ifstream in(std::filesystem::path(LOGICGRID_RESOURCES_DIR) / "Data/text.json");
  return nlohmann::ordered_json::parse(in);
}

// The ids and the places ({0}, {1}) each one's callers fill.
std::vector<std::pair<std::string, std::set<int>>> RequiredIds() {
  // An empty set means the text must have no places at all, since the comparison is for equality.
  std::vector<std::pair<std::string, std::set<int>>> ids = {
      {"*IS*", {0, 1}}, {"CLUENOVALUE", {0, 1}}, {"*SO*", {0, 1}}, {"ISMISS", {0}}, {"SENTENCE", {0}},
      {"AND", {}},      {"==", {}},              {"!=", {}},       {"LV0", {}},    {"LV1", {}},
      {"LV2", {}},      {"LV3", {}},
  };
  // Each uppercase letter adds 11 ids and each lowercase one 13, so with the 12 above the list
  // holds 11 * 11 + 5 * 13 + 12 = 198.
  for (const char letter : kNameLetters + kNumericLetters) {
    const std::string l(1, letter);
    ids.push_back({l, {}});
    ids.push_back({l + ":", {0}});
    ids.push_back({"==" + l, {0}});
    ids.push_back({"!=" + l, {0}});
    if (std::islower(static_cast<unsigned char>(letter))) {
      ids.push_back({">_" + l, {0}});
      ids.push_back({"<_" + l, {0}});
    }
    for (int i = 1; i <= 7; ++i) ids.push_back({l + std::to_string(i), {}});
  }
  return ids;
}

// The places of a composite format; a brace that is not part of "{n}" counts as -1.
std::set<int> Places(const std::string& text) {
  // A set, so a format may repeat a place: "{0} and {0}" gives just 0.
  std::set<int> places;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      const std::size_t close = text.find('}', i);
      // Accepts a single digit only. In "{10}" the closing brace is three characters on, so both
      // braces count as -1, which no required set contains.
      if (close == i + 2 && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
        places.insert(text[i + 1] - '0');
        // Jumps to the closing brace, and the loop's increment then steps past it, so it is not
        // taken for a stray one.
        i = close;
        continue;
      }
      places.insert(-1);
    } else if (text[i] == '}') {
      places.insert(-1);
    }
  }
  return places;
}

class TextTableTest : public ::testing::TestWithParam<const char*> {
 protected:
  // The root must be set before the first lookup, which is what loads the table for the language
  // under test.
  void SetUp() override {
    Orvek::Platform::ResourceStore::SetResourceRoot(LOGICGRID_RESOURCES_DIR);
    TextData::Reset();
    TextData::SetLanguage(GetParam());
  }
  void TearDown() override {
    TextData::Reset();
    Orvek::Platform::ResourceStore::SetResourceRoot({});
  }
  static std::string T(const std::string& id) { return TextData::Text(id); }
};

TEST(TextTableFile, EveryEntryHoldsOneTextPerLanguage) {
  const auto table = RawTable();
  ASSERT_TRUE(table.is_object());
  // The order matters as well as the names, because texts are found by column position.
  EXPECT_EQ(table.at(""), (nlohmann::ordered_json{"en", "jp"}));
  for (const auto& [id, texts] : table.items()) {
    // Assertions, not expectations: the size and the loop below make sense only for an array.
    ASSERT_TRUE(texts.is_array()) << id;
    ASSERT_EQ(texts.size(), 2u) << id;
    for (const auto& text : texts) {
      ASSERT_TRUE(text.is_string()) << id;
      // A whole-sentence hint pattern is optional: a language leaves it empty.
      if (id.rfind("HINT_", 0) != 0) {
        EXPECT_FALSE(text.get<std::string>().empty()) << id;
      }
    }
  }
}

TEST_P(TextTableTest, EveryRequiredIdIsPresentWithTheRightPlaces) {
  const auto raw = RawTable();
  for (const auto& [id, places] : RequiredIds()) {
    SCOPED_TRACE(id);
    // Checked on the raw table because Text answers a missing id with the id itself; a missing
    // "AND" would otherwise pass as a text without places.
    ASSERT_TRUE(raw.contains(id));
    const std::string text = T(id);
    EXPECT_EQ(Places(text), places) << text;
    // An opening bracket here means a reference was left unexpanded.
    EXPECT_EQ(text.find("【"), std::string::npos) << text;
  }
}

TEST_P(TextTableTest, ItemsOfOneCategoryAreDistinct) {
  for (const char letter : kNameLetters + kNumericLetters) {
    std::set<std::string> names;
    for (int i = 1; i <= 7; ++i) names.insert(T(std::string(1, letter) + std::to_string(i)));
    // Equal names collapse in the set, so a size below 7 means two items of a category could not
    // be told apart in a clue.
    EXPECT_EQ(names.size(), 7u) << letter;
  }
}

// Every clue the generator can make, composed as the clue sentence is: the subject
// format of v1's category filled with v1's name, the predicate format of the operator
// and v2's category filled with v2's name, both put into "*IS*".
TEST_P(TextTableTest, EveryClueFormComposesToASentence) {
  const bool english = std::string(GetParam()) == "en";
  const std::string letters = kNameLetters + kNumericLetters;
  for (const char c1 : letters) {
    for (const char c2 : letters) {
      // A clue relates two different categories, which leaves 16 * 15 = 240 ordered pairs.
      if (c1 == c2) continue;
      const std::string l1(1, c1), l2(1, c2);
      std::vector<std::string> ops = {"==", "!="};
      // Ordering operators depend on the second category alone. The pairs give 165 * 2 + 75 * 4 =
      // 630 combinations, and two item choices each make 1260 sentences per language.
      if (std::islower(static_cast<unsigned char>(c2))) ops.insert(ops.end(), {">_", "<_"});
      for (const auto& op : ops) {
        // Pairs item 1 with 7 and item 7 with 1, so both ends of each category appear on both
        // sides.
        for (int i : {1, 7}) {
          const std::string left = Format(T(l1 + ":"), T(l1 + std::to_string(i)));
          const std::string right = Format(T(op + l2), T(l2 + std::to_string(8 - i)));
          const std::string sentence = TextData::ProcSentence(Format(T("*IS*"), left, right));
          SCOPED_TRACE(sentence);
          // A brace that remains means a place was not filled.
          EXPECT_EQ(sentence.find_first_of("{}"), std::string::npos);
          if (english) {
            // A digit is allowed because ProcSentence changes only a lowercase letter and some
            // sentences may start with a number.
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(sentence[0])) ||
                        std::isdigit(static_cast<unsigned char>(sentence[0])));
            EXPECT_EQ(sentence.back(), '.');
            EXPECT_EQ(sentence.find("  "), std::string::npos);
          } else {
            // The Japanese full stop takes three bytes in UTF-8, so the last three bytes are
            // compared.
            EXPECT_EQ(sentence.substr(sentence.size() - 3), "。");
          }
        }
      }
    }
  }
}

TEST_P(TextTableTest, HintFormsCompose) {
  const std::string clue = TextData::ProcSentence(Format(T("*IS*"), Format(T("A:"), T("A1")), Format(T("==B"), T("B2"))));
  const std::string match = T("A1") + T("==") + T("B2");
  const std::string exclusion = T("c3") + T("!=") + T("D4");
  // Builds four hint shapes: a lone exclusion, a numbered clue leading to an exclusion or to a
  // match, and a chain of facts leading to a conclusion. In the chain, "AND" follows each fact,
  // the last one included.
  const std::vector<std::string> hints = {
      Format(T("SENTENCE"), Format(T("ISMISS"), match)),
      Format(T("*SO*"), Format(T("CLUENOVALUE"), 2, clue), Format(T("ISMISS"), exclusion)),
      Format(T("*SO*"), Format(T("CLUENOVALUE"), 12, clue), match),
      Format(T("*SO*"), match + T("AND") + exclusion + T("AND"), exclusion),
  };
  for (const auto& hint : hints) {
    SCOPED_TRACE(hint);
    EXPECT_EQ(hint.find_first_of("{}"), std::string::npos);
    EXPECT_EQ(hint.find("【"), std::string::npos);
    // These hints do not pass through ProcSentence, so the formats and item names themselves must
    // supply a suitable first character.
    EXPECT_FALSE(std::islower(static_cast<unsigned char>(hint[0])));
  }
}

// Runs each parameterised test once per language. A new column in the table needs an entry here
// and in the checks of the raw file.
INSTANTIATE_TEST_SUITE_P(Languages, TextTableTest, ::testing::Values("en", "jp"));

}  // namespace
