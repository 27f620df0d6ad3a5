#pragma once
// A scene with one root canvas on a 720 x 1280 screen whose reference resolution is
// the same, so layout units are screen pixels unless a test changes the screen.
#include <gtest/gtest.h>

#include "engine/scene.h"
#include "engine/services.h"
#include "engine/ui.h"

namespace Orvek::Platform::Testing {

struct UiFixture : ::testing::Test {
  Scene scene;
  GameObject* root = nullptr;
  Canvas* canvas = nullptr;

  void SetUp() override {
    Ui::SetScreenSize({720, 1280});
    TextMetrics::Set(nullptr);
    FrameTime::Reset();
    root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    canvas = root->AddComponent<Canvas>();
    canvas->SetReferenceResolution({720, 1280});
  }

  // A widget with its rect transform set; anchors default to the centre.
  static GameObject* Widget(const char* name, GameObject* parent, Vec2 size, Vec2 pos = {0, 0},
                            Vec2 anchorMin = {0.5f, 0.5f}, Vec2 anchorMax = {0.5f, 0.5f},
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
  static RectTransform& Rt(GameObject* o) { return *o->GetComponent<RectTransform>(); }
  // The rectangle on the screen.
  Rect ScreenRect(GameObject* o) { return canvas->ScreenRectOf(Rt(o)); }

  void Frame(float dt = 1.0f / 60) {
    FrameTime::BeginFrame(dt);
    scene.Step();
  }
};

inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

#define EXPECT_RECT(actual, ex, ey, ew, eh)   \
  do {                                        \
    ::Orvek::Platform::Rect r_ = (actual);    \
    EXPECT_FLOAT_EQ(r_.x, float(ex));         \
    EXPECT_FLOAT_EQ(r_.y, float(ey));         \
    EXPECT_FLOAT_EQ(r_.width, float(ew));     \
    EXPECT_FLOAT_EQ(r_.height, float(eh));    \
  } while (0)

}  // namespace Orvek::Platform::Testing
