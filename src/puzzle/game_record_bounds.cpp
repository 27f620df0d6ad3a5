#include "puzzle/game_record_bounds.h"

#include <cmath>
#include <exception>
#include <limits>
#include <vector>

#include "base/json/json_operation.h"
#include "puzzle/exact_solver.h"
#include "puzzle/level_table.h"
#include "puzzle/logic_grid.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

using Orvek::Utility::JsonArray;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonType;
using Orvek::Utility::JsonValue;

namespace {

// The value of a number of any width as a double; nullopt for anything else.
std::optional<double> NumberOf(const JsonValue& v) {
  // The switch has already settled the stored type, so each TryGet below asks for exactly that
  // type and its result is dereferenced without a null test.
  switch (v.Type()) {
    case JsonType::Double: return *v.TryGet<double>();
    case JsonType::Float: return static_cast<double>(*v.TryGet<float>());
    case JsonType::Int64: return static_cast<double>(*v.TryGet<std::int64_t>());
    case JsonType::Int32: return static_cast<double>(*v.TryGet<std::int32_t>());
    case JsonType::Int16: return static_cast<double>(*v.TryGet<std::int16_t>());
    case JsonType::Int8: return static_cast<double>(*v.TryGet<std::int8_t>());
    case JsonType::UInt8: return static_cast<double>(*v.TryGet<std::uint8_t>());
    default: return std::nullopt;
  }
}

std::string Count(std::size_t n) { return std::to_string(n); }

}  // namespace

std::optional<std::string> GameRecordBounds::CheckRecord(const JsonObject& record) {
  if (const JsonValue* level = record.Find("level")) {
    const std::optional<double> lv = NumberOf(*level);
    if (!lv || !(*lv >= 0 && *lv <= LevelTable::Last()) || *lv != std::trunc(*lv))
      return "level " + Orvek::Utility::JsonOperation::objectToJson(*level) + " is not " + LevelTable::RangeText();
  }
  if (const JsonValue* time = record.Find("time"); time && !time->IsNull()) {
    // The clock is a float; a double beyond its range would read as infinity.
    const std::optional<double> t = NumberOf(*time);
    if (!t || !std::isfinite(*t) || *t < 0 || *t > static_cast<double>(std::numeric_limits<float>::max()))
      return "time " + Orvek::Utility::JsonOperation::objectToJson(*time) + " is not a play time";
  }
  const JsonValue* clue = record.Find("clue");
  if (const JsonArray* clues = clue ? clue->TryGet<JsonArray>() : nullptr) {
    if (clues->Count() == 0) return std::string("no clues");
    if (clues->Count() > kMaxClues) return Count(clues->Count()) + " clues, more than " + Count(kMaxClues);
  }
  const JsonValue* undo = record.Find("undo");
  if (const JsonArray* history = undo ? undo->TryGet<JsonArray>() : nullptr; history && history->Count() > kMaxHistory)
    return Count(history->Count()) + " history entries, more than " + Count(kMaxHistory);
  const JsonValue* mtx = record.Find("mtx");
  if (const JsonArray* rows = mtx ? mtx->TryGet<JsonArray>() : nullptr) {
    const LevelSize least = LevelTable::MinSize(), most = LevelTable::MaxSize();
    // Rows are answer groups (one per item), columns categories.
    if (rows->Count() < static_cast<std::size_t>(least.items) || rows->Count() > static_cast<std::size_t>(most.items))
      return Count(rows->Count()) + " items, not " + std::to_string(least.items) + " to " + std::to_string(most.items);
    for (const JsonValue& row : *rows) {
      const JsonArray* items = row.TryGet<JsonArray>();
      if (items && (items->Count() < static_cast<std::size_t>(least.categories) ||
                    items->Count() > static_cast<std::size_t>(most.categories)))
        return Count(items->Count()) + " categories, not " + std::to_string(least.categories) + " to " +
               std::to_string(most.categories);
    }
  }
  return std::nullopt;
}

std::optional<std::string> GameRecordBounds::CheckBoard(const LogicGrid& board) {
  const LevelSize least = LevelTable::MinSize(), most = LevelTable::MaxSize();
  if (board.CountCategory() < least.categories || board.CountCategory() > most.categories ||
      board.CountItem() < least.items || board.CountItem() > most.items)
    return "a board of " + std::to_string(board.CountCategory()) + " x " + std::to_string(board.CountItem());
  if (board.CountClue() == 0) return std::string("no clues");
  // A level is a size: a board of another size under its number no game of ours made.
  if (LevelTable::Has(board.GetLevel()) &&
      !(LevelTable::At(board.GetLevel()).size == LevelSize{board.CountCategory(), board.CountItem()}))
    return "level " + std::to_string(board.GetLevel()) + " with a board of " + std::to_string(board.CountCategory()) +
           " x " + std::to_string(board.CountItem());
  // Every move names a cell of the staircase or a clue of the list.
  const auto& history = board.History();
  for (std::size_t i = 0; i < history.size(); ++i) {
    const LogicGrid::StepAction& entry = history[i];
    bool known = false;
    if (entry.IsCheck()) {
      const GridPos p = entry.GetCheckPos();
      known = p.vcat >= 0 && p.vcat < p.hcat && p.hcat < board.CountCategory() && p.vidx >= 0 &&
              p.vidx < board.CountItem() && p.hidx >= 0 && p.hidx < board.CountItem();
    } else if (entry.IsClue()) {
      known = entry.GetClueNo() >= 0 && entry.GetClueNo() < board.CountClue();
    }
    if (!known)
      return "history entry " + Count(i + 1) + " (" + std::to_string(entry.Serialize()) +
             ") names no cell or clue of the board";
  }
  // The clues must hold for the answer: with the answer's own matches added to them,
  // they still admit an answer (a record edited or damaged into a puzzle that cannot be
  // solved is not a game).
  AnswerMatrix answer(static_cast<std::size_t>(board.CountItem()));
  for (int i = 0; i < board.CountItem(); ++i)
    for (int c = 0; c < board.CountCategory(); ++c)
      answer[static_cast<std::size_t>(i)].push_back(board.GetAnswerCategoryItem(c, i));
  std::vector<Clue> clues;
  for (int n = 0; n < board.CountClue(); ++n) clues.push_back(board.GetClue(n));
  for (const auto& row : answer)
    for (std::size_t c = 1; c < row.size(); ++c) clues.emplace_back(row[0], Clue::Opecode::Equal, row[c]);
  try {
    if (ExactSolver(answer, clues).Solve() == ExactSolver::Result::None)
      return std::string("the clues do not hold for the answer");
  } catch (const std::exception& e) {
    return std::string("the clues do not fit the board: ") + e.what();
  }
  // With no text table at all every label shows its id; a good save is no worse for
  // that, and setting it aside would lose it for a fault that is not its own.
  if (!Orvek::TextData::Loaded()) return std::nullopt;
  for (int c = 0; c < board.CountCategory(); ++c) {
    const std::string category = board.GetCategory(c).ToString();
    if (!Orvek::TextData::Has(category)) return "category " + category + " has no text";
    for (int i = 0; i < board.CountItem(); ++i) {
      const std::string item = board.GetCategoryItem(c, i).ToString();
      if (!Orvek::TextData::Has(item)) return "item " + item + " has no text";
    }
  }
  return std::nullopt;
}

}  // namespace LogicPuzzle
