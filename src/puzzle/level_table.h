#pragma once
// The levels of the game in one table: each level's board size, the text id of its name
// and the bounds of its difficulty stars. Whatever depends on how many levels there are
// or how large they are (generation, codes, the bounds of a saved record, statistics,
// the new-game menu, the tool's options) reads this table, so adding a level is one
// entry here and its name in the text table.
//
// Ownership: the built-in table is process-wide and immutable. A ScopedOverride (tests
// only) puts another table in its place for its own lifetime; callers never keep a
// reference to an entry beyond the current call. Main thread only (the tool runs one).
#include <array>
#include <string>
#include <vector>

namespace LogicPuzzle {

struct LevelSize {
  int categories;
  int items;

  bool operator==(const LevelSize&) const noexcept = default;
};

// Seeded: the four clue kinds, every clue the construction adds kept (levels 0 to 3,
// seed for seed). Master: the three-item clues too, trimmed until no clue can go.
enum class ClueSet : int { Seeded = 0, Master = 1 };

struct LevelInfo {
  LevelSize size;
  // Text id of the level's name, such as "LV0" (its text names the size too).
  std::string nameId;
  // A solved puzzle whose score is below starBounds[k] gets k + 1 stars; at or above the
  // last bound, five (difficulty.h).
  std::array<int, 4> starBounds{50, 60, 70, 80};
  ClueSet clues = ClueSet::Seeded;
  // Master levels: the most clues a puzzle may have.
  int maxClues = 0;
};

class LevelTable {
 public:
  LevelTable() = delete;

  // A puzzle code writes the level as one digit.
  static constexpr int kMaxLevels = 10;
  // The record form writes every position as one digit; the generator's pools allow
  // at most 7 items.
  static constexpr int kMinSide = 2;
  static constexpr int kMaxCategories = 9;
  static constexpr int kMaxItems = 7;

  // The table in force: the built-in one unless a ScopedOverride holds another.
  static const std::vector<LevelInfo>& Levels();
  static int Count() { return static_cast<int>(Levels().size()); }
  static int Last() { return Count() - 1; }
  static bool Has(int level) { return level >= 0 && level < Count(); }
  // ArgumentOutOfRangeError (parameter "level") outside the table.
  static const LevelInfo& At(int level);
  // The nearest level of the table: a level read from a file that a larger table wrote
  // still shows as a level of this one.
  static int Clamp(int level);
  // The fewest categories and the fewest items of any level (each on its own), and the
  // most: the sizes a game of this table can have.
  static LevelSize MinSize();
  static LevelSize MaxSize();
  // The master level of this size when no level of that size makes seeded puzzles, else
  // null: the generator, asked for a size, makes what the level of that size asks.
  static const LevelInfo* MasterLevelOfSize(LevelSize size);
  // "0 to 3", for messages and help texts.
  static std::string RangeText();
  // "0: 3 x 4, 1: 4 x 4, ...": each level with its categories and items.
  static std::string SizesText();

  // The table the game ships; levels 0 to 3 are the four sizes every code and saved
  // game of earlier versions names.
  static const std::vector<LevelInfo>& Builtin();
  // ArgumentOutOfRangeError when a table breaks the limits above (no level, too many,
  // a size out of range, bounds not ascending, an empty name id, a master level without
  // a clue limit or sharing its size with a seeded one).
  static void Check(const std::vector<LevelInfo>& levels);

  // Puts another table in force until destroyed; the previous one comes back then.
  // For tests: it shows that everything above follows the table with no other edit.
  class ScopedOverride {
   public:
    explicit ScopedOverride(std::vector<LevelInfo> levels);
    ~ScopedOverride();
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

   private:
    std::vector<LevelInfo> levels_;
    const std::vector<LevelInfo>* previous_;
  };
};

}  // namespace LogicPuzzle
