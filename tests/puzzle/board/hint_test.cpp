#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "base/log.h"
#include "board_fixture.h"
#include "puzzle/logic_grid.h"
#include "puzzle/puzzle_data.h"
#include "puzzle/randomizer_xorshift.h"

namespace LogicPuzzle {
namespace {

using Orvek::Utility::JsonObject;
using Testing::Answer;
using Testing::Cell;
using Testing::Clues;
using Testing::Mark;
using Testing::SmallAnswer;
using CS = LogicGrid::CellState;
using HT = LogicGrid::Hint::HintType;

// Reasons in a compact form: "c3:A1==B3" for a clue reason, "A1!=c2" for a cell reason.
std::vector<std::string> Reasons(const LogicGrid::Hint& h) {
  std::vector<std::string> out;
  for (const JsonObject& r : h.reason) {
    const std::string o = r.At("o").AsString();
    if (o == "c") {
      out.push_back("c" + std::to_string(r.At("n").Get<std::int32_t>()) + ":" + r.At("c").AsString());
    } else {
      out.push_back(r.At("r1").AsString() + o + r.At("r2").AsString());
    }
  }
  return out;
}

struct Expected {
  HT type;
  const char* ci1;
  const char* ci2;
  std::vector<std::string> reasons;
};

void ExpectHint(const std::optional<LogicGrid::Hint>& h, const Expected& e) {
  ASSERT_TRUE(h.has_value());
  EXPECT_EQ(h->hint, e.type);
  EXPECT_EQ(h->ci1, CategoryItem(e.ci1));
  EXPECT_EQ(h->ci2, CategoryItem(e.ci2));
  EXPECT_EQ(Reasons(*h), e.reasons);
}

TEST(ReasonTest, EntriesKeepTheirKeyOrder) {
  LogicGrid::Hint h(HT::XCheck, CategoryItem("A1"), CategoryItem("B2"));
  EXPECT_TRUE(h.reason.empty());
  h.AddReason(Clue("A1!=B2"), 3);
  h.AddReason(CategoryItem("A1"), CS::VCheck, CategoryItem("c5"));
  h.AddReason(CategoryItem("A1"), CS::None, CategoryItem("c5"));
  ASSERT_EQ(h.reason.size(), 3u);
  EXPECT_EQ(h.reason[0].Keys(), (std::vector<std::string>{"o", "n", "c"}));
  EXPECT_EQ(h.reason[0].At("n"), Orvek::Utility::JsonValue(3));
  EXPECT_EQ(h.reason[1].Keys(), (std::vector<std::string>{"o", "r1", "r2"}));
  EXPECT_EQ(Reasons(h), (std::vector<std::string>{"c3:A1!=B2", "A1==c5", "A1!=c5"}));
}

TEST(MissfixHintTest, WrongMarksComeFirstWithTheClueTheyBreak) {
  LogicGrid g(SmallAnswer(), Clues({"A1==B3", "A2==c2"}));
  EXPECT_FALSE(g.GetMissfixHint());
  // A match the answer excludes, no clue involved: reported bare, before any clue hint.
  Mark(g, "A3", "c1", CS::VCheck);
  ExpectHint(g.GetHint(), {HT::VMiss, "A3", "c1", {}});

  LogicGrid g2(SmallAnswer(), Clues({"A1==B3", "A2==c2"}));
  Mark(g2, "A2", "c2", CS::XCheck);
  ExpectHint(g2.GetHint(), {HT::XMiss, "A2", "c2", {"c2:A2==c2"}});

  // A right match excluded with no clue about it.
  LogicGrid g3(SmallAnswer());
  Mark(g3, "B4", "c7", CS::XCheck);
  ExpectHint(g3.GetHint(), {HT::XMiss, "B4", "c7", {}});
}

TEST(MissfixHintTest, FirstWrongEntryInMapOrderWins) {
  LogicGrid g(SmallAnswer());
  Mark(g, "A1", "B1", CS::VCheck);  // wrong
  Mark(g, "A2", "B2", CS::VCheck);  // wrong
  ExpectHint(g.GetMissfixHint(), {HT::VMiss, "A1", "B1", {}});
  // Removing the first entry frees its place; the next new entry takes it.
  Mark(g, "A1", "B1", CS::None);
  Mark(g, "A3", "B3", CS::VCheck);  // wrong
  ExpectHint(g.GetMissfixHint(), {HT::VMiss, "A3", "B3", {}});
  // A changed value keeps its place.
  Mark(g, "A3", "B3", CS::None);
  Mark(g, "A4", "c1", CS::XCheck);  // wrong exclusion, takes the freed first place
  Mark(g, "A4", "c1", CS::VCheck);  // right now, still first
  ExpectHint(g.GetMissfixHint(), {HT::VMiss, "A2", "B2", {}});
}

TEST(ClueHintTest, EachOperatorForcesItsMark) {
  // Numeric category d of five items for the comparison rules.
  const AnswerMatrix five = Answer({{"A1", "d1"}, {"A2", "d3"}, {"A3", "d4"}, {"A4", "d6"}, {"A5", "d9"}});
  struct Case {
    const char* clue;
    Expected hint;
  } cases[] = {
      {"A1==d1", {HT::VCheck, "A1", "d1", {"c1:A1==d1"}}},
      {"d3==A2", {HT::VCheck, "d3", "A2", {"c1:d3==A2"}}},
      {"A1!=d9", {HT::XCheck, "A1", "d9", {"c1:A1!=d9"}}},
      // Less than the second smallest: the smallest.
      {"A1<_d3", {HT::VCheck, "A1", "d1", {"c1:A1<_d3"}}},
      // Less than the middle item: the largest open item not below it is excluded.
      {"A2<_d4", {HT::XCheck, "A2", "d9", {"c1:A2<_d4"}}},
      {"A4>_d6", {HT::VCheck, "A4", "d9", {"c1:A4>_d6"}}},
      {"A5>_d4", {HT::XCheck, "A5", "d4", {"c1:A5>_d4"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clue);
    LogicGrid g(five, Clues({c.clue}));
    ExpectHint(g.GetClueHint(false), c.hint);
  }
}

TEST(ClueHintTest, ComparisonExclusionsWalkDownTheOpenCells) {
  LogicGrid g(Answer({{"A1", "d1"}, {"A2", "d3"}, {"A3", "d4"}, {"A4", "d6"}, {"A5", "d9"}}), Clues({"A2<_d4"}));
  Mark(g, "A2", "d9", CS::XCheck);
  ExpectHint(g.GetClueHint(false), {HT::XCheck, "A2", "d6", {"c1:A2<_d4"}});
  Mark(g, "A3", "d6", CS::VCheck);  // excludes (A2, d6) automatically
  ExpectHint(g.GetClueHint(false), {HT::XCheck, "A2", "d4", {"c1:A2<_d4"}});
  Mark(g, "A2", "d4", CS::XCheck);
  EXPECT_FALSE(g.GetClueHint(false));
}

TEST(ClueHintTest, EqualClueInsistsUntilMatchedAndMatchesOnlySkipsExclusions) {
  LogicGrid g(SmallAnswer(), Clues({"A2!=c5", "A1??B1", "B3==A1"}));
  ExpectHint(g.GetClueHint(false), {HT::XCheck, "A2", "c5", {"c1:A2!=c5"}});
  ExpectHint(g.GetClueHint(true), {HT::VCheck, "B3", "A1", {"c3:B3==A1"}});
  // An Equal clue gives its match even over an exclusion of any kind.
  Mark(g, "A1", "B3", CS::XCheck);
  ExpectHint(g.GetClueHint(true), {HT::VCheck, "B3", "A1", {"c3:B3==A1"}});
  Mark(g, "A1", "B3", CS::VCheck);
  EXPECT_FALSE(g.GetClueHint(true));
  Mark(g, "A2", "c5", CS::XCheck);
  EXPECT_FALSE(g.GetClueHint(false));
}

TEST(InferHintTest, LastOpenCellOfABlockColumnWithOneReasonPerExclusion) {
  LogicGrid g(SmallAnswer());
  EXPECT_FALSE(g.SerchInferHint());
  // Column A1 of grid (c, A): c2 marked out, c5 out through its match with A2, c7 out.
  Mark(g, "A1", "c2", CS::XCheck);
  Mark(g, "A2", "c5", CS::VCheck);
  Mark(g, "A1", "c7", CS::XCheck);
  ExpectHint(g.SerchInferHint(), {HT::VCheck, "A1", "c1", {"A1!=c2", "A2==c5", "A1!=c7"}});
}

TEST(InferHintTest, LastOpenCellOfABlockRow) {
  LogicGrid g(SmallAnswer());
  Mark(g, "A1", "c1", CS::XCheck);
  Mark(g, "A2", "c1", CS::XCheck);
  Mark(g, "A3", "c2", CS::VCheck);  // excludes (A3, c1)
  ExpectHint(g.SerchInferHint(), {HT::VCheck, "A4", "c1", {"A1!=c1", "A2!=c1", "A3==c2"}});
}

TEST(InferHintTest, SharedPartnerThroughAnotherRowCategory) {
  LogicGrid g(SmallAnswer());
  Mark(g, "A1", "c5", CS::VCheck);
  Mark(g, "B3", "c5", CS::VCheck);
  ExpectHint(g.SerchInferHint(), {HT::VCheck, "A1", "B3", {"A1==c5", "B3==c5"}});
}

TEST(InferHintTest, SharedPartnerThroughAnotherColumnCategory) {
  LogicGrid g(SmallAnswer());
  Mark(g, "A1", "c5", CS::VCheck);
  Mark(g, "A1", "B3", CS::VCheck);
  // Found from the open cell (c5, B1); the hint is for (c5, B3) in its row.
  ExpectHint(g.SerchInferHint(), {HT::VCheck, "B3", "c5", {"A1==B3", "A1==c5"}});
}

TEST(InferHintTest, ExclusionThroughDifferentPartnersOfOneCategory) {
  LogicGrid g(SmallAnswer());
  Mark(g, "A2", "B1", CS::VCheck);
  Mark(g, "B3", "c5", CS::VCheck);
  ExpectHint(g.SerchInferHint(), {HT::XCheck, "A2", "c5", {"A2==B1", "B3==c5"}});
}

TEST(InferHintTest, SolvedBoardHasNoHint) {
  LogicGrid g(SmallAnswer());
  const char* groups[4][3] = {{"A1", "B3", "c5"}, {"A2", "B1", "c2"}, {"A3", "B4", "c7"}, {"A4", "B2", "c1"}};
  for (auto& grp : groups) {
    Mark(g, grp[0], grp[1], CS::VCheck);
    Mark(g, grp[0], grp[2], CS::VCheck);
    Mark(g, grp[1], grp[2], CS::VCheck);
  }
  EXPECT_TRUE(g.IsFill());
  EXPECT_FALSE(g.GetHint());
}

TEST(ApplyHintTest, DoHintRemovesWrongMarksAsAStepOfItsOwnAndPlacesTheRest) {
  LogicGrid g(SmallAnswer());
  Mark(g, "B4", "c7", CS::XCheck);
  auto miss = g.GetHint();
  ASSERT_TRUE(miss);
  auto entries = g.DoHint(miss);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].type, LogicGrid::StepAction::ActionType::NoneCheck);
  EXPECT_EQ(g.GetCellState(Cell(g, "B4", "c7")), CS::None);
  // The wrong mark stays in the history; undoing the hint gives it back.
  ASSERT_EQ(g.History().size(), 2u);
  EXPECT_EQ(g.History().back(), entries[0]);
  EXPECT_EQ(g.UndoStep(), entries);
  EXPECT_EQ(g.GetCellState(Cell(g, "B4", "c7")), CS::XCheck);
  EXPECT_EQ(g.RedoStep(), entries);
  EXPECT_EQ(g.GetCellState(Cell(g, "B4", "c7")), CS::None);

  EXPECT_TRUE(g.DoHint(std::nullopt).empty());
  g.DoHint(LogicGrid::Hint(HT::VCheck, CategoryItem("B4"), CategoryItem("c7")));
  EXPECT_EQ(g.GetCellState(Cell(g, "B4", "c7")), CS::VCheck);

  EXPECT_THROW(g.ExecHint(LogicGrid::Hint(HT::VMiss, CategoryItem("A1"), CategoryItem("B1"))),
               Orvek::Utility::ArgumentOutOfRangeError);
  EXPECT_THROW(g.ExecHint(LogicGrid::Hint(HT::XMiss, CategoryItem("A1"), CategoryItem("B1"))),
               Orvek::Utility::ArgumentOutOfRangeError);
  g.ExecHint(LogicGrid::Hint(HT::XCheck, CategoryItem("A1"), CategoryItem("B1")));
  EXPECT_EQ(g.GetCellState(Cell(g, "A1", "B1")), CS::XCheck);
}

TEST(TryClearTest, SolvesFromScratchOrReportsFailure) {
  // Enough for the rules: A-B through clues 1-3 and the last cell, c through the rest.
  const auto clues = Clues({"A1==B3", "A2==B1", "A3==B4", "c5==A1", "c2==B1", "c7==A3"});
  LogicGrid g(SmallAnswer(), clues);
  Mark(g, "A4", "B4", CS::VCheck);  // wiped first
  int applied = g.TryClear();
  EXPECT_GT(applied, 6);
  EXPECT_TRUE(g.IsClear());
  EXPECT_FALSE(g.History().empty());  // the moves are recorded

  LogicGrid weak(SmallAnswer(), Clues({"A1==B3"}));
  EXPECT_EQ(weak.TryClear(), -1);
}

TEST(RemoveUnnecessaryClueTest, DropsExclusionsImpliedByDeducedMatches) {
  // A1==B3 implies A1 is not B1; the NotEqual clue on a cell no match excludes stays.
  LogicGrid g(SmallAnswer(), Clues({"A2!=B3", "A1==B3", "A1!=B1", "A3!=B1", "B2<_c2", "A4>_c5"}));
  g.RemoveUnnecessaryClue();
  std::vector<std::string> kept;
  for (int i = 0; i < g.CountClue(); ++i) kept.push_back(g.GetClue(i).ToString());
  // B2<_c2 and A4>_c5 are comparisons the rule always keeps here (c2 is second smallest
  // and c5 second largest).
  EXPECT_EQ(kept, (std::vector<std::string>{"A1==B3", "A3!=B1", "B2<_c2", "A4>_c5"}));
  EXPECT_EQ(g.GetClueState(g.CountClue() - 1), LogicGrid::ClueState::None);
}

TEST(HintTextTest, SentenceWithoutReasonsSoWithReasons) {
  Testing::FixtureTexts texts;
  LogicGrid::Hint bare(HT::VMiss, CategoryItem("A1"), CategoryItem("B1"));
  EXPECT_EQ(bare.ToReadableString(), "[red = cat is wrong]");
  EXPECT_EQ(LogicGrid::Hint(HT::XMiss, CategoryItem("A1"), CategoryItem("B3")).ToReadableString(),
            "[red x fish is wrong]");
  EXPECT_EQ(LogicGrid::Hint(HT::XCheck, CategoryItem("A1"), CategoryItem("B1")).ToReadableString(), "[red x cat]");

  LogicGrid::Hint h(HT::VCheck, CategoryItem("A1"), CategoryItem("c5"));
  h.AddReason(Clue("A1==B3"), 2);
  h.AddReason(CategoryItem("B3"), CS::VCheck, CategoryItem("c5"));
  h.AddReason(CategoryItem("A2"), CS::XCheck, CategoryItem("c5"));
  // Composed from the pieces, an English hint starts with a capital like a sentence.
  EXPECT_EQ(h.ToReadableString(), "Clue 2: The red house keeps the fish. fish = 5; blue x 5; so red = 5");

  // A reason whose kind is unknown adds nothing; one whose text is broken fails.
  LogicGrid::Hint odd(HT::XCheck, CategoryItem("A1"), CategoryItem("B1"));
  odd.reason.push_back(JsonObject{{"o", Orvek::Utility::JsonValue("?")}});
  EXPECT_EQ(odd.ToReadableString(), "[red x cat]");
  odd.reason.push_back(JsonObject{{"o", Orvek::Utility::JsonValue("c")},
                                  {"n", Orvek::Utility::JsonValue(1)},
                                  {"c", Orvek::Utility::JsonValue("A1==")}});
  EXPECT_THROW(odd.ToReadableString(), Orvek::Utility::ArgumentOutOfRangeError);
}

// A language may give a whole hint form as one pattern ("HINT_" + kind + "_CLUE",
// "_CELLS" or nothing); a form it leaves out, or leaves empty, is composed as usual.
TEST(HintTextTest, WholeSentencePatternsWhereTheLanguageGivesThem) {
  Testing::FixtureTexts texts;
  LogicGrid::Hint cells(HT::VCheck, CategoryItem("A1"), CategoryItem("c5"));
  cells.AddReason(CategoryItem("B3"), CS::VCheck, CategoryItem("c5"));
  cells.AddReason(CategoryItem("A2"), CS::XCheck, CategoryItem("c5"));
  LogicGrid::Hint clue(HT::XCheck, CategoryItem("A1"), CategoryItem("B1"));
  clue.AddReason(Clue("A1==B3"), 2);
  LogicGrid::Hint mixed(HT::XCheck, CategoryItem("A1"), CategoryItem("B1"));
  mixed.AddReason(Clue("A1==B3"), 2);
  mixed.AddReason(CategoryItem("B3"), CS::VCheck, CategoryItem("c5"));
  const LogicGrid::Hint bare(HT::VMiss, CategoryItem("A1"), CategoryItem("B1"));
  const LogicGrid::Hint noPattern(HT::XMiss, CategoryItem("A1"), CategoryItem("B3"));
  struct Case {
    const LogicGrid::Hint& hint;
    const char* en;
    const char* jp;
  } cases[] = {
      {cells, "Fish = 5; blue x 5; so red = 5", "魚と5が組、青と5は別。よって赤と5が組"},
      {clue, "Clue 2: The red house keeps the fish. so red x cat", "手がかり2「赤の家は魚を飼う。」より赤と猫は別"},
      {bare, "[red = cat is wrong]", "赤と猫の印は間違い"},
      {noPattern, "[red x fish is wrong]", "［赤≠魚は間違い］"},
      {mixed, "Clue 2: The red house keeps the fish. fish = 5; so red x cat",
       "ヒント2：赤の家は魚を飼う。魚＝5、なので赤≠猫"},
  };
  for (const auto& c : cases) {
    Orvek::TextData::ChangeLanguage("en");
    EXPECT_EQ(c.hint.ToReadableString(), c.en);
    Orvek::TextData::ChangeLanguage("jp");
    EXPECT_EQ(c.hint.ToReadableString(), c.jp);
  }
}

}  // namespace
}  // namespace LogicPuzzle

