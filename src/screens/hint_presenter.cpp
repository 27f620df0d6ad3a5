#include "screens/hint_presenter.h"

#include "screens/board_view.h"
#include "screens/in_game_aids.h"
#include "screens/in_game_view_controller.h"

namespace LogicPuzzle {

namespace Platform = Orvek::Platform;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonValue;
using Orvek::Utility::Rgba;

HintPresenter::HintPresenter(InGameViewController& screen) : screen_(screen) {}

void HintPresenter::Present(const LogicGrid::Hint& hint) {
  screen_.openHint = true;
  BrinkCell(screen_.logicGrid->GetCrossPosition(hint.ci1, hint.ci2));
  Platform::Ref<InGameViewController> self(&screen_);
  const std::optional<LogicGrid::Hint> kept = hint;
  JsonObject args{{"hint", JsonValue(hint.ToReadableString())}, {"act", JsonValue::Action([self, kept] {
                                                                   if (InGameViewController* screen = self.Get())
                                                                     screen->ApplyHint(kept);
                                                                 })}};
  screen_.PushScreen("Hint", std::move(args));
  if (InGameAids* aids = screen_.Aids()) {
    aids->ShowCitedClue(hint);
    aids->RecordHint();
  }
}

Orvek::TweenColor* HintPresenter::BrinkCell(GridPos pos) {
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
  brinkColor_ = tween->from;
  return tween;
}

void HintPresenter::Close() {
  if (Orvek::TweenColor* tween = brinkTween_.Get()) {
    tween->SetEnabled(false);
    Platform::GameObject::Destroy(tween);
  }
  if (Platform::Graphic* g = brinkGraphic_.Get()) g->SetColor(brinkColor_);
  brinkTween_.Reset();
  brinkGraphic_.Reset();
  if (InGameAids* aids = screen_.Aids()) aids->ClearCitedClue();
}

}  // namespace LogicPuzzle
