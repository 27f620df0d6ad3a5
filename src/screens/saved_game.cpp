/*
 * Turns stored or handed-over records into boards and pairs a saved game with its side file.
 * Restore checks the size, parses the file and passes the object to FromRecord; any failure on the
 * way becomes a reason text, and the files are then renamed out of the way. RestoreSide needs the
 * board that Restore returned, because it compares that board's fingerprint with the one stored in
 * the side file. Failures reach the caller as null or an empty object, with the reason logged.
 */
#include "screens/saved_game.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>

#include "base/json/json_operation.h"
#include "base/json/json_reader.h"
#include "base/log.h"
#include "puzzle/game_record_bounds.h"
#include "storage/local_file.h"

namespace LogicPuzzle {

using Orvek::LocalFile;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonValue;

// Checks twice: the raw record before a board is built from it, then the finished board. An
// exception from the constructor or the second check is turned into a reason like any other, and
// reason may be null.
std::shared_ptr<LogicGrid> SavedGame::FromRecord(const JsonObject& record, std::string* reason) {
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
      // A side file without its game belongs to nothing, so it is removed before a new game
      // begins.
      if (LocalFile::Exists(SideFile(file))) LocalFile::Delete(SideFile(file));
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
  // Reached only when no board came out. firstStart is still false if the file was there, which
  // lets the caller tell an unusable game from a first start.
  const std::string bad = std::string(file) + ".bad";
  try {
    // The side file goes with it (or, left alone, would be read with the next game).
    if (LocalFile::Exists(SideFile(file))) LocalFile::Rename(SideFile(file), SideFile(file) + ".bad");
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

std::string SavedGame::SideFile(std::string_view file) { return std::string(file) + ".extra"; }

// Hashes only the keys that define the puzzle, in this fixed order. Changing the keys, their order
// or the JSON text they produce changes the result, and side files already written would then
// count as belonging to another puzzle.
std::string SavedGame::Fingerprint(const LogicGrid& board) {
  const JsonObject record = board.SerializeDictionary();
  JsonObject puzzle;
  for (const char* key : {"level", "mtx", "clue"})
    if (const JsonValue* v = record.Find(key)) puzzle.Add(key, *v);
  const std::string text = Orvek::Utility::JsonOperation::objectToJson(JsonValue(std::move(puzzle)));
  // FNV-1a: a side file of another puzzle must not pass, nothing more.
  std::uint64_t h = 14695981039346656037ull;
  // The unsigned char matters: a byte such as 0xE9 must enter as 0xE9 and not sign-extended to 64
  // bits. The product wraps modulo 2^64, as unsigned arithmetic does.
  for (const unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  // 16 hex digits, padded with zeros, and the terminator.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

JsonObject SavedGame::RestoreSide(std::string_view file, const LogicGrid& board) {
  const std::string side = SideFile(file);
  std::string reason;
  try {
    if (!LocalFile::Exists(side)) return {};
    // A side file holds a few small values.
    constexpr std::size_t kMaxSideBytes = 64 * 1024;
    const std::optional<Orvek::Bytes> bytes = LocalFile::Load(side, kMaxSideBytes);
    const JsonValue tree =
        bytes ? Orvek::Platform::ReadJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
              : JsonValue();
    const JsonValue* of = tree.IsObject() ? tree.AsObject().Find(kSideOf) : nullptr;
    // Tested in this order because an unreadable file leaves tree a default value, which would
    // otherwise be reported as not an object.
    if (!bytes) {
      reason = "unreadable";
    } else if (!tree.IsObject()) {
      reason = "not a JSON object";
    } else if (!of || !of->IsString() || of->AsString() != Fingerprint(board)) {
      reason = "of another puzzle";
    } else {
      // The result still contains the "of" entry beside the game's own values.
      return tree.AsObject();
    }
  } catch (const std::exception& e) {
    reason = e.what();
  }
  Orvek::Utility::Log::Warning("Saved game side file {0} not used : {1}", side, reason);
  return {};
}

}  // namespace LogicPuzzle