namespace LogicPuzzle {
namespace {

// Every text the engine asks for while explaining generated puzzles is in the game's
// own table, in each language.
TEST(HintTextTest, GameTableHoldsEveryIdTheEngineAsksFor) {
  Orvek::Platform::ResourceStore::SetResourceRoot(LOGICGRID_RESOURCES_DIR);
  for (const char* lang : {"en", "jp"}) {
    Orvek::TextData::Reset();
    Orvek::TextData::ChangeLanguage(lang);
    Orvek::Utility::CapturingLogSink log;
    for (int level = 0; level < 4; ++level) {
      const int sizes[4][2] = {{3, 4}, {4, 4}, {5, 5}, {6, 5}};
      RandomizerXorshift rnd(level + 11);
      LogicGrid g(level, PuzzleData(sizes[level][0], sizes[level][1], rnd));
      for (int i = 0; i < g.CountClue(); ++i) EXPECT_FALSE(g.GetClue(i).ToReadableString().empty());
      g.SetCellState(g.GetEmptyCell().back(), CS::VCheck);
      while (auto hint = g.GetHint()) {
        EXPECT_FALSE(hint->ToReadableString().empty());
        g.DoHint(hint);
      }
    }
    EXPECT_EQ(log.Texts(), std::vector<std::string>{}) << lang;
  }
  Orvek::TextData::Reset();
  Orvek::Platform::ResourceStore::SetResourceRoot({});
}

}  // namespace
}  // namespace LogicPuzzle
