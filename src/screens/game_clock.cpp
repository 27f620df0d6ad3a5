#include "screens/game_clock.h"

#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "base/json/json_operation.h"
#include "base/format.h"
#include "base/log.h"
#include "engine/services.h"
#include "screens/saved_game.h"
#include "storage/local_file.h"

namespace LogicPuzzle {

namespace {
// The shown clock changes at the next whole second: an idle window need not wake before.
float ToNextSecond(float seconds) { return std::floor(seconds) + 1.0f - seconds + 0.002f; }
}  // namespace

std::string GameClock::Text(float seconds) {
  // As LogicGrid::GetPlayTime: whole seconds, saturated instead of overflowing.
  const double whole = std::trunc(static_cast<double>(seconds));
  int t = 0;
  if (whole >= static_cast<double>(std::numeric_limits<int>::max()))
    t = std::numeric_limits<int>::max();
  else if (whole <= static_cast<double>(std::numeric_limits<int>::min()))
    t = std::numeric_limits<int>::min();
  else if (!std::isnan(whole))
    t = static_cast<int>(whole);
  return Orvek::Utility::Format("{0:00}:{1:00}:{2:00}", t / 3600, (t / 60) % 60, t % 60);
}

void GameClock::Tick(LogicGrid& board, float dt, Orvek::Platform::TextLabel* shown) {
  namespace P = Orvek::Platform;
  board.UpdateTime(dt);
  const float seconds = board.PlaySeconds();
  if (!shown) {
    P::Wake::Within(ToNextSecond(seconds));
    return;
  }
  std::string text = board.GetPlayTime();
  if (text != shown->Text()) shown->SetText(std::move(text));
  // The next second is the label's text alone: an idle backend may show it without
  // stepping the scene. The board is left as it is: the next step adds the quiet time.
  P::Wake::WithinRefreshing(ToNextSecond(seconds), [&board, shown](float quiet) {
    const float later = board.PlaySeconds() + quiet * P::FrameTime::Scale();
    std::string next = Text(later);
    if (next != shown->Text()) shown->SetText(std::move(next));
    return ToNextSecond(later);
  });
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
