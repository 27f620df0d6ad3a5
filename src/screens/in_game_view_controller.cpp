/*
 * Runs one puzzle on the screen: it picks the board to play, builds the view around it, and turns
 * taps, hints, undo and redo into changes of a LogicGrid followed by redraws.
 * NotificationStackEntry chooses the board and Setup makes the view, the hint presenter and the
 * input for it. A move changes the grid first; DoStep or ShowSteps then redraws what the returned
 * steps name, and after cell changes ends in ClearCheck, which looks for a solved board. Restart
 * and the next puzzle do not reset the grid in place: they swap in a new "InGame" screen that gets
 * its board as a record in its arguments.
 */
#include "screens/in_game_view_controller.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/format.h"
#include "base/json/json_operation.h"
#include "base/json/json_reader.h"
#include "commands/url_scheme.h"
#include "engine/services.h"
#include "engine/ui_scroll_view.h"
#include "framework/root_view_controller_manager.h"
#include "framework/view_controller_manager.h"
#include "platform/ads.h"
#include "platform/random_clock.h"
#include "puzzle/level_table.h"
#include "puzzle/puzzle_code.h"
#include "puzzle/puzzle_data.h"
#include "puzzle/randomizer_xorshift.h"
#include "screens/binding_color.h"
#include "screens/board_accessibility.h"
#include "screens/board_input.h"
#include "screens/board_view.h"
#include "screens/board_zoom_record.h"
#include "screens/build_settings.h"
#include "screens/game_clock.h"
#include "screens/hint_presenter.h"
#include "screens/in_game_aids.h"
#include "screens/in_game_layout.h"
#include "screens/key_focus.h"
#include "screens/saved_game.h"
#include "screens/scroll_cue.h"
#include "storage/asset_manager.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

namespace Platform = Orvek::Platform;
using Orvek::TextData;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonOperation;
using Orvek::Utility::JsonValue;
using Orvek::Utility::UrlScheme;
using Platform::GameObject;
using Platform::Image;
using CellState = LogicGrid::CellState;
using ClueState = LogicGrid::ClueState;
using StepAction = LogicGrid::StepAction;

namespace {

// The names are plain strings, so the compiler does not notice when one no longer matches the name
// it is looked up by.
const Platform::ComponentRegistrar<InGameViewController> kInGameType(
    "InGameViewController", [](Platform::ComponentTypeBuilder<InGameViewController>& t) {
      t.Base<Orvek::TweenViewController>();
      t.Method("OnMCell", &InGameViewController::OnMCell);
      t.Method("OnMCellSecondary", &InGameViewController::OnMCellSecondary);
      t.Method("OnClue", &InGameViewController::OnClue);
      t.Method("OnUndo", &InGameViewController::OnUndo);
      t.Method("OnHint", &InGameViewController::OnHint);
      t.Method("OnMenu", &InGameViewController::OnMenu);
      t.Method("OnNewGame", &InGameViewController::OnNewGame);
      t.Method("OnCopyCode", &InGameViewController::OnCopyCode);
    });

std::string Str(int i) { return std::to_string(i); }

// The clock's low 32 bits, as RandomizerXorshift() takes them, kept so the puzzle has a code.
std::uint32_t ClockSeed() { return static_cast<std::uint32_t>(Platform::LocalTicks()); }

// A hint's move, whatever its words: the same hint asked for again has the same key.
std::string HintKey(const LogicGrid::Hint& hint) {
  // The number of the hint's kind goes into the key, and SideRecord writes the keys to the saved
  // game. Renumbering the kinds would keep old saved keys from matching the same hints.
  return std::to_string(static_cast<int>(hint.hint)) + ":" + hint.ci1.ToString() + ":" + hint.ci2.ToString();
}

// Missing arguments, a missing key and a value that is not a string all read as the empty string;
// callers cannot tell them apart.
std::string StringArg(const std::optional<JsonObject>& args, std::string_view key) {
  const JsonValue* v = args ? args->Find(key) : nullptr;
  return v && v->IsString() ? v->AsString() : std::string();
}

}  // namespace

InGameViewController::InGameViewController() = default;

