#include "screens/new_game_view_controller.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/format.h"
#include "commands/url_scheme.h"
#include "engine/fields.h"
#include "engine/ui_event_system.h"
#include "engine/ui_graphics.h"
#include "framework/view_controller_manager.h"
#include "puzzle/daily_puzzle.h"
#include "puzzle/logic_grid.h"
#include "screens/in_game_aids.h"
#include "screens/key_focus.h"
#include "screens/play_statistics.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

using Orvek::Utility::JsonObject;
using Orvek::Utility::UrlScheme;

namespace {
const Orvek::Platform::ComponentRegistrar<NewGameViewController> kNewGameType(
    "NewGameViewController", [](Orvek::Platform::ComponentTypeBuilder<NewGameViewController>& t) {
      t.Base<Orvek::TweenViewController>();
      t.Method("OnStart", &NewGameViewController::OnStart);
      t.Method("OnRestart", &NewGameViewController::OnRestart);
      t.Method("OnToday", &NewGameViewController::OnToday);
      t.Method("OnConflicts", &NewGameViewController::OnConflicts);
      t.Method("OnStatistics", &NewGameViewController::OnStatistics);
      t.Method("OnEnterCode", &NewGameViewController::OnEnterCode);
    });

using Orvek::TextData;
using Orvek::Utility::Format;
using Orvek::Utility::JsonValue;

void SetLabel(Orvek::Platform::GameObject* root, const char* path, const std::string& text) {
  Orvek::Platform::GameObject* obj = root ? root->Find(path) : nullptr;
  auto* label = obj ? obj->GetComponentInChildren<Orvek::Platform::TextLabel>(true) : nullptr;
  if (label) label->SetText(text);
}

std::string Seconds(float s) {
  const int t = static_cast<int>(s);
  return Format("{0}:{1:00}:{2:00}", t / 3600, t / 60 % 60, t % 60);
}
}  // namespace

int NewGameViewController::Level() const {
  const JsonValue* grid = Args() ? Args()->Find("grid") : nullptr;
  const auto board = grid ? grid->AsOpaque<LogicGrid>() : nullptr;
  return board ? std::clamp(board->GetLevel(), 0, 3) : 0;
}

void NewGameViewController::ShowLabels() {
  const PlayStatistics stats = PlayStatistics::Load();
  const LocalDate today = LocalDate::Today();
  std::string line = Format(TextData::Text("NEWGAME_TODAY"), TextData::Text("LV" + std::to_string(Level())));
  if (const int streak = stats.CurrentStreak(today.DayNumber()); streak > 0)
    line += "  " + Format(TextData::Text("STREAK"), streak);
  SetLabel(Object(), "Panel/Daily/Today", line);
  SetLabel(Object(), "Panel/Extras/Conflicts",
           TextData::Text(InGameAids::ConflictsShown() ? "CONFLICTS_ON" : "CONFLICTS_OFF"));
  // The keys start on the level being played.
  const int level = Level();
  const std::string button = Format("Panel/Levels{0}/Level{1}", level < 2 ? "01" : "23", level);
  auto* focus = GetComponent<KeyFocus>();
  Orvek::Platform::GameObject* obj = Object()->Find(button);
  if (focus && obj) focus->SetFirst(obj->GetComponent<Orvek::Platform::Button>());
}

void NewGameViewController::OnToday() {
  UrlScheme::Open("audio:click");
  const LocalDate today = LocalDate::Today();
  if (Orvek::ViewControllerManager* m = manager.Get()) {
    JsonObject args;
    args.Add("lv", Level());
    args.Add("seed", DailySeed(today));
    args.Add("daily", today.DayNumber());
    m->SwapBottomChildViewController("InGame", std::move(args));
  }
}

void NewGameViewController::OnConflicts() {
  UrlScheme::Open("audio:click");
  InGameAids::SetConflictsShown(!InGameAids::ConflictsShown());
  SetLabel(Object(), "Panel/Extras/Conflicts",
           TextData::Text(InGameAids::ConflictsShown() ? "CONFLICTS_ON" : "CONFLICTS_OFF"));
  SendResult("Conflicts");
}

std::string NewGameViewController::StatisticsText() {
  const PlayStatistics stats = PlayStatistics::Load();
  std::string text;
  for (int lv = 0; lv < PlayStatistics::kLevels; ++lv) {
    const PlayStatistics::Level& l = stats.LevelStats(lv);
    text += "<b>" + TextData::Text("LV" + std::to_string(lv)) + "</b>\n";
    text += Format(TextData::Text("STATS_GAMES"), l.started, l.solved, l.hints);
    if (auto best = l.BestTime())
      text += "  " + Format(TextData::Text("STATS_TIMES"), Seconds(*best), Seconds(*l.MedianTime()));
    text += "\n";
  }
  const int today = LocalDate::Today().DayNumber();
  text += Format(TextData::Text("STATS_STREAK"), stats.CurrentStreak(today), stats.BestStreak());
  return text;
}

void NewGameViewController::OnEnterCode() {
  UrlScheme::Open("audio:click");
  if (Orvek::ViewControllerManager* m = manager.Get()) m->PushChildViewController("EnterCode");
}

void NewGameViewController::OnStatistics() {
  UrlScheme::Open("audio:click");
  if (Orvek::ViewControllerManager* m = manager.Get())
    m->PushChildViewController("CommonDialog", JsonObject{{"title", JsonValue(TextData::Text("STATS_TITLE"))},
                                                          {"message", JsonValue(StatisticsText())}});
}

void NewGameViewController::OnStart(int lv) {
  UrlScheme::Open("audio:click");
  if (Orvek::ViewControllerManager* m = manager.Get()) {
    JsonObject args;
    args.Add("lv", lv);
    m->SwapBottomChildViewController("InGame", std::move(args));
  }
}

void NewGameViewController::OnRestart() {
  UrlScheme::Open("audio:click");
  SendResult("Restart");
}

Orvek::ViewController::BackResult NewGameViewController::OnBack() {
  UrlScheme::Open("audio:click");
  return TweenViewController::OnBack();
}

}  // namespace LogicPuzzle
