// The master levels: the three-item clues (either ... or, neither ... nor) through the
// record form, the exact solver, the rules, the hint words and the conflict check, and
// the puzzles the generator makes for levels 4 and 5.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/json/json_operation.h"
#include "platform/resource_store.h"
#include "puzzle/conflict_check.h"
#include "puzzle/exact_solver.h"
#include "puzzle/level_table.h"
#include "puzzle/logic_grid.h"
#include "puzzle/puzzle_data.h"
#include "puzzle/randomizer_xorshift.h"
#include "storage/text_data.h"

namespace LogicPuzzle {
namespace {

using Orvek::Utility::ArgumentOutOfRangeError;
using Op = Clue::Opecode;

TEST(MasterClue, RecordFormRoundTripsAndOldFormsReadAsBefore) {
  struct Case {
    const char* text;
    Op op;
    const char* v3;
  };
  const std::vector<Case> cases{
      {"A3||b2C5", Op::EitherOr, "C5"}, {"A3!!b2C5", Op::NeitherNor, "C5"}, {"A3==b2", Op::Equal, ""},
      {"A3!=b2", Op::NotEqual, ""},     {"A3>_b2", Op::Greater, ""},        {"A3<_b2", Op::Less, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Clue clue(c.text);
    EXPECT_EQ(clue.op(), c.op);
    EXPECT_EQ(clue.v1().ToString(), "A3");
    EXPECT_EQ(clue.v2().ToString(), "b2");
    EXPECT_EQ(static_cast<bool>(clue.v3()), *c.v3 != 0);
    if (*c.v3 != 0) {
      EXPECT_EQ(clue.v3().ToString(), c.v3);
    }
    EXPECT_EQ(clue.ToString(), c.text);
    EXPECT_EQ(Clue(clue.ToString()), clue);
  }
  // Only "||" and "!!" read a third item: a six-character clue with more text after it
  // reads as it always did.
  EXPECT_EQ(Clue("A3==b2C5").ToString(), "A3==b2");
  // A three-item clue cut short, or naming one category twice, is no clue.
  EXPECT_THROW(Clue("A3||b2"), ArgumentOutOfRangeError);
  EXPECT_THROW(Clue("A3||b2C"), ArgumentOutOfRangeError);
  for (const char* repeated : {"A3||b2A5", "A3!!b2b5", "A3||A2C5"}) {
    try {
      Clue clue(repeated);
      ADD_FAILURE() << repeated << " was read";
    } catch (const ArgumentOutOfRangeError& e) {
      EXPECT_EQ(e.ParamName(), "clue") << repeated;
    }
  }
  EXPECT_THROW(Clue(CategoryItem("A3"), Op::Equal, CategoryItem("b2"), CategoryItem("C5")), ArgumentOutOfRangeError);
}

// What a clue says about one assignment (group of every item), decided directly.
bool Holds(const Clue& clue, const std::vector<std::vector<int>>& groupOf, const AnswerMatrix& answer) {
  auto group = [&](CategoryItem x) {
    for (std::size_t c = 0; c < answer[0].size(); ++c)
      for (std::size_t i = 0; i < answer.size(); ++i)
        if (answer[i][c] == x) return groupOf[c][i];
    return -1;
  };
  auto partnerIn = [&](CategoryItem x, Category cat) {
    for (std::size_t c = 0; c < answer[0].size(); ++c)
      for (std::size_t i = 0; i < answer.size(); ++i)
        if (answer[i][c].category() == cat && groupOf[c][i] == group(x)) return answer[i][c];
    return CategoryItem();
  };
  switch (clue.op()) {
    case Op::Equal: return group(clue.v1()) == group(clue.v2());
    case Op::NotEqual: return group(clue.v1()) != group(clue.v2());
    case Op::Greater: return partnerIn(clue.v1(), clue.v2().category()).item() > clue.v2().item();
    case Op::Less: return partnerIn(clue.v1(), clue.v2().category()).item() < clue.v2().item();
    case Op::EitherOr: return (group(clue.v1()) == group(clue.v2())) != (group(clue.v1()) == group(clue.v3()));
    case Op::NeitherNor: return group(clue.v1()) != group(clue.v2()) && group(clue.v1()) != group(clue.v3());
    case Op::Unknown: break;
  }
  return true;
}

// The exact solver against a count of every assignment of a 4 x 3 board, over random
// clue sets that mix the new kinds with the old, true or false.
TEST(MasterClue, ExactSolverCountsAsEveryAssignmentDoes) {
  const AnswerMatrix answer{{CategoryItem("A1"), CategoryItem("B1"), CategoryItem("C1"), CategoryItem("a1")},
                            {CategoryItem("A2"), CategoryItem("B2"), CategoryItem("C2"), CategoryItem("a2")},
                            {CategoryItem("A3"), CategoryItem("B3"), CategoryItem("C3"), CategoryItem("a3")}};
  std::vector<std::vector<std::vector<int>>> assignments;
  std::vector<int> p1{0, 1, 2};
  do {
    std::vector<int> p2{0, 1, 2};
    do {
      std::vector<int> p3{0, 1, 2};
      do assignments.push_back({{0, 1, 2}, p1, p2, p3});
      while (std::next_permutation(p3.begin(), p3.end()));
    } while (std::next_permutation(p2.begin(), p2.end()));
  } while (std::next_permutation(p1.begin(), p1.end()));
  ASSERT_EQ(assignments.size(), 216u);

  std::mt19937 rng(7);
  auto item = [&](int cat) { return answer[rng() % 3][static_cast<std::size_t>(cat)]; };
  auto randomClue = [&]() {
    std::vector<int> cats{0, 1, 2, 3};
    std::shuffle(cats.begin(), cats.end(), rng);
    switch (rng() % 5) {
      case 0: return Clue(item(cats[0]), Op::Equal, item(cats[1]));
      case 1: return Clue(item(cats[0]), Op::NotEqual, item(cats[1]));
      case 2: return Clue(item(cats[0] == 3 ? cats[1] : cats[0]), rng() % 2 ? Op::Greater : Op::Less, item(3));
      case 3: return Clue(item(cats[0]), Op::EitherOr, item(cats[1]), item(cats[2]));
      default: return Clue(item(cats[0]), Op::NeitherNor, item(cats[1]), item(cats[2]));
    }
  };
  int seen[3] = {0, 0, 0};
  for (int round = 0; round < 400; ++round) {
    std::vector<Clue> clues;
    for (int k = static_cast<int>(rng() % 7) + 1; k > 0; --k) clues.push_back(randomClue());
    int count = 0;
    for (const auto& a : assignments)
      if (std::all_of(clues.begin(), clues.end(), [&](const Clue& c) { return Holds(c, a, answer); })) ++count;
    const auto expected = count == 0   ? ExactSolver::Result::None
                          : count == 1 ? ExactSolver::Result::Unique
                                       : ExactSolver::Result::Multiple;
    ExactSolver solver(answer, clues);
    std::string texts;
    for (const Clue& c : clues) texts += c.ToString() + " ";
    EXPECT_EQ(solver.Solve(), expected) << texts << count;
    ++seen[std::min(count, 2)];
  }
  // The random sets reach every outcome, so each was compared.
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
}

// A 3 x 3 board whose groups are rows: A1 B1 C1 / A2 B2 C2 / A3 B3 C3.
LogicGrid SmallBoard(std::vector<Clue> clues) {
  AnswerMatrix answer;
  for (int g = 1; g <= 3; ++g)
    answer.push_back({CategoryItem(Category(u'A'), g), CategoryItem(Category(u'B'), g), CategoryItem(Category(u'C'), g)});
  return LogicGrid(answer, clues);
}

TEST(MasterClue, RulesOfTheNewKinds) {
  auto cell = [](LogicGrid& b, const char* x, const char* y) { return b.GetCrossPosition(CategoryItem(x), CategoryItem(y)); };
  {
    // Neither ... nor: both cells excluded, one step each, the clue the only reason.
    LogicGrid b = SmallBoard({Clue("A1!!B2C3")});
    EXPECT_TRUE(b.HasRichClues());
    auto h = b.GetClueHint(false);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->hint, LogicGrid::Hint::HintType::XCheck);
    EXPECT_EQ(h->ci2.ToString(), "B2");
    EXPECT_EQ(h->reason.size(), 1u);
    b.ExecHint(*h);
    h = b.GetClueHint(false);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->ci2.ToString(), "C3");
    b.ExecHint(*h);
    EXPECT_FALSE(b.GetClueHint(false));
    // A match on either cell goes against the clue.
    EXPECT_EQ(b.getMissClueNo(cell(b, "A1", "B2"), LogicGrid::CellState::VCheck), 0);
    EXPECT_EQ(b.getMissClueNo(cell(b, "A1", "B2"), LogicGrid::CellState::XCheck), -1);
    b.SetCellState(cell(b, "A1", "C3"), LogicGrid::CellState::VCheck);
    const auto conflicts = ConflictCheck::Find(b);
    EXPECT_TRUE(std::any_of(conflicts.begin(), conflicts.end(), [&](const ConflictCheck::Conflict& c) {
      return c.kind == ConflictCheck::Conflict::Kind::Clue && c.clue == 0 && c.cells.size() == 1 &&
             c.cells[0] == cell(b, "A1", "C3");
    }));
  }
  {
    // Either ... or: first the two it names apart, then, once one side is out, the other.
    LogicGrid b = SmallBoard({Clue("A1||B1C2")});
    {
      // A match of the two it keeps apart goes against it.
      LogicGrid apart = SmallBoard({Clue("A1||B1C2")});
      apart.SetCellState(cell(apart, "B1", "C2"), LogicGrid::CellState::VCheck);
      EXPECT_EQ(apart.getMissClueNo(cell(apart, "B1", "C2"), LogicGrid::CellState::VCheck), 0);
      const auto found = ConflictCheck::Find(apart);
      EXPECT_TRUE(std::any_of(found.begin(), found.end(), [](const ConflictCheck::Conflict& c) {
        return c.kind == ConflictCheck::Conflict::Kind::Clue && c.clue == 0;
      }));
    }
    auto h = b.GetClueHint(false);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->hint, LogicGrid::Hint::HintType::XCheck);
    EXPECT_EQ(h->ci1.ToString() + h->ci2.ToString(), "B1C2");
    b.ExecHint(*h);
    EXPECT_FALSE(b.GetClueHint(false));  // nothing more until a side is known
    b.SetCellState(cell(b, "A1", "C2"), LogicGrid::CellState::XCheck);
    h = b.GetClueHint(false);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->hint, LogicGrid::Hint::HintType::VCheck);
    EXPECT_EQ(h->ci1.ToString() + h->ci2.ToString(), "A1B1");
    ASSERT_EQ(h->reason.size(), 2u);  // the clue, then the cell it rests on
    EXPECT_EQ(Orvek::Utility::JsonOperation::objectToJson(Orvek::Utility::JsonValue(h->reason[1])),
              R"({"o":"!=","r1":"A1","r2":"C2"})");
    // Both sides excluded goes against the clue, on the board and in the conflict check.
    b.SetCellState(cell(b, "A1", "B1"), LogicGrid::CellState::XCheck);
    EXPECT_EQ(b.getMissClueNo(cell(b, "A1", "B1"), LogicGrid::CellState::XCheck), 0);
    const auto conflicts = ConflictCheck::Find(b);
    EXPECT_TRUE(std::any_of(conflicts.begin(), conflicts.end(), [](const ConflictCheck::Conflict& c) {
      return c.kind == ConflictCheck::Conflict::Kind::Clue && c.clue == 0 && c.cells.size() == 2;
    }));
  }
  {
    // Either ... or, through a fourth item: B3 is apart from B1 (one category) and from
    // C2 (a clue), so A1 is too.
    LogicGrid b = SmallBoard({Clue("A1||B1C2"), Clue("C2!=B3")});
    std::optional<LogicGrid::Hint> h;
    while ((h = b.GetClueHint(false)) && h->reason.size() < 2) b.ExecHint(*h);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->hint, LogicGrid::Hint::HintType::XCheck);
    EXPECT_EQ(h->ci1.ToString() + h->ci2.ToString(), "A1B3");
  }
  // A board of the old kinds runs none of these rules.
  EXPECT_FALSE(SmallBoard({Clue("A1==B1"), Clue("A2!=C3")}).HasRichClues());
}