InGameViewController::~InGameViewController() {
  // A stroke still open would join the board's next moves to it (the board may live on
  // in the result screen).
  if (input_) input_->EndStroke();
}

void InGameViewController::Click() { UrlScheme::Open("audio:click"); }

void InGameViewController::VisitFields(Platform::FieldVisitor& v) {
  TweenViewController::VisitFields(v);
  v.Field("TitleText", TitleText);
  v.Field("TimeText", TimeText);
  v.Field("HintText", HintText);
  v.Field("VEntry", VEntry);
  v.Field("HEntry", HEntry);
  v.Field("MEntry", MEntry);
  v.Field("CEntry", CEntry);
  v.Field("VCheck", VCheck);
  v.Field("XCheck", XCheck);
  v.Field("hintBrink", hintBrink);
  v.Field("normalTextColor", normalTextColor);
  v.Field("halfTextColor", halfTextColor);
  v.Field("iconColor", iconColor);
  v.Field("cursorColor", cursorColor);
  v.Field("matchMarkColor", matchMarkColor);
  v.Field("exclusionMarkColor", exclusionMarkColor);
  v.Field("autoExclusionMarkColor", autoExclusionMarkColor);
  v.Field("videoAdsGameId", videoAdsGameId);
  v.Field("videoAdsPlacementId", videoAdsPlacementId);
}

// ---------------------------------------------------------------- entering the stack

std::shared_ptr<LogicGrid> InGameViewController::RestoreSaved(bool& firstStart) const {
  // The same kContinueFile that SaveData writes; the two have to go on naming one file.
  return SavedGame::Restore(kContinueFile, firstStart);
}

// The board comes from one of three places: the saved game when the arguments name neither a level
// nor a record, the record under "data", or a newly made puzzle. The last also catches the other
// two when they give no board, so Setup is always handed one.
void InGameViewController::NotificationStackEntry() {
  TweenViewController::NotificationStackEntry();
  const auto& args = Args();
  const JsonValue* data = args ? args->Find("data") : nullptr;
  const JsonValue* lv = args ? args->Find("lv") : nullptr;

  std::shared_ptr<LogicGrid> board;
  // The saved game's side file: hints used, the zoom.
  JsonObject side;
  std::string code = StringArg(args, "code");
  // The key's presence is what counts, not its value: "new" set to false is fresh as well.
  bool fresh = args && args->Find("new") != nullptr;
  // Arguments with neither "lv" nor "data", a lone "daily" for example, still lead to the saved
  // game.
  if (!args || (!lv && !data)) {
    bool firstStart = false;
    board = RestoreSaved(firstStart);
    if (firstStart && manager) manager->PushChildViewController("HowToPlay");
    if (board) {
      // Read against the board just restored. For a record or a new puzzle, side stays empty, and
      // the zoom below is applied from an empty record.
      side = SavedGame::RestoreSide(kContinueFile, *board);
      TakeHintsUsed(side);
    }
  } else if (data && data->IsObject()) {
    board = SavedGame::FromRecord(data->AsObject(), nullptr);
    // A restart carries the hints the game had used.
    if (board) TakeHintsUsed(*args);
  }
  if (!board) {
    // A level the table does not have (an old link, a hand-made argument) plays its nearest.
    const int level = LevelTable::Clamp(lv ? JsonOperation::objectToInt(*lv, 0) : 0);
    const JsonValue* seedArg = args ? args->Find("seed") : nullptr;
    // The casts keep the 32 bits, so a seed above the int range survives as a negative number: -1
    // becomes 4294967295 here and -1 again for the generator.
    const std::uint32_t seed =
        seedArg ? static_cast<std::uint32_t>(JsonOperation::objectToInt(*seedArg, 0)) : ClockSeed();
    const LevelSize size = PuzzleSizeOfLevel(level);
    RandomizerXorshift rnd(static_cast<int>(seed));
    // The code made below holds only the level and the seed. The puzzle must therefore come from a
    // generator started with exactly this seed, with nothing drawn from it beforehand, or the code
    // would name another puzzle.
    board = std::make_shared<LogicGrid>(level, PuzzleData(size.categories, size.items, rnd));
    code = PuzzleCode(level, seed).ToString();
    fresh = true;
  }
  std::optional<std::int32_t> daily;
  if (const JsonValue* d = args ? args->Find("daily") : nullptr) daily = JsonOperation::objectToInt(*d, 0);
  // Made and entered before Setup, because Setup refreshes the aids and its closing ClearCheck
  // asks them for what goes to the result screen.
  aids_ = std::make_unique<InGameAids>(*this);
  aids_->Enter(*board, code, fresh, daily);
  Setup(board);
  aids_->ShowInfo();
  // The zoom the game was left at.
  if (auto* layout = GetComponent<InGameLayout>()) BoardZoomRecord::Apply(*layout, side);

  hintCount = HintAllowance::Read();
  if (HintText) {
    HintText->SetText("x" + Str(hintCount));
    // Unlimited hints have no count to show, and no icon beside it.
    const bool limited = AdFlow::LimitsHints();
    HintText->Object()->SetActive(limited);
    if (GameObject* icon = HintText->Object()->Parent() ? HintText->Object()->Parent()->Find("HintIcon") : nullptr)
      icon->SetActive(limited);
  }

  const BuildSettings& build = BuildSettings::Current();
  // An id set on the screen itself wins; the build's id fills in when that one is empty.
  adFlow_ = std::make_unique<AdFlow>(*this, videoAdsGameId.empty() ? build.videoAdsGameId : videoAdsGameId,
                                     videoAdsPlacementId);
  adFlow_->Enter(build.interstitialAdUnitId, build.rewardedAdUnitId);
}

