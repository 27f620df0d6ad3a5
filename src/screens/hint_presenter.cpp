/*
 * Presents a hint as a card over the board and undoes its marks afterwards. A declinable hint
 * first names where to look and keeps its cell back until ShowCell; one that cannot be declined
 * blinks the cell at once. The card's buttons call back into the game screen through actions
 * passed as arguments. Between Present and Close this object remembers the hint, the blinking
 * cell's colour and the clue list's position, so that Close can put the board back as it was.
 */
#include "screens/hint_presenter.h"

#include "base/format.h"
#include "engine/services.h"
#include "framework/view_controller_manager.h"
#include "screens/board_view.h"
#include "screens/hint_view_controller.h"
#include "screens/in_game_aids.h"
#include "screens/in_game_view_controller.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

namespace Platform = Orvek::Platform;
using Orvek::TextData;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonValue;
using Orvek::Utility::Rgba;
using HintType = LogicGrid::Hint::HintType;

namespace {

// The clue list's content, which its scroll view moves.
Platform::RectTransform* ClueListRect(const InGameViewController& screen) {
  Platform::GameObject* list = screen.View() ? screen.View()->ClueList() : nullptr;
  return list ? list->GetComponent<Platform::RectTransform>() : nullptr;
}

}  // namespace

HintPresenter::HintPresenter(InGameViewController& screen) : screen_(screen) {}

// A pointer position is taken to mean a mouse. Keys is not detected here; a caller has to pass it.
HintPresenter::Input HintPresenter::PointerInput() {
  return Platform::Pointer::Position() ? Input::Mouse : Input::Touch;
}

std::string HintPresenter::ClueText(const LogicGrid::Hint& hint) {
  const bool miss = hint.hint == HintType::VMiss || hint.hint == HintType::XMiss;
  const int clue = InGameAids::CitedClue(hint);
  // A negative index means the hint cites no clue. Indices count from 0 and the text from 1, so
  // clue 2 is named as 3.
  if (clue >= 0)
    return Orvek::Utility::Format(TextData::Text(miss ? "HINT_LOOK_MISS_CLUE" : "HINT_LOOK_CLUE"), clue + 1);
  return TextData::Text(miss ? "HINT_LOOK_MISS" : "HINT_LOOK_MARKS");
}

// Whether the cell is shown changes the text for a declinable hint driven by keys and for no other
// case.
std::string HintPresenter::NoteText(Input input, bool declinable, bool cellShown) {
  if (!declinable) {
    switch (input) {
      case Input::Keys: return TextData::Text("HINT_NOTE_APPLY_KEYS");
      case Input::Mouse: return TextData::Text("HINT_NOTE_APPLY_MOUSE");
      case Input::Touch: break;
    }
    return TextData::Text("HINT_NOTE");
  }
  switch (input) {
    case Input::Keys: return TextData::Text(cellShown ? "HINT_NOTE_KEYS_SHOWN" : "HINT_NOTE_KEYS");
    case Input::Mouse: return TextData::Text("HINT_NOTE_MOUSE");
    case Input::Touch: break;
  }
  return TextData::Text("HINT_NOTE_TOUCH");
}

void HintPresenter::Present(const LogicGrid::Hint& hint, Input input, bool declinable) {
  screen_.openHint = true;
  hint_ = hint;
  cellShown_ = !declinable;
  if (!declinable) BrinkCell(screen_.logicGrid->GetCrossPosition(hint.ci1, hint.ci2));
  // The actions hold a Ref rather than the bare screen and check it when run, in case the screen
  // has gone by then.
  Platform::Ref<InGameViewController> self(&screen_);
  // The action carries its own copy of the hint, because Close empties hint_.
  const std::optional<LogicGrid::Hint> kept = hint;
  JsonObject args{{"hint", JsonValue(hint.ToReadableString())},
                  {"note", JsonValue(NoteText(input, declinable, cellShown_))},
                  {"act", JsonValue::Action([self, kept] {
                     if (InGameViewController* screen = self.Get()) screen->ApplyHint(kept);
                   })}};
  if (declinable) {
    args.Add("clue", JsonValue(ClueText(hint)));
    args.Add("shownNote", JsonValue(NoteText(input, true, true)));
    args.Add("show", JsonValue::Action([self] {
      if (InGameViewController* screen = self.Get()) screen->ShowHintCell(PointerInput());
    }));
    args.Add("close", JsonValue::Action([self] {
      if (InGameViewController* screen = self.Get()) screen->DeclineHint();
    }));
  }
  screen_.PushScreen("Hint", std::move(args));
  // Read before ShowCitedClue, which may scroll the list, so that Close has the player's own
  // position to return to.
  if (auto* list = ClueListRect(screen_)) clueListAt_ = list->AnchoredPosition();
  if (InGameAids* aids = screen_.Aids()) aids->ShowCitedClue(hint);
  // The card stays clear of the line it names (an upright window's card is under it).
  const int clue = InGameAids::CitedClue(hint);
  Platform::GameObject* line = clue >= 0 && screen_.View() ? screen_.View()->ClueLine(clue) : nullptr;
  if (HintViewController* card = Card(); card && line) card->KeepClearOf(line->GetComponent<Platform::RectTransform>());
}

