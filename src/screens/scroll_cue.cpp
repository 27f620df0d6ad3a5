/*
 * Draws a scroll view's overflow marks and keeps them in step with it. The mark objects are built
 * on first need, by SetCaption or by the first frame that finds a ScrollView, whichever comes
 * first. After each frame OnAfterFrame compares content and view bounds, switches the thumb and
 * fades when their state changes, recolours the visible fades and moves the thumb. The flags it
 * compares with start false, matching marks that are created inactive.
 */
#include "screens/scroll_cue.h"

#include <algorithm>
#include <cmath>

#include "engine/ui_element.h"
#include "engine/ui_scroll_view.h"

namespace LogicPuzzle {

namespace Platform = Orvek::Platform;
using Platform::GameObject;
using Platform::Image;
using Platform::RectTransform;

namespace {

const Platform::ComponentRegistrar<ScrollCue> kScrollCueType("ScrollCue");

RectTransform* Rect(GameObject* o, Platform::Vec2 anchorMin, Platform::Vec2 anchorMax, Platform::Vec2 pivot,
                    Platform::Vec2 size) {
  auto* rt = o->AddComponent<RectTransform>();
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  return rt;
}

constexpr int kFadeSteps = 4;
// The caption's distance from the bottom edge, in layout units.
constexpr float kCaptionLift = 6;

}  // namespace

void ScrollCue::VisitFields(Platform::FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("captionSize", captionSize);
  v.Field("captionColor", captionColor);
  v.Field("thumbWidth", thumbWidth);
  v.Field("fadeDepth", fadeDepth);
}

GameObject* ScrollCue::MakeFade(const char* name, bool top) {
  GameObject* fade = GameObject::Create(name, Object());
  const float y = top ? 1.0f : 0.0f;
  // Stretched across the parent but 24 units narrower, and fadeDepth high, with the pivot on the
  // edge it belongs to.
  Rect(fade, {0, y}, {1, y}, {0.5f, y}, {-24, fadeDepth});
  // Strips growing denser toward the edge: the list dissolves into the panel.
  for (int i = 0; i < kFadeSteps; ++i) {
    GameObject* strip = GameObject::Create("Strip", fade);
    const float from = static_cast<float>(i) / kFadeSteps, to = static_cast<float>(i + 1) / kFadeSteps;
    // The strips split the height into quarters by anchors: strip 0 spans 0.75 to 1 in the top
    // fade and 0 to 0.25 in the bottom one.
    auto* rt = Rect(strip, {0, top ? 1 - to : from}, {1, top ? 1 - from : to}, {0.5f, 0.5f}, {0, 0});
    rt->SetAnchoredPosition({0, 0});
    // The strips lie over the list, so they must not take its taps.
    strip->AddComponent<Image>()->SetTapTarget(false);
  }
  fade->SetActive(false);
  return fade;
}

void ScrollCue::Build() {
  above_ = Platform::Ref<GameObject>(MakeFade("FadeAbove", true));
  below_ = Platform::Ref<GameObject>(MakeFade("FadeBelow", false));
  GameObject* thumb = GameObject::Create("Thumb", Object());
  Rect(thumb, {1, 0}, {1, 1}, {1, 0.5f}, {thumbWidth, 0})->SetAnchoredPosition({-4, 0});
  auto* image = thumb->AddComponent<Image>();
  image->SetTapTarget(false);
  image->SetColor({0.45f, 0.45f, 0.5f, 0.45f});
  image->SetCornerRadius(thumbWidth * 0.5f);
  thumb->SetActive(false);
  thumb_ = Platform::Ref<GameObject>(thumb);
}

// The first call creates the caption and reserves room for it. captionSize is read only then,
// while the colour and text are applied on every call.
void ScrollCue::SetCaption(const std::string& text) {
  if (!thumb_) Build();
  GameObject* caption = caption_.Get();
  if (!caption) {
    caption = GameObject::Create("Caption", Object());
    Rect(caption, {1, 0}, {1, 0}, {1, 0}, {400, captionSize * 1.4f})->SetAnchoredPosition({-20, kCaptionLift});
    auto* label = caption->AddComponent<Platform::TextLabel>();
    label->SetFontSize(captionSize);
    label->SetAlignment(Platform::TextAlignment::LowerRight);
    label->SetTapTarget(false);
    caption_ = Platform::Ref<GameObject>(caption);
    ReserveCaptionStrip();
  }
  caption->SetAsLastSibling();
  auto* label = caption->GetComponent<Platform::TextLabel>();
  label->SetColor(captionColor);
  label->SetText(text);
}

void ScrollCue::ReserveCaptionStrip() {
  // The list stops above the caption, so no line ever runs under it; the fade below
  // moves up with the list's edge.
  auto* scroll = GetComponent<Platform::ScrollView>();
  RectTransform* viewport = scroll ? scroll->Viewport() : nullptr;
  if (!viewport) return;
  const Platform::Vec2 size = viewport->SizeDelta(), at = viewport->AnchoredPosition();
  // With the default captionSize of 28 the caption needs 6 + 39.2 = 45.2 units. A viewport with
  // pivot 0.5, height delta -20 and position 0 has its bottom at 10, so need is 35.2; the delta
  // becomes -55.2 and the position 17.6. The bottom is then at 45.2 and the top stays where it
  // was. A second pass would find nothing left to reserve.
  const float bottom = at.y - size.y * viewport->Pivot().y;  // above the object's bottom edge
  const float need = kCaptionLift + captionSize * 1.4f - bottom;
  if (need <= 0) return;
  viewport->SetSizeDelta({size.x, size.y - need});
  viewport->SetAnchoredPosition({at.x, at.y + need * (1 - viewport->Pivot().y)});
  if (GameObject* fade = below_.Get())
    if (auto* rt = fade->GetComponent<RectTransform>()) rt->SetAnchoredPosition({0, bottom + need});
}

void ScrollCue::OnAfterFrame() {
  auto* scroll = GetComponent<Platform::ScrollView>();
  if (!scroll) return;
  if (!thumb_) Build();
  const Platform::Rect content = scroll->ContentBounds(), view = scroll->ViewBounds();
  // Half a unit of slack keeps rounding in the layout from counting as overflow.
  const bool over = content.height > view.height + 0.5f;
  const float y = scroll->NormalizedPosition().y;  // 1 at the top
  const bool above = over && y < 0.999f, below = over && y > 0.001f;
  if (over != overflowing_)
    if (GameObject* t = thumb_.Get()) t->SetActive(over);
  if (above != fadeAbove_)
    if (GameObject* f = above_.Get()) f->SetActive(above);
  if (below != fadeBelow_)
    if (GameObject* f = below_.Get()) f->SetActive(below);
  overflowing_ = over, fadeAbove_ = above, fadeBelow_ = below;
  // The fades take the panel's colour, whatever the theme.
  const auto* panel = GetComponent<Image>();
  const Orvek::Utility::Rgba base = panel ? panel->Color() : Orvek::Utility::Rgba{1, 1, 1, 1};
  // A fade is as strong as what it stands for: a list moved by a few units (its padding)
  // hides nothing and barely fades, so the line at the edge stays readable.
  const float hiddenAbove = content.YMax() - view.YMax(), hiddenBelow = view.y - content.y;
  // Runs after the switching above, so a fade that has just appeared is coloured in the same
  // frame.
  for (GameObject* f : {above_.Get(), below_.Get()}) {
    if (!f || !f->ActiveSelf()) continue;
    const float hidden = f == above_.Get() ? hiddenAbove : hiddenBelow;
    // With a fadeDepth of 48, 12 hidden units give a strength of 0.25 and 48 or more give 1. A
    // depth of 0 skips the division.
    const float strength = fadeDepth > 0 ? std::clamp(hidden / fadeDepth, 0.0f, 1.0f) : 1.0f;
    for (std::size_t i = 0; i < f->ChildCount(); ++i) {
      Orvek::Utility::Rgba c = base;
      const float depth = static_cast<float>(f == above_.Get() ? kFadeSteps - i : i + 1) / (kFadeSteps + 1);
      c.a = (1.0f - depth) * strength;
      // Relies on MakeFade giving each strip an Image; anything else put under a fade needs one
      // too.
      f->Child(i)->GetComponent<Image>()->SetColor(c);
    }
  }
  // Past this point the content is taller than the view, so the division by its height is sound.
  if (!over) return;
  // Thumb: the share in view, placed by the scroll position, moved only when it moves.
  const float share = std::clamp(view.height / content.height, 0.08f, 1.0f);
  // A view of 300 over content of 1200 gives a share of 0.25: at the top the thumb spans 0 to
  // 0.25, at the bottom 0.75 to 1, measured downward. Anchors count upward, hence the 1 - end and
  // 1 - start below.
  const float start = (1 - y) * (1 - share), end = start + share;
  if (std::abs(start - thumbStart_) < 1e-4f && std::abs(end - thumbEnd_) < 1e-4f) return;
  thumbStart_ = start, thumbEnd_ = end;
  if (auto* rt = thumb_ ? thumb_->GetComponent<RectTransform>() : nullptr) {
    rt->SetAnchorMin({1, 1 - end});
    rt->SetAnchorMax({1, 1 - start});
    // The height delta of -16 leaves 8 units free at either end of the thumb's span, since its
    // pivot is in the middle.
    rt->SetSizeDelta({thumbWidth, -16});
  }
}

}  // namespace LogicPuzzle