void InGameViewController::NotificationStackRemove() {
  if (adFlow_) adFlow_->Leave();
  TweenViewController::NotificationStackRemove();
}

// ---------------------------------------------------------------- building the view

GameObject* InGameViewController::OuterGrid() const {
  // Until the first Setup there is no view, and the parent of the template's cell stands in for
  // the grid. With neither, the result is null.
  if (view_) return view_->OuterGrid();
  return MEntry ? MEntry->Parent() : nullptr;
}

// Builds everything that depends on the board, in an order that matters: the grid first, as the
// counts and the view are read from it, then the view, then the arrangement that measures the
// built view, and the input after that. The template must supply CEntry, which is used here
// without a check.
void InGameViewController::Setup(std::shared_ptr<LogicGrid> lg) {
  logicGrid = std::move(lg);
  if (TitleText) TitleText->SetText(TextData::Text(LevelTable::At(LevelTable::Clamp(logicGrid->GetLevel())).nameId));
  categoryCount = logicGrid->CountCategory();
  itemCount = logicGrid->CountItem();
  if (input_) input_->EndStroke();
  view_ = std::make_unique<BoardView>(*logicGrid,
                                      BoardView::Originals{VEntry.Get(), HEntry.Get(), MEntry.Get(), CEntry.Get()});
  hints_ = std::make_unique<HintPresenter>(*this);

  // Only used clues need a call; the other lines stay as they were built.
  for (int no = 0; no < logicGrid->CountClue(); ++no)
    if (logicGrid->GetClueState(no) == ClueState::Used) SetClueStateDisp(no, ClueState::Used);
  // The arrangement for the window's shape depends on the board just built.
  if (auto* layout = GetComponent<InGameLayout>()) layout->Arrange();
  if (aids_) aids_->Refresh();

  // The clue count in the corner of the list, which shows when it scrolls and fades.
  if (auto* cue = CEntry->GetComponentInParent<ScrollCue>()) {
    if (cursorColor) cue->captionColor = cursorColor->color;
    cue->SetCaption(Orvek::Utility::Format(TextData::Text("CLUECOUNT"), logicGrid->CountClue()));
    // The theme's highlight, and with the theme when it changes.
    if (GameObject* caption = cue->Caption(); caption && cursorColor && !caption->GetComponent<Orvek::BindingColor>())
      Orvek::BindingColor::Attach(caption, cursorColor);
  }

  input_ = std::make_unique<BoardInput>(*this);
  input_->Build();
  BoardAccessibility::Attach(*this);
  view_->DrawMarkedSubGrids(*logicGrid, MarkStyle());
  // A board that arrives already solved pushes the result screen from here, before Setup has
  // returned to its caller.
  ClearCheck();
}

