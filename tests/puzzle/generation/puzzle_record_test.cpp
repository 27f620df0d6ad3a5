/*
 * Checks how PuzzleData is written to a JSON record and read back. Strings, Record and GoodMatrix
 * assemble records by hand, so that a test can spoil one part and leave the rest valid. Reading
 * takes the mtx and clue entries, and a malformed entry must end in a specific error. The readable
 * form adds display texts from a fixture folder, which needs global resource and language settings
 * that the test undoes at its end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/json/json_operation.h"
#include "platform/resource_store.h"
#include "puzzle/puzzle_data.h"
#include "puzzle/randomizer_xorshift.h"
#include "storage/text_data.h"

namespace LogicPuzzle {
namespace {

using Orvek::Utility::ArgumentOutOfRangeError;
using Orvek::Utility::IndexOutOfRangeError;
using Orvek::Utility::JsonArray;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonValue;

JsonArray Strings(const std::vector<std::string>& texts) {
  JsonArray out;
  for (const auto& t : texts) out.Add(t);
  return out;
}

// A null argument leaves its key out altogether, which is how the cases below build a record
// without mtx or without clue.
JsonObject Record(JsonValue mtx, JsonValue clue) {
  JsonObject r;
  if (!mtx.IsNull()) r.Add("mtx", mtx);
  if (!clue.IsNull()) r.Add("clue", clue);
  return r;
}

// A valid 2x2 board, so a record built on it can only fail because of its clues.
JsonArray GoodMatrix() { return JsonArray{Strings({"A1", "b2"}), Strings({"A2", "b1"})}; }

TEST(PuzzleRecord, RoundTripKeepsAnswerAndClueOrder) {
  RandomizerXorshift rnd(11);
  const PuzzleData p(5, 5, rnd);
  const JsonObject record = p.SerializeDictionary(false);
  // The order of the keys is part of the format, so the list is compared in sequence.
  EXPECT_EQ(record.Keys(), (std::vector<std::string>{"mtx", "clue"}));
  const PuzzleData q(record);
  EXPECT_EQ(q.answer(), p.answer());
  EXPECT_EQ(q.clues(), p.clues());
}

TEST(PuzzleRecord, ReadsThePuzzlePartOfAGameRecord) {
  JsonObject record = Record(GoodMatrix(), Strings({"A1==b2", "A2<_b2"}));
  // Entries that belong to a running game must not disturb reading. They are also missing from the
  // record written back below.
  record.Add("level", 2);
  record.Add("undo", JsonArray{JsonValue(10002)});
  record.Add("time", 3.5f);
  const PuzzleData p(record);
  ASSERT_EQ(p.answer().size(), 2u);
  EXPECT_EQ(p.answer()[1][1], CategoryItem("b1"));
  EXPECT_EQ(p.clues().at(1), Clue("A2<_b2"));
  EXPECT_EQ(Orvek::Utility::JsonOperation::objectToJson(p.SerializeDictionary(false)),
            R"({"mtx":[["A1","b2"],["A2","b1"]],"clue":["A1==b2","A2<_b2"]})");
}

// The fixed texts travel as the parameter name.
TEST(PuzzleRecord, MalformedRecordsNameTheirFault) {
  struct Case {
    const char* what;
    JsonValue record;
    std::string param;
  };
  // The last two cases get as far as parsing a single item, so they report the parameter c and not
  // one of the record texts. The category case has b2 above c1 in its second column.
  const std::vector<Case> cases = {
      {"not an object", JsonValue(JsonArray{}), "LogicPuzzle : no json file."},
      {"null", JsonValue(), "LogicPuzzle : no json file."},
      {"no mtx", Record(JsonValue(), Strings({})), "LogicPuzzle : { mtx } not found."},
      {"mtx not a list", Record(JsonValue("A1"), Strings({})), "LogicPuzzle : { mtx } not found."},
      {"row not a list", Record(JsonArray{Strings({"A1"}), JsonValue("A2")}, Strings({})),
       "LogicPuzzle : { mtx[*] } not found."},
      {"category changes down a column", Record(JsonArray{Strings({"A1", "b2"}), Strings({"A2", "c1"})}, Strings({})),
       "LogicPuzzle : { mtx[x,*] } category not match."},
      {"no clue", Record(GoodMatrix(), JsonValue()), "LogicPuzzle : { clue } not found."},
      {"non-text item", Record(JsonArray{JsonArray{JsonValue(11)}}, Strings({})), "c"},
      {"readable item text", Record(JsonArray{Strings({"A1:Alice"})}, Strings({})), "c"},
  };
  for (const auto& c : cases) {
    // A record that is accepted reaches ADD_FAILURE. An exception of another type is not caught
    // here and fails the test too.
    try {
      const PuzzleData p(c.record);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const ArgumentOutOfRangeError& e) {
      EXPECT_EQ(e.ParamName(), c.param) << c.what;
    }
  }
}

TEST(PuzzleRecord, RowsOfAnotherLengthAreRejected) {
  // The first row sets the width. One item more or one item fewer in a later row must both fail,
  // and with an index error, unlike the faults in the table above.
  const JsonArray longer{Strings({"A1", "b2"}), Strings({"A2", "b1", "C1"})};
  EXPECT_THROW(PuzzleData(Record(longer, Strings({}))), IndexOutOfRangeError);
  const JsonArray shorter{Strings({"A1", "b2"}), Strings({"A2"})};
  EXPECT_THROW(PuzzleData(Record(shorter, Strings({}))), IndexOutOfRangeError);
}

TEST(PuzzleRecord, BadClueTextsFailWithTheParseError) {
  // The right-hand side has a category but no item number.
  EXPECT_THROW(PuzzleData(Record(GoodMatrix(), Strings({"A1==b"}))), ArgumentOutOfRangeError);
  EXPECT_THROW(PuzzleData(Record(GoodMatrix(), JsonArray{JsonValue(3)})), ArgumentOutOfRangeError);
  // The operator is not checked: an unknown pair reads as Unknown.
  EXPECT_EQ(PuzzleData(Record(GoodMatrix(), Strings({"A1xyb2"}))).clues().at(0).op(), Clue::Opecode::Unknown);
}

TEST(PuzzleRecord, ReadableFormAppendsTextsAndDoesNotReadBack) {
  // The expected names and the clue sentence come from the fixture folder beside this source, so
  // the root is set before the texts are reset and the language is chosen.
  Orvek::Platform::ResourceStore::SetResourceRoot(std::filesystem::path(__FILE__).parent_path() / "fixture");
  Orvek::TextData::Reset();
  Orvek::TextData::SetLanguage("en");
  const PuzzleData p(AnswerMatrix{{CategoryItem("A1"), CategoryItem("b2")}, {CategoryItem("A2"), CategoryItem("b1")}},
                     {Clue("A1==b2")});
  const JsonObject record = p.SerializeDictionary(true);
  EXPECT_EQ(Orvek::Utility::JsonOperation::objectToJson(record),
            R"({"mtx":[["A1:alice","b2:2 cats"],["A2:bob","b1:1 cat"]],"clue":["A1==b2:Alice owns 2 cats."]})");
  // A1:alice is no longer a plain item text, so parsing refuses it. The braces matter: as a
  // statement, PuzzleData(record) would declare a new variable called record.
  EXPECT_THROW(PuzzleData{record}, ArgumentOutOfRangeError);
  // These settings are shared beyond this test, so they are cleared again for the tests that
  // follow.
  Orvek::TextData::Reset();
  Orvek::Platform::ResourceStore::SetResourceRoot({});
}

}  // namespace
}  // namespace LogicPuzzle
