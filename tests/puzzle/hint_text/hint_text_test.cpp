// The words of hints and clues in the game's own text table, in both languages: a fixed
// puzzle's clues and every hint of a play through it, read and pinned; each form of hint
// built by hand; and, over the hints of many play states and the clues of many puzzles,
// the faults a reader found in the older wording.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/resource_store.h"
#include "puzzle/logic_grid.h"
#include "puzzle/puzzle_data.h"
#include "puzzle/randomizer_xorshift.h"
#include "storage/text_data.h"

namespace LogicPuzzle {
namespace {

using CS = LogicGrid::CellState;
using HT = LogicGrid::Hint::HintType;

// Level indexes the table, so it must be 0 to 3. Each pair is the number of categories and of
// items in each: level 0 gives three categories of four, such as city, hobby and pet. The pinned
// texts rely on a level and seed giving the same puzzle each time.
LogicGrid Board(int level, unsigned seed) {
  const int sizes[4][2] = {{3, 4}, {4, 4}, {5, 5}, {6, 5}};
  RandomizerXorshift rnd(seed);
  return LogicGrid(level, PuzzleData(sizes[level][0], sizes[level][1], rnd));
}

// The text table and resource root are process-wide, so TearDown resets the table to keep one
// test's language out of the next. A test must call Use before it reads any words.
class HintWords : public ::testing::Test {
 protected:
  void SetUp() override { Orvek::Platform::ResourceStore::SetResourceRoot(LOGICGRID_RESOURCES_DIR); }
  void TearDown() override { Orvek::TextData::Reset(); }
  // Starts from a reset table each time, so one test can go through both languages in turn.
  static void Use(const char* lang) {
    Orvek::TextData::Reset();
    Orvek::TextData::ChangeLanguage(lang);
  }
};

// The clues of a level-0 puzzle, numbered as the game lists them, then the hints of a
// play that starts with a wrong match and a wrong exclusion and takes every hint.
std::vector<std::string> PlayTexts() {
  // The words come out in whatever language is current, so the caller picks it first. The grid is
  // local, and a second call plays the same puzzle from the start.
  LogicGrid g = Board(0, 7);
  std::vector<std::string> out;
  // The number is the index plus one, the same number the hints cite: the text listed as "8." is
  // the one quoted by "Clue 8 says".
  for (int i = 0; i < g.CountClue(); ++i) out.push_back(std::to_string(i + 1) + ". " + g.GetClue(i).ToReadableString());
  // The last empty cell is reading and the turtle, so the first pinned hint calls that match a
  // mistake: clue 8 gives reading the hamster.
  g.SetCellState(g.GetEmptyCell().back(), CS::VCheck);
  g.SetCellState(g.GetEmptyCell().front(), CS::XCheck);
  // An empty result ends the play. DoHint has to come before the next GetHint, since without a
  // change to the board the same hint would come back for ever.
  while (auto hint = g.GetHint()) {
    out.push_back(hint->ToReadableString());
    g.DoHint(hint);
  }
  return out;
}

// Whole lists are compared, so a missing, extra or reordered hint fails as well as a changed word;
// a change to the puzzle generator or to the search order of hints shows up here too. The order
// also carries the logic: clues 3 and 9 rule out the parrot and the turtle for Cairo, a derived
// hint rules out the hamster, and only then can the cat be what is left.
TEST_F(HintWords, AFixedPuzzleReadsAsPinnedInBothLanguages) {
  const struct {
    const char* en;
    const char* jp;
  } expected[] = {
      {"1. The one who enjoys cooking does not own the turtle.", "1. 料理が趣味の人はカメを飼っていません。"},
      {"2. The one who enjoys painting owns the cat.", "2. 絵画が趣味の人は猫を飼っています。"},
      {"3. The person from Cairo does not own the parrot.", "3. カイロ出身の人はインコを飼っていません。"},
      {"4. The person from Oslo does not own the turtle.", "4. オスロ出身の人はカメを飼っていません。"},
      {"5. The person from Cairo enjoys painting.", "5. カイロ出身の人は絵画が趣味です。"},
      {"6. The person from Lima does not own the hamster.", "6. リマ出身の人はハムスターを飼っていません。"},
      {"7. The person from Oslo does not own the parrot.", "7. オスロ出身の人はインコを飼っていません。"},
      {"8. The one who enjoys reading owns the hamster.", "8. 読書が趣味の人はハムスターを飼っています。"},
      {"9. The person from Cairo does not own the turtle.", "9. カイロ出身の人はカメを飼っていません。"},
      {"10. The person from Lima enjoys cooking.", "10. リマ出身の人は料理が趣味です。"},
      {"Clue 8 says, “The one who enjoys reading owns the hamster,” so the “match” mark for reading and the turtle is "
       "a mistake.",
       "手がかり8に「読書が趣味の人はハムスターを飼っています」とあるので、読書とカメの「組になる」の印は間違いです。"},
      {"As clue 1 says, the one who enjoys cooking does not own the turtle.",
       "手がかり1のとおり、料理が趣味の人はカメを飼っていません。"},
      {"As clue 2 says, the one who enjoys painting owns the cat.",
       "手がかり2のとおり、絵画が趣味の人は猫を飼っています。"},
      {"As clue 3 says, the person from Cairo does not own the parrot.",
       "手がかり3のとおり、カイロ出身の人はインコを飼っていません。"},
      {"As clue 4 says, the person from Oslo does not own the turtle.",
       "手がかり4のとおり、オスロ出身の人はカメを飼っていません。"},
      {"As clue 5 says, the person from Cairo enjoys painting.", "手がかり5のとおり、カイロ出身の人は絵画が趣味です。"},
      {"As clue 6 says, the person from Lima does not own the hamster.",
       "手がかり6のとおり、リマ出身の人はハムスターを飼っていません。"},
      {"As clue 7 says, the person from Oslo does not own the parrot.",
       "手がかり7のとおり、オスロ出身の人はインコを飼っていません。"},
      {"As clue 8 says, the one who enjoys reading owns the hamster.",
       "手がかり8のとおり、読書が趣味の人はハムスターを飼っています。"},
      {"As clue 9 says, the person from Cairo does not own the turtle.",
       "手がかり9のとおり、カイロ出身の人はカメを飼っていません。"},
      {"As clue 10 says, the person from Lima enjoys cooking.", "手がかり10のとおり、リマ出身の人は料理が趣味です。"},
      {"The person from Cairo enjoys painting and the hamster owner enjoys reading, so the person from Cairo does not "
       "own the hamster.",
       "カイロ出身の人は絵画、ハムスターを飼っている人は読書が趣味です。よって、カイロ出身の人はハムスターを飼っていま"
       "せん。"},
      {"Cairo goes with none of the parrot, the hamster or the turtle, so it goes with the cat.",
       "カイロはインコ・ハムスター・カメのどれとも組になりません。よって、猫と組になります。"},
      {"Oslo goes with neither the parrot nor the turtle, and the cat goes with Cairo. That leaves the hamster for "
       "Oslo.",
       "オスロはインコともカメとも組になりません。猫はカイロと組になっています。よって、オスロはハムスターと組になりま"
       "す。"},
      {"The hamster owner is from Oslo and enjoys reading, so the person from Oslo enjoys reading.",
       "ハムスターはオスロとも読書とも組になっています。よって、オスロ出身の人は読書が趣味です。"},
      {"Rome does not go with cooking, and painting goes with Cairo and reading with Oslo. That leaves gardening for "
       "Rome.",
       "ローマは料理と組になりません。絵画はカイロと、読書はオスロと組になっています。よって、ローマは園芸と組になりま"
       "す。"},
      {"Cooking does not go with the turtle, and the cat goes with painting and the hamster with reading. That leaves "
       "the parrot for cooking.",
       "料理はカメと組になりません。猫は絵画と、ハムスターは読書と組になっています。よって、料理はインコと組になります"
       "。"},
      {"The person from Rome enjoys gardening and the parrot owner enjoys cooking, so the person from Rome does not "
       "own the parrot.",
       "ローマ出身の人は園芸、インコを飼っている人は料理が趣味です。よって、ローマ出身の人はインコを飼っていません。"},
      {"Rome does not go with the parrot, and the cat goes with Cairo and the hamster with Oslo. That leaves the "
       "turtle for Rome.",
       "ローマはインコと組になりません。猫はカイロと、ハムスターはオスロと組になっています。よって、ローマはカメと組に"
       "なります。"},
      {"Lima does not go with the hamster, and the cat goes with Cairo and the turtle with Rome. That leaves the "
       "parrot for Lima.",
       "リマはハムスターと組になりません。猫はカイロと、カメはローマと組になっています。よって、リマはインコと組になり"
       "ます。"},
      {"The cat goes with painting, the parrot with cooking and the hamster with reading, so gardening goes with the "
       "turtle.",
       "猫は絵画と、インコは料理と、ハムスターは読書と組になっています。よって、園芸はカメと組になります。"},
  };
  // Splits the table into one list per language, each in the order of play.
  std::vector<std::string> en, jp;
  for (const auto& e : expected) {
    en.push_back(e.en);
    jp.push_back(e.jp);
  }
  Use("en");
  EXPECT_EQ(PlayTexts(), en);
  Use("jp");
  EXPECT_EQ(PlayTexts(), jp);
}

// Each form of hint, built by hand where a short play does not reach it.
TEST_F(HintWords, EveryFormOfHint) {
  // The clue says something other than the conclusion, so it is quoted and followed by "so": less
  // than $20 leaves $10. Where the clue states the conclusion itself, the fixed puzzle has "As
  // clue 1 says". The 4 is printed as given, with nothing added.
  LogicGrid::Hint derived(HT::VCheck, CategoryItem("A1"), CategoryItem("b1"));
  derived.AddReason(Clue("A1<_b2"), 4);
  // XMiss is a wrong "no match" mark. Here the clue states outright the match that the mark
  // denies, Ben and 12:00.
  LogicGrid::Hint missByClue(HT::XMiss, CategoryItem("A2"), CategoryItem("c5"));
  missByClue.AddReason(Clue("A2==c5"), 3);
  // With no reason added there is nothing to cite, so the text can only point at the mark.
  const LogicGrid::Hint bare(HT::XMiss, CategoryItem("B1"), CategoryItem("C7"));
  // Four exclusions read as "none of"; the fixed puzzle covers "neither" for two. With $10, $20,
  // $50 and $70 gone, $30 remains.
  LogicGrid::Hint noneOf(HT::VCheck, CategoryItem("C7"), CategoryItem("b3"));
  for (const char* x : {"b1", "b2", "b5", "b7"}) noneOf.AddReason(CategoryItem("C7"), CS::XCheck, CategoryItem(x));
  // Mixes the two ways an item drops out: the cat is excluded for Clara directly, while the rabbit
  // and the parrot already belong to Alice and Ben. The dog is left.
  LogicGrid::Hint taken(HT::VCheck, CategoryItem("A3"), CategoryItem("B2"));
  taken.AddReason(CategoryItem("A3"), CS::XCheck, CategoryItem("B1"));
  taken.AddReason(CategoryItem("A1"), CS::VCheck, CategoryItem("B3"));
  taken.AddReason(CategoryItem("A2"), CS::VCheck, CategoryItem("B4"));
  // Both items match the same third one, $70, so they match each other.
  LogicGrid::Hint shared(HT::VCheck, CategoryItem("A1"), CategoryItem("e6"));
  shared.AddReason(CategoryItem("A1"), CS::VCheck, CategoryItem("b7"));
  shared.AddReason(CategoryItem("e6"), CS::VCheck, CategoryItem("b7"));
  // The two items match different people, Alice and Ben, so they cannot match each other. The
  // second reason names the person first, yet the sentence still opens with the one who paid $70:
  // the order inside a reason does not set the order of the words.
  LogicGrid::Hint partners(HT::XCheck, CategoryItem("e6"), CategoryItem("b7"));
  partners.AddReason(CategoryItem("e6"), CS::VCheck, CategoryItem("A1"));
  partners.AddReason(CategoryItem("A2"), CS::VCheck, CategoryItem("b7"));
  // A clue and a mark together: Alice owns the dog, the dog does not go with the bus, so neither
  // does Alice. The clue is quoted as a sentence of its own here, and keeps its full stop in
  // English.
  LogicGrid::Hint mixed(HT::XCheck, CategoryItem("A1"), CategoryItem("K1"));
  mixed.AddReason(Clue("A1==B2"), 2);
  mixed.AddReason(CategoryItem("B2"), CS::XCheck, CategoryItem("K1"));
  // The table holds references, so the hints above must be named variables that outlive the loop.
  const struct {
    const LogicGrid::Hint& hint;
    const char* en;
    const char* jp;
  } cases[] = {
      {derived, "Clue 4 says, “Alice paid less than $20,” so Alice paid $10.",
       "手がかり4に「アリスは2,000円より少なく払いました」とあるので、アリスは1,000円払いました。"},
      {missByClue, "Clue 3 says, “Ben arrived at 12:00,” so the “no match” mark for Ben and 12:00 is a mistake.",
       "手がかり3に「ベンは12時に着きました」とあるので、ベンと12時の「組にならない」の印は間違いです。"},
      {bare, "Look again: the “no match” mark for the cat and lemonade is a mistake.",
       "猫とレモネードの「組にならない」の印は間違いです。"},
      {noneOf, "Lemonade goes with none of $10, $20, $50 or $70, so it goes with $30.",
       "レモネードは1,000円・2,000円・5,000円・7,000円のどれとも組になりません。よって、3,000円と組になります。"},
      {taken,
       "Clara does not go with the cat, and the rabbit goes with Alice and the parrot with Ben. That leaves the dog "
       "for "
       "Clara.",
       "クララは猫と組になりません。ウサギはアリスと、インコはベンと組になっています。よって、クララは犬と組になります"
       "。"},
      {shared, "The one who paid $70 is Alice and is 175 cm tall, so Alice is 175 cm tall.",
       "7,000円はアリスとも175cmとも組になっています。よって、アリスは身長175cmです。"},
      {partners,
       "The one who is 175 cm tall is Alice and the one who paid $70 is Ben, so the one who is 175 cm tall did not pay "
       "$70.",
       "身長175cmの人はアリス、7,000円払った人はベンです。よって、身長175cmの人は7,000円払っていません。"},
      {mixed,
       "Clue 2 says, “Alice owns the dog.” The dog owner does not travel by bus. So Alice does not travel by bus.",
       "手がかり2に「アリスは犬を飼っています」とあります。犬を飼っている人はバスに乗りません。よって、アリスはバスに乗"
       "りません。"},
  };
  // The hints were built before any language was chosen. Words are looked up in ToReadableString,
  // so one hint object can be read in both languages.
  for (const auto& c : cases) {
    Use("en");
    EXPECT_EQ(c.hint.ToReadableString(), c.en);
    Use("jp");
    EXPECT_EQ(c.hint.ToReadableString(), c.jp);
  }
}

// The readable names of every item on the board, longest first (so "路面電車" is taken
// before "電車").
std::vector<std::string> ItemNames(const LogicGrid& g) {
  // Names come in the current language, so call it after Use and use the result only on texts in
  // that language.
  std::vector<std::string> names;
  for (int c = 0; c < g.CountCategory(); ++c)
    for (int i = 0; i < g.CountItem(); ++i) names.push_back(g.GetCategoryItem(c, i).ToReadableString());
  // Sizes are in bytes, which is enough: a name that contains another always has more of them.
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  return names;
}

// The search resumes one byte after the start of each hit, so overlapping hits count: three spaces
// in a row hold two double spaces.
std::size_t Count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// A Japanese hint that says one predicate after three different items ("AとXは組では
// ありません。BとXは組ではありません。CとX…") should have listed them once.
bool RepeatsAPredicate(const std::string& hint, const std::vector<std::string>& names) {
  // Maps each sentence pattern, with its item names blanked out, to the different pieces that
  // share it. "1,000円とレモネードは組ではありません" and the same words about 2,000円 fall under one key. The
  // names must come longest first, or a short name would blank out part of a longer one and split
  // the key.
  std::map<std::string, std::vector<std::string>> bySkeleton;
  std::string piece;
  auto flush = [&] {
    std::string skeleton = piece;
    for (const auto& n : names)
      for (auto at = skeleton.find(n); at != std::string::npos; at = skeleton.find(n, at + 1))
        skeleton.replace(at, n.size(), "\x01");
    // A piece of items and particles alone ("1,000円は紅茶と、") says no predicate: it
    // shares the one at the end of the list.
    std::string said = skeleton;
    // Only whether anything remains matters here, so it does no harm that particles are also cut
    // out of the middle of words. The search starts over after each cut, as the text has closed
    // up.
    for (const char* p : {"\x01", "は", "と", "が", "を", "に", "の", "も", "・"})
      for (auto at = said.find(p); at != std::string::npos; at = said.find(p)) said.erase(at, std::string(p).size());
    // The lookup adds an entry even for a piece that is then passed over; its list stays empty and
    // cannot reach the limit of three.
    auto& seen = bySkeleton[skeleton];
    // An unchanged skeleton means that no item was named, so the piece is no statement about one.
    // A piece already seen is not counted again.
    if (skeleton != piece && !said.empty() && std::find(seen.begin(), seen.end(), piece) == seen.end())
      seen.push_back(piece);
    piece.clear();
  };
  // Walks bytes, not characters. Both separators take three bytes in UTF-8, hence the step of 3,
  // and neither can match from the middle of another character. The comma in "1,000円" is ASCII and
  // does not split a price.
  for (std::size_t i = 0; i < hint.size();) {
    const std::string_view rest(hint.c_str() + i);
    if (rest.starts_with("。") || rest.starts_with("、")) {
      flush();
      i += 3;
    } else {
      piece += hint[i++];
    }
  }
  // Takes in a last piece that has no separator after it. When the hint ends in a full stop the
  // piece is empty and nothing is recorded.
  flush();
  // Two alike are let through; the third makes it a list.
  return std::any_of(bySkeleton.begin(), bySkeleton.end(), [](const auto& kv) { return kv.second.size() >= 3; });
}

// Plays a puzzle to the end, now and then making a random mark that may be wrong, and
// hands every hint met on the way to check.
template <typename Check>
void PlayWithMistakes(int level, unsigned seed, const Check& check) {
  LogicGrid g = Board(level, seed);
  // One seed sets up both the board and the stray marks.
  std::mt19937 rnd(seed);
  // The limit bounds the play, since new wrong marks keep giving the hints more to undo.
  for (int step = 0; step < 400; ++step) {
    if (rnd() % 4 == 0) {
      // A full board has no cell to pick, and the remainder by zero must not be reached.
      const auto empty = g.GetEmptyCell();
      if (!empty.empty()) g.SetCellState(empty[rnd() % empty.size()], rnd() % 3 == 0 ? CS::VCheck : CS::XCheck);
    }
    const auto hint = g.GetHint();
    if (!hint) break;
    // Runs before DoHint, so check sees the board that the hint speaks about.
    check(g, *hint);
    g.DoHint(hint);
  }
}

TEST_F(HintWords, ManyPlayStatesReadCleanlyInBothLanguages) {
  // Counted in the English plays only. Stray marks matter for the total: without them no hint
  // about a mistaken mark would come up.
  std::map<HT, int> kinds;
  Use("en");
  for (int level = 0; level < 4; ++level) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
      // Used for the clues alone; PlayWithMistakes builds its own board from the same level and
      // seed.
      const LogicGrid g = Board(level, seed);
      for (int i = 0; i < g.CountClue(); ++i) {
        const std::string clue = g.GetClue(i).ToReadableString();
        // The cast is needed because isupper and isdigit are undefined for a negative char, which
        // a byte of a non-ASCII letter or quote can be.
        EXPECT_TRUE(isupper(static_cast<unsigned char>(clue[0])) || isdigit(static_cast<unsigned char>(clue[0])) ||
                    clue[0] == '$')
            << clue;
      }
      PlayWithMistakes(level, seed, [&](const LogicGrid&, const LogicGrid::Hint& hint) {
        ++kinds[hint.hint];
        const std::string text = hint.ToReadableString();
        // For an empty text, index 0 reads the terminating zero, so the check below fails instead
        // of reading out of range.
        const unsigned char first = static_cast<unsigned char>(text[0]);
        EXPECT_TRUE(isupper(first) || isdigit(first) || first == '$') << text;
        // One ", and" may join an exclusion to the matches after it, as in "Rome does not go with
        // cooking, and painting goes with Cairo"; a second would string on another clause.
        EXPECT_LT(Count(text, ", and"), 2u) << text;
        EXPECT_EQ(Count(text, "” —"), 0u) << text;
        EXPECT_EQ(Count(text, "  "), 0u) << text;
      });
    }
  }
  // The plays met every kind of hint.
  EXPECT_EQ(kinds.size(), 4u);