class MasterWords : public ::testing::Test {
 protected:
  void SetUp() override { Orvek::Platform::ResourceStore::SetResourceRoot(LOGICGRID_RESOURCES_DIR); }
  void TearDown() override { Orvek::TextData::Reset(); }
  static void Language(const char* lang) {
    Orvek::TextData::Reset();
    Orvek::TextData::ChangeLanguage(lang);
  }
};

TEST_F(MasterWords, ClueSentencesAndHintsInBothLanguages) {
  struct Case {
    const char* lang;
    const char* clue;
    const char* sentence;
  };
  const std::vector<Case> cases{
      {"en", "C1||B2b3", "The tea drinker is either the dog owner or the one who paid $30, not both."},
      {"en", "C1!!B2b3", "The tea drinker is neither the dog owner nor the one who paid $30."},
      {"jp", "C1||B2b3", "紅茶を飲む人は犬を飼っている人か3,000円払った人のどちらか一方です。"},
      {"jp", "C1!!B2b3", "紅茶を飲む人は犬を飼っている人でも3,000円払った人でもありません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.clue);
    Language(c.lang);
    EXPECT_EQ(Clue(c.clue).ToReadableString(), c.sentence);
  }
  // A hint of each rule quotes the clue in its own words and concludes.
  Language("en");
  LogicGrid neither = SmallBoard({Clue("A1!!B2C3")});
  EXPECT_EQ(neither.GetHint()->ToReadableString(),
            "Clue 1 says, “Alice is neither the dog owner nor the milk drinker,” so Alice does not own the dog.");
  LogicGrid either = SmallBoard({Clue("A1||B1C2"), Clue("A1!=C2")});
  while (auto h = either.GetHint()) {
    if (h->reason.size() == 2) {
      EXPECT_EQ(h->ToReadableString(),
                "Clue 1 says, “Alice is either the cat owner or the coffee drinker, not both.” Alice does not drink "
                "coffee. So Alice owns the cat.");
      break;
    }
    either.DoHint(h);
  }
  Language("jp");
  EXPECT_EQ(neither.GetHint()->ToReadableString(),
            "手がかり1に「アリスは犬を飼っている人でも牛乳を飲む人でもありません」とあるので、アリスは犬を飼っていません。");
}

// Levels 4 and 5 over 50 seeds each, as the tool's generate gives them: a unique answer
// that the rules reach, both new kinds among the clues, no clue that could go with the
// answer still unique, and no more clues than the level allows.
TEST(MasterLevels, FiftySeedsEach) {
  for (int level : {4, 5}) {
    const LevelInfo& info = LevelTable::At(level);
    for (int seed = 0; seed < 50; ++seed) {
      SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
      const PuzzleData puzzle(info.size.categories, info.size.items, RandomizerXorshift(seed));
      const std::vector<Clue>& clues = puzzle.clues();
      ExactSolver solver(puzzle.answer(), clues);
      ASSERT_EQ(solver.Solve(), ExactSolver::Result::Unique);
      EXPECT_EQ(solver.Solution(), puzzle.answer());
      LogicGrid board(level, puzzle);
      EXPECT_GE(board.TryClear(), 0);
      EXPECT_LE(static_cast<int>(clues.size()), info.maxClues);
      EXPECT_TRUE(std::any_of(clues.begin(), clues.end(), [](const Clue& c) { return c.op() == Op::EitherOr; }));
      EXPECT_TRUE(std::any_of(clues.begin(), clues.end(), [](const Clue& c) { return c.op() == Op::NeitherNor; }));
      for (std::size_t k = 0; k < clues.size(); ++k) {
        std::vector<Clue> rest = clues;
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(k));
        EXPECT_NE(ExactSolver(puzzle.answer(), rest).Solve(), ExactSolver::Result::Unique) << clues[k].ToString();
      }
    }
  }
}

