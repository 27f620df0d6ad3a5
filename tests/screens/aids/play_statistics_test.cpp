#include "screens/play_statistics.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/json/json_reader.h"
#include "base/log.h"
#include "puzzle/aids/longer_levels.h"
#include "storage/local_file.h"
#include "support/game_env.h"

namespace LogicPuzzle {
namespace {

using Orvek::Utility::CapturingLogSink;
using Orvek::Utility::LogLevel;

class PlayStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.SetUp("play_statistics");
    // LocalFile may still use the folder of an earlier test, so a file left there has to go for
    // Load to start empty.
    Orvek::LocalFile::Delete(PlayStatistics::kFile);
  }
  void TearDown() override { env.TearDown(); }
  // Through LocalFile: it keeps the private folder it found first for the whole process.
  void Write(const std::string& text) {
    ASSERT_EQ(Orvek::LocalFile::Save(PlayStatistics::kFile, Orvek::Bytes(text.begin(), text.end())),
              Orvek::LocalFile::SaveOk);
  }
  TestSupport::GameEnvironment env;
};

TEST_F(PlayStatisticsTest, CountsGamesTimesAndHintsAndKeepsThemAcrossASave) {
  PlayStatistics s = PlayStatistics::Load();
  s.RecordStart(2, "2-22222224", std::nullopt);
  s.RecordHint(2);
  s.RecordHint(2);
  EXPECT_FALSE(s.RecordSolved(2, 100));  // solved with hints: counted, no time, no best
  EXPECT_FALSE(s.RecordSolved(2, 10));   // the same game counts once
  s.RecordStart(2, "", std::nullopt);
  EXPECT_TRUE(s.RecordSolved(2, 300));  // the first time kept is a best
  s.RecordStart(2, "", std::nullopt);
  EXPECT_FALSE(s.RecordSolved(2, 400));
  s.RecordStart(2, "", std::nullopt);
  EXPECT_TRUE(s.RecordSolved(2, 200));
  ASSERT_TRUE(s.Save());

  const PlayStatistics back = PlayStatistics::Load();
  const auto& l = back.LevelStats(2);
  EXPECT_EQ(l.started, 4);
  EXPECT_EQ(l.solved, 4);
  EXPECT_EQ(l.hints, 2);
  EXPECT_EQ(l.BestTime(), 200.0f);
  EXPECT_EQ(l.MedianTime(), 300.0f);
  EXPECT_EQ(back.LevelStats(0).started, 0);
  EXPECT_FALSE(back.LevelStats(0).BestTime());
  EXPECT_TRUE(back.CurrentGame().solved);
}

// The hints of the game in progress are kept with it: a game continued after a save
// that used a hint before still sets no best time.
TEST_F(PlayStatisticsTest, TheHintsOfTheGameInProgressOutliveASave) {
  PlayStatistics s;
  s.RecordStart(1, "", std::nullopt);
  s.RecordHint(1);
  ASSERT_TRUE(s.Save());
  PlayStatistics back = PlayStatistics::Load();
  EXPECT_EQ(back.CurrentGame().hints, 1);
  EXPECT_FALSE(back.RecordSolved(1, 50));
  EXPECT_EQ(back.LevelStats(1).solved, 1);
  EXPECT_FALSE(back.LevelStats(1).BestTime());
  back.RecordStart(1, "", std::nullopt);
  EXPECT_EQ(back.CurrentGame().hints, 0) << "a new game starts without hints";
}

TEST_F(PlayStatisticsTest, DailyStreakRunsUpToTodayOrYesterday) {
  PlayStatistics s;
  for (int day : {3, 10, 11, 12, 5, 4, 6, 7}) {
    s.RecordStart(0, "", day);
    s.RecordSolved(0, 60);
  }
  // Solved days: 3-7 and 10-12.
  EXPECT_EQ(s.CurrentStreak(12), 3);
  EXPECT_EQ(s.CurrentStreak(13), 3);  // today's is still open
  // From day 14 the last solve is two days back, which breaks the run. Seen from day 8, the run
  // 3-7 ended yesterday and gives 5, while days 10-12 lie ahead and are left out.
  EXPECT_EQ(s.CurrentStreak(14), 0);
  EXPECT_EQ(s.CurrentStreak(8), 5);
  EXPECT_EQ(s.BestStreak(), 5);
  EXPECT_TRUE(s.DailySolved(11));
  EXPECT_FALSE(s.DailySolved(9));
}

