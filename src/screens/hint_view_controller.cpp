#include "screens/hint_view_controller.h"

#include <algorithm>

#include "base/json/json_operation.h"
#include "commands/url_scheme.h"
#include "engine/fields.h"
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

void HintViewController::OnFrame() { FitBesideBoard(); }

void HintViewController::FitBesideBoard() {
  Orvek::Platform::RectTransform* rt = panel.Get();
  if (!rt) return;
  if (panelWidth_ <= 0) panelWidth_ = rt->SizeDelta().x;
  float width = panelWidth_;
  if (const InGameLayout* layout = gameLayout_.Get(); layout && layout->SideWidth() > 0)
    width = std::min(width, layout->SideWidth());
  if (rt->SizeDelta().x != width) rt->SetSizeDelta({width, rt->SizeDelta().y});
}

void HintViewController::OnShowCell() {
  if (cellShown_ || closing_) return;
  UrlScheme::Open("audio:click");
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
