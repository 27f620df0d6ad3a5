/*
 * Fills the new-game menu when it is created, refreshes its texts when it is shown, and turns each
 * tap into a request to the manager or to the game below. A new or daily puzzle swaps the bottom
 * screen with JSON arguments, restart and the conflict check send a named result, and the keypad
 * and statistics are pushed on top. The level comes from the "grid" argument and the code from the
 * game at the stack's bottom, so no copy of either is held here. ShowLabels finds a level's button
 * by the path that BuildLevelButtons gave it, so creation must come first.
 */
#include "screens/new_game_view_controller.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/format.h"
#include "base/log.h"
#include "commands/url_scheme.h"
#include "engine/fields.h"
#include "engine/ui_event_system.h"
#include "engine/ui_graphics.h"
#include "framework/view_controller_manager.h"
#include "puzzle/daily_puzzle.h"
#include "puzzle/level_table.h"
#include "puzzle/logic_grid.h"
#include "screens/app_share.h"
#include "screens/binding_text_data.h"
#include "screens/in_game_view_controller.h"
#include "screens/in_game_aids.h"
#include "screens/key_focus.h"
#include "screens/play_statistics.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

using Orvek::Utility::JsonObject;
using Orvek::Utility::UrlScheme;

namespace {
// The buttons' calls name their methods by these strings. BuildLevelButtons compares with
// "OnStart" as well, so a renamed entry has to change there too.
const Orvek::Platform::ComponentRegistrar<NewGameViewController> kNewGameType(
    "NewGameViewController", [](Orvek::Platform::ComponentTypeBuilder<NewGameViewController>& t) {
      t.Base<Orvek::TweenViewController>();
      t.Method("OnStart", &NewGameViewController::OnStart);
      t.Method("OnRestart", &NewGameViewController::OnRestart);
      t.Method("OnToday", &NewGameViewController::OnToday);
      t.Method("OnConflicts", &NewGameViewController::OnConflicts);
      t.Method("OnStatistics", &NewGameViewController::OnStatistics);
      t.Method("OnEnterCode", &NewGameViewController::OnEnterCode);
      t.Method("OnShare", &NewGameViewController::OnShare);
    });

using Orvek::TextData;
using Orvek::Utility::Format;
using Orvek::Utility::JsonValue;

// A missing root, path or label is passed over in silence, so a template without one of these
// objects still works.
void SetLabel(Orvek::Platform::GameObject* root, const char* path, const std::string& text) {
  Orvek::Platform::GameObject* obj = root ? root->Find(path) : nullptr;
  auto* label = obj ? obj->GetComponentInChildren<Orvek::Platform::TextLabel>(true) : nullptr;
  if (label) label->SetText(text);
}

// Hours, minutes and seconds, the fraction dropped: 3725.9 becomes 3725, shown as 1:02:05.
std::string Seconds(float s) {
  const int t = static_cast<int>(s);
  return Format("{0}:{1:00}:{2:00}", t / 3600, t / 60 % 60, t % 60);
}
}  // namespace

// Falls back to 0 when there are no arguments, no grid or a value of another type. Otherwise the
// level is clamped to the table, so callers can index LevelTable with the result.
int NewGameViewController::Level() const {
  const JsonValue* grid = Args() ? Args()->Find("grid") : nullptr;
  const auto board = grid ? grid->AsOpaque<LogicGrid>() : nullptr;
  return board ? LevelTable::Clamp(board->GetLevel()) : 0;
}

// The cast gives null when the bottom screen is not the game, and the result is then empty, which
// also hides the Share button in ShowLabels.
std::string NewGameViewController::Code() const {
  Orvek::ViewControllerManager* m = manager.Get();
  auto* game = m ? dynamic_cast<InGameViewController*>(m->GetStackBottomViewController()) : nullptr;
  return game && game->Aids() ? game->Aids()->Code() : std::string();
}

namespace {
// "Levels" and the digits of the row's levels; a last row may hold one.
std::string LevelRowName(int level) {
  // Rounds down to the row's even level: 3 gives 2 and "Levels23". In a table of five levels, 4
  // gives "Levels4", because 5 is not below the count.
  const int first = level - level % 2;
  std::string row = "Levels" + std::to_string(first);
  if (first + 1 < LevelTable::Count()) row += std::to_string(first + 1);
  return row;
}
}  // namespace

std::string NewGameViewController::LevelButtonPath(int level) {
  return "Panel/" + LevelRowName(level) + "/Level" + std::to_string(level);
}

void NewGameViewController::OnCreate() {
  TweenViewController::OnCreate();
  BuildLevelButtons();
}

