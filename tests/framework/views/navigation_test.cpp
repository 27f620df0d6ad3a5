// Push, pop and swap requests: covering, uncovering, aborts, queueing and failures.
#include "framework_fixture.h"

namespace FrameworkTest {
namespace {

using Strings = std::vector<std::string>;
using Utility::LogLevel;

// Makes singleModal settable from the tests. When it is true, a dialog pushed over another dialog
// covers it; when false, both stay uncovered.
class OpenManager : public ViewControllerManager {
 public:
  using ViewControllerManager::singleModal;
};

// Fixture for tests that start from a given stack. Build adds to whatever the manager already
// holds, so a second call in one test continues on top of the first.
class NavigationTest : public Fixture {
 protected:
  // Opens the views in order and plays every transition out.
  void Build(ViewControllerManager* m, const std::vector<std::pair<std::string, VS>>& views) {
    for (const auto& [name, style] : views) {
      Define(name, style);
      Open(m, name);
    }
    // Drops the entries made while building, so a test reads just what its own request caused.
    Take();
  }
};

// Checks the state left by the request itself, before a frame has run. The covered view and the
// view that loses focus can differ: a full view over A and dialog B hides A, but B gets the focus
// and nested calls. A modeless overlay disturbs neither and records just its own entry.
TEST_F(NavigationTest, WhatAPushCovers) {
  struct Case {
    const char* label;
    std::vector<std::pair<std::string, VS>> stack;
    VS pushed;
    bool singleModal;
    const char* covered;  // "-" for none
    Strings calls;        // notifications until the request returns
  };
  const Case cases[] = {
      {"onto nothing", {}, VS::Full, true, "-", {"N:entry", "N:nested 1 -"}},
      {"full over full and dialog",
       {{"A", VS::Full}, {"B", VS::Modal}},
       VS::Full,
       true,
       "A",
       {"B:focus 0", "N:entry", "B:nested 0 N", "N:nested 1 B"}},
      {"dialog over full",
       {{"A", VS::Full}},
       VS::Modal,
       true,
       "-",
       {"A:focus 0", "N:entry", "A:nested 0 N", "N:nested 1 A"}},
      {"dialog over dialog",
       {{"A", VS::Full}, {"B", VS::Modal}},
       VS::Modal,
       true,
       "B",
       {"B:focus 0", "N:entry", "B:nested 0 N", "N:nested 1 B"}},
      {"dialog over dialog, several allowed",
       {{"A", VS::Full}, {"B", VS::Modal}},
       VS::Modal,
       false,
       "-",
       {"B:focus 0", "N:entry", "B:nested 0 N", "N:nested 1 B"}},
      {"overlay", {{"A", VS::Full}}, VS::Modeless, true, "-", {"N:entry"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case gets its own manager, so stacks and transition slots don't carry over.
    auto* m = GameObject::Create(c.label)->AddComponent<OpenManager>();
    m->singleModal = c.singleModal;
    Build(m, c.stack);
    Define("N", c.pushed);
    m->PushChildViewController("N");
    // Read before stepping, because both slots are reset once the transition has finished.
    EXPECT_EQ(NameOf(m->transHide.view()), c.covered);
    EXPECT_EQ(NameOf(m->transDisp.view()), "N");
    EXPECT_EQ(m->GetStackCount(), static_cast<int>(c.stack.size()) + 1) << "a covered view stays in the stack";
    EXPECT_EQ(Take(), c.calls);
    engine.Step();
    // The input lock counter is shared by all managers, so a lock left by this case would carry
    // over into the next one.
    ViewControllerManager::ForceTransitionInputUnlock();
    GameObject::Destroy(m->Object());
    // Destruction takes effect at the end of a frame, hence one more step before the next case.
    engine.Step();
  }
}

// Popping B takes C with it. C is the visible one and plays the Pop, B goes at once without a
// transition, and A below them is uncovered.
TEST_F(NavigationTest, PoppingAViewBeneathFullViewsRemovesItAtOnce) {
  Build(root, {{"A", VS::Full}, {"B", VS::Full}, {"C", VS::Full}});
  root->PopChildViewController(View("B"));
  EXPECT_EQ(Names(root), (Strings{"A"}));
  EXPECT_EQ(NameOf(root->transHide.view()), "C");
  EXPECT_EQ(root->transHide.type(), TT::Pop);
  EXPECT_EQ(NameOf(root->transDisp.view()), "A");
  EXPECT_EQ(root->transDisp.type(), TT::Uncover);
  const Strings now = Take();
  EXPECT_EQ(now.front(), "B:remove") << "aborted before anything else";
  engine.Step();
  // The leaving view starts and ends first, then the uncovered one. C is removed after both have
  // ended, and focus comes last.
  EXPECT_EQ(Take(), (Strings{"C:start Pop", "C:end Pop", "A:start Uncover", "A:end Uncover", "C:remove", "A:focus 1"}));
}

// One request becomes two transitions: dialog B leaves first while the pop of A waits in
// transCache, to be replayed when B is done.
TEST_F(NavigationTest, PoppingAFullViewUnderADialogPopsTheDialogFirst) {
  Build(root, {{"A", VS::Full}, {"B", VS::Modal}});
  root->PopChildViewController(View("A"));
  EXPECT_EQ(NameOf(root->transHide.view()), "B");
  EXPECT_EQ(Names(root), (Strings{"A"}));
  ASSERT_EQ(root->transCache.size(), 1u);
  EXPECT_EQ(root->transCache.front().type, ViewControllerManager::TransCache::Type::Pop);
  engine.Step();  // B leaves; the queued pop of A is accepted
  EXPECT_EQ(NameOf(root->transHide.view()), "A");
  engine.Step();
  EXPECT_EQ(root->GetStackCount(), 0);
  // Both transitions have given back their input lock.
  EXPECT_TRUE(ViewControllerManager::IsEventSystemEnabled());
}

// Six bad requests give seven errors, because "Missing" logs the failed load and then the failed
// push. "Empty" does load but has no ViewController, so it logs just the push failure.
TEST_F(NavigationTest, FailedRequestsLogAndChangeNothing) {
  Build(root, {{"A", VS::Full}});
  // A valid view that was never put on this manager's stack.
  auto* stranger = GameObject::Create("Stranger")->AddComponent<ViewController>();
  DefineRaw("Prefabs/Menu/Empty", R"({"name":"Empty"})");
  root->PopChildViewController(stranger);
  root->PopChildViewController(nullptr);
  root->SwapChildViewController(stranger, "A", std::nullopt);
  root->PushChildViewController("Missing");
  root->PushChildViewController("Empty");
  root->SwapTopChildViewController(ViewTemplate{});
  // The expected texts must match the logged ones character for character, including their
  // spelling.
  const std::string pushFailed =
      "PushChildViewController : failed newVC != null && null != (transDisp.view = "
      "newVC.GetComponent<ViewController>() as ViewController)";
  const std::string swapFailed =
      "SwapChildViewController : failed newVC != null && null != (transDisp.view = "
      "newVC.GetComponent<ViewController>() as ViewController)";
  EXPECT_EQ(logs.Texts(LogLevel::Error),
            (Strings{"PopChildViewController : failed viewStack.Contains(popTatget) : Stranger",
                     "PopChildViewController : failed viewStack.Contains(popTatget) : null",
                     "SwapChildViewController : failed swapTatget == null || viewStack.Contains(swapTatget)",
                     "Load Error!!:Prefabs/Menu/Missing", pushFailed, pushFailed, swapFailed}));
  EXPECT_EQ(Names(root), (Strings{"A"}));
  // A failed request must leave no half-filled transition and no input lock, or the manager could
  // not accept the next one.
  EXPECT_TRUE(root->IsReadyTransition());
  EXPECT_TRUE(ViewControllerManager::IsEventSystemEnabled());
  EXPECT_EQ(Take(), Strings{});
}

// N replaces all three views, but just the top one, C, plays SwapOut. B and A are dropped at once,
// from the top down.
TEST_F(NavigationTest, BottomSwapReplacesTheWholeStack) {
  Build(root, {{"A", VS::Full}, {"B", VS::Full}, {"C", VS::Full}});
  Define("N");
  root->SwapBottomChildViewController("N");
  EXPECT_EQ(Names(root), (Strings{"N"}));
  EXPECT_EQ(NameOf(root->transHide.view()), "C");
  EXPECT_EQ(root->transHide.type(), TT::SwapOut);
  EXPECT_EQ(root->transDisp.type(), TT::SwapIn);
  const Strings now = Take();
  // Looks at the first two entries alone; the remaining notifications of the swap follow them.
  EXPECT_EQ(Strings(now.begin(), now.begin() + 2), (Strings{"B:remove", "A:remove"}));
  engine.Step();
  EXPECT_EQ(Take(),
            (Strings{"C:start SwapOut", "C:end SwapOut", "N:start SwapIn", "N:end SwapIn", "C:remove", "N:focus 1"}));
  // N is the only view left, so the focus index is 0.
  EXPECT_EQ(root->focusView, 0);
}

TEST_F(NavigationTest, SwapOfDifferentStyles) {
  Build(root, {{"A", VS::Full}, {"D", VS::Modal}});
  Define("N", VS::Modal);
  // A full view swapped for a dialog: a warning, and the swap goes on.
  root->SwapChildViewController(View("A"), "N", std::nullopt);
  EXPECT_EQ(logs.Texts(LogLevel::Warning), (Strings{"SwapChildViewController : failed viewStyle A"}));
  EXPECT_EQ(NameOf(root->transHide.view()), "D") << "the focus view leaves in place of a lower target";
  engine.Step();
  // Both are gone: A was the target, and D played the transition for it.
  EXPECT_EQ(Names(root), (Strings{"N"}));

  // A dialog swapped for a full view: the full view beneath becomes the target.
  Build(root, {{"F", VS::Full}, {"G", VS::Modal}});
  Define("W", VS::Full);
  // N from the first half is still at the bottom, since Build doesn't clear the stack.
  ASSERT_EQ(Names(root), (Strings{"N", "F", "G"}));
  root->SwapChildViewController(View("G"), "W", std::nullopt);
  EXPECT_EQ(NameOf(root->transHide.view()), "G");
  // N lies below the target F and is therefore untouched.
  EXPECT_EQ(Names(root), (Strings{"N", "W"})) << "F is aborted, G plays the leaving transition";
}

// The form with a path alone splits off the query and passes it on as arguments. Values stay
// strings, so lv is "2" and not the number 2.
TEST_F(NavigationTest, PathQueriesBecomeArguments) {
  Define("Title");
  root->PushChildViewController("Title?lv=2");
  ViewController* v = root->GetStackTopViewController();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(v->Args().has_value());
  EXPECT_EQ(v->Args()->At("lv"), JsonValue("2"));
  // Finishes the transition, so the next push is carried out immediately instead of being queued.
  engine.Step();
  // Forms with explicit arguments do not split the path.
  root->PushChildViewController("Title?x=1", JsonObject{{"k", "v"}});
  // The query was kept as part of the template path, and no such template exists.
  EXPECT_EQ(logs.Texts(LogLevel::Error).front(), "Load Error!!:Prefabs/Menu/Title?x=1");
}

// G swaps itself out while its own result hook is still running. It leaves the stack inside that
// call, yet its object has to live until the hook returns, because the hook goes on using it.
TEST_F(NavigationTest, AScreenSwappedAwayInsideItsOwnHookFinishesTheHook) {
  Build(root, {{"G", VS::Full}, {"R", VS::Modal}});
  Define("G2");
  auto* g = View("G");
  g->onResult = [](RecView& self, const JsonValue&) {
    self.manager->SwapChildViewController(&self, "G2", std::nullopt);
    self.Rec("after swap");
  };
  View("R")->SendResult(JsonValue("Restart"));
  const Strings now = Take();
  // Searching for "after swap" from this position onwards proves the order: G was removed first,
  // and the hook carried on afterwards.
  const auto removed = std::find(now.begin(), now.end(), "G:remove");
  EXPECT_NE(removed, now.end());
  EXPECT_NE(std::find(removed, now.end(), "G:after swap"), now.end());
  engine.Step();
  engine.Step();
  EXPECT_EQ(Names(root), (Strings{"G2"}));
  // Once the frames have run, G's object is gone from the hierarchy too.
  EXPECT_EQ(rootObject->Find("G"), nullptr);
}

// A push on a switched-off manager activates its object first and is then accepted as usual.
TEST_F(NavigationTest, RequestsSwitchTheirManagerOn) {
  Define("A");
  rootObject->SetActive(false);
  root->PushChildViewController("A");
  EXPECT_TRUE(rootObject->ActiveSelf());
  EXPECT_EQ(Names(root), (Strings{"A"}));
}

}  // namespace
}  // namespace FrameworkTest