// ---------------------------------------------------------------- drawing

BoardView::MarkStyle InGameViewController::MarkStyle() const {
  // Built anew for each drawing, so marks take the colours of that moment. A colour that is not
  // set keeps the style's default. The two mark pointers lead into this screen's own fields, so a
  // style must not outlive the screen.
  BoardView::MarkStyle style;
  style.match = &VCheck;
  style.exclusion = &XCheck;
  if (matchMarkColor) style.matchColor = matchMarkColor->color;
  if (exclusionMarkColor) style.exclusionColor = exclusionMarkColor->color;
  if (autoExclusionMarkColor) style.autoExclusionColor = autoExclusionMarkColor->color;
  return style;
}

Image* InGameViewController::GetCellImage(GridPos mpos) { return view_ ? view_->MarkImage(mpos) : nullptr; }

void InGameViewController::ChangeCell(GridPos pos, float time) {
  // What is drawn comes from the grid, so the grid must already hold the move when this is called.
  if (logicGrid && view_) view_->DrawSubGrid(*logicGrid, pos, time, MarkStyle());
}

void InGameViewController::SetClueStateDisp(int no, ClueState stat) {
  GameObject* line = view_ ? view_->ClueLine(no) : nullptr;
  auto* binding = line ? line->GetComponent<Orvek::BindingColor>() : nullptr;
  if (!binding) return;
  // The line's binding is given another colour source instead of the text being coloured directly,
  // which would leave the binding holding the old source. OnBinding then applies the new one at
  // once.
  binding->color = stat == ClueState::Used ? halfTextColor : normalTextColor;
  binding->OnBinding();
}

// ---------------------------------------------------------------- moves

void InGameViewController::OnMCell(GameObject* btn) {
  if (input_) input_->Tap(btn);
}

void InGameViewController::OnMCellSecondary(GameObject* btn) {
  if (input_) input_->SecondaryTap(btn);
}

void InGameViewController::OnClue(GameObject* btn) {
  if (input_) input_->ClueTap(btn);
}

// The click sounds even when the cell already has this state and SetCell goes on to do nothing.
void InGameViewController::PlayCell(GridPos pos, CellState stat) {
  Click();
  SetCell(pos, stat);
}

void InGameViewController::SetCell(GridPos pos, CellState stat) {
  // An unchanged state does not reach SetCellState, so it makes neither a step nor a redraw.
  if (logicGrid->GetCellState(pos) != stat) DoStep(logicGrid->SetCellState(pos, stat), 0);
}

void InGameViewController::ToggleClue(int no) {
  // With 12 clues, 0 to 11 pass; any other number is dropped before the click.
  if (!logicGrid || no < 0 || no >= logicGrid->CountClue()) return;
  Click();
  const ClueState next = logicGrid->GetClueState(no) == ClueState::None ? ClueState::Used : ClueState::None;
  DoStep(logicGrid->SetClueState(next, no), 0);
}

Platform::Rect InGameViewController::RectRransformToScreenRect(const Platform::RectTransform& rt) {
  return BoardView::ScreenRectOf(rt);
}

// Shows a step the grid has already taken; an empty one does nothing. Clue steps recolour their
// line and leave the aids and the solved check alone, since only cell steps change the marks.
void InGameViewController::DoStep(const std::optional<StepAction>& act, float time) {
  if (!act || !logicGrid) return;
  if (act->IsCheck()) {
    ChangeCell(act->GetCheckPos(), time);
    if (aids_) aids_->Refresh();
    ClearCheck();
  } else if (act->IsClue()) {
    SetClueStateDisp(act->GetClueNo(), logicGrid->GetClueState(act->GetClueNo()));
  }
}

