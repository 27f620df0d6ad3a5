// Arbitrary bytes read as JSON and restored as a game record. Malformed records must
// end in one of the system's errors; an accepted record must survive play and write
// itself back so that it restores to the same record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/json/json_operation.h"
#include "base/json/json_reader.h"
#include "puzzle/logic_grid.h"

using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonOperation;
using Orvek::Utility::JsonValue;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  JsonValue value;
  try {
    value = Orvek::Platform::ReadJson(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const Orvek::Utility::Error&) {
    return 0;
  }
  const JsonObject* record = value.TryGet<JsonObject>();
  if (record == nullptr) return 0;

  try {
    LogicPuzzle::LogicGrid board(*record);
    for (int step = 0; step < 64; ++step) {
      const auto hint = board.GetHint();
      if (!hint) break;
      board.DoHint(hint);
      if (step % 4 == 3) board.Undo();
      static_cast<void>(board.IsClear());
      static_cast<void>(board.IsFillGridLine());
    }
    const JsonObject written = board.SerializeDictionary();
    const std::string text = JsonOperation::objectToJson(written);
    const LogicPuzzle::LogicGrid restored(written);
    if (JsonOperation::objectToJson(restored.SerializeDictionary()) != text) __builtin_trap();
  } catch (const Orvek::Utility::Error&) {
  }
  return 0;
}