// Playing by hints alone from an empty board: every step is right, and the game record
// read back (five keys) gives the same puzzle and the same next hint.
TEST(MasterLevels, HintsAloneSolveAndTheRecordReadsBack) {
  for (int level : {4, 5}) {
    const LevelSize size = PuzzleSizeOfLevel(level);
    LogicGrid board(level, PuzzleData(size.categories, size.items, RandomizerXorshift(level * 11)));
    int steps = 0;
    while (!board.IsClear()) {
      const auto hint = board.GetHint();
      ASSERT_TRUE(hint) << "stuck after " << steps;
      ASSERT_TRUE(hint->hint == LogicGrid::Hint::HintType::VCheck || hint->hint == LogicGrid::Hint::HintType::XCheck);
      EXPECT_EQ(board.IsCorrect(board.GetCrossPosition(hint->ci1, hint->ci2)),
                hint->hint == LogicGrid::Hint::HintType::VCheck);
      board.DoHint(hint);
      ++steps;
      if (steps == 20) {
        const Orvek::Utility::JsonObject record = board.SerializeDictionary();
        const LogicGrid back(record);
        EXPECT_EQ(back.GetLevel(), level);
        for (int i = 0; i < board.CountClue(); ++i) EXPECT_EQ(back.GetClue(i), board.GetClue(i));
        EXPECT_EQ(back.GetHint()->ci1, board.GetHint()->ci1);
        EXPECT_EQ(back.GetHint()->ci2, board.GetHint()->ci2);
        EXPECT_EQ(Orvek::Utility::JsonOperation::objectToJson(Orvek::Utility::JsonValue(back.SerializeDictionary())),
                  Orvek::Utility::JsonOperation::objectToJson(Orvek::Utility::JsonValue(record)));
      }
    }
    EXPECT_GT(steps, 20);
  }
}

}  // namespace
}  // namespace LogicPuzzle