// Like DoStep for a whole list, except that the aids are refreshed and the board checked once,
// after all cells are drawn. With scroll on, the view moves to each changed cell in turn, so the
// last one decides where it ends up.
void InGameViewController::ShowSteps(const std::vector<StepAction>& steps, float time, bool scroll) {
  if (!logicGrid) return;
  bool cells = false;
  for (const StepAction& step : steps) {
    if (step.IsCheck()) {
      if (scroll) ShowGrid(step.GetCheckPos());
      ChangeCell(step.GetCheckPos(), time);
      cells = true;
    } else if (step.IsClue()) {
      SetClueStateDisp(step.GetClueNo(), logicGrid->GetClueState(step.GetClueNo()));
    }
  }
  if (!cells) return;
  if (aids_) aids_->Refresh();
  ClearCheck();
}

// Has three outcomes. A board passing both tests opens the result screen; one that is full without
// passing them starts the hint button's pulse; any other stops it. The solved case leaves prompt
// false, so the pulse stops there too.
void InGameViewController::ClearCheck() {
  if (!logicGrid) return;
  bool prompt = false;
  if (logicGrid->IsClear() && logicGrid->IsFillGridLine()) {
    JsonObject args{{"grid", JsonValue::Opaque(logicGrid)}};
    if (aids_)
      for (const auto& [key, value] : aids_->Solved()) args.Add(key, value);
    args.Add(kHintsKey, JsonValue(hintsUsed_));
    if (manager) manager->PushChildViewController("Result", std::move(args));
  } else {
    prompt = logicGrid->IsFill();
  }
  Orvek::TweenScale* brink = hintBrink.Get();
  // Acts only on a change, so a pulse already running is not set going again by every move.
  if (!brink || prompt == brink->Enabled()) return;
  brink->SetEnabled(prompt);
  // The tween may be stopped at any point of its swing, so the scale is put back to 1 by hand.
  if (!prompt) brink->Object()->SetLocalScale({1, 1, 1});
}

// ---------------------------------------------------------------- undo, hints, menus

void InGameViewController::OnUndo() {
  if (openHint || !logicGrid) return;
  Click();
  // Closed before the history moves, as a stroke left open would take in the moves that follow.
  if (input_) input_->EndStroke();
  ShowSteps(logicGrid->UndoStep(), 0.2f, true);
}

void InGameViewController::OnRedo() {
  // Unlike undo, redo stays silent when there is nothing to take.
  if (openHint || !logicGrid || !logicGrid->CanRedo()) return;
  Click();
  if (input_) input_->EndStroke();
  ShowSteps(logicGrid->RedoStep(), 0, true);
}

void InGameViewController::ShowGrid(GridPos pos) {
  GameObject* cell = view_ ? view_->Cell(pos) : nullptr;
  GameObject* viewport = OuterGrid() ? OuterGrid()->Parent() : nullptr;
  auto* cellRect = cell ? cell->GetComponent<Platform::RectTransform>() : nullptr;
  auto* viewRect = viewport ? viewport->GetComponent<Platform::RectTransform>() : nullptr;
  if (!cellRect || !viewRect) return;
  // A cell the player can see stays where it is.
  const Platform::Rect c = BoardView::ScreenRectOf(*cellRect), v = BoardView::ScreenRectOf(*viewRect);
  // Half a pixel of tolerance on each side for rounding: with the view's left edge at 100, a cell
  // starting at 99.7 counts as visible and one at 99.4 does not.
  constexpr float kSlack = 0.5f;
  if (c.x >= v.x - kSlack && c.y >= v.y - kSlack && c.XMax() <= v.XMax() + kSlack && c.YMax() <= v.YMax() + kSlack)
    return;
  // One out of view: the board turns to its sub-grid's place in the staircase, and on a
  // board zoomed too far for that to show the cell, on to the cell.
  auto* scroll = viewport->Parent() ? viewport->Parent()->GetComponent<Platform::ScrollView>() : nullptr;
  if (scroll && categoryCount > 2) {
    // With 5 categories the span is 3, so hcat 4 and vcat 0 give x = 1 - 3/3 = 0 and y = 1 - 0/3 =
    // 1, the top. Two categories make a single sub-grid and a span of 0, which the condition above
    // keeps out of the division.
    const float span = static_cast<float>(categoryCount - 2);
    scroll->SetNormalizedPosition(
        {1.0f - static_cast<float>(pos.hcat - 1) / span, 1.0f - static_cast<float>(pos.vcat) / span});
  }
  // Also runs when the board was not turned, as with two categories.
  KeepInView(cell);
}

