/*
 * Fills the hint card's labels from its arguments, refits its panel to the window, and turns
 * button presses and closing into the arguments' actions. OnShow picks the form and looks up the
 * InGameLayout; OnFrame then sets the width before FitUpright measures the height, since wrapped
 * words stand taller in a narrower panel. FitUpright tries sizes through ApplyTextFactor and
 * ApplyCompactness, which work from template measures recorded on first use. cellShown_ makes the
 * reveal happen once, and closing_ lets the first of OnApply and OnBack run its action and shuts
 * out the other.
 */
#include "screens/hint_view_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/json/json_operation.h"
#include "commands/url_scheme.h"
#include "engine/fields.h"
#include "engine/ui_layout.h"
#include "screens/text_scale.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

using Orvek::Platform::GameObject;
using Orvek::Utility::JsonAction;
using Orvek::Utility::JsonOperation;
using Orvek::Utility::JsonValue;
using Orvek::Utility::UrlScheme;

namespace {
const Orvek::Platform::ComponentRegistrar<HintViewController> kHintType(
    "HintViewController", [](Orvek::Platform::ComponentTypeBuilder<HintViewController>& t) {
      t.Base<Orvek::TweenViewController>();
      t.Method("OnShowCell", &HintViewController::OnShowCell);
      t.Method("OnApply", &HintViewController::OnApply);
    });
}  // namespace

void HintViewController::VisitFields(Orvek::Platform::FieldVisitor& v) {
  TweenViewController::VisitFields(v);
  v.Field("hintText", hintText);
  v.Field("noteText", noteText);
  v.Field("actions", actions);
  v.Field("showButton", showButton);
  v.Field("panel", panel);
}

std::string HintViewController::Arg(const char* key) const {
  const JsonValue* v = Args() ? Args()->Find(key) : nullptr;
  return v ? JsonOperation::objectToString(*v, "") : std::string();
}

void HintViewController::Run(const char* key) const {
  if (const JsonValue* act = Args() ? Args()->Find(key) : nullptr; act && act->TryGet<JsonAction>()) act->Invoke();
}

bool HintViewController::Declinable() const {
  const JsonValue* close = Args() ? Args()->Find("close") : nullptr;
  return close && close->TryGet<JsonAction>();
}

void HintViewController::OnShow() {
  const bool declinable = Declinable();
  if (hintText) hintText->SetText(Arg(declinable ? "clue" : "hint"));
  if (noteText) {
    // The key's presence decides, not its text: an empty "note" stays empty, and only a card
    // without the key falls back to HINT_NOTE.
    const bool given = Args() && Args()->Find("note");
    noteText->SetText(given ? Arg("note") : Orvek::TextData::Text("HINT_NOTE"));
  }
  if (GameObject* row = actions.Get()) row->SetActive(declinable);
  cellShown_ = !declinable;
  // The game screen and this card share the scene's root (and so its layout units).
  if (InGameLayout* layout = Object()->Root()->GetComponentInChildren<InGameLayout>())
    gameLayout_ = Orvek::Platform::Ref<InGameLayout>(layout);
  FitBesideBoard();
}

void HintViewController::OnFrame() {
  FitBesideBoard();
  FitUpright();
}

void HintViewController::KeepClearOf(Orvek::Platform::RectTransform* line) {
  keepClear_ = Orvek::Platform::Ref<Orvek::Platform::RectTransform>(line);
  // The key records the room but not which line set it, so it is emptied to force a new fit.
  fittedFor_.clear();
  FitUpright();
}

// The forms add up: level 1 trims padding and buttons, 2 also hides the note, 3 also shrinks the
// hint text. Padding and heights start from the recorded roomy_ measures on every call, so levels
// can be applied in any order without building up.
void HintViewController::ApplyCompactness(int level) {
  Orvek::Platform::RectTransform* rt = panel.Get();
  auto* column = rt ? rt->GetComponent<Orvek::Platform::VerticalLayout>() : nullptr;
  GameObject* row = actions.Get();
  if (!column) return;
  const Orvek::Platform::Canvas* canvas = rt->GetCanvas();
  const float scale = canvas ? std::max(canvas->ScaleFactor(), 1e-3f) : 1.0f;
  if (!roomy_.taken) {
    roomy_.taken = true;
    roomy_.padding = column->GetPadding();
    if (auto* le = row ? row->GetComponent<Orvek::Platform::LayoutElement>() : nullptr)
      roomy_.actionsHeight = le->PreferredHeight();
  }
  compact_ = level;
  Orvek::Platform::Padding pad = roomy_.padding;
  if (level >= 1) pad.top = pad.bottom = std::min(pad.top, 20);
  if (column->GetPadding() != pad) column->SetPadding(pad);
  // The buttons keep a finger's height (44 window units) in every form.
  constexpr float kFinger = 44;
  const float finger = std::ceil(kFinger * Orvek::Platform::Ui::PixelDensity() / scale);
  // At density 2 and scale 1.5 a finger is 44 * 2 / 1.5, rounded up to 59 units: 96-unit buttons
  // drop to 59, while 50-unit ones stay at 50.
  const float buttons = level >= 1 ? std::min(roomy_.actionsHeight, finger) : roomy_.actionsHeight;
  if (row && roomy_.actionsHeight > 0) {
    for (GameObject* o : {row, showButton.Get(), row->Find("Apply")})
      if (auto* le = o ? o->GetComponent<Orvek::Platform::LayoutElement>() : nullptr;
          le && le->PreferredHeight() != buttons)
        le->SetPreferredHeight(buttons);
  }
  if (noteText) noteText->Object()->SetActive(level < 2 && !noteText->Text().empty());
  // The last resort: the named clue's words a little smaller, never under 0.8 of them.
  // Only this form touches their size (a text-size setting may have set it), and
  // leaving it gives back the size it found.
  if (hintText && (level >= 3) != (roomy_.textSize > 0)) {
    // Entered only on crossing into or out of level 3, so the 0.8 is not applied twice: a size of
    // 40 becomes 32 and stays 32.
    if (level >= 3) {
      roomy_.textSize = hintText->FontSize();
      hintText->SetFontSize(roomy_.textSize * 0.8f);
    } else {
      hintText->SetFontSize(roomy_.textSize);
      roomy_.textSize = 0;
    }
  }
}

