/*
 * Checks the small value types that puzzle texts are made of, and the conversions between each
 * type and its text or number. A Category is one letter, a CategoryItem a letter and a digit from
 * 1 to 9, and the clues here are two items around a two-character operator, so a bad letter inside
 * a clue surfaces as the error of the inner type. GridPos packs four digits into one integer. The
 * last test goes on to whole sentences, which depend on the text table and the current language.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "board_fixture.h"
#include "puzzle/category.h"
#include "puzzle/category_item.h"
#include "puzzle/clue.h"
#include "puzzle/grid_pos.h"

namespace LogicPuzzle {
namespace {

using Orvek::Utility::ArgumentOutOfRangeError;
using Orvek::Utility::IndexOutOfRangeError;

TEST(CategoryTest, ParsesFirstLetterOrNothing) {
  struct Case {
    const char* text;
    char16_t code;
    bool numeric;
    const char* printed;
  } cases[] = {
      {"", 0, false, ""},     {"A", u'A', false, "A"},  {"abc", u'a', true, "a"},
      {"z", u'z', true, "z"}, {"Z9", u'Z', false, "Z"},
  };
  // Only the first character counts, so "abc" and "Z9" keep just their letter. Lower case makes a
  // category numeric, which is what separates u'a' from u'A' here.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Category cat(c.text);
    EXPECT_EQ(cat.code(), c.code);
    EXPECT_EQ(cat.numerically(), c.numeric);
    EXPECT_EQ(cat.ToString(), c.printed);
  }
  // A null pointer reads like empty text and gives code 0. The cast gives nullptr the type const
  // char*.
  EXPECT_EQ(Category(static_cast<const char*>(nullptr)).code(), 0);
}

TEST(CategoryTest, RejectsTextNotStartingWithALetter) {
  // The last four are the ASCII neighbours of the letter ranges: @ comes just before A, [ just
  // after Z, the backquote just before a and { just after z. An off-by-one in a range check would
  // let one through.
  for (const char* text : {"1", "_A", "@", "[", "`", "{"}) {
    SCOPED_TRACE(text);
    try {
      // Braces are needed: with parentheses this line would declare a function taking a
      // std::string named text.
      Category cat{std::string(text)};
      FAIL() << "accepted";
    } catch (const ArgumentOutOfRangeError& e) {
      EXPECT_EQ(e.Message(), "Category : cannot be a-z or A-Z string.");
      EXPECT_EQ(e.ParamName(), "c");
    }
  }
}

TEST(CategoryItemTest, ParsesAndPrintsCompactText) {
  CategoryItem parsed("c5");
  CategoryItem built(Category(u'c'), 5);
  EXPECT_EQ(parsed, built);
  // The item number plus the letter code times 256: 'c' is 99, so c5 gives 5 + 25344 = 25349.
  EXPECT_EQ(parsed.GetHashCode(), 5 + 99 * 256);
  EXPECT_EQ(std::hash<CategoryItem>{}(parsed), static_cast<std::size_t>(5 + 99 * 256));
  EXPECT_EQ(parsed.ToString(), "c5");
  EXPECT_TRUE(static_cast<bool>(parsed));
  // Item number 0 can be built directly and then tests as false, whereas the text form "A0" is
  // refused.
  EXPECT_FALSE(static_cast<bool>(CategoryItem(Category(u'a'), 0)));
  EXPECT_NE(CategoryItem("c5"), CategoryItem("C5"));
  EXPECT_NE(CategoryItem("c5"), CategoryItem("c4"));
}

TEST(CategoryItemTest, RejectsMalformedTextWithFixedMessages) {
  const std::string twoChars = "CategoryItem : The argument must be a two-character string. : ";
  const std::string second = "CategoryItem : The second character of the argument must be between 1 and 9. : ";
  struct Case {
    const char* text;
    std::string message;
  } cases[] = {
      {"", twoChars},
      {"A", twoChars + "A"},
      {"A12", twoChars + "A12"},
      {"A0", second + "A0"},
      {"Ax", second + "Ax"},
      {"A:", second + "A:"},
      {"1A", "Category : cannot be a-z or A-Z string."},
  };
  // The cases also fix which check wins. Length comes first, and in "1A", where both characters
  // are wrong, the letter is reported and not the digit. "A0" and "A:" sit just below and just
  // above the digits 1 to 9.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      CategoryItem item{std::string(c.text)};
      FAIL() << "accepted";
    } catch (const ArgumentOutOfRangeError& e) {
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_EQ(e.ParamName(), "c");
    }
  }
}

TEST(ClueTest, ParsesAndPrintsBackUnchanged) {
  struct Case {
    const char* text;
    Clue::Opecode op;
    const char* printed;
  } cases[] = {
      {"A3==b2", Clue::Opecode::Equal, "A3==b2"},     {"A3!=b2", Clue::Opecode::NotEqual, "A3!=b2"},
      {"B1>_c4", Clue::Opecode::Greater, "B1>_c4"},   {"B1<_c4", Clue::Opecode::Less, "B1<_c4"},
      {"A1??B2", Clue::Opecode::Unknown, "A1??B2"},   {"A1xyB2", Clue::Opecode::Unknown, "A1??B2"},
      {"A1==B2tail", Clue::Opecode::Equal, "A1==B2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Clue clue(c.text);
    EXPECT_EQ(clue.op(), c.op);
    EXPECT_EQ(clue.ToString(), c.printed);
    EXPECT_EQ(Clue(clue.ToString()), clue);
  }
  Clue clue("B1>_c4");
  EXPECT_EQ(clue.v1(), CategoryItem("B1"));
  EXPECT_EQ(clue.v2(), CategoryItem("c4"));
}

TEST(ClueTest, RejectsShortTextAndBadItemsFirstItemFirst) {
  for (const char* text : {"", "A", "A1", "A1==", "A1==B"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Clue{std::string(text)}, ArgumentOutOfRangeError);
  }
  // Both items are bad, and the message ends in A0, so the first item is parsed first.
  try {
    Clue clue("A0==B0");
    FAIL();
  } catch (const ArgumentOutOfRangeError& e) {
    EXPECT_EQ(e.Message(), "CategoryItem : The second character of the argument must be between 1 and 9. : A0");
  }
  // The first item is good here, so the error must come from the second, whose text starts with a
  // digit.
  try {
    Clue clue("A1==9B");
    FAIL();
  } catch (const ArgumentOutOfRangeError& e) {
    EXPECT_EQ(e.Message(), "Category : cannot be a-z or A-Z string.");
  }
}

TEST(ClueTest, OpecodeTableIsCheckedByValue) {
  EXPECT_EQ(Clue::OpecodeToString(Clue::Opecode::Unknown), "??");
  EXPECT_EQ(Clue::OpecodeToString(Clue::Opecode::Less), "<_");
  EXPECT_EQ(Clue::OpecodeToString(Clue::Opecode::NeitherNor), "!!");
  // Values outside the table have to throw instead of indexing past either end of it.
  EXPECT_THROW(Clue::OpecodeToString(static_cast<Clue::Opecode>(7)), IndexOutOfRangeError);
  EXPECT_THROW(Clue::OpecodeToString(static_cast<Clue::Opecode>(-1)), IndexOutOfRangeError);
}

TEST(GridPosTest, HashPacksFourDigitsAndBack) {
  GridPos p(3, 0, 2, 1);
  // The fields are decimal digits: 3 * 1000 + 0 * 100 + 2 * 10 + 1 = 3021. Packing is reversible
  // only while the last three fields stay within 0 to 9.
  EXPECT_EQ(p.GetHashCode(), 3021);
  EXPECT_EQ(GridPos::ToHashCode(3021), p);
  EXPECT_EQ(GridPos::ToHashCode(0), GridPos(0, 0, 0, 0));
  // Truncating division keeps the sign in every field.
  EXPECT_EQ(GridPos::ToHashCode(-3021), GridPos(-3, 0, -2, -1));
  // A regular position has its first field above its second. Equal fields would pair a category
  // with itself, and 0, 2 is the mirror of 2, 0.
  EXPECT_TRUE(GridPos(1, 0, 0, 0).IsRegular());
  EXPECT_FALSE(GridPos(1, 1, 0, 0).IsRegular());
  EXPECT_FALSE(GridPos(0, 2, 0, 0).IsRegular());
  EXPECT_NE(GridPos(1, 0, 0, 1), GridPos(1, 0, 1, 0));
}

TEST(ReadableTextTest, ItemsCategoriesAndCluesComeFromTheTextTable) {
  Testing::FixtureTexts texts;
  EXPECT_EQ(Category("A").ToReadableString(), "House");
  EXPECT_EQ(CategoryItem("B3").ToReadableString(), "fish");
  EXPECT_EQ(Clue("A1==B3").ToReadableString(), "The red house keeps the fish.");
  EXPECT_EQ(Clue("B2<_c5").ToReadableString(), "The dog keeper is younger than 5.");
  EXPECT_EQ(Clue("c7!=A4").ToReadableString(), "The 7-year-old is not the white house.");
  // From here on the same compact clue text must give its sentence in the other language.
  Orvek::TextData::ChangeLanguage("jp");
  EXPECT_EQ(Clue("A1==B3").ToReadableString(), "赤の家は魚を飼う。");
}

}  // namespace
}  // namespace LogicPuzzle