Orvek::TweenColor* InGameViewController::BrinkCell(GridPos pos) { return hints_ ? hints_->BrinkCell(pos) : nullptr; }

// A counted hint is spent when it is asked for, and DeclineHint gives nothing back; so only
// uncounted hints may be declined.
bool InGameViewController::HintsDeclinable() { return !AdFlow::LimitsHints(); }

void InGameViewController::OnHint() { AskHint(HintPresenter::PointerInput()); }

void InGameViewController::AskHint(HintPresenter::Input input) {
  // Asking again while a hint is open moves on to showing its cell; it neither fetches nor spends
  // another.
  if (openHint) {
    ShowHintCell(input);
    return;
  }
  if (!logicGrid) return;
  Click();
  // With an ad flow, OfferRefill decides whether the request ends here; without one, a count of 0
  // or less ends it.
  if (adFlow_ ? adFlow_->OfferRefill(hintCount) : hintCount <= 0) return;
  std::optional<LogicGrid::Hint> hint = logicGrid->GetHint();
  // Comes before the count goes down, so a board with no hint to give costs nothing.
  if (!hint) return;
  if (AdFlow::LimitsHints()) SetHintCount(hintCount - 1);
  if (input_) input_->EndStroke();
  // Declined and asked again on an unchanged board, the same hint is not a second one.
  std::string seen = HintKey(*hint);
  if (std::find(seenHints_.begin(), seenHints_.end(), seen) == seenHints_.end()) {
    // The keys travel with SideRecord into the saved game and into a restart, so a hint seen
    // before either is still not counted again.
    seenHints_.push_back(std::move(seen));
    ++hintsUsed_;
    if (aids_) aids_->RecordHint();
  }
  if (hints_) hints_->Present(*hint, input, HintsDeclinable());
}

void InGameViewController::ShowHintCell(HintPresenter::Input input) {
  // Once the cell is shown, further requests do nothing and make no sound.
  if (!openHint || !hints_ || hints_->CellShown()) return;
  Click();
  hints_->ShowCell(input);
}

void InGameViewController::ApplyOpenHint() {
  if (openHint && hints_) hints_->Apply();
}

void InGameViewController::ApplyHint(const std::optional<LogicGrid::Hint>& hint) {
  // One step of the board's history, shown as the moves it made.
  if (logicGrid)
    for (const StepAction& step : logicGrid->DoHint(hint)) DoStep(step, 0);
  // Done even when no move was made: while openHint is true, undo, redo, the menus and copying the
  // code are refused.
  if (hints_) hints_->Close();
  openHint = false;
}

void InGameViewController::DeclineHint() {
  if (hints_) hints_->Close();
  openHint = false;
}

// The field, the label and the stored allowance change together. The next screen reads the stored
// count on entry, so a change made to hintCount alone would be lost there.
void InGameViewController::SetHintCount(std::int32_t count) {
  hintCount = count;
  if (HintText) HintText->SetText("x" + Str(count));
  HintAllowance::Store(count);
}

void InGameViewController::OnMenu() {
  if (openHint) return;
  Click();
  PushScreen("HowToPlay", JsonObject{{"moreGame", JsonValue(true)}});
}

void InGameViewController::OnNewGame() {
  if (openHint) return;
  Click();
  PushScreen("NewGame", JsonObject{{"grid", JsonValue::Opaque(logicGrid)}});
}

void InGameViewController::OnCopyCode() {
  if (openHint || !aids_) return;
  Click();
  aids_->CopyCode();
}

Orvek::ViewController::BackResult InGameViewController::OnBack() {
  // With a hint open this returns without pushing anything, and back still counts as handled.
  OnNewGame();
  return BackResult::Done;
}

void InGameViewController::PushScreen(const std::string& name, std::optional<JsonObject> args) {
  if (manager) manager->PushChildViewController(name, std::move(args));
}

// ---------------------------------------------------------------- results

