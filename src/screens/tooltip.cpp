/*
 * Times how long the pointer rests on a button and, when the delay is up, places a themed label
 * beside it on the canvas. Hiding resets the timer, so the next label waits the full delay again.
 * A click also sets a flag that blocks the label until the hover ends. The label object is built
 * once and kept; later showings only renew its text, size and place.
 */
#include "screens/tooltip.h"

#include <algorithm>

#include "engine/services.h"
#include "engine/ui_element.h"
#include "engine/ui_event_system.h"
#include "engine/ui_graphics.h"
#include "screens/binding_color.h"
#include "screens/binding_color_asset.h"
#include "screens/screen_accessibility.h"
#include "screens/stretched_image.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

namespace Platform = Orvek::Platform;
using Platform::GameObject;

namespace {
const Platform::ComponentRegistrar<Tooltip> kTooltipType("Tooltip", [](Platform::ComponentTypeBuilder<Tooltip>&) {});

// Layout units.
constexpr float kFontSize = 34, kPadX = 22, kPadY = 12, kGap = 14, kMaxWidth = 900;

void Bind(Platform::Graphic* g, const char* colorAsset) {
  Orvek::BindingColor::Attach(g->Object(), {Orvek::BindingColorAsset::Load(colorAsset)});
}
}  // namespace

void Tooltip::VisitFields(Platform::FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("text", text);
}

bool Tooltip::Shown() const {
  const GameObject* tip = tip_.Get();
  return tip && tip->ActiveSelf();
}

void Tooltip::OnFirstFrame() {
  NameButton(*Object(), Orvek::TextData::Text(text));
  if (auto* button = GetComponent<Platform::Button>())
    button->onClick.AddListener([self = Platform::Ref<Tooltip>(this)] {
      // The listener belongs to the button, so it reaches this component through a Ref and checks
      // it before use.
      if (Tooltip* t = self.Get()) {
        t->Hide();
        t->dismissed_ = true;
      }
    });
}

void Tooltip::OnFrame() {
  auto* button = GetComponent<Platform::Button>();
  if (!button || !button->Hovered() || text.empty()) {
    // Runs on every frame without hover, so rest time never adds up across separate visits.
    Hide();
    dismissed_ = false;
    return;
  }
  if (Shown() || dismissed_) return;
  rested_ += Platform::FrameTime::UnscaledDelta();
  if (rested_ < kDelay) {
    // An idle window sleeps; it should wake when the label is due.
    Platform::Wake::Within(kDelay - rested_);
    return;
  }
  Show();
}

void Tooltip::OnDisabled() { Hide(); }

void Tooltip::OnDestroyed() {
  // The label hangs under the canvas, not under this object, so it has to be destroyed explicitly.
  if (GameObject* tip = tip_.Get()) GameObject::Destroy(tip);
}

void Tooltip::Hide() {
  rested_ = 0;
  if (GameObject* tip = tip_.Get()) tip->SetActive(false);
}

void Tooltip::Show() {
  auto* rt = GetComponent<Platform::RectTransform>();
  Platform::Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
  auto* canvasRt = canvas ? canvas->GetComponent<Platform::RectTransform>() : nullptr;
  // Without a canvas nothing is shown and the rest time stays past the delay, so the next hovered
  // frame tries again.
  if (!canvasRt) return;
  const std::string shown = Orvek::TextData::Text(text);
  const Platform::TextSize size = Platform::TextMetrics::Current().Measure(shown, kFontSize, kMaxWidth);
  const float w = size.width + 2 * kPadX, h = size.height + 2 * kPadY;

  GameObject* tip = tip_.Get();
  if (!tip) {
    tip = GameObject::Create("Tooltip", canvas->Object());
    auto* trt = tip->AddComponent<Platform::RectTransform>();
    trt->SetAnchorMin({0, 0});
    trt->SetAnchorMax({0, 0});
    trt->SetPivot({0, 0});
    auto* back = tip->AddComponent<Platform::Image>();
    back->SetTapTarget(false);
    back->SetCornerRadius(10);
    Bind(back, "Data/Themes/Text");
    auto* label = AddStretchedChild(tip, "Label")->AddComponent<Platform::TextLabel>();
    label->SetTapTarget(false);
    label->SetFontSize(kFontSize);
    label->SetAlignment(Platform::TextAlignment::MiddleCenter);
    Bind(label, "Data/Themes/Panel");
    tip_ = Platform::Ref<GameObject>(tip);
  }
  tip->Find("Label")->GetComponent<Platform::TextLabel>()->SetText(shown);
  // Above the button, centred on it and kept inside the window; below it when the
  // window's top is too near.
  const float scale = canvas->ScaleFactor();
  const Platform::Rect b = canvas->ScreenRectOf(*rt), c = canvas->ScreenRectOf(*canvasRt);
  // Screen rectangles divided by the scale give layout units, measured from the canvas corner that
  // the label's anchors and pivot use.
  const float cw = c.width / scale, ch = c.height / scale;
  const float left = (b.x - c.x) / scale, right = (b.XMax() - c.x) / scale;
  const float bottom = (b.y - c.y) / scale, top = (b.YMax() - c.y) / scale;
  // In a canvas 1000 wide, a 200 wide label over a button from 900 to 960 would start at 830 and
  // is held at 800. The inner max keeps the upper bound from dropping below 0 when the label is
  // wider than the canvas, as std::clamp requires.
  const float x = std::clamp((left + right - w) / 2, 0.0f, std::max(0.0f, cw - w));
  // With a canvas 600 high, a button from 500 to 560 and a label 60 high, above would end at 634,
  // so the label goes below at 500 - 14 - 60 = 426.
  const float y = top + kGap + h <= ch ? top + kGap : std::max(0.0f, bottom - kGap - h);
  auto* trt = tip->GetComponent<Platform::RectTransform>();
  trt->SetSizeDelta({w, h});
  trt->SetAnchoredPosition({x, y});
  tip->SetAsLastSibling();
  tip->SetActive(true);
}

}  // namespace LogicPuzzle
