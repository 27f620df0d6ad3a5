/*
 * Holds the built-in levels and answers questions about the levels through one pointer, which
 * decides the table in force. Lookups go through Levels(), so an override changes sizes, ranges
 * and messages together. Check refuses a table that breaks the limits before an override makes it
 * active, and the lookups rely on that: taking the last level or the first size needs at least one
 * entry.
 */
#include "puzzle/level_table.h"

#include <algorithm>

#include "base/errors.h"

namespace LogicPuzzle {

using Orvek::Utility::ArgumentOutOfRangeError;

namespace {

// Null means the built-in table. Otherwise it points into a living ScopedOverride, which owns the
// table.
const std::vector<LevelInfo>* active = nullptr;

[[noreturn]] void Refuse(const std::string& why) { throw ArgumentOutOfRangeError(why, "levels"); }

}  // namespace

const std::vector<LevelInfo>& LevelTable::Builtin() {
  // Seed for seed: a level's size is part of every code and saved game that names it.
  static const std::vector<LevelInfo> levels{
      {{3, 4}, "LV0"},
      {{4, 4}, "LV1"},
      {{5, 5}, "LV2"},
      {{6, 5}, "LV3"},
      // The master levels: sizes of their own, since the generator tells a level's clue
      // set by its size.
      {{5, 6}, "LV4", {125, 135, 145, 155}, ClueSet::Master, 25},
      {{6, 6}, "LV5", {130, 140, 150, 160}, ClueSet::Master, 32},
  };
  return levels;
}

const std::vector<LevelInfo>& LevelTable::Levels() { return active != nullptr ? *active : Builtin(); }

const LevelInfo& LevelTable::At(int level) {
  if (!Has(level)) throw ArgumentOutOfRangeError("The level must be " + RangeText() + ".", "level");
  return Levels()[static_cast<std::size_t>(level)];
}

int LevelTable::Clamp(int level) { return std::clamp(level, 0, Last()); }

LevelSize LevelTable::MinSize() {
  LevelSize size = Levels().front().size;
  for (const LevelInfo& l : Levels())
    size = {std::min(size.categories, l.size.categories), std::min(size.items, l.size.items)};
  return size;
}

LevelSize LevelTable::MaxSize() {
  LevelSize size = Levels().front().size;
  for (const LevelInfo& l : Levels())
    size = {std::max(size.categories, l.size.categories), std::max(size.items, l.size.items)};
  return size;
}

// The search goes on after a master level is found, because a seeded level of that size later in
// the table must still turn the answer to null. In the built-in table 5 x 6 gives LV4, while 6 x 5
// is the seeded LV3 and gives null.
const LevelInfo* LevelTable::MasterLevelOfSize(LevelSize size) {
  const LevelInfo* master = nullptr;
  for (const LevelInfo& l : Levels()) {
    if (!(l.size == size)) continue;
    if (l.clues != ClueSet::Master) return nullptr;
    if (master == nullptr) master = &l;
  }
  return master;
}

std::string LevelTable::RangeText() { return "0 to " + std::to_string(Last()); }

std::string LevelTable::SizesText() {
  std::string text;
  for (int lv = 0; lv < Count(); ++lv) {
    const LevelSize s = Levels()[static_cast<std::size_t>(lv)].size;
    if (lv > 0) text += ", ";
    text += std::to_string(lv) + ": " + std::to_string(s.categories) + " x " + std::to_string(s.items);
  }
  return text;
}

void LevelTable::Check(const std::vector<LevelInfo>& levels) {
  if (levels.empty() || levels.size() > static_cast<std::size_t>(kMaxLevels))
    Refuse("a level table has 1 to " + std::to_string(kMaxLevels) + " levels");
  for (const LevelInfo& l : levels) {
    if (l.size.categories < kMinSide || l.size.categories > kMaxCategories || l.size.items < kMinSide ||
        l.size.items > kMaxItems)
      Refuse("a level of " + std::to_string(l.size.categories) + " x " + std::to_string(l.size.items));
    // Equal neighbours pass; only a bound lower than the one before it is refused.
    if (!std::is_sorted(l.starBounds.begin(), l.starBounds.end())) Refuse("star bounds not ascending");
    if (l.nameId.empty()) Refuse("a level without a name");
    if (l.clues == ClueSet::Master) {
      if (l.maxClues < 1) Refuse("a master level without a clue limit");
      if (l.size.categories < 3) Refuse("a master level of fewer than three categories");
      for (const LevelInfo& other : levels)
        if (other.clues != ClueSet::Master && other.size == l.size) Refuse("a master level the size of a seeded one");
    }
  }
}

LevelTable::ScopedOverride::ScopedOverride(std::vector<LevelInfo> levels)
    : levels_(std::move(levels)), previous_(active) {
  // Checked before the switch: when this throws, active still names the previous table, and the
  // destructor of an object that never finished construction does not run.
  Check(levels_);
  active = &levels_;
}

// Overrides must end in the reverse order of their start, or a pointer to a destroyed table could
// come back.
LevelTable::ScopedOverride::~ScopedOverride() { active = previous_; }

}  // namespace LogicPuzzle
