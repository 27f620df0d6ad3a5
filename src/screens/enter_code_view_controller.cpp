#include "screens/enter_code_view_controller.h"

#include <utility>

#include "commands/url_scheme.h"
#include "engine/fields.h"
#include "engine/services.h"
#include "engine/ui_event_system.h"
#include "framework/view_controller_manager.h"
#include "puzzle/puzzle_code.h"
#include "screens/key_focus.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonValue;
using Orvek::Utility::UrlScheme;

namespace {
const Orvek::Platform::ComponentRegistrar<EnterCodeViewController> kEnterCodeType(
    "EnterCodeViewController", [](Orvek::Platform::ComponentTypeBuilder<EnterCodeViewController>& t) {
      t.Base<Orvek::TweenViewController>();
      t.Method("OnKey", &EnterCodeViewController::OnKey);
      t.Method("OnErase", &EnterCodeViewController::OnErase);
      t.Method("OnPlay", &EnterCodeViewController::OnPlay);
    });

// A level digit and eight symbols.
constexpr std::size_t kLength = 9;
}  // namespace

void EnterCodeViewController::VisitFields(Orvek::Platform::FieldVisitor& v) {
  TweenViewController::VisitFields(v);
  v.Field("codeText", codeText);
  v.Field("errorText", errorText);
}

void EnterCodeViewController::Show(const std::string& error) {
  std::string shown = typed_.substr(0, 1);
  if (typed_.size() > 1) shown += "-" + typed_.substr(1);
  if (codeText) codeText->SetText(shown.empty() ? "_" : shown);
  if (errorText) errorText->SetText(error);
}

void EnterCodeViewController::OnKey(std::string symbol) {
  UrlScheme::Open("audio:click");
  if (typed_.size() < kLength) typed_ += symbol;
  Show("");
}

void EnterCodeViewController::OnErase() {
  UrlScheme::Open("audio:click");
  if (!typed_.empty()) typed_.pop_back();
  Show("");
}

void EnterCodeViewController::OnPlay() {
  UrlScheme::Open("audio:click");
  PuzzleCode::ParseError error{};
  const auto code = PuzzleCode::Parse(typed_, &error);
  if (!code) {
    Show(Orvek::TextData::Text(PuzzleCode::ErrorTextId(error)));
    return;
  }
  if (Orvek::ViewControllerManager* m = manager.Get()) {
    JsonObject args;
    args.Add("lv", code->Level());
    args.Add("seed", code->SeedAsInt());
    m->SwapBottomChildViewController("InGame", std::move(args));
  }
}

Orvek::Platform::GameObject* EnterCodeViewController::KeyFor(char symbol) const {
  if (!((symbol >= '0' && symbol <= '9') || (symbol >= 'A' && symbol <= 'Z'))) return nullptr;
  return Object()->Find(std::string("Panel/Keys/K") + symbol);
}

std::string EnterCodeViewController::Symbols(const std::string& text) const {
  std::string symbols;
  for (char c : text) {
    const char symbol = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (KeyFor(symbol)) symbols += symbol;
  }
  return symbols;
}

void EnterCodeViewController::Paste(const std::string& text) {
  const std::string added = Symbols(text);
  if (added.empty()) return;
  UrlScheme::Open("audio:click");
  typed_ = (typed_ + added).substr(0, kLength);
  Show("");
}

void EnterCodeViewController::NotificationStackEntry() {
  TweenViewController::NotificationStackEntry();
  const JsonValue* text = Args() ? Args()->Find("paste") : nullptr;
  if (!text || !text->IsString()) return;
  // What arrives with the screen is shown, not clicked.
  typed_ = (typed_ + Symbols(text->AsString())).substr(0, kLength);
  Show("");
}

void EnterCodeViewController::OnFrame() {
  TweenViewController::OnFrame();
  namespace Key = Orvek::Platform::KeyCode;
  auto* focus = GetComponent<KeyFocus>();
  if (!focus || !focus->Live()) return;
  auto down = [](int code) { return Orvek::Platform::Keys::WentDown(code); };
  // A typed symbol is its keypad key pressed, through the same tap.
  Orvek::Platform::EventSystem* es = Orvek::Platform::EventSystem::Current();
  for (char c = '0'; c <= 'z'; c = c == '9' ? 'a' : static_cast<char>(c + 1)) {
    const bool typed = down(c) || (c >= 'a' && down(c | Key::Shift));
    Orvek::Platform::GameObject* key = typed ? KeyFor(static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c)) : nullptr;
    if (key && es) es->TapObject(*key);
  }
  if (down(Key::Backspace) || down(Key::Delete)) OnErase();
  if (down('v' | Key::Ctrl)) Paste(Orvek::Platform::Clipboard::Text());
}

Orvek::ViewController::BackResult EnterCodeViewController::OnBack() {
  UrlScheme::Open("audio:click");
  return TweenViewController::OnBack();
}

}  // namespace LogicPuzzle