void InGameViewController::SwapForRecord(JsonObject record, const std::string& code, bool fresh) {
  // The keys are those NotificationStackEntry looks for. An empty code is left out, which reads
  // the same there as an empty string.
  JsonObject args{{"data", JsonValue(std::move(record))}};
  if (!code.empty()) args.Add("code", JsonValue(code));
  if (fresh) args.Add("new", JsonValue(true));
  if (manager) manager->SwapChildViewController(this, "InGame", std::move(args));
}

bool InGameViewController::HasMarks() const {
  if (!logicGrid) return false;
  for (int no = 0; no < logicGrid->CountClue(); ++no)
    if (logicGrid->GetClueState(no) != ClueState::None) return true;
  const int n = logicGrid->CountCategory();
  const int m = logicGrid->CountItem();
  // One sub-grid for each pair of categories, items by items cells in each: 4 categories of 5
  // items make 6 * 25 = 150. Fewer empty cells than that means at least one is marked. The halving
  // is exact, as n * (n - 1) is always even.
  const auto cells = static_cast<std::size_t>(n * (n - 1) / 2 * m * m);
  return logicGrid->GetEmptyCell().size() < cells;
}

void InGameViewController::Restart() {
  if (!logicGrid) return;
  // Works on a serialized record, so this screen's own grid keeps its history and its time. The
  // hint figures go beside "data" in the arguments, not inside it, because TakeHintsUsed reads
  // them from there. "new" is left out, so the replacement does not count as a fresh puzzle.
  JsonObject record = logicGrid->SerializeDictionary();
  record.Remove("undo");
  record.Remove("time");
  JsonObject args{{"data", JsonValue(std::move(record))}};
  for (const auto& [key, value] : SideRecord()) args.Add(key, value);
  if (aids_ && !aids_->Code().empty()) args.Add("code", JsonValue(aids_->Code()));
  if (manager) manager->SwapChildViewController(this, "InGame", std::move(args));
}

JsonObject InGameViewController::SideRecord() const {
  Orvek::Utility::JsonArray seen;
  for (const std::string& key : seenHints_) seen.Add(JsonValue(key));
  return JsonObject{{kHintsKey, JsonValue(hintsUsed_)}, {kSeenHintsKey, JsonValue(seen)}};
}

// Reads what SideRecord wrote, from a saved game or from a restart's arguments. A missing or
// non-integer count leaves hintsUsed_ as it is and a negative one becomes 0; the list of seen
// hints is emptied in any case, and entries that are not strings are skipped.
void InGameViewController::TakeHintsUsed(const JsonObject& from) {
  if (const JsonValue* n = from.Find(kHintsKey); n && n->IsInteger())
    hintsUsed_ = std::max(0, JsonOperation::objectToInt(*n, 0));
  seenHints_.clear();
  if (const JsonValue* seen = from.Find(kSeenHintsKey); seen && seen->IsArray())
    for (std::size_t i = 0; i < seen->AsArray().Count(); ++i)
      if (const JsonValue& key = seen->AsArray()[i]; key.IsString()) seenHints_.push_back(key.AsString());
}