  Use("jp");
  // Fragments that must not turn up anywhere in a Japanese clue or hint.
  const char* bad[] = {
      "組にしない印",   "組にした印",           "赤の服",          "払った額が", "に着いたのではありません",
      "には乗りません", "を趣味にしていません", "組ではありません"};
  for (int level = 0; level < 4; ++level) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
      const LogicGrid g = Board(level, seed);
      for (int i = 0; i < g.CountClue(); ++i) {
        const std::string clue = g.GetClue(i).ToReadableString();
        for (const char* b : bad) EXPECT_EQ(Count(clue, b), 0u) << clue;
      }
      // Read after the switch to Japanese, because the names have to match the hint texts.
      const auto names = ItemNames(g);
      PlayWithMistakes(level, seed, [&](const LogicGrid&, const LogicGrid::Hint& hint) {
        const std::string text = hint.ToReadableString();
        for (const char* b : bad) EXPECT_EQ(Count(text, b), 0u) << text;
        EXPECT_EQ(Count(text, "。」"), 0u) << text;  // a quoted clue loses its full stop
        EXPECT_FALSE(RepeatsAPredicate(text, names)) << text;
      });
    }
  }
}

// The check above would have caught the older wording.
TEST(HintWordsCheck, RepeatedPredicatesAreFound) {
  // Typed in by hand, so no resources or language are needed. None of these names contains
  // another, so their order does not matter.
  const std::vector<std::string> names{"1,000円", "2,000円", "5,000円", "レモネード"};
  // The three sentences differ only in the price and reduce to one pattern, which reaches the
  // limit.
  EXPECT_TRUE(
      RepeatsAPredicate("1,000円とレモネードは組ではありません。2,000円とレモネードは組ではありません。5,"
                        "000円とレモネードは組ではありません。",
                        names));
  // There is no "、" inside, so the whole list is a single piece.
  EXPECT_FALSE(RepeatsAPredicate("レモネードは1,000円・2,000円・5,000円のどれとも組になりません。", names));
  // The first piece is items and particles alone and is dropped, which leaves one that says
  // something.
  EXPECT_FALSE(RepeatsAPredicate("1,000円はレモネードと、2,000円はレモネードと組になっています。", names));
}

}  // namespace
}  // namespace LogicPuzzle
