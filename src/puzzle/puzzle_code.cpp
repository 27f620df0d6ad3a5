/*
 * Turns a level and a 32-bit seed into a typable code and back, and generates the puzzle they
 * name. ToString and Parse lay the values out alike, level first, and share LuhnSum: one derives
 * the check symbol, the other requires a sum of 0. Parse tests shape, symbols, sum, level and seed
 * range in that order and reports the first failure.
 */
#include "puzzle/puzzle_code.h"

#include <array>
#include <cctype>

#include "puzzle/randomizer_xorshift.h"

namespace LogicPuzzle {

namespace {

constexpr std::string_view kAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr int kBase = 32;
constexpr int kSeedSymbols = 7;  // 35 bits hold the 32-bit seed

int SymbolValue(char c) {
  const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto at = kAlphabet.find(u);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Luhn mod 32: from the right, every second value is doubled and its two base-32 digits
// added. With the check symbol included the sum of a valid code is 0 mod 32.
int LuhnSum(const int* values, int count, bool withCheck) {
  int sum = 0;
  // Without the check symbol, the rightmost value is the one that will stand beside it, so
  // doubling starts there; both modes then double the same values.
  bool twice = !withCheck;
  for (int i = count - 1; i >= 0; --i) {
    int v = values[i];
    if (twice) {
      v *= 2;
      // A value of 20 doubles to 40, which is 1 * 32 + 8 and adds 9.
      v = v / kBase + v % kBase;
    }
    sum += v;
    twice = !twice;
  }
  return sum % kBase;
}

}  // namespace

std::string PuzzleCode::ToString() const {
  std::array<int, 1 + kSeedSymbols> values{};
  values[0] = level_;
  std::uint32_t s = seed_;
  for (int i = kSeedSymbols; i >= 1; --i) {
    values[static_cast<std::size_t>(i)] = static_cast<int>(s % kBase);
    s /= kBase;
  }
  // The outer remainder turns 32 into 0 when the sum is already 0. Level 1 with seed 0 sums to 1,
  // so the check is 31 and the code reads 1-2222222Z.
  const int check = (kBase - LuhnSum(values.data(), 1 + kSeedSymbols, false)) % kBase;
  std::string out = std::to_string(level_) + "-";
  for (int i = 1; i <= kSeedSymbols; ++i)
    out += kAlphabet[static_cast<std::size_t>(values[static_cast<std::size_t>(i)])];
  out += kAlphabet[static_cast<std::size_t>(check)];
  return out;
}

std::optional<PuzzleCode> PuzzleCode::Parse(std::string_view text, ParseError* error) {
  auto fail = [&](ParseError e) -> std::optional<PuzzleCode> {
    if (error != nullptr) *error = e;
    return std::nullopt;
  };
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  std::string compact(text);
  // Only a dash right after the level is dropped; one elsewhere stays and fails the length or
  // symbol test.
  if (compact.size() >= 2 && compact[1] == '-') compact.erase(1, 1);
  if (compact.size() != 1 + kSeedSymbols + 1) return fail(ParseError::Shape);
  if (compact[0] < '0' || compact[0] > '9') return fail(ParseError::Shape);
  const int level = compact[0] - '0';
  std::array<int, 1 + kSeedSymbols + 1> values{};
  // The level counts as its digit, not its place in the alphabet, where '2' is 0; ToString does
  // the same.
  values[0] = level;
  for (int i = 1; i <= kSeedSymbols + 1; ++i) {
    const int v = SymbolValue(compact[static_cast<std::size_t>(i)]);
    if (v < 0) return fail(ParseError::Symbol);
    values[static_cast<std::size_t>(i)] = v;
  }
  if (LuhnSum(values.data(), 2 + kSeedSymbols, true) != 0) return fail(ParseError::Check);
  // Checked after the sum so that a mistyped level digit reads as a typing error.
  if (!LevelTable::Has(level)) return fail(ParseError::Level);
  std::uint64_t seed = 0;
  for (int i = 1; i <= kSeedSymbols; ++i)
    seed = seed * kBase + static_cast<std::uint64_t>(values[static_cast<std::size_t>(i)]);
  // Seven symbols reach 2^35 - 1, so a matching sum does not prove the seed fits; the cast below
  // would silently drop the high bits.
  if (seed > 0xffffffffull) return fail(ParseError::Check);
  if (error != nullptr) *error = ParseError::None;
  return PuzzleCode(level, static_cast<std::uint32_t>(seed));
}

std::string PuzzleCode::ErrorText(ParseError error) {
  switch (error) {
    case ParseError::None: return "";
    case ParseError::Shape: return "a puzzle code is a level digit, a dash and 8 symbols, such as 2-K7QF2MXA";
    case ParseError::Level: return "the level of a puzzle code is " + LevelTable::RangeText();
    case ParseError::Symbol: return "a puzzle code uses only the digits 2-9 and the letters A-Z without I and O";
    case ParseError::Check: return "the code's check symbol does not match: one of its symbols is mistyped";
  }
  return "";
}

const char* PuzzleCode::ErrorTextId(ParseError error) {
  switch (error) {
    case ParseError::None: return "";
    case ParseError::Shape: return "CODE_SHAPE";
    case ParseError::Level: return "CODE_LEVEL";
    case ParseError::Symbol: return "CODE_SYMBOL";
    case ParseError::Check: return "CODE_CHECK";
  }
  return "";
}

PuzzleData PuzzleCode::MakePuzzle() const {
  const LevelSize size = PuzzleSizeOfLevel(level_);
  // A fresh generator for each call makes the draws depend on the seed alone.
  RandomizerXorshift rnd(SeedAsInt());
  return PuzzleData(size.categories, size.items, rnd);
}

}  // namespace LogicPuzzle
