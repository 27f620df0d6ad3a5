// The desktop host's mouse and touch screen, offscreen: clicks, a tremble, drags and a
// second finger reach the widgets as the gesture recognizer decides them.
#include <SDL.h>
#include <gtest/gtest.h>

#include "backends/sdl/sdl_host.h"
#include "engine/services.h"
#include "engine/ui.h"

namespace Orvek::Platform::Sdl {
namespace {

// A 540 x 960 window; a 300 x 300 scroll view at its centre over 900 x 900 of content,
// with a 100 x 100 button at the content's top-left.
class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostOptions o;
    o.offscreen = true;
    host = std::make_unique<Host>(o);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->SetReferenceResolution({540, 960});
    GameObject* scroll = Widget("Scroll", root, {300, 300}, {0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f});
    view = scroll->AddComponent<ScrollView>();
    GameObject* viewport = Widget("Viewport", scroll, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    viewport->AddComponent<Image>();
    GameObject* content = Widget("Content", viewport, {900, 900}, {0, 0}, {0, 1}, {0, 1}, {0, 1});
    view->SetViewport(viewport->GetComponent<RectTransform>());
    view->SetContent(content->GetComponent<RectTransform>());
    GameObject* cell = Widget("Cell", content, {100, 100}, {50, -50}, {0, 1}, {0, 1});
    cell->AddComponent<Image>();
    auto* button = cell->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
    button->onSecondaryClick.AddListener([this] {
      ++rightClicks;
      heldAtRightClick = Pointer::SecondaryHeld();
    });
    host->Frame(1.0f / 60);
    const Vec2 c = *EventSystem::ScreenCenterOf(*cell);  // y upward
    x = static_cast<int>(c.x), y = 960 - static_cast<int>(c.y);
  }
  static GameObject* Widget(const char* name, GameObject* parent, Vec2 size, Vec2 pos, Vec2 anchorMin, Vec2 anchorMax,
                            Vec2 pivot = {0.5f, 0.5f}) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return o;
  }
  // An event as a touch screen sends it, through SDL's queue.
  static void Touch(Uint32 type, SDL_FingerID finger, int px, int py) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = static_cast<float>(px) / 540, e.tfinger.y = static_cast<float>(py) / 960;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  // The mouse button SDL makes of a finger, beside the finger itself; or the system's
  // mouse, which some touch screens press too.
  static void TouchMouse(Uint32 type, int px, int py, Uint32 mouse = SDL_TOUCH_MOUSEID) {
    SDL_Event e{};
    e.type = type;
    e.button.which = mouse;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = px, e.button.y = py;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  float ContentTop() { return view->ContentBounds().y + view->ContentBounds().height; }

  std::unique_ptr<Host> host;
  ScrollView* view = nullptr;
  int clicks = 0, rightClicks = 0;
  bool heldAtRightClick = false;
  int x = 0, y = 0;  // the button's centre, window pixels from the top-left
};

TEST_F(SdlInputTest, ClicksAndATrembleWithinTheSlopTapWhileADragScrollsInstead) {
  host->Click(x, y);
  EXPECT_EQ(clicks, 1);
  host->Drag(x, y, x + 6, y + 6);  // under 9.6 pixels of slop on a 960-high window
  EXPECT_EQ(clicks, 2);
  const float top = ContentTop();
  host->Drag(x, y, x, y - 120);  // upward on the screen: the content follows
  EXPECT_EQ(clicks, 2);
  EXPECT_FLOAT_EQ(ContentTop(), top + 120);
  host->Frame(1.0f / 60);
  EXPECT_GT(ContentTop(), top + 120);  // and flings on
}

TEST_F(SdlInputTest, TheRightButtonRightClicksHeldUntilItIsLetGo) {
  host->Click(x, y, true);
  EXPECT_EQ(rightClicks, 1);
  EXPECT_TRUE(heldAtRightClick);
  EXPECT_FALSE(Pointer::SecondaryHeld());
  EXPECT_EQ(clicks, 0);
}

TEST_F(SdlInputTest, FingersArePointersOfTheirOwnAndTheMouseSdlMakesOfThemIsLeftOut) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
  Touch(SDL_FINGERDOWN, 1, x, y);
  TouchMouse(SDL_MOUSEBUTTONDOWN, x, y);
  Touch(SDL_FINGERUP, 1, x, y);
  TouchMouse(SDL_MOUSEBUTTONUP, x, y);
  host->Frame(1.0f / 60);
  EXPECT_EQ(clicks, 1);

  // The system's mouse pressed along with the finger, before it or after: one tap.
  Touch(SDL_FINGERDOWN, 1, x, y);
  TouchMouse(SDL_MOUSEBUTTONDOWN, x, y, 0);
  TouchMouse(SDL_MOUSEBUTTONUP, x, y, 0);
  Touch(SDL_FINGERUP, 1, x, y);
  TouchMouse(SDL_MOUSEBUTTONDOWN, x, y, 0);
  Touch(SDL_FINGERDOWN, 1, x, y);
  Touch(SDL_FINGERUP, 1, x, y);
  TouchMouse(SDL_MOUSEBUTTONUP, x, y, 0);
  host->Frame(1.0f / 60);
  EXPECT_EQ(clicks, 3);

  // A second finger makes the press a pinch: no tap.
  Touch(SDL_FINGERDOWN, 1, x, y);
  Touch(SDL_FINGERDOWN, 2, x + 100, y);
  Touch(SDL_FINGERUP, 1, x, y);
  Touch(SDL_FINGERUP, 2, x + 100, y);
  host->Frame(1.0f / 60);
  EXPECT_EQ(clicks, 3);

  const float top = ContentTop();
  Touch(SDL_FINGERDOWN, 3, x, y);
  for (int i = 1; i <= 6; ++i) {
    Touch(SDL_FINGERMOTION, 3, x, y - 20 * i);
    host->Frame(1.0f / 60);
  }
  Touch(SDL_FINGERUP, 3, x, y - 120);
  host->Frame(1.0f / 60);
  EXPECT_GT(ContentTop(), top + 120);  // followed the finger, then flung on
  EXPECT_EQ(clicks, 3);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace Orvek::Platform::Sdl