// Answers from screens opened above this one arrive as strings. The three known here are handled
// on the spot and any other string is offered to the ad flow; a value of another type is refused
// at once.
bool InGameViewController::OnResult(Orvek::ViewController* /*from*/, const JsonValue& value) {
  if (!value.IsString()) return false;
  const std::string& s = value.AsString();
  if (s == "Restart") {
    // Marks a restart would wipe for good (it is no step of the history) are asked for first.
    if (!HasMarks()) {
      Restart();
    } else {
      Platform::Ref<InGameViewController> self(this);
      PushScreen("Confirm", JsonObject{{"title", JsonValue(TextData::Text("RESTART_TITLE"))},
                                       {"message", JsonValue(TextData::Text("RESTART_MESSAGE"))},
                                       {"yes", JsonValue(TextData::Text("RESTART_YES"))},
                                       {"act", JsonValue::Action([self] {
                                          // The dialog's action may run after this screen is gone;
                                          // the reference then gives null and nothing happens.
                                          if (InGameViewController* screen = self.Get()) screen->Restart();
                                        })}});
    }
    return true;
  }
  if (s == "Conflicts") {
    if (aids_) aids_->Refresh();
    return true;
  }
  if (s == "Next") {
    if (logicGrid) {
      // Held in a variable because both the generator and the code need the same seed.
      const std::uint32_t seed = ClockSeed();
      RandomizerXorshift rnd(static_cast<int>(seed));
      LogicGrid next(logicGrid->GetLevel(), PuzzleData(logicGrid->CountCategory(), logicGrid->CountItem(), rnd));
      // The level table's sizes: a code names the puzzle only for them.
      const int lv = logicGrid->GetLevel();
      // A code carries no sizes, so a board whose level is not in the table, or whose size differs
      // from the table's, is passed on with an empty code.
      const bool named = LevelTable::Has(lv) &&
                         LevelTable::At(lv).size == LevelSize{logicGrid->CountCategory(), logicGrid->CountItem()};
      SwapForRecord(next.SerializeDictionary(), named ? PuzzleCode(logicGrid->GetLevel(), seed).ToString() : "", true);
    }
    return true;
  }
  return adFlow_ && adFlow_->OnResult(value);
}

void InGameViewController::FinishReword() {
  if (adFlow_) adFlow_->FinishReword();
}
void InGameViewController::FailedReword() {
  if (adFlow_) adFlow_->FailedReword();
}
bool InGameViewController::ShowVideoInterstitial() { return adFlow_ && adFlow_->ShowVideoInterstitial(); }
bool InGameViewController::ShowVideoReword() { return adFlow_ && adFlow_->ShowVideoReword(); }

// ---------------------------------------------------------------- keyboard and pointer

GridPos InGameViewController::CursorPos() const noexcept { return input_ ? input_->CursorPos() : GridPos(); }
bool InGameViewController::ClueFocus() const noexcept { return input_ && input_->ClueFocus(); }
int InGameViewController::ClueCursor() const noexcept { return input_ ? input_->ClueCursor() : 0; }
bool InGameViewController::CursorShown() const noexcept { return input_ && input_->CursorShown(); }
std::optional<GridPos> InGameViewController::HoverPos() const noexcept {
  return input_ ? input_->HoverPos() : std::nullopt;
}

// ---------------------------------------------------------------- clock and saving

void InGameViewController::OnFrame() {
  TweenViewController::OnFrame();
  if (input_) input_->OnFrame();
  // Only the top screen's clock runs, so time spent in the result, a menu or a dialog is not
  // counted. The input's frame work above goes on regardless.
  if (!logicGrid || !manager || manager->GetStackTopViewController() != this) return;
  // The time a full-screen ad covers the board is not play time.
  if (Platform::Ads::FullScreenAdShowing()) return;
  GameClock::Tick(*logicGrid, Platform::FrameTime::Delta(), TimeText.Get());
}

void InGameViewController::SaveData() {
  // A screen on its way out (swapped for a restart or the next puzzle) no longer holds
  // the game: the one that replaces it saves.
  if (!logicGrid || (manager && manager->GetStackIndex(this) < 0)) return;
  JsonObject side = SideRecord();
  if (const auto* layout = GetComponent<InGameLayout>()) BoardZoomRecord::AddTo(*layout, side);
  GameClock::Save(*logicGrid, kContinueFile, side);
}

void InGameViewController::OnAppPause(bool paused) {
  // Saves on the way into the background, since a phone may end a paused app without a quit call.
  // Coming back saves nothing.
  if (paused) SaveData();
}

void InGameViewController::OnAppQuit() { SaveData(); }

// Replaces logicGrid alone; the view, the input and the counts are not rebuilt here. A missing
// asset, or text that is not a JSON object, leaves the present board in place.
void InGameViewController::Load(const std::string& path) {
  auto asset = Orvek::Utility::AssetManager::Load<Platform::TextAsset>(path);
  if (!asset) return;
  const JsonValue tree = Platform::ReadJson(asset->text);
  if (tree.IsObject()) logicGrid = std::make_shared<LogicGrid>(tree.AsObject());
}

}  // namespace LogicPuzzle