void HintViewController::ApplyTextFactor(float factor) {
  if (factor == textFactor_) return;
  // The compact form's smaller words are given back first, so the sizes taken are the template's.
  if (compact_ >= kMostCompact) ApplyCompactness(0);
  if (hintText && hintSize_ <= 0) hintSize_ = hintText->FontSize();
  if (noteText && noteSize_ <= 0) noteSize_ = noteText->FontSize();
  textFactor_ = factor;
  if (hintText) hintText->SetFontSize(hintSize_ * factor);
  if (noteText) noteText->SetFontSize(noteSize_ * factor);
}

void HintViewController::FitUpright() {
  Orvek::Platform::RectTransform* rt = panel.Get();
  const InGameLayout* layout = gameLayout_.Get();
  const Orvek::Platform::Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
  if (!rt || !canvas) return;
  const float wanted = TextScale::Factor();
  const bool upright = layout && layout->SideWidth() <= 0 && layout->board && layout->footer;
  if (!upright) {
    if (compact_ != 0) ApplyCompactness(0);
    ApplyTextFactor(wanted);
    // The wanted text size was just applied in full, so the key is emptied and a return to upright
    // is fitted afresh even if nothing in it changed.
    fittedFor_.clear();
    return;
  }
  const float scale = std::max(canvas->ScaleFactor(), 1e-3f);
  // Screen points, y upward: the card's foot rests on the buttons' top; its head may
  // rise to the board's foot, or to the named line's foot when that is lower.
  const float foot = canvas->ScreenRectOf(*layout->footer).YMax();
  float ceiling = canvas->ScreenRectOf(*layout->board).y;
  if (const Orvek::Platform::RectTransform* line = keepClear_.Get(); line && line->Object()->ActiveInHierarchy())
    ceiling = std::min(ceiling, canvas->ScreenRectOf(*line).y);
  // Screen pixels become layout units, to compare with the panel's height: a ceiling at 900 and a
  // foot at 300 with scale 1.5 leave 400.
  const float room = (ceiling - foot) / scale;
  // Everything that can change the card's height belongs in this key; a new influence left out of
  // it would keep an outdated fit.
  const std::string key = std::to_string(std::lround(room)) + " " + std::to_string(std::lround(rt->GetRect().width)) +
                          " " + (hintText ? hintText->Text() : "") + " " + (noteText ? noteText->Text() : "") +
                          (showButton && showButton->ActiveSelf() ? " show" : "") + " " + std::to_string(wanted);
  if (key == fittedFor_) return;
  fittedFor_ = key;
  // Larger words first, while the roomy form holds them; then the normal size's forms.
  auto fits = [&] {
    // The height is stale until the layout has run with the sizes just set.
    Orvek::Platform::Ui::EnsureLayout(rt->Object());
    return rt->GetRect().height <= room + 0.5f;
  };
  ApplyCompactness(0);
  for (float factor = wanted; factor > 1.0f; factor -= 0.05f) {
    ApplyTextFactor(factor);
    if (fits()) return;
  }
  ApplyTextFactor(1.0f);
  for (int level = 0; level <= kMostCompact; ++level) {
    ApplyCompactness(level);
    if (fits()) break;
  }
}

void HintViewController::FitBesideBoard() {
  Orvek::Platform::RectTransform* rt = panel.Get();
  if (!rt) return;
  // Recorded before the first narrowing, so the card can widen again: 900 narrowed to a 760 side
  // column goes back to 900 when upright.
  if (panelWidth_ <= 0) panelWidth_ = rt->SizeDelta().x;
  float width = panelWidth_;
  if (const InGameLayout* layout = gameLayout_.Get(); layout && layout->SideWidth() > 0)
    width = std::min(width, layout->SideWidth());
  if (rt->SizeDelta().x != width) rt->SetSizeDelta({width, rt->SizeDelta().y});
}

void HintViewController::OnShowCell() {
  if (cellShown_ || closing_) return;
  UrlScheme::Open("audio:click");
  // When the game answers with Reveal inside this call, the plain Reveal below finds cellShown_
  // set and an empty note, and leaves the game's wording alone.
  Run("show");
  // A game that did not answer still gets the sentence shown.
  Reveal();
}

void HintViewController::Reveal(const std::string& note) {
  if (cellShown_) {
    if (noteText && !note.empty()) noteText->SetText(note);
    return;
  }
  cellShown_ = true;
  if (hintText) hintText->SetText(Arg("hint"));
  if (noteText) noteText->SetText(note.empty() ? Arg("shownNote") : note);
  if (GameObject* show = showButton.Get()) show->SetActive(false);
}

void HintViewController::OnApply() {
  if (closing_) return;
  closing_ = true;
  // Named explicitly because this class's own OnBack returns at once while closing_ is set, and
  // the card would not close.
  TweenViewController::OnBack();
  Run("act");
  UrlScheme::Open("audio:click");
}

Orvek::ViewController::BackResult HintViewController::OnBack() {
  if (closing_) return BackResult::Done;
  closing_ = true;
  const BackResult result = TweenViewController::OnBack();
  Run(Declinable() ? "close" : "act");
  UrlScheme::Open("audio:click");
  return result;
}

}  // namespace LogicPuzzle
