/*
 * Checks how the root manager claims the single instance, adopts screens placed under it and
 * passes the back key down its stack. Key tests place their screens, run one step so that the root
 * adopts them, then press a key and step again to have it handled. BackView supplies the answer
 * and counts how often it was asked, and the captured log shows refusals.
 */
#include <gtest/gtest.h>

#include "base/log.h"
#include "screen_fixture.h"

using namespace Orvek;
using Orvek::Platform::GameObject;
using TweenTesting::ScreenFixture;
using BR = ViewController::BackResult;

namespace {

class BackView : public ViewController {
 public:
  BR answer = BR::Pass;
  int asked = 0;
  BR OnBack() override {
    ++asked;
    return answer;
  }
};

class RootTest : public ScreenFixture {
 protected:
  // A screen placed under the root in the scene, adopted before the first frame.
  BackView* Place(const char* name) { return GameObject::Create(name, rootObject)->AddComponent<BackView>(); }
  std::vector<std::string> Warnings() const { return logs.Texts(Utility::LogLevel::Warning); }
  Utility::CapturingLogSink logs;
};

TEST_F(RootTest, FirstRootClaimsTheInstance) {
  EXPECT_EQ(RootViewControllerManager::instance(), root);
  EXPECT_EQ(root->manager.Get(), root);
  EXPECT_EQ(root->GetRootManager(), root);

  auto* second = GameObject::Create("Second")->AddComponent<RootViewControllerManager>();
  EXPECT_EQ(RootViewControllerManager::instance(), root);
  EXPECT_EQ(second->manager.Get(), nullptr);

  // Destruction takes effect during the step, and the second root does not move up into the freed
  // instance.
  GameObject::Destroy(rootObject);
  engine.Step();
  EXPECT_EQ(RootViewControllerManager::instance(), nullptr);
}

TEST_F(RootTest, AdoptsPlacedScreensBeforeItsFirstFrame) {
  BackView* bottom = Place("Bottom");
  BackView* top = Place("Top");
  // Creating the screens does not stack them; the root's first step does, with the later one on
  // top.
  EXPECT_EQ(root->GetStackCount(), 0);
  engine.Step();
  ASSERT_EQ(root->GetStackCount(), 2);
  EXPECT_EQ(root->GetStackTopViewController(), top);
  EXPECT_EQ(bottom->manager.Get(), root);
}

TEST_F(RootTest, BackKeyAsksTheScreensFromTheTop) {
  BackView* bottom = Place("Bottom");
  BackView* top = Place("Top");
  engine.Step();
  // Each key gets its own step, so the two presses are counted separately.
  for (int key : {Platform::KeyCode::Escape, Platform::KeyCode::MouseBack}) {
    engine.PressKey(key);
    engine.Step();
  }
  EXPECT_EQ(top->asked, 2);
  EXPECT_EQ(bottom->asked, 2);  // the top passed
  // Done ends the walk at the top, so the bottom screen's count stays at 2.
  top->answer = BR::Done;
  engine.PressKey(Platform::KeyCode::Escape);
  engine.Step();
  EXPECT_EQ(top->asked, 3);
  EXPECT_EQ(bottom->asked, 2);
  engine.PressKey('a');
  engine.Step();
  EXPECT_EQ(top->asked, 3);
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(RootTest, RefusedBackKeyOpensTheDisabledViewEveryTime) {
  Place("Top")->answer = BR::Stop;
  engine.Step();
  for (int i = 0; i < 2; ++i) {
    engine.PressKey(Platform::KeyCode::Escape);
    engine.Step();
  }
  EXPECT_EQ(Warnings(),
            (std::vector<std::string>{"BackDisable view is not implemented.", "BackDisable view is not implemented."}));
}

TEST_F(RootTest, BackEventReplacesTheScreensAndLockedInputSwallowsTheKey) {
  BackView* top = Place("Top");
  std::vector<ViewControllerManager*> calls;
  root->onBackEvent = [&](ViewControllerManager* m) { calls.push_back(m); };
  engine.Step();
  engine.PressKey(Platform::KeyCode::Escape);
  engine.Step();
  EXPECT_EQ(calls, std::vector<ViewControllerManager*>{root});
  EXPECT_EQ(top->asked, 0);

  // The input lock is static and outlives a single root, so the matching EndTrans comes before the
  // checks.
  ViewControllerManager::StartTrans();
  engine.PressKey(Platform::KeyCode::Escape);
  engine.Step();
  ViewControllerManager::EndTrans();
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(top->asked, 0);
}

}  // namespace
