/*
 * Checks the saved form of a LogicGrid game: SerializeDictionary turns a board into a JsonObject,
 * and the LogicGrid constructor turns such an object back into a board. Level, answer matrix and
 * clues are stored as they are, while cell and clue marks are rebuilt by replaying the undo
 * entries in order. The round-trip tests therefore compare a restored board with the one that
 * wrote it, by state, by history and by undoing both side by side. Further tests change or drop a
 * key of a valid record and look at what the constructor accepts or which error it throws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "board_fixture.h"
#include "puzzle/logic_grid.h"

namespace LogicPuzzle {
namespace {

using Orvek::Utility::ArgumentOutOfRangeError;
using Orvek::Utility::Error;
using Orvek::Utility::IndexOutOfRangeError;
using Orvek::Utility::JsonArray;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonType;
using Orvek::Utility::JsonValue;
using Testing::Cell;
using Testing::Clues;
using Testing::Mark;
using Testing::SmallAnswer;
using CS = LogicGrid::CellState;
using CL = LogicGrid::ClueState;

// Reads the undo key, which the record of a new game lacks. A cell entry is the four digits of the
// GridPos hash followed by a state digit: 10202 is position 1,0,2,0 with 2 for VCheck, and 20211
// ends in 1 for XCheck. A clue entry is the clue index times ten plus its state, so 4 is clue 0
// set to Used and 14 is clue 1.
std::vector<int> UndoList(const JsonObject& record) {
  std::vector<int> out;
  for (const JsonValue& v : record.At("undo").AsArray()) out.push_back(v.Get<std::int32_t>());
  return out;
}

JsonArray Strings(std::initializer_list<const char*> texts) {
  JsonArray a;
  for (const char* t : texts) a.Add(JsonValue(t));
  return a;
}

// A small valid game record to break in one place at a time.
JsonObject ValidRecord() {
  // Each row is one group of the answer and each column one category, so a column keeps its letter
  // from row to row. Both clues hold for these rows: A1 and B3 share the first, and B2 shares the
  // last with c1, where 1 is less than 5.
  JsonArray mtx;
  mtx.Add(JsonValue(Strings({"A1", "B3", "c5"})));
  mtx.Add(JsonValue(Strings({"A2", "B1", "c2"})));
  mtx.Add(JsonValue(Strings({"A3", "B4", "c7"})));
  mtx.Add(JsonValue(Strings({"A4", "B2", "c1"})));
  return JsonObject{
      {"level", JsonValue(2)}, {"mtx", JsonValue(mtx)}, {"clue", JsonValue(Strings({"A1==B3", "B2<_c5"}))}};
}

TEST(GameRecordTest, NewGameHasOnlyThePuzzleAndLevel) {
  PuzzleData puzzle(SmallAnswer(), Clues({"A1==B3", "B2<_c5"}));
  LogicGrid g(3, puzzle);
  JsonObject record = g.SerializeDictionary();
  // With no moves and no time played, undo and time are left out. The keys compare as a vector, so
  // their order counts too.
  EXPECT_EQ(record.Keys(), (std::vector<std::string>{"level", "mtx", "clue"}));
  EXPECT_EQ(record.At("level"), JsonValue(3));
  const JsonArray& mtx = record.At("mtx").AsArray();
  ASSERT_EQ(mtx.Count(), 4u);
  EXPECT_EQ(mtx[1].AsArray()[2].AsString(), "c2");
  EXPECT_EQ(record.At("clue").AsArray()[1].AsString(), "B2<_c5");
}

TEST(GameRecordTest, RestoringReplaysEveryMoveMarksClueMarksAndTime) {
  LogicGrid g(1, PuzzleData(SmallAnswer(), Clues({"A1==B3", "B2<_c5"})));
  Mark(g, "A1", "B1", CS::XCheck);
  Mark(g, "A1", "B3", CS::VCheck);
  g.SetClueState(CL::Used, 0);
  Mark(g, "A1", "B1", CS::VCheck);  // same cell again, not consecutive
  Mark(g, "c5", "A2", CS::XCheck);
  Mark(g, "c5", "A2", CS::None);  // consecutive: two entries all the same
  g.UpdateTime(75.5f);

  JsonObject record = g.SerializeDictionary();
  EXPECT_EQ(record.Keys(), (std::vector<std::string>{"level", "mtx", "clue", "undo", "time"}));
  EXPECT_EQ(record.At("time").Type(), JsonType::Float);
  // Six moves give six entries, none merged: the second mark on A1, B1 is a separate 10002 after
  // 10001. In 20211 the digits 2 and 0 are the categories of c and A, the next two are the
  // zero-based item positions of c5 and A2, and the last is the state.
  EXPECT_EQ(UndoList(record), (std::vector<int>{10001, 10202, 4, 10002, 20211, 20210}));

  LogicGrid r(record);
  EXPECT_EQ(r.GetLevel(), 1);
  // 75.5 seconds print as 1 minute 15; the half second is dropped.
  EXPECT_EQ(r.GetPlayTime(), "00:01:15");
  EXPECT_EQ(r.GetCellState(Cell(r, "A1", "B1")), CS::VCheck);
  EXPECT_EQ(r.GetCellState(Cell(r, "A1", "B3")), CS::VCheck);
  EXPECT_EQ(r.GetCellState(Cell(r, "c5", "A2")), CS::None);
  EXPECT_EQ(r.GetClueState(0), CL::Used);
  EXPECT_EQ(r.History(), g.History());
  // Three categories of four items need two categories on a side, hence 8 by 8. IsRegular filters
  // out the positions outside the staircase, which have no cell to compare.
  for (int h = 0; h < 8; ++h) {
    for (int v = 0; v < 8; ++v) {
      GridPos p = g.GetInferGridPos(h, v);
      if (p.IsRegular()) {
        EXPECT_EQ(r.GetInferGrid(p), g.GetInferGrid(p));
      }
    }
  }
  // Writing the restored board gives the same record.
  JsonObject again = r.SerializeDictionary();
  EXPECT_EQ(UndoList(again), UndoList(record));
  EXPECT_EQ(again.At("time"), record.At("time"));

  // Undo behaves alike on both boards.
  while (auto e = g.Undo()) {
    // The loop is driven by g, so r must have an entry for each one g undoes; the check after the
    // loop shows that r has none left over.
    auto f = r.Undo();
    ASSERT_TRUE(f);
    EXPECT_EQ(*f, *e);
    EXPECT_EQ(r.GetCellState(Cell(r, "A1", "B1")), g.GetCellState(Cell(g, "A1", "B1")));
    EXPECT_EQ(r.GetClueState(0), g.GetClueState(0));
  }
  EXPECT_FALSE(r.Undo());
}

TEST(GameRecordTest, RestoredEntriesUndoOneAtATime) {
  LogicGrid g(1, PuzzleData(SmallAnswer(), Clues({"A1==B3", "B2<_c5"})));
  // The undo list holds bare numbers with no step boundaries, so this grouping is lost on saving.
  // After the UndoStep below, five entries remain: two exclusions, the clue mark, the match and
  // the exclusion over it.
  g.BeginStep();  // a stroke: one step while played
  Mark(g, "A1", "B1", CS::XCheck);
  Mark(g, "A1", "B2", CS::XCheck);
  g.EndStep();
  g.SetClueState(CL::Used, 0);
  Mark(g, "A1", "B3", CS::VCheck);
  Mark(g, "A1", "B3", CS::XCheck);  // an exclusion over the match
  Mark(g, "A2", "B2", CS::XCheck);
  g.UndoStep();  // kept to redo here, but not saved

  LogicGrid r(g.SerializeDictionary());
  EXPECT_EQ(r.History(), g.History());
  // One step per entry: the stroke that was a single step on g comes back as two.
  EXPECT_EQ(r.StepCount(), r.History().size());
  EXPECT_FALSE(r.CanRedo());
  EXPECT_TRUE(r.RedoStep().empty());

  const auto undone = r.UndoStep();
  ASSERT_EQ(undone.size(), 1u);
  // Only r has undone this entry so far. The g.Undo below brings the two boards level before the
  // loop compares them.
  EXPECT_EQ(undone[0], g.History().back());
  EXPECT_EQ(r.GetCellState(Cell(r, "A1", "B3")), CS::VCheck);  // the match is back after a restart
  EXPECT_EQ(r.GetInferGrid(Cell(r, "A1", "B4")), 3);
  // Entry by entry, as the board that was written undoes them one at a time.
  g.Undo();
  while (auto e = g.Undo()) {
    auto f = r.UndoStep();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0], *e);
    EXPECT_EQ(Testing::ViewOf(r), Testing::ViewOf(g));
  }
  EXPECT_FALSE(r.CanUndo());
}

TEST(GameRecordTest, ReplayDoesNotMergeAndAppliesEntriesAsTheyAre) {
  JsonObject record = ValidRecord();
  // (A1, B1) X, (A2, B1) V, (A1, B1) V; then an entry of no known kind, and numbers
  // given as other numeric kinds.
  JsonArray undo;
  for (long long v : {10001LL, 10012LL, 10002LL}) undo.Add(JsonValue(v));
  undo.Add(JsonValue(7));
  undo.Add(JsonValue(14.0));
  record.Set("undo", JsonValue(undo));
  LogicGrid r(record);
  // A1 and A2 now both match B1, which no answer allows. Replay keeps the contradiction as
  // recorded.
  EXPECT_EQ(r.GetCellState(GridPos(1, 0, 0, 0)), CS::VCheck);
  EXPECT_EQ(r.GetCellState(GridPos(1, 0, 0, 1)), CS::VCheck);
  // The entry given as 14.0 is read as the integer 14: clue 1 with state 4, Used.
  EXPECT_EQ(r.GetClueState(1), CL::Used);
  ASSERT_EQ(r.History().size(), 5u);
  EXPECT_EQ(r.History()[3].Serialize(), 7);

  r.Undo();  // clue entry
  EXPECT_EQ(r.GetClueState(1), CL::None);
  auto unknown = r.Undo();  // no known kind: nothing changes
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->Serialize(), 7);
  EXPECT_EQ(r.GetCellState(GridPos(1, 0, 0, 0)), CS::VCheck);
  // Takes back 10002. The cell returns to the state set by the first entry, 10001, although the
  // entry for A2, B1 lies between them.
  r.Undo();
  EXPECT_EQ(r.GetCellState(GridPos(1, 0, 0, 0)), CS::XCheck);
}

TEST(GameRecordTest, MissingOptionalKeysGiveAFreshGame) {
  JsonObject record = ValidRecord();
  record.Remove("level");
  LogicGrid r(record);
  EXPECT_EQ(r.GetLevel(), 0);
  EXPECT_EQ(r.GetPlayTime(), "00:00:00");
  EXPECT_TRUE(r.History().empty());
  // Three pairs of categories with 4 times 4 cells each make 48, none of them marked.
  EXPECT_EQ(r.GetEmptyCell().size(), 48u);
  EXPECT_EQ(r.CountClue(), 2);
}

TEST(GameRecordTest, MalformedRecordsFailWithNamedErrors) {
  // Each of these helpers starts from a fresh ValidRecord and replaces one key, so defects of
  // different cases never mix.
  auto withUndo = [](std::initializer_list<JsonValue> entries) {
    JsonObject r = ValidRecord();
    JsonArray undo;
    for (const auto& e : entries) undo.Add(e);
    r.Set("undo", JsonValue(undo));
    return r;
  };
  auto withMtx = [](JsonArray mtx) {
    JsonObject r = ValidRecord();
    r.Set("mtx", JsonValue(mtx));
    return r;
  };
  auto withClue = [](std::initializer_list<const char*> clues) {
    JsonObject r = ValidRecord();
    r.Set("clue", JsonValue(Strings(clues)));
    return r;
  };
  // Column 1 holds B1 and then C2, two categories in one column.
  JsonArray mismatch;
  mismatch.Add(JsonValue(Strings({"A1", "B1"})));
  mismatch.Add(JsonValue(Strings({"A2", "C2"})));
  // The third item of the second row has no counterpart in row 0. This is expected to end in an
  // index error, not an argument error.
  JsonArray longRow;
  longRow.Add(JsonValue(Strings({"A1", "B1"})));
  longRow.Add(JsonValue(Strings({"A2", "B2", "c1"})));
  JsonArray repeated;
  repeated.Add(JsonValue(Strings({"A1", "B1"})));
  repeated.Add(JsonValue(Strings({"A1", "B2"})));
  JsonArray rowNotArray;
  rowNotArray.Add(JsonValue("A1"));
  JsonObject noMtx = ValidRecord();
  noMtx.Remove("mtx");
  JsonObject noClue = ValidRecord();
  noClue.Remove("clue");

  struct Case {
    const char* what;
    JsonObject record;
    std::string paramName;  // for argument errors; empty for index errors
  } cases[] = {
      {"no mtx", noMtx, "LogicPuzzle : { mtx } not found."},
      {"row not an array", withMtx(rowNotArray), "LogicPuzzle : { mtx[*] } not found."},
      {"category mismatch", withMtx(mismatch), "LogicPuzzle : { mtx[x,*] } category not match."},
      {"no clue", noClue, "LogicPuzzle : { clue } not found."},
      {"bad item text", withMtx(JsonArray{JsonValue(Strings({"A1", "B0"}))}), "c"},
      {"empty mtx", withMtx(JsonArray{}), "_matrix"},
      {"item twice", withMtx(repeated), "_matrix"},
      {"bad clue text", withClue({"A1==B"}), "length"},
      {"clue off the board", withClue({"A1==D1"}), "LogicPuzzle : { clue[*] } not match."},
      {"clue within one category", withClue({"A1!=A2"}), "LogicPuzzle : { clue[*] } not match."},
      {"row longer than row 0", withMtx(longRow), ""},
      {"non-number entry", withUndo({JsonValue("x")}), ""},
      {"cell outside the matrix", withUndo({JsonValue(30001)}), ""},
      {"cell off the staircase", withUndo({JsonValue(11001)}), ""},
      {"item beyond the grid", withUndo({JsonValue(10401)}), ""},
      {"clue beyond the list", withUndo({JsonValue(24)}), ""},
  };
  // The numeric undo cases read as position and state: 30001 names category 3 on a board with
  // categories 0 to 2, 11001 pairs category 1 with itself, 10401 asks for item 4 where 0 to 3
  // exist, and 24 marks clue 2 in a list of two.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      LogicGrid r(c.record);
      // ADD_FAILURE, unlike FAIL, does not return from the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const ArgumentOutOfRangeError& e) {
      EXPECT_EQ(e.ParamName(), c.paramName);
    } catch (const IndexOutOfRangeError&) {
      // An empty paramName marks a case that expects an index error, so an index error in a case
      // that names a text fails here.
      EXPECT_EQ(c.paramName, "");
    } catch (const Error& e) {
      ADD_FAILURE() << "unexpected error " << e.what();
    }
  }
  // A clue of unknown kind names no cell and is kept.
  EXPECT_EQ(LogicGrid(withClue({"A1??D1"})).CountClue(), 1);
}

TEST(GameRecordTest, ReadablePuzzleRecordDoesNotReadBack) {
  Testing::FixtureTexts texts;
  PuzzleData puzzle(SmallAnswer(), Clues({"A1==B3"}));
  JsonObject readable = puzzle.SerializeDictionary(true);
  // The flag passed above selects the readable form, whose texts the constructor refuses. The
  // record written with false reads back.
  EXPECT_THROW(LogicGrid{readable}, ArgumentOutOfRangeError);
  LogicGrid plain(puzzle.SerializeDictionary(false));
  EXPECT_EQ(plain.GetClue(0), Clue("A1==B3"));
}

}  // namespace
}  // namespace LogicPuzzle
