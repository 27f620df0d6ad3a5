#include "screens/key_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/services.h"
#include "engine/ui_graphics.h"
#include "engine/ui_scroll_view.h"
#include "framework/view_controller_manager.h"
#include "platform/ads.h"
#include "screens/binding_color.h"
#include "screens/screen_accessibility.h"
#include "screens/stretched_image.h"

namespace LogicPuzzle {

namespace Platform = Orvek::Platform;
using Platform::Button;
using Platform::GameObject;

namespace {
const Platform::ComponentRegistrar<KeyFocus> kKeyFocusType("KeyFocus",
                                                           [](Platform::ComponentTypeBuilder<KeyFocus>&) {});

// The ring's line and the gap between it and the button, in layout units (a unit is
// about half a pixel at 1280x720).
constexpr float kLine = 6, kGap = 4, kRingWidth = kLine + kGap;

std::optional<Platform::Rect> ScreenRect(const GameObject& obj) {
  auto* rt = obj.GetComponent<Platform::RectTransform>();
  const Platform::Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
  if (!canvas) return std::nullopt;
  return canvas->ScreenRectOf(*rt);
}

Platform::Vec2 Centre(const Platform::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
}  // namespace

void KeepInView(GameObject* obj) {
  auto* scroll = obj ? obj->GetComponentInParent<Platform::ScrollView>() : nullptr;
  auto* rt = obj ? obj->GetComponent<Platform::RectTransform>() : nullptr;
  Platform::RectTransform* viewport = scroll ? scroll->viewport.Get() : nullptr;
  const Platform::Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
  if (!viewport || !canvas) return;
  const Platform::Rect o = canvas->ScreenRectOf(*rt), v = canvas->ScreenRectOf(*viewport);
  const Platform::Rect content = scroll->ContentBounds(), view = scroll->ViewBounds();
  const float scale = canvas->ScaleFactor();
  Platform::Vec2 n = scroll->NormalizedPosition();
  // Screen pixels past the viewport's edge, as a share of the scrollable range (y: 1 is the top).
  if (content.width > view.width) {
    const float dx = o.x < v.x ? o.x - v.x : o.XMax() > v.XMax() ? o.XMax() - v.XMax() : 0;
    n.x = std::clamp(n.x + dx / scale / (content.width - view.width), 0.0f, 1.0f);
  }
  if (content.height > view.height) {
    const float dy = o.YMax() > v.YMax() ? o.YMax() - v.YMax() : o.y < v.y ? o.y - v.y : 0;
    n.y = std::clamp(n.y + dy / scale / (content.height - view.height), 0.0f, 1.0f);
  }
  scroll->SetNormalizedPosition(n);
}

void KeyFocus::VisitFields(Platform::FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("first", first);
  v.Field("enterPressesFirst", enterPressesFirst);
  v.Field("ringColor", ringColor);
  v.Field("gapColor", gapColor);
}

bool KeyFocus::Live() const {
  const auto* view = GetComponent<Orvek::ViewController>();
  if (!view || !view->Interactable() || !Orvek::ViewControllerManager::IsEventSystemEnabled() ||
      Platform::Ads::FullScreenAdShowing())
    return false;
  const Orvek::ViewControllerManager* m = view->manager.Get();
  return m && m->GetStackTopViewController() == view;
}

Button* KeyFocus::Focused() const {
  Button* b = focused_.Get();
  return b && b->Object()->ActiveInHierarchy() && b->IsInteractable() ? b : nullptr;
}

std::vector<Button*> KeyFocus::Buttons() const {
  std::vector<Button*> list;
  for (Button* b : Object()->GetComponentsInChildren<Button>())
    if (b->IsActiveAndEnabled() && b->IsInteractable() && ScreenRect(*b->Object())) list.push_back(b);
  return list;
}

Button* KeyFocus::Start(const std::vector<Button*>& buttons) const {
  Button* wanted = first.Get();
  if (wanted && std::find(buttons.begin(), buttons.end(), wanted) != buttons.end()) return wanted;
  return buttons.empty() ? nullptr : buttons.front();
}

void KeyFocus::Focus(Button* button) {
  focused_ = Platform::Ref<Button>(button);
  if (!button) {
    if (GameObject* ring = ring_.Get()) ring->SetActive(false);
    return;
  }
  GameObject* ring = ring_.Get();
  if (!ring) {
    // Behind the button's own shape and text: only the rim outside it shows, a line
    // in the ring's colour and a gap in the panel's (over the line, as its child, so
    // still under the button).
    auto paint = [](Platform::Image* image, const Platform::AssetRef<Orvek::BindingColorAsset>& color) {
      Orvek::BindingColor::Attach(image->Object(), color);
      return image->Object();
    };
    Platform::Image* line = AddStretchedImage(button->Object(), "KeyRing", kRingWidth);
    line->SetBehindParent(true);
    ring = paint(line, ringColor);
    paint(AddStretchedImage(ring, "Gap", -kLine), gapColor);
    ring_ = Platform::Ref<GameObject>(ring);
  } else {
    ring->SetParent(button->Object(), false);
  }
  const auto* shape = dynamic_cast<const Platform::Image*>(button->TargetGraphic());
  const float radius = shape ? shape->CornerRadius() : 0;
  ring->GetComponent<Platform::Image>()->SetCornerRadius(radius + kRingWidth);
  if (GameObject* gap = ring->Find("Gap")) gap->GetComponent<Platform::Image>()->SetCornerRadius(radius + kGap);
  ring->SetActive(true);
  KeepInView(button->Object());
}

void KeyFocus::Press(Button* button) {
  Platform::EventSystem* es = Platform::EventSystem::Current();
  if (!button || !es) return;
  KeepInView(button->Object());
  es->TapObject(*button->Object());
}

Platform::ScrollView* KeyFocus::Page() const {
  for (auto* sv : Object()->GetComponentsInChildren<Platform::ScrollView>())
    if (sv->IsActiveAndEnabled() && sv->Vertical() && sv->ContentBounds().height > sv->ViewBounds().height) return sv;
  return nullptr;
}

bool KeyFocus::Scroll(int dy) {
  Platform::ScrollView* sv = Page();
  if (!sv) return false;
  sv->Wheel({0, static_cast<float>(-dy)});
  return true;
}

void KeyFocus::ScrollPage(int pages, bool toEnd) {
  Platform::ScrollView* sv = Page();
  if (!sv) return;
  // y 1 is the top; a page is the viewport's height less a line's worth of overlap.
  const float range = sv->ContentBounds().height - sv->ViewBounds().height;
  const float page = std::max(0.0f, sv->ViewBounds().height - sv->WheelStep()) / range;
  const float y =
      toEnd ? (pages < 0 ? 1.0f : 0.0f) : sv->VerticalNormalizedPosition() - static_cast<float>(pages) * page;
  sv->SetVerticalNormalizedPosition(std::clamp(y, 0.0f, 1.0f));
}

void KeyFocus::OnFrame() {
  namespace Key = Platform::KeyCode;
  if (!Live()) return;
  DescribeDialog(*Object(), Focused());
  auto down = [](int code) { return Platform::Keys::WentDown(code); };
  const bool next = down(Key::Tab), back = down(Key::Tab | Key::Shift);
  const int dx = down(Key::Right) - down(Key::Left);
  const int dy = down(Key::Down) - down(Key::Up);
  const bool press = down(Key::Return) || down(Key::Space);
  // Page Up, Page Down, Home and End move a long page.
  if (const int pages = down(Key::PageDown) - down(Key::PageUp); pages != 0) ScrollPage(pages, false);
  if (const int ends = down(Key::End) - down(Key::Home); ends != 0) ScrollPage(ends, true);
  if (!next && !back && dx == 0 && dy == 0 && !press) return;

  // A page that scrolls takes Up and Down; Tab still walks its buttons.
  if (dy != 0 && dx == 0 && Scroll(dy)) return;
  const std::vector<Button*> buttons = Buttons();
  if (buttons.empty()) return;
  Button* at = Focused();
  if (!at) {
    Button* start = Start(buttons);
    // Enter may press the first button at once; Space only shows the ring (a space
    // typed into a dialog must not press anything).
    if (down(Key::Return) && enterPressesFirst)
      Press(start);
    else
      Focus(start);
    return;
  }
  if (press) {
    Press(at);
    return;
  }
  const auto here = std::find(buttons.begin(), buttons.end(), at);
  const std::size_t i = here == buttons.end() ? 0 : static_cast<std::size_t>(here - buttons.begin());
  if (next || back) {
    const std::size_t n = buttons.size();
    Focus(buttons[(i + (next ? 1 : n - 1)) % n]);
    return;
  }
  // The nearest button ahead that shares some of the ring's width (Up, Down) or height
  // (Left, Right); failing that, the nearest within about 60 degrees of the arrow, a
  // sideways offset counting double. Screen y grows upward.
  const Platform::Rect from = *ScreenRect(*at->Object());
  const Platform::Vec2 centre = Centre(from);
  const Platform::Vec2 dir{static_cast<float>(dx), static_cast<float>(-dy)};
  Button* best = nullptr;
  bool bestShares = false;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : buttons) {
    if (b == at) continue;
    const Platform::Rect r = *ScreenRect(*b->Object());
    const Platform::Vec2 to = Centre(r);
    const float vx = to.x - centre.x, vy = to.y - centre.y;
    const float along = vx * dir.x + vy * dir.y, across = std::abs(vx * dir.y - vy * dir.x);
    if (along < 1) continue;
    const bool shares = dir.x != 0 ? r.y < from.YMax() && from.y < r.YMax() : r.x < from.XMax() && from.x < r.XMax();
    if (!shares && across > 2 * along) continue;
    const float score = shares ? along + across / 1000 : along + 2 * across;
    if ((shares && !bestShares) || (shares == bestShares && score < bestScore)) {
      best = b, bestShares = shares, bestScore = score;
    }
  }
  if (best) Focus(best);
}

}  // namespace LogicPuzzle
