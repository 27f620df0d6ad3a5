/*
 * Fills the result screen from its arguments and reports back when it closes. OnShow takes the
 * solved board from the "grid" argument, keeps its category and item counts in the fields, writes
 * the heading, time and optional lines, then multiplies one template line into the solution table.
 * SetCategoryName fills a line and depends on those fields and on the cell names OnShow has given,
 * so cells are cloned before any line is filled. Back takes the same way out as OK.
 */
#include "screens/result_view_controller.h"

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "base/format.h"
#include "base/json/json_operation.h"
#include "commands/url_scheme.h"
#include "engine/fields.h"
#include "engine/ui_layout.h"
#include "puzzle/level_table.h"
#include "screens/binding_color.h"
#include "screens/binding_color_asset.h"
#include "screens/in_game_aids.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

using Orvek::Platform::GameObject;
using Orvek::Platform::TextLabel;
using Orvek::Utility::UrlScheme;

namespace {
const Orvek::Platform::ComponentRegistrar<ResultViewController> kResultType(
    "ResultViewController", [](Orvek::Platform::ComponentTypeBuilder<ResultViewController>& t) {
      t.Base<Orvek::TweenViewController>();
      t.Method("OnOK", &ResultViewController::OnOK);
    });

// A null object, a missing child and a child without a label all come back as null, so callers
// test only the result.
TextLabel* FirstText(GameObject* obj, const std::string& child) {
  GameObject* c = obj ? obj->Find(child) : nullptr;
  return c ? c->GetComponentInChildren<TextLabel>(true) : nullptr;
}
}  // namespace

void ResultViewController::VisitFields(Orvek::Platform::FieldVisitor& v) {
  TweenViewController::VisitFields(v);
  v.Field("titleText", titleText);
  v.Field("timeText", timeText);
  v.Field("LEntry", LEntry);
}

void ResultViewController::OnShow() {
  UrlScheme::Open("audio:clear");

  // No arguments, no "grid" key or no board behind it all end in the throw below, before any label
  // is touched. Later lookups use Args() unchecked because a board found here proves the arguments
  // exist.
  const Orvek::Utility::JsonValue* grid = Args() ? Args()->Find("grid") : nullptr;
  logicGrid = grid ? grid->AsOpaque<LogicGrid>() : nullptr;
  if (!logicGrid)
    throw Orvek::Utility::ArgumentError("The result screen needs the solved board as its argument.", "grid");
  categoryCount = logicGrid->CountCategory();
  itemCount = logicGrid->CountItem();

  if (titleText) titleText->SetText(Orvek::TextData::Text(LevelTable::At(LevelTable::Clamp(logicGrid->GetLevel())).nameId));
  if (timeText) timeText->SetText(logicGrid->GetPlayTime());
  // What the game screen adds: the difficulty, the code and a new best time.
  const auto* stars = Args()->Find("stars");
  const auto* code = Args()->Find("code");
  // Appended to the level name set above, each part after two spaces. A value of the wrong kind is
  // skipped and is no error.
  if (titleText && (stars || code)) {
    std::string line = titleText->Text();
    if (stars && stars->IsInteger())
      line += "  " + InGameAids::StarText(Orvek::Utility::JsonOperation::objectToInt(*stars, 0));
    if (code && code->IsString()) line += "  " + code->AsString();
    titleText->SetText(line);
  }
  if (GameObject* line = Object()->Find("Panel/Best")) {
    const auto* best = Args()->Find("best");
    const bool shown = best && best->IsBool() && best->AsBool();
    if (auto* label = line->GetComponent<TextLabel>()) label->SetText(Orvek::TextData::Text("RESULT_BEST"));
    // Without a new best the line is hidden, not removed, because ShowHintsUsed clones it and
    // places its own line by it.
    line->SetActive(shown);
    if (const auto* hints = Args()->Find("hints"); hints && hints->IsInteger()) ShowHintsUsed(*line, *hints);
  }

  GameObject* line = LEntry.Get();
  if (!line) return;
  // With 4 items, C1, C2 and C3 are cloned and the template then becomes C0. This has to precede
  // the copying of the line below, so that the copies bring their cells along.
  if (GameObject* cell = line->Find("Cell")) {
    for (int i = 1; i < itemCount; ++i) GameObject::Instantiate(*cell, line)->SetName("C" + std::to_string(i));
    cell->SetName("C0");
  }
  // For 3 categories this makes HT1 and HT2; the template line itself serves category 0.
  for (int c = 1; c < categoryCount; ++c) {
    GameObject* copy = GameObject::Instantiate(*line, line->Parent());
    copy->SetName("HT" + std::to_string(c));
    SetCategoryName(copy, c);
  }
  SetCategoryName(line, 0);
}

void ResultViewController::ShowHintsUsed(GameObject& bestLine, const Orvek::Utility::JsonValue& hints) {
  // A negative count reads as 0 and gets the text for no hints.
  const int n = std::max(0, Orvek::Utility::JsonOperation::objectToInt(hints, 0));
  // A line like the best time's, under it, in the quieter colour.
  GameObject* line = bestLine.Parent() ? bestLine.Parent()->Find("Hints") : nullptr;
  if (!line) {
    line = GameObject::Instantiate(bestLine, bestLine.Parent());
    line->SetName("Hints");
    line->SetSiblingIndex(bestLine.SiblingIndex() + 1);
    if (auto* binding = line->GetComponent<Orvek::BindingColor>()) {
      binding->color.asset = Orvek::BindingColorAsset::Load("Data/Themes/SubtleText");
      binding->OnBinding();
    }
    // Smaller, and as tall as its words (it may wrap on a narrow window).
    if (auto* label = line->GetComponent<TextLabel>()) label->SetFontSize(32);
    if (auto* element = line->GetComponent<Orvek::Platform::LayoutElement>()) element->SetPreferredHeight(-1);
  }
  const std::string text = n == 0   ? Orvek::TextData::Text("RESULT_HINTS_NONE")
                           : n == 1 ? Orvek::TextData::Text("RESULT_HINTS_ONE")
                                    : Orvek::Utility::Format(Orvek::TextData::Text("RESULT_HINTS"), n);
  if (auto* label = line->GetComponent<TextLabel>()) label->SetText(text);
  // The best line this was cloned from may just have been hidden, so the hints line is switched on
  // explicitly.
  line->SetActive(true);
}

void ResultViewController::SetCategoryName(GameObject* obj, int cat) {
  if (!logicGrid || !obj) return;
  if (TextLabel* title = FirstText(obj, "Title")) title->SetText(logicGrid->GetCategory(cat).ToReadableString());
  // Column i is the group of the board's i-th item of the first category, so the
  // table reads in the order the board lists its items.
  for (int i = 0; i < itemCount; ++i)
    if (TextLabel* t = FirstText(obj, "C" + std::to_string(i)))
      t->SetText(logicGrid->FindAnswerCategoryItem(logicGrid->GetCategoryItem(0, i), logicGrid->GetCategory(cat))
                     .ToReadableString());
}

// The interstitial is requested before the pop and the next puzzle after it, so the two results go
// out in that order.
void ResultViewController::OnOK() {
  SendResult("InterstitialAd");
  UrlScheme::Open("audio:click");
  PopViewController();
  SendResult("Next");
}

Orvek::ViewController::BackResult ResultViewController::OnBack() {
  OnOK();
  return BackResult::Done;
}

}  // namespace LogicPuzzle
