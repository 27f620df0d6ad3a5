#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui.h"
#include "framework/menu_url_scheme.h"
#include "screen_fixture.h"

using namespace Orvek;
using Orvek::Platform::GameObject;
using TweenTesting::TemplateLoader;

namespace {

const char* const kTypeNames[] = {"Push", "Pop", "Uncover", "Cover", "SwapIn", "SwapOut", "Max"};

// Two tweened screens: the title opens the detail screen through a URL tween when its
// timer runs out, and the detail screen closes itself the same way.
TEST(TweenDemoTest, ScreensPushedAndPoppedByUrlTweens) {
  TemplateLoader::Install();
  TemplateLoader::AddFile(TWEEN_DEMO_DIR, "Prefabs/Menu/TweenDemoDetail");
  MenuUrlScheme::AddUrlScheme();
  ViewControllerManager::ForceTransitionInputUnlock();

  Platform::Headless::HeadlessEngine engine;
  TemplateLoader::AddFile(TWEEN_DEMO_DIR, "Scenes/TweenDemo");
  GameObject* rootObject = TemplateLoader::Store()["Scenes/TweenDemo"]->Instantiate();
  auto* root = rootObject->GetComponent<RootViewControllerManager>();
  ASSERT_EQ(RootViewControllerManager::instance(), root);

  std::vector<std::string> transitions;
  root->RegisterTransitionAction([&](ViewController::TransitionType t, ViewController* vc) {
    transitions.push_back(std::string(kTypeNames[static_cast<int>(t)]) + " " + vc->Object()->Name());
  });
  GameObject* title = rootObject->Find("Title");
  auto* titleAlpha = title->Find("Panel")->GetComponent<Platform::WidgetGroup>();

  engine.Steps(55);  // the title opened the detail screen at 0.5 s; its push took 0.25 s
  ASSERT_EQ(root->GetStackCount(), 2);
  ViewController* detail = root->GetStackTopViewController();
  EXPECT_EQ(detail->Object()->Name(), "TweenDemoDetail");
  EXPECT_TRUE(root->IsReadyTransition());
  EXPECT_FALSE(title->ActiveSelf());  // covered
  EXPECT_FLOAT_EQ(titleAlpha->Alpha(), 0.0f);
  const Platform::Ref<GameObject> detailObject(detail->Object());
  auto* panel = detailObject->Find("Panel")->GetComponent<Platform::RectTransform>();
  EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, 0.0f);

  engine.Steps(45);  // the detail screen's timer has closed it
  EXPECT_EQ(root->GetStackCount(), 1);
  EXPECT_TRUE(root->IsReadyTransition());
  EXPECT_FALSE(detailObject);
  EXPECT_TRUE(title->ActiveSelf());
  EXPECT_FLOAT_EQ(titleAlpha->Alpha(), 1.0f);
  EXPECT_TRUE(ViewControllerManager::IsEventSystemEnabled());
  EXPECT_EQ(transitions,
            (std::vector<std::string>{"Cover Title", "Push TweenDemoDetail", "Pop TweenDemoDetail", "Uncover Title"}));
}

}  // namespace