// Finds the card as the top of the controller stack, so it gives null before the push or while
// another kind of screen is on top.
HintViewController* HintPresenter::Card() const {
  Orvek::ViewControllerManager* manager = screen_.manager.Get();
  return manager ? dynamic_cast<HintViewController*>(manager->GetStackTopViewController()) : nullptr;
}

void HintPresenter::ShowCell(Input input) {
  // The cellShown_ check also guards the blink: a second BrinkCell would take a colour from
  // mid-blink as the cell's own and lose hold of the first tween.
  if (!screen_.openHint || !hint_ || cellShown_ || !screen_.logicGrid) return;
  cellShown_ = true;
  BrinkCell(screen_.logicGrid->GetCrossPosition(hint_->ci1, hint_->ci2));
  if (HintViewController* card = Card()) card->Reveal(NoteText(input, true, true));
}

void HintPresenter::Apply() {
  // Goes through the card's own apply step instead of calling the screen, so nothing happens when
  // the card is not on top.
  if (HintViewController* card = Card()) card->OnApply();
}

Orvek::TweenColor* HintPresenter::BrinkCell(GridPos pos) {
  // Brings the cell into view before it is looked up and coloured.
  screen_.ShowGrid(pos);
  Platform::GameObject* cell = screen_.View() ? screen_.View()->Cell(pos) : nullptr;
  if (!cell) return nullptr;
  auto* graphic = cell->GetComponent<Platform::Graphic>();
  auto* tween = cell->AddComponent<Orvek::TweenColor>();
  tween->duration = 0.5f;
  tween->easing = Orvek::Tween::Easing::CubicInOut;
  tween->style = Orvek::Tween::Style::SyncPingPongLoop;
  tween->from = graphic ? graphic->Color() : Rgba{1, 1, 1, 1};
  tween->to = screen_.iconColor ? screen_.iconColor->color : Rgba{1, 1, 1, 1};
  tween->isOverride = true;
  tween->isRecusive = false;
  brinkTween_ = Platform::Ref<Orvek::TweenColor>(tween);
  brinkGraphic_ = Platform::Ref<Platform::Graphic>(graphic);
  // The colour before the blink, which Close gives back. A cell without a graphic starts from
  // white, and Close then has nothing to recolour.
  brinkColor_ = tween->from;
  return tween;
}

// Each step checks for its own state, so closing with no hint presented, or before the cell was
// shown, is harmless.
void HintPresenter::Close() {
  if (Orvek::TweenColor* tween = brinkTween_.Get()) {
    // Stopped before the colour is restored, so the tween cannot write over it with another step.
    tween->SetEnabled(false);
    Platform::GameObject::Destroy(tween);
  }
  if (Platform::Graphic* g = brinkGraphic_.Get()) g->SetColor(brinkColor_);
  brinkTween_.Reset();
  brinkGraphic_.Reset();
  hint_.reset();
  cellShown_ = false;
  if (InGameAids* aids = screen_.Aids()) aids->ClearCitedClue();
  // A declined hint leaves the list as it was, not scrolled past lines that all fit.
  if (auto* list = ClueListRect(screen_); list && clueListAt_) list->SetAnchoredPosition(*clueListAt_);
  clueListAt_.reset();
}

}  // namespace LogicPuzzle
