/*
 * Builds a puzzle code symbol by symbol in typed_, which holds at most nine symbols and no dash,
 * and starts the game it names. Keypad taps, typed keys and pasted text all end up there, and Show
 * redraws both labels after each change. Typed keys are turned into taps on the keypad's own
 * objects, while pasted text is first reduced by Symbols. Nothing is checked as a code until
 * OnPlay parses it.
 */
#include "screens/enter_code_view_controller.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/format.h"
#include "commands/url_scheme.h"
#include "engine/fields.h"
#include "engine/services.h"
#include "engine/ui_event_system.h"
#include "framework/view_controller_manager.h"
#include "puzzle/level_table.h"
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
  // The dash exists in the shown text alone: "2" is shown as "2", "2AB" as "2-AB", and an empty
  // entry as "_".
  std::string shown = typed_.substr(0, 1);
  if (typed_.size() > 1) shown += "-" + typed_.substr(1);
  if (codeText) codeText->SetText(shown.empty() ? "_" : shown);
  if (errorText) errorText->SetText(error);
}

void EnterCodeViewController::OnKey(std::string symbol) {
  UrlScheme::Open("audio:click");
  // A full entry ignores further symbols, but Show still runs and clears an old error.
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
  // A refused code stays in typed_, so the player can correct it instead of typing it all again.
  if (!code) {
    // The level message names the table's range ("0 to {0}").
    Show(Orvek::Utility::Format(Orvek::TextData::Text(PuzzleCode::ErrorTextId(error)), LevelTable::Last()));
    return;
  }
  if (Orvek::ViewControllerManager* m = manager.Get()) {
    JsonObject args;
    args.Add("lv", code->Level());
    args.Add("seed", code->SeedAsInt());
    m->SwapBottomChildViewController("InGame", std::move(args));
  }
}

namespace {
// The keypad's symbols: the digits and the letters but I and O.
bool KeypadSymbol(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z' && c != 'I' && c != 'O'); }
}  // namespace

Orvek::Platform::GameObject* EnterCodeViewController::KeyFor(char symbol) const {
  // Filtering first keeps keys such as I, O or punctuation from being looked up as scene objects.
  if (!KeypadSymbol(symbol)) return nullptr;
  return Object()->Find(std::string("Panel/Keys/K") + symbol);
}

std::string EnterCodeViewController::Symbols(std::string_view text, std::size_t limit) {
  // ASCII upper case, with full-width digits, letters and dashes (typed in Japanese
  // text) read as theirs; anything else separates.
  std::string plain;
  // The cap bounds the work on a very large clipboard text; what lies beyond it is ignored.
  for (std::size_t i = 0; i < text.size() && plain.size() < 4096; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      plain += static_cast<char>(b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b);
      continue;
    }
    char c = ' ';
    // Full-width forms take three UTF-8 bytes. EF BC 92, for example, gives '0' + (0x92 - 0x90),
    // which is '2'. The second range under BC is upper case and the one under BD is lower case,
    // folded to upper here.
    if (b == 0xEF && i + 2 < text.size()) {
      const auto b1 = static_cast<unsigned char>(text[i + 1]), b2 = static_cast<unsigned char>(text[i + 2]);
      if (b1 == 0xBC && b2 >= 0x90 && b2 <= 0x99) c = static_cast<char>('0' + (b2 - 0x90));
      if (b1 == 0xBC && b2 >= 0xA1 && b2 <= 0xBA) c = static_cast<char>('A' + (b2 - 0xA1));
      if (b1 == 0xBD && b2 >= 0x81 && b2 <= 0x9A) c = static_cast<char>('A' + (b2 - 0x81));
      if (b1 == 0xBC && b2 == 0x8D) c = '-';
      // Skips the two bytes just read, the loop's own step taking the first. An unrecognised
      // character is not skipped, so each of its bytes becomes a separating space.
      if (c != ' ') i += 2;
    }
    plain += c;
  }
  // A whole code ("2-ABCD2345") in a longer text is the code; otherwise every symbol.
  for (std::size_t i = 0; i + 10 <= plain.size(); ++i) {
    // The level digit must be within the table's range and must not continue a longer run. In
    // "12-ABCD2345" the 2 follows a symbol, so no whole code is found and the fallback below gives
    // "12ABCD234" for a limit of 9.
    if (plain[i] < '0' || plain[i] > static_cast<char>('0' + LevelTable::Last()) || plain[i + 1] != '-' || (i > 0 && KeypadSymbol(plain[i - 1]))) continue;
    if (!std::all_of(plain.begin() + static_cast<std::ptrdiff_t>(i) + 2,
                     plain.begin() + static_cast<std::ptrdiff_t>(i) + 10, KeypadSymbol))
      continue;
    // A ninth symbol after the dash means this is some longer word, not a code.
    if (i + 10 < plain.size() && KeypadSymbol(plain[i + 10])) continue;
    // Drops the dash, so "2-ABCD2345" becomes "2ABCD2345"; with three symbols already typed the
    // limit is 6 and "2ABCD2" is returned.
    return (plain.substr(i, 1) + plain.substr(i + 2, 8)).substr(0, limit);
  }
  std::string symbols;
  for (char c : plain)
    if (symbols.size() < limit && KeypadSymbol(c)) symbols += c;
  return symbols;
}

void EnterCodeViewController::Paste(const std::string& text) {
  // The min keeps the unsigned subtraction from wrapping. With nine symbols typed the limit is 0,
  // so the paste adds nothing and makes no click.
  const std::string added = Symbols(text, kLength - std::min(kLength, typed_.size()));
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
  typed_ += Symbols(text->AsString(), kLength - std::min(kLength, typed_.size()));
  Show("");
}

void EnterCodeViewController::OnFrame() {
  TweenViewController::OnFrame();
  namespace Key = Orvek::Platform::KeyCode;
  auto* focus = GetComponent<KeyFocus>();
  if (!focus || !focus->Live()) return;
  auto down = [](int code) { return Orvek::Platform::Keys::WentDown(code); };
  // A typed symbol is its keypad key pressed, through the same tap, in the order typed;
  // with Shift too (digits need it on some layouts). Asking for each key is what lets
  // the browser leave them to the game.
  for (char c = '0'; c <= 'z'; c = c == '9' ? 'a' : static_cast<char>(c + 1)) {
    down(c);
    down(c | Key::Shift);
  }
  Orvek::Platform::EventSystem* es = Orvek::Platform::EventSystem::Current();
  for (int code : Orvek::Platform::Keys::Pressed()) {
    // Leaves out shortcuts, so Ctrl+V pastes below without also typing a V.
    if (code & (Key::Ctrl | Key::Alt)) continue;
    const int key = code & ~Key::Shift;
    if (key > 'z' || key < '0') continue;
    const char c = static_cast<char>(key);
    // Letter key codes are lower case while the keypad's objects are named in upper case.
    Orvek::Platform::GameObject* obj = KeyFor(static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    if (obj && es) es->TapObject(*obj);
  }
  if (down(Key::Backspace) || down(Key::Delete)) OnErase();
  if (down('v' | Key::Ctrl)) Paste(Orvek::Platform::Clipboard::Text());
}

Orvek::ViewController::BackResult EnterCodeViewController::OnBack() {
  UrlScheme::Open("audio:click");
  return TweenViewController::OnBack();
}

}  // namespace LogicPuzzle
