/*
 * Turns a JSON record into a board, or into null with a reason. A saved file first passes a size,
 * read and parse check, then takes the same path as a record handed over directly. A missing file
 * returns early as a first start; a later failure, whether a result or an exception, falls through
 * to one place that renames the file and logs why.
 */
#include "screens/saved_game.h"

#include <exception>
#include <optional>

#include "base/json/json_reader.h"
#include "base/log.h"
#include "puzzle/game_record_bounds.h"
#include "storage/local_file.h"

namespace LogicPuzzle {

using Orvek::LocalFile;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonValue;

std::shared_ptr<LogicGrid> SavedGame::FromRecord(const JsonObject& record, std::string* reason) {
  // The limits are checked on the raw record before the constructor runs, and on the built board
  // afterwards. An exception from either step becomes a reason like the others, so callers need no
  // handler for it.
  std::optional<std::string> problem = GameRecordBounds::CheckRecord(record);
  std::shared_ptr<LogicGrid> board;
  if (!problem) {
    try {
      board = std::make_shared<LogicGrid>(record);
      problem = GameRecordBounds::CheckBoard(*board);
    } catch (const std::exception& e) {
      problem = std::string(e.what());
    }
  }
  if (!problem) return board;
  if (reason) *reason = std::move(*problem);
  return nullptr;
}

std::shared_ptr<LogicGrid> SavedGame::Restore(std::string_view file, bool& firstStart) {
  firstStart = false;
  std::string reason;
  try {
    if (!LocalFile::Exists(file)) {
      firstStart = true;
      return nullptr;
    }
    // Sized before it is read: a record is a few KB, and a huge one must not cost its
    // size in memory on every start.
    const std::int64_t length = LocalFile::Length(file);
    if (length > static_cast<std::int64_t>(GameRecordBounds::kMaxRecordBytes)) {
      reason = std::to_string(length) + " bytes, more than " + std::to_string(GameRecordBounds::kMaxRecordBytes);
    } else if (std::optional<Orvek::Bytes> bytes = LocalFile::Load(file); !bytes) {
      reason = "unreadable";
    } else {
      const JsonValue tree =
          Orvek::Platform::ReadJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
      if (!tree.IsObject()) {
        reason = "not a JSON object";
      } else if (auto board = FromRecord(tree.AsObject(), &reason)) {
        return board;
      }
    }
  } catch (const std::exception& e) {
    reason = e.what();
  }
  // Reached only with a reason set and firstStart false. The rename has its own try block, so a
  // failure there is logged next to the first reason and does not replace it or escape to the
  // caller.
  const std::string bad = std::string(file) + ".bad";
  try {
    if (LocalFile::Rename(file, bad)) {
      Orvek::Utility::Log::Warning("Saved game {0} unusable, kept as {1} : {2}", std::string(file), bad, reason);
    } else {
      Orvek::Utility::Log::Warning("Saved game {0} unusable : {1}", std::string(file), reason);
    }
  } catch (const std::exception& e) {
    Orvek::Utility::Log::Warning("Saved game {0} unusable : {1} ({2})", std::string(file), reason,
                                 std::string(e.what()));
  }
  return nullptr;
}

}  // namespace LogicPuzzle
