#include "screens/new_game_view_controller.h"

#include <utility>

#include "commands/url_scheme.h"
#include "engine/fields.h"
#include "framework/view_controller_manager.h"

namespace LogicPuzzle {

using Orvek::Utility::JsonObject;
using Orvek::Utility::UrlScheme;

namespace {
const Orvek::Platform::ComponentRegistrar<NewGameViewController> kNewGameType(
    "NewGameViewController", [](Orvek::Platform::ComponentTypeBuilder<NewGameViewController>& t) {
      t.Base<Orvek::TweenViewController>();
      t.Method("OnStart", &NewGameViewController::OnStart);
      t.Method("OnRestart", &NewGameViewController::OnRestart);
    });
}  // namespace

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
