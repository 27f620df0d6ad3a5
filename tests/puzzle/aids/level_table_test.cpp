#include "puzzle/level_table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/json/json_operation.h"
#include "puzzle/aids/longer_levels.h"
#include "puzzle/difficulty.h"
#include "puzzle/game_record_bounds.h"
#include "puzzle/logic_grid.h"
#include "puzzle/puzzle_code.h"
#include "puzzle/randomizer_xorshift.h"

namespace LogicPuzzle {
namespace {

using Orvek::Utility::ArgumentOutOfRangeError;
using Orvek::Utility::JsonArray;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonValue;

// The message of the ArgumentOutOfRangeError that f raises, or "" when it raises none.
template <class F>
std::string RefusalOf(F&& f) {
  try {
    f();
  } catch (const ArgumentOutOfRangeError& e) {
    return e.Message();
  }
  return "";
}

// Every code, saved game and rating of earlier versions names the first four; the master
// levels follow, each of a size no seeded level has.
TEST(LevelTable, TheBuiltInTableIsTheFourSeededLevelsThenTheMasterLevels) {
  ASSERT_EQ(LevelTable::Count(), 6);
  const std::vector<LevelSize> sizes{{3, 4}, {4, 4}, {5, 5}, {6, 5}, {5, 6}, {6, 6}};
  for (int lv = 0; lv < 6; ++lv) {
    EXPECT_EQ(LevelTable::At(lv).size, sizes[static_cast<std::size_t>(lv)]) << lv;
    EXPECT_EQ(PuzzleSizeOfLevel(lv), sizes[static_cast<std::size_t>(lv)]) << lv;
    EXPECT_EQ(LevelTable::At(lv).nameId, "LV" + std::to_string(lv));
    const bool master = lv >= 4;
    EXPECT_EQ(LevelTable::At(lv).clues, master ? ClueSet::Master : ClueSet::Seeded) << lv;
    EXPECT_EQ(LevelTable::MasterLevelOfSize(sizes[static_cast<std::size_t>(lv)]), master ? &LevelTable::At(lv) : nullptr);
    if (!master) {
      EXPECT_EQ(LevelTable::At(lv).starBounds, (std::array<int, 4>{50, 60, 70, 80}));
    }
  }
  EXPECT_EQ(LevelTable::At(4).maxClues, 25);
  EXPECT_EQ(LevelTable::At(5).maxClues, 32);
  EXPECT_EQ(LevelTable::RangeText(), "0 to 5");
  EXPECT_EQ(LevelTable::SizesText(), "0: 3 x 4, 1: 4 x 4, 2: 5 x 5, 3: 6 x 5, 4: 5 x 6, 5: 6 x 6");
  EXPECT_EQ(LevelTable::MinSize(), (LevelSize{3, 4}));
  EXPECT_EQ(LevelTable::MaxSize(), (LevelSize{6, 6}));
  EXPECT_EQ(LevelTable::Clamp(-2), 0);
  EXPECT_EQ(LevelTable::Clamp(9), 5);
  for (int lv : {-1, 6}) {
    try {
      PuzzleSizeOfLevel(lv);
      ADD_FAILURE() << lv << " was accepted";
    } catch (const ArgumentOutOfRangeError& e) {
      EXPECT_EQ(e.Message(), "The level must be 0 to 5.");
      EXPECT_EQ(e.ParamName(), "level");
    }
  }
}

TEST(LevelTable, RefusesATableBeyondWhatCodesRecordsAndTheGeneratorHold) {
  auto with = [](auto change) {
    std::vector<LevelInfo> t = LevelTable::Builtin();
    change(t);
    return t;
  };
  const std::vector<std::pair<const char*, std::vector<LevelInfo>>> bad{
      {"no level", {}},
      {"eleven levels (a code holds one digit)", with([](auto& t) { t.resize(11, LevelInfo(t[0])); })},
      {"one category", with([](auto& t) { t[1].size.categories = 1; })},
      {"ten categories (a record position is one digit)", with([](auto& t) { t[3].size.categories = 10; })},
      {"eight items (the generator's values)", with([](auto& t) { t[2].size.items = 8; })},
      {"bounds that fall", with([](auto& t) { std::swap(t[0].starBounds[1], t[0].starBounds[2]); })},
      {"no name", with([](auto& t) { t[0].nameId.clear(); })},
      {"a master level without a clue limit", with([](auto& t) { t[4].maxClues = 0; })},
      {"a master level the size of a seeded one", with([](auto& t) { t[4].size = t[3].size; })},
      {"a master level of two categories", with([](auto& t) { t[4].size = {2, 6}; })},
  };
  for (const auto& [what, table] : bad) {
    SCOPED_TRACE(what);
    EXPECT_THROW(LevelTable::Check(table), ArgumentOutOfRangeError);
    EXPECT_THROW(LevelTable::ScopedOverride refused(table), ArgumentOutOfRangeError);
    EXPECT_EQ(LevelTable::Count(), 6);  // the table in force stays
  }
  EXPECT_NO_THROW(LevelTable::Check(with([](auto& t) { t.resize(10, LevelInfo(t[5])); })));
  EXPECT_NO_THROW(LevelTable::Check(Testing::LongerLevels()));
}

std::string Text(const PuzzleData& puzzle) {
  return Orvek::Utility::JsonOperation::objectToJson(JsonValue(puzzle.SerializeDictionary(false)));
}

JsonObject RecordOf(int level) {
  const LevelSize size = PuzzleSizeOfLevel(level);
  return LogicGrid(level, PuzzleData(size.categories, size.items, RandomizerXorshift(level * 7 + 1)))
      .SerializeDictionary();
}

// A level's record with one answer row more, or one category more in every row.
JsonObject Grown(int level, bool items) {
  JsonObject record = RecordOf(level);  // a new tree: containers are shared by reference
  const JsonArray rows = record.Find("mtx")->AsArray();
  JsonArray grown;
  for (const JsonValue& row : rows) {
    JsonArray copy;
    for (const JsonValue& item : row.AsArray()) copy.Add(item);
    if (!items) copy.Add(JsonValue(std::string("K1")));
    grown.Add(JsonValue(copy));
  }
  if (items) grown.Add(rows[0]);
  record.Set("mtx", JsonValue(grown));
  return record;
}

// A fifth and a sixth level in the table, and nothing else edited: codes name them,
// records of their sizes are within bounds, their own star bounds rate them, and the
// four built-in levels give the same puzzles, codes and ratings as before.
TEST(LevelTable, ALongerTableCarriesCodesBoundsAndRatingsWithIt) {
  std::vector<std::string> before;
  for (int lv = 0; lv < 4; ++lv)
    for (std::uint32_t seed : {0u, 5u, 0xfedcba98u}) {
      const PuzzleCode code(lv, seed);
      before.push_back(code.ToString() + " " + Text(code.MakePuzzle()) + " " +
                       std::to_string(Difficulty::Rate(code.MakePuzzle(), lv).stars));
    }
  const std::string level4Code = PuzzleCode(4, 99).ToString();
  EXPECT_EQ(PuzzleCode::Parse(PuzzleCode(6, 99).ToString()), std::nullopt);
  EXPECT_NE(GameRecordBounds::CheckRecord(JsonObject{{"level", JsonValue(6)}}), std::nullopt);
  {
    LevelTable::ScopedOverride longer(Testing::LongerLevels());
    ASSERT_EQ(LevelTable::Count(), 6);
    EXPECT_EQ(PuzzleSizeOfLevel(5), (LevelSize{7, 6}));
    EXPECT_EQ(RefusalOf([] { PuzzleSizeOfLevel(6); }), "The level must be 0 to 5.");

    // Codes: the new levels round-trip and name their puzzles; a seventh is refused.
    for (int lv : {4, 5}) {
      const PuzzleCode code(lv, 0x80000001u);
      SCOPED_TRACE(code.ToString());
      EXPECT_EQ(PuzzleCode::Parse(code.ToString()), code);
      const PuzzleData made = code.MakePuzzle();
      const PuzzleData expected(PuzzleSizeOfLevel(lv).categories, PuzzleSizeOfLevel(lv).items,
                                RandomizerXorshift(code.SeedAsInt()));
      EXPECT_EQ(made.answer(), expected.answer());
      EXPECT_EQ(made.clues(), expected.clues());
      ASSERT_EQ(made.answer().size(), static_cast<std::size_t>(PuzzleSizeOfLevel(lv).items));
      EXPECT_EQ(made.answer()[0].size(), static_cast<std::size_t>(PuzzleSizeOfLevel(lv).categories));
    }
    EXPECT_EQ(PuzzleCode::Parse(level4Code), PuzzleCode(4, 99));
    PuzzleCode::ParseError error{};
    EXPECT_EQ(PuzzleCode::Parse(PuzzleCode(6, 1).ToString(), &error), std::nullopt);
    EXPECT_EQ(error, PuzzleCode::ParseError::Level);
    EXPECT_EQ(PuzzleCode::ErrorText(error), "the level of a puzzle code is 0 to 5");

    // Record bounds: from the fewest to the most categories and items of the table.
    const JsonObject level5 = RecordOf(5);
    EXPECT_EQ(GameRecordBounds::CheckRecord(level5), std::nullopt);
    EXPECT_EQ(GameRecordBounds::CheckBoard(LogicGrid(level5)), std::nullopt);
    EXPECT_EQ(GameRecordBounds::CheckRecord(Grown(5, false)), "8 categories, not 3 to 7");
    EXPECT_EQ(GameRecordBounds::CheckRecord(Grown(5, true)), "7 items, not 4 to 6");
    JsonObject level6 = RecordOf(5);
    level6.Set("level", JsonValue(6));
    EXPECT_EQ(GameRecordBounds::CheckRecord(level6), "level 6 is not 0 to 5");

    // Difficulty: level 4 has bounds of its own, the same board at level 3 has the others.
    int harder = 0;
    for (std::uint32_t seed = 0; seed < 12; ++seed) {
      const PuzzleData puzzle = PuzzleCode(4, seed).MakePuzzle();
      const Difficulty own = Difficulty::Rate(puzzle, 4), shared = Difficulty::Rate(puzzle, 3);
      EXPECT_EQ(own.score, shared.score);
      EXPECT_LE(own.stars, shared.stars);
      if (own.stars < shared.stars) ++harder;
      std::size_t k = 0;
      while (k < 4 && own.score >= LevelTable::At(4).starBounds[k]) ++k;
      EXPECT_EQ(own.stars, static_cast<int>(k) + 1) << "score " << own.score;
    }
    EXPECT_GT(harder, 0);

    // The built-in levels are untouched by the table growing.
    std::size_t i = 0;
    for (int lv = 0; lv < 4; ++lv)
      for (std::uint32_t seed : {0u, 5u, 0xfedcba98u}) {
        const PuzzleCode code(lv, seed);
        EXPECT_EQ(code.ToString() + " " + Text(code.MakePuzzle()) + " " +
                      std::to_string(Difficulty::Rate(code.MakePuzzle(), lv).stars),
                  before[i++]);
      }
  }
  // The built-in table is back.
  EXPECT_EQ(LevelTable::Count(), 6);
  EXPECT_EQ(PuzzleCode::Parse(level4Code), PuzzleCode(4, 99));
  EXPECT_EQ(GameRecordBounds::CheckRecord(RecordOf(3)), std::nullopt);
}

}  // namespace
}  // namespace LogicPuzzle