// Bad or foreign content: one warning, empty statistics, and the next save is whole.
TEST_F(PlayStatisticsTest, BadContentResetsWithOneLogLine) {
  const char* good = R"({"version":1,"levels":[{"started":1,"solved":0,"hints":0,"times":[]},)"
                     R"({"started":0,"solved":0,"hints":0,"times":[]},{"started":0,"solved":0,"hints":0,"times":[]},)"
                     R"({"started":0,"solved":0,"hints":0,"times":[]}],"daily":[],"current":{"code":""}})";
  const std::string bad[] = {
      "",
      "\xff\xfe not text",
      "{\"mtx\":",
      "[1,2,3]",
      R"({"level":0,"mtx":[["A1","B1"]],"clue":[]})",  // a game record, not statistics
      std::string(good).replace(std::string(good).find("\"version\":1"), 11, "\"version\":9"),
      std::string(good).replace(std::string(good).find("\"started\":1"), 11, "\"started\":-1"),
      std::string(good).replace(std::string(good).find("\"times\":[]"), 10, "\"times\":[\"x\"]"),
      std::string(good).replace(std::string(good).find("\"daily\":[]"), 10, "\"daily\":{}"),
      R"({"version":1,"levels":{},"daily":[],"current":{"code":""}})",
      // Beyond a count's range: once wrapped into a small figure without a word.
      std::string(good).replace(std::string(good).find("\"started\":1"), 11, "\"started\":4294967297"),
      std::string(good).replace(std::string(good).find("\"daily\":[]"), 10, "\"daily\":[4294967296]"),
      std::string(good).replace(std::string(good).find("\"code\":\"\""), 9, "\"code\":\"\",\"daily\":-3"),
  };
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    Write(text);
    CapturingLogSink log;
    const PlayStatistics s = PlayStatistics::Load();
    EXPECT_EQ(s.LevelStats(0).started, 0);
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("Statistics reset: ", 0), 0u);
    // Kept aside whole for a look, never written over.
    EXPECT_NE(warnings[0].find("kept as statistics.bad"), std::string::npos) << warnings[0];
    const auto aside = Orvek::LocalFile::Load("statistics.bad");
    ASSERT_TRUE(aside);
    EXPECT_EQ(std::string(aside->begin(), aside->end()), text);
    Orvek::LocalFile::Delete("statistics.bad");
    ASSERT_TRUE(s.Save());
    CapturingLogSink quiet;
    EXPECT_EQ(PlayStatistics::Load().LevelStats(0).started, 0);
    EXPECT_TRUE(quiet.Texts(LogLevel::Warning).empty());
  }
  Write(good);
  CapturingLogSink log;
  EXPECT_EQ(PlayStatistics::Load().LevelStats(0).started, 1);
  EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

std::size_t LevelsInFile() {
  const auto bytes = Orvek::LocalFile::Load(PlayStatistics::kFile);
  if (!bytes) return 0;
  const auto tree = Orvek::Platform::ReadJson(std::string(bytes->begin(), bytes->end()));
  return tree.AsObject().Find("levels")->AsArray().Count();
}

// Adding a level never resets a player's figures, and a version with fewer levels
// reading a file of more keeps the entries it does not know.
TEST_F(PlayStatisticsTest, TheLevelListFollowsTheTableWithoutLosingFigures) {
  // A file of an older table of three levels, its third with figures.
  Write(R"({"version":1,"levels":[{"started":0,"solved":0,"hints":0,"times":[]},)"
        R"({"started":0,"solved":0,"hints":0,"times":[]},{"started":7,"solved":2,"hints":3,"times":[300,100]}],)"
        R"("daily":[20000,20001],"current":{"code":"2-22222224","solved":true}})");
  CapturingLogSink log;
  {
    LevelTable::ScopedOverride longer(Testing::LongerLevels());
    PlayStatistics s = PlayStatistics::Load();
    EXPECT_EQ(s.LevelStats(2).started, 7);
    EXPECT_EQ(s.LevelStats(2).BestTime(), 100.0f);
    EXPECT_EQ(s.LevelStats(2).MedianTime(), 200.0f);
    EXPECT_EQ(s.LevelStats(5).started, 0);
    EXPECT_EQ(s.BestStreak(), 2);
    s.RecordStart(5, "5-22222222", std::nullopt);
    EXPECT_TRUE(s.RecordSolved(5, 42));
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(LevelsInFile(), 6u);
  }
  // A table of the four seeded levels: level 5 is not one of them, but its entry stays
  // in the file.
  const std::vector<LevelInfo> seeded(LevelTable::Builtin().begin(), LevelTable::Builtin().begin() + 4);
  {
    LevelTable::ScopedOverride fewer(seeded);
    PlayStatistics four = PlayStatistics::Load();
    EXPECT_EQ(four.LevelStats(2).started, 7);
    EXPECT_EQ(four.LevelStats(3).started, 0);
    four.RecordStart(3, "", std::nullopt);
    four.RecordStart(5, "", std::nullopt);  // no such level: counted nowhere
    ASSERT_TRUE(four.Save());
    EXPECT_EQ(LevelsInFile(), 6u);
  }
  {
    LevelTable::ScopedOverride longer(Testing::LongerLevels());
    const PlayStatistics back = PlayStatistics::Load();
    EXPECT_EQ(back.LevelStats(2).started, 7);
    EXPECT_EQ(back.LevelStats(3).started, 1);
    EXPECT_EQ(back.LevelStats(5).started, 1);
    EXPECT_EQ(back.LevelStats(5).solved, 1);
    EXPECT_EQ(back.LevelStats(5).BestTime(), 42.0f);
  }
  EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
  // New statistics have an entry for every level of the table in force.
  Orvek::LocalFile::Delete(PlayStatistics::kFile);
  {
    LevelTable::ScopedOverride fewer(seeded);
    ASSERT_TRUE(PlayStatistics::Load().Save());
    EXPECT_EQ(LevelsInFile(), 4u);
  }
  ASSERT_TRUE(PlayStatistics::Load().Save());
  EXPECT_EQ(LevelsInFile(), static_cast<std::size_t>(LevelTable::Count()));
}

}  // namespace
}  // namespace LogicPuzzle
