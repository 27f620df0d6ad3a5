#include "screens/game_clock.h"

#include <cmath>
#include <exception>
#include <string>

#include "base/json/json_operation.h"
#include "base/log.h"
#include "engine/services.h"
#include "screens/saved_game.h"
#include "storage/local_file.h"

namespace LogicPuzzle {

void GameClock::Tick(LogicGrid& board, float dt, Orvek::Platform::TextLabel* shown) {
  board.UpdateTime(dt);
  // The shown clock changes at the next whole second; an idle window need not wake before.
  const float seconds = board.PlaySeconds();
  Orvek::Platform::Wake::Within(std::floor(seconds) + 1.0f - seconds + 0.002f);
  if (!shown) return;
  std::string text = board.GetPlayTime();
  if (text != shown->Text()) shown->SetText(std::move(text));
}

void GameClock::Save(const LogicGrid& board, const char* file, const Orvek::Utility::JsonObject& side) {
  using Orvek::Utility::JsonObject;
  using Orvek::Utility::JsonOperation;
  using Orvek::Utility::JsonValue;
  const std::string text = JsonOperation::objectToJson(JsonValue(board.SerializeDictionary()));
  try {
    Orvek::LocalFile::Save(file, Orvek::Bytes(text.begin(), text.end()));
    const std::string sideFile = SavedGame::SideFile(file);
    if (side.Count() == 0) {
      if (Orvek::LocalFile::Exists(sideFile)) Orvek::LocalFile::Delete(sideFile);
      return;
    }
    JsonObject tied{{SavedGame::kSideOf, JsonValue(SavedGame::Fingerprint(board))}};
    for (const auto& [key, value] : side)
      if (key != SavedGame::kSideOf) tied.Add(key, value);
    const std::string extra = JsonOperation::objectToJson(JsonValue(std::move(tied)));
    Orvek::LocalFile::Save(sideFile, Orvek::Bytes(extra.begin(), extra.end()));
  } catch (const std::exception& e) {
    Orvek::Utility::Log::Error("Save IO Error : {0}", std::string(e.what()));
  }
}

}  // namespace LogicPuzzle