// Meant to run once per menu: a second run would copy rows that already hold two buttons and then
// add more.
void NewGameViewController::BuildLevelButtons() {
  using Orvek::Platform::GameObject;
  // The template's name, whatever the table makes of it (a table of one level: "Levels0").
  constexpr const char* kTemplateButton = "Panel/Levels01/Level0";
  GameObject* first = Object()->Find(kTemplateButton);
  GameObject* row = first ? first->Parent() : nullptr;
  if (row == nullptr || row->Parent() == nullptr) {
    Orvek::Utility::Log::Error("NewGame: no {0} to copy the level buttons from", std::string(kTemplateButton));
    return;
  }
  // Rows are copied while the first holds its one button, then filled.
  std::vector<GameObject*> rows{row};
  // Level 0's row is the template itself, so copies start at 2. Five levels give copies for 2 and
  // 4, three rows in all.
  for (int lv = 2; lv < LevelTable::Count(); lv += 2) {
    GameObject* copy = GameObject::Instantiate(*row, row->Parent());
    // Each copy goes right behind the row before it, which keeps the levels in order and ahead of
    // whatever follows the template row.
    copy->SetSiblingIndex(rows.back()->SiblingIndex() + 1);
    rows.push_back(copy);
  }
  // A copied button still carries its source's name, argument and text. All are replaced here, and
  // only calls to OnStart get the level number.
  auto setUp = [](GameObject* button, int lv) {
    button->SetName("Level" + std::to_string(lv));
    if (auto* b = button->GetComponent<Orvek::Platform::Button>())
      for (Orvek::Platform::PersistentCall& call : b->onClick.calls)
        if (call.method == "OnStart") call.arg.intValue = lv;
    const std::string& id = LevelTable::At(lv).nameId;
    if (auto* label = button->GetComponentInChildren<Orvek::Platform::TextLabel>(true)) label->SetText(id);
    // The binding gets the same text id as the label, so the two do not name different levels.
    if (auto* binding = button->GetComponentInChildren<Orvek::BindingTextData>(true)) binding->labelText = id;
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int lv = static_cast<int>(r) * 2;
    GameObject* left = rows[r]->Child(0);
    setUp(left, lv);
    // The right button is copied from the left one after that was set up, then gets its own
    // number. An odd count leaves the last row with one button.
    if (lv + 1 < LevelTable::Count()) setUp(GameObject::Instantiate(*left, rows[r]), lv + 1);
    rows[r]->SetName(LevelRowName(lv));
  }
}

// Runs at each show, so a changed streak, date or conflict setting appears without rebuilding the
// buttons.
void NewGameViewController::ShowLabels() {
  const PlayStatistics stats = PlayStatistics::Load();
  const LocalDate today = LocalDate::Today();
  std::string line = Format(TextData::Text("NEWGAME_TODAY"), TextData::Text(LevelTable::At(Level()).nameId));
  // A streak of 0 adds nothing to the line. One that ended yesterday still counts, as
  // CurrentStreak allows for today's puzzle being unsolved.
  if (const int streak = stats.CurrentStreak(today.DayNumber()); streak > 0)
    line += "  " + Format(TextData::Text("STREAK"), streak);
  SetLabel(Object(), "Panel/Daily/Today", line);
  SetLabel(Object(), "Panel/Extras/Conflicts",
           TextData::Text(InGameAids::ConflictsShown() ? "CONFLICTS_ON" : "CONFLICTS_OFF"));
  if (Orvek::Platform::GameObject* share = Object()->Find("Panel/Daily/Share"))
    share->SetActive(AppShare::sharesLinks && !Code().empty());
  // The keys start on the level being played.
  const std::string button = LevelButtonPath(Level());
  // Without a KeyFocus or the level's button the ring's starting place is left as it was.
  auto* focus = GetComponent<KeyFocus>();
  Orvek::Platform::GameObject* obj = Object()->Find(button);
  if (focus && obj) focus->SetFirst(obj->GetComponent<Orvek::Platform::Button>());
}

// The date is read once, so the seed and the day number belong to the same day even if midnight
// passes in between.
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
  // The setting is changed before the label is read again and before the result is sent, so both
  // the menu and the game see the new value.
  InGameAids::SetConflictsShown(!InGameAids::ConflictsShown());
  SetLabel(Object(), "Panel/Extras/Conflicts",
           TextData::Text(InGameAids::ConflictsShown() ? "CONFLICTS_ON" : "CONFLICTS_OFF"));
  SendResult("Conflicts");
}

std::string NewGameViewController::StatisticsText() {
  const PlayStatistics stats = PlayStatistics::Load();
  std::string text;
  for (int lv = 0; lv < LevelTable::Count(); ++lv) {
    const PlayStatistics::Level& l = stats.LevelStats(lv);
    text += "<b>" + TextData::Text(LevelTable::At(lv).nameId) + "</b>\n";
    text += Format(TextData::Text("STATS_GAMES"), l.started, l.solved, l.hints);
    // Both times are empty exactly when the level's list is, so one test covers both dereferences.
    // A level solved only with hints has counts but no times.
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

void NewGameViewController::OnShare() {
  UrlScheme::Open("audio:click");
  AppShare::SharePuzzle(Code());
  PopViewController();
}

void NewGameViewController::OnStatistics() {
  UrlScheme::Open("audio:click");
  if (Orvek::ViewControllerManager* m = manager.Get())
    m->PushChildViewController("CommonDialog", JsonObject{{"title", JsonValue(TextData::Text("STATS_TITLE"))},
                                                          {"message", JsonValue(StatisticsText())}});
}

// lv is the number setUp wrote into the button's call. Unlike OnToday, no seed or day is passed.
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

// Adds only the click; the base class decides what going back does, and its result is handed on.
Orvek::ViewController::BackResult NewGameViewController::OnBack() {
  UrlScheme::Open("audio:click");
  return TweenViewController::OnBack();
}

}  // namespace LogicPuzzle
