#include <string>
#include <vector>

#include "engine/fields.h"
#include "ui_fixture.h"

namespace Orvek::Platform::Testing {
namespace {

// A handler component bound by name, as a screen's control handlers are.
struct TapRecorder final : Component {
  std::vector<std::string> taps;
  // A null control is recorded as text, so a wrong argument appears as a failed comparison and not
  // as a crash.
  void OnTap(GameObject* control) { taps.push_back(control ? control->Name() : "<null>"); }
};
// Registered during static initialisation, before a test can add the component. The method name
// must match the string that MakeButton puts into the call.
static ComponentRegistrar<TapRecorder> gRecorderType("UiTestTapRecorder", [](ComponentTypeBuilder<TapRecorder>& t) {
  t.Method("OnTap", &TapRecorder::OnTap);
});

struct InputTest : UiFixture {
  EventSystem* events = nullptr;
  TapRecorder* recorder = nullptr;

  void SetUp() override {
    UiFixture::SetUp();
    GameObject* es = GameObject::Create("EventSystem");
    events = es->AddComponent<EventSystem>();
    recorder = GameObject::Create("Screen")->AddComponent<TapRecorder>();
  }

  // A 100 x 100 button centred at `pos` from the screen's centre, bound to OnTap.
  GameObject* MakeButton(const char* name, GameObject* parent, Vec2 pos = {0, 0}) {
    GameObject* o = Widget(name, parent, {100, 100}, pos);
    o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    // A Self argument passes the button's own object to the handler, which is how the recorder
    // comes to log the button's name.
    CallArg self;
    self.kind = CallArg::Kind::Self;
    b->onClick.calls.push_back({Ref<Component>(recorder), "OnTap", self});
    return o;
  }
  // Half of the 720 x 1280 screen, in the coordinates that TapAt and PointerDown take.
  Vec2 Centre() const { return {360, 640}; }
};

TEST_F(InputTest, TapReachesTheButtonThroughItsNamedHandler) {
  GameObject* ok = MakeButton("OK", root);
  int listened = 0;
  ok->GetComponent<Button>()->onClick.AddListener([&] { ++listened; });
  EXPECT_TRUE(events->TapAt(Centre()));
  EXPECT_TRUE(events->TapObject(*ok));
  // The button is 100 wide around x 360 and so ends at 410; 411 misses it.
  EXPECT_FALSE(events->TapAt({360 + 51, 640}));  // just outside
  EXPECT_EQ(recorder->taps, (std::vector<std::string>{"OK", "OK"}));
  EXPECT_EQ(listened, 2);
  // A tap on a child widget goes to the button above it.
  GameObject* label = Widget("Label", ok, {20, 20});
  label->AddComponent<TextLabel>()->SetText("ok");
  EXPECT_TRUE(events->TapAt(Centre()));
  EXPECT_EQ(recorder->taps.size(), 3u);
}

TEST_F(InputTest, InputLockStopsEveryTapUntilLifted) {
  GameObject* ok = MakeButton("OK", root);
  InputModule* module = EventSystem::Current()->Module();
  ASSERT_NE(module, nullptr);
  module->SetEnabled(false);
  EXPECT_FALSE(events->InputEnabled());
  EXPECT_FALSE(events->TapAt(Centre()));
  EXPECT_FALSE(events->TapObject(*ok));
  EXPECT_FALSE(events->PointerDown(Centre()));
  module->SetEnabled(true);
  EXPECT_TRUE(events->TapObject(*ok));
  // Refused taps are dropped and not queued: after the lock is lifted the count is 1, from the
  // last tap alone.
  EXPECT_EQ(recorder->taps.size(), 1u);
}

TEST_F(InputTest, WhatCoversAButtonDecidesWhetherItIsReached) {
  GameObject* ok = MakeButton("OK", root);
  // Created after the button under the same parent, so it lies above it, and its 300 x 300 covers
  // the whole button.
  GameObject* cover = Widget("Cover", root, {300, 300});
  auto* coverImage = cover->AddComponent<Image>();
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bool reached;
  };
  auto* group = cover->AddComponent<WidgetGroup>();
  // Undoes whatever the previous case changed, so each case differs from a plain opaque cover in
  // one respect.
  auto reset = [&] {
    cover->SetActive(true);
    coverImage->SetEnabled(true);
    coverImage->SetTapTarget(true);
    group->SetBlocksTaps(true);
    group->SetInteractable(true);
  };
  // The two group switches differ. Without BlocksTaps the cover drops out of the search and the
  // tap reaches the button; without Interactable it is still hit, and the tap ends there.
  const Case cases[] = {
      {"opaque cover takes the tap", [] {}, false},
      {"cover that is no tap target", [&] { coverImage->SetTapTarget(false); }, true},
      {"cover whose group lets taps through", [&] { group->SetBlocksTaps(false); }, true},
      {"inactive cover", [&] { cover->SetActive(false); }, true},
      {"disabled cover widget", [&] { coverImage->SetEnabled(false); }, true},
      {"non-interactable cover still covers", [&] { group->SetInteractable(false); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    c.arrange();
    recorder->taps.clear();
    // The result is not checked, since what the case decides is whether the button's handler ran.
    events->TapObject(*ok);
    EXPECT_EQ(recorder->taps.size(), c.reached ? 1u : 0u);
  }
  // Below in the hierarchy order is beneath: a cover drawn first does not block.
  reset();
  cover->SetAsFirstSibling();
  recorder->taps.clear();
  EXPECT_TRUE(events->TapObject(*ok));
  EXPECT_EQ(recorder->taps.size(), 1u);
}

TEST_F(InputTest, GroupsAndInactiveObjectsRefuseTaps) {
  GameObject* panel = Widget("Panel", root, {400, 400});
  auto* outer = panel->AddComponent<WidgetGroup>();
  GameObject* inner = Widget("Inner", panel, {400, 400});
  auto* innerGroup = inner->AddComponent<WidgetGroup>();
  GameObject* ok = MakeButton("OK", inner);

  // The button's own flag is untouched, yet it reports Disabled: its state takes in the groups
  // above it, two levels up here.
  outer->SetInteractable(false);
  EXPECT_FALSE(events->TapObject(*ok));
  EXPECT_EQ(ok->GetComponent<Button>()->CurrentState(), Button::State::Disabled);
  // A group that ignores the groups above it restores interactivity below it.
  innerGroup->SetIgnoreParentGroups(true);
  EXPECT_TRUE(events->TapObject(*ok));
  // Each obstacle is removed before the next is set, so each refusal below has a single cause. The
  // two taps counted at the end are those that succeeded.
  innerGroup->SetIgnoreParentGroups(false);
  outer->SetInteractable(true);
  ok->GetComponent<Button>()->SetInteractable(false);
  EXPECT_FALSE(events->TapObject(*ok));
  ok->GetComponent<Button>()->SetInteractable(true);
  panel->SetActive(false);
  EXPECT_FALSE(events->TapObject(*ok));
  EXPECT_FALSE(events->TapAt(Centre()));
  panel->SetActive(true);
  EXPECT_TRUE(events->TapAt(Centre()));
  EXPECT_EQ(recorder->taps.size(), 2u);
}

TEST_F(InputTest, ButtonShowsPressAndClicksOnlyOnReleaseOverItself) {
  GameObject* ok = MakeButton("OK", root);
  auto* button = ok->GetComponent<Button>();
  auto* image = ok->GetComponent<Image>();
  button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
  button->disabledColor = {1, 1, 1, 0.25f};

  EXPECT_TRUE(events->PointerDown(Centre()));
  EXPECT_EQ(button->CurrentState(), Button::State::Pressed);
  EXPECT_EQ(image->Tint(), (Rgba{0.5f, 0.5f, 0.5f, 1}));
  // A click needs press and release over the same button. Letting go elsewhere sends no tap but
  // must still clear the pressed tint, or the button would look held down.
  EXPECT_FALSE(events->PointerUp({10, 10}));  // released elsewhere
  EXPECT_EQ(image->Tint(), (Rgba{1, 1, 1, 1}));
  EXPECT_TRUE(recorder->taps.empty());

  EXPECT_TRUE(events->PointerDown(Centre()));
  EXPECT_TRUE(events->PointerUp(Centre()));
  EXPECT_EQ(recorder->taps.size(), 1u);

  // A lock taken between press and release cancels the press at the next frame.
  EXPECT_TRUE(events->PointerDown(Centre()));
  events->Module()->SetEnabled(false);
  Frame();
  // The lock is lifted before the release, so the refusal comes from the cancelled press and not
  // from the lock itself.
  events->Module()->SetEnabled(true);
  EXPECT_FALSE(events->PointerUp(Centre()));
  EXPECT_EQ(recorder->taps.size(), 1u);

  button->SetInteractable(false);
  EXPECT_EQ(image->Tint(), (Rgba{1, 1, 1, 0.25f}));
  // The tint is the button's: the widget's own colour stays for tweens to read.
  EXPECT_EQ(image->Color(), (Rgba{1, 1, 1, 1}));
}

TEST_F(InputTest, DestroyedButtonIsNotReachedAndLeavesNoDanglingPress) {
  GameObject* ok = MakeButton("OK", root);
  EXPECT_TRUE(events->PointerDown(Centre()));
  GameObject::Destroy(ok);
  // Lets the destruction take effect while the press is still held. The release that follows must
  // not touch the destroyed button, and `ok` must not be used from here on.
  Frame();
  EXPECT_FALSE(events->PointerUp(Centre()));
  EXPECT_FALSE(events->TapAt(Centre()));
  EXPECT_TRUE(recorder->taps.empty());
}

}  // namespace
}  // namespace Orvek::Platform::Testing

namespace Orvek::Platform::Testing {
namespace {

// The mouse over a button lights it and asks for the hand pointer; moving off, a cover
// opening over a still pointer, the input lock and a disabled button all end it.
TEST_F(InputTest, HoverFollowsTheButtonUnderTheMouse) {
  GameObject* ok = MakeButton("OK", root);
  GameObject* other = MakeButton("Other", root, {200, 0});
  auto* okButton = ok->GetComponent<Button>();
  auto state = [&](Button* b) { return b->CurrentState(); };
  Pointer::SetPosition(Centre());
  Frame();
  EXPECT_EQ(state(okButton), Button::State::Hovered);
  EXPECT_EQ(ok->GetComponent<Image>()->Tint(), okButton->hoverColor);
  EXPECT_TRUE(Pointer::Hand());

  Pointer::SetPosition(Vec2{560, 640});
  Frame();
  EXPECT_EQ(state(okButton), Button::State::Normal);
  EXPECT_EQ(state(other->GetComponent<Button>()), Button::State::Hovered);

  // Something opens over the still pointer: found again within a fifth of a second.
  Pointer::SetPosition(Centre());
  Frame();
  GameObject* cover = Widget("Cover", root, {300, 300});
  cover->AddComponent<Image>();
  Frame(0.25f);
  EXPECT_EQ(state(okButton), Button::State::Normal);
  EXPECT_FALSE(Pointer::Hand());
  GameObject::Destroy(cover);
  Frame();  // gone at the end of this frame
  Frame(0.25f);
  EXPECT_EQ(state(okButton), Button::State::Hovered);

  EventSystem::Current()->Module()->SetEnabled(false);
  Frame();
  EXPECT_EQ(state(okButton), Button::State::Normal);
  EventSystem::Current()->Module()->SetEnabled(true);
  Frame();
  okButton->SetInteractable(false);
  Frame(0.25f);
  EXPECT_EQ(state(okButton), Button::State::Disabled);
  EXPECT_FALSE(Pointer::Hand());

  Pointer::SetPosition(std::nullopt);
  Frame();
}

}  // namespace
}  // namespace Orvek::Platform::Testing
