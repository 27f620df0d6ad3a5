// The per-frame transition machine, focus moves and the input lock.
#include "engine/ui.h"
#include "framework_fixture.h"

namespace FrameworkTest {
namespace {

using Strings = std::vector<std::string>;

// Adds an event system to the fixture, so tests can see the lock's real effect on the input module
// and not just the counter.
class TransitionTest : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    events = GameObject::Create("Events")->AddComponent<Platform::EventSystem>();
  }
  // Reads the module's own flag, which can differ from what the lock counter suggests;
  // InputLockCounting relies on that.
  bool InputOn() const { return events->Module()->Enabled(); }
  Platform::EventSystem* events = nullptr;
};

// Separates the two phases of a push. The request takes the lock, fills both slots and sends
// focus, entry and nesting calls; the transitions themselves run in the next frame.
TEST_F(TransitionTest, PushingAFullViewOntoAFullView) {
  Define("A");
  Define("B");
  RecView* a = Open(root, "A");
  Take();
  root->PushChildViewController("B");
  RecView* b = View("B");
  EXPECT_EQ(Take(), (Strings{"A:focus 0", "B:entry", "A:nested 0 B", "B:nested 1 A"}));
  EXPECT_EQ(ViewControllerManager::eventSystemCounter, 1);
  EXPECT_FALSE(InputOn());
  EXPECT_FALSE(b->Object()->ActiveSelf()) << "off until its transition starts";
  EXPECT_EQ(root->transHide.view(), a);
  EXPECT_EQ(root->transHide.type(), TT::Cover);
  // No view holds the focus while the transition is under way; it is given to B at index 1 when
  // that ends.
  EXPECT_EQ(root->focusView, -1);

  engine.Step();
  EXPECT_EQ(Take(), (Strings{"A:start Cover", "A:end Cover", "B:start Push", "B:end Push", "B:focus 1"}));
  EXPECT_FALSE(a->Object()->ActiveSelf());
  EXPECT_TRUE(b->Object()->ActiveSelf());
  EXPECT_TRUE(root->IsReadyTransition());
  // A finished slot goes back to its default value, with no view left in it.
  EXPECT_EQ(root->transHide, ViewControllerManager::TransitionState{});
  EXPECT_EQ(ViewControllerManager::eventSystemCounter, 0);
  EXPECT_TRUE(InputOn());
  EXPECT_EQ(root->focusView, 1);
  EXPECT_EQ(Names(root), (Strings{"A", "B"}));
}

// A's parallelTransition is false, so B must wait until A has finished its three-frame Cover. B
// then starts, ends and gets focus in the same step that ends A.
TEST_F(TransitionTest, ASerialHiddenViewHoldsTheShownView) {
  Define("A", VS::Full, R"("parallelTransition":false,"frames":3)");
  Define("B");
  RecView* a = Open(root, "A");
  // Open has already played one frame, so two more complete the three.
  engine.Steps(2);  // A's own entrance takes three frames too
  root->PushChildViewController("B");
  RecView* b = View("B");
  ASSERT_NE(b, nullptr);
  Take();
  engine.Step();
  EXPECT_EQ(Take(), (Strings{"A:start Cover"}));
  // B's object stays off while it waits, not just its animation.
  EXPECT_FALSE(b->Object()->ActiveSelf());
  engine.Step();
  EXPECT_EQ(Take(), Strings{});
  EXPECT_TRUE(a->Object()->ActiveSelf());
  engine.Step();
  EXPECT_EQ(Take(), (Strings{"A:end Cover", "B:start Push", "B:end Push", "B:focus 1"}));
  EXPECT_FALSE(a->Object()->ActiveSelf());
}

// B needs two frames to load and reports progress in each. A doesn't wait for it: its two-frame
// Cover runs meanwhile, and B starts in the third step.
TEST_F(TransitionTest, AShownViewWaitsUntilItIsReady) {
  Define("A", VS::Full, R"("frames":2)");
  Define("B", VS::Full, R"("loadFrames":2)");
  Open(root, "A");
  engine.Step();
  root->PushChildViewController("B");
  Take();
  engine.Step();
  EXPECT_EQ(Take(), (Strings{"A:start Cover", "B:progress"}));
  engine.Step();
  EXPECT_EQ(Take(), (Strings{"A:end Cover", "B:progress"}));
  // A is done, but the transition stays open for the view still loading.
  EXPECT_FALSE(root->IsReadyTransition());
  engine.Step();
  EXPECT_EQ(Take(), (Strings{"B:start Push", "B:end Push", "B:focus 1"}));
}

// B opts out of the lock, so its push must neither add a lock nor release the one held by somebody
// else. The counter stays at 1 from request to finish.
TEST_F(TransitionTest, AViewThatAllowsInputNeitherLocksNorUnlocks) {
  Define("A");
  Define("B", VS::Full, R"("invalidInputTransiting":false)");
  Open(root, "A");
  ViewControllerManager::StartTrans();  // someone else's lock
  root->PushChildViewController("B");
  EXPECT_EQ(ViewControllerManager::eventSystemCounter, 1);
  engine.Step();
  EXPECT_EQ(ViewControllerManager::eventSystemCounter, 1);
  EXPECT_FALSE(InputOn());
  ViewControllerManager::EndTrans();
  EXPECT_TRUE(InputOn());
}

// A is accepted at once, B and C wait in transCache. Each finished transition lets in one request,
// in the order they were made.
TEST_F(TransitionTest, QueuedRequestsReplayOnePerFinishedTransition) {
  Define("A");
  Define("B", VS::Full, R"("frames":2)");
  Define("C");
  root->PushChildViewController("A");
  root->PushChildViewController("B");
  root->PushChildViewController("C");
  EXPECT_EQ(Names(root), (Strings{"A"}));
  ASSERT_EQ(root->transCache.size(), 2u);
  EXPECT_EQ(root->transCache.front().type, ViewControllerManager::TransCache::Type::Push);
  // The single lock belongs to A's transition; B and C take theirs when they are accepted.
  EXPECT_EQ(ViewControllerManager::eventSystemCounter, 1) << "queued requests take no lock";

  engine.Step();  // A finishes, B is accepted
  EXPECT_EQ(Names(root), (Strings{"A", "B"}));
  EXPECT_EQ(root->transCache.size(), 1u);
  engine.Step();  // B still playing
  EXPECT_EQ(Names(root), (Strings{"A", "B"}));
  engine.Step();  // B finishes, C is accepted
  EXPECT_EQ(Names(root), (Strings{"A", "B", "C"}));
  engine.Steps(2);  // B's Cover takes two frames as well
  EXPECT_TRUE(root->IsReadyTransition());
  EXPECT_TRUE(root->transCache.empty());
  EXPECT_EQ(ViewControllerManager::eventSystemCounter, 0);
  // C is the third view, so the focus index is 2.
  EXPECT_EQ(root->focusView, 2);
}

TEST_F(TransitionTest, PoppingTheOnlyViewLeavesNoFocus) {
  Define("A");
  // A Ref reads as null once its object has been destroyed, so it can still be asked after the
  // pop, when a plain pointer could not.
  const Platform::Ref<ViewController> a(Open(root, "A"));
  Take();
  root->PopChildViewController();
  EXPECT_EQ(root->GetStackCount(), 0);
  // The dash shows that no other view takes over from A.
  EXPECT_EQ(Take(), (Strings{"A:focus 0", "A:nested 0 -"}));
  engine.Step();
  EXPECT_EQ(Take(), (Strings{"A:start Pop", "A:end Pop", "A:remove"}));
  EXPECT_EQ(root->focusView, -1);
  EXPECT_EQ(a.Get(), nullptr) << "destroyed at the end of the frame";
  EXPECT_TRUE(ViewControllerManager::IsEventSystemEnabled());
  EXPECT_EQ(rootObject->Find("A"), nullptr);
}

// Setting the current index again sends nothing, while -1 takes the focus from A. Index 5 is
// stored without telling a view, as the last Take holds just the call for index 0.
TEST_F(TransitionTest, SetFocusToTheSameIndexOrToNone) {
  Define("A");
  Open(root, "A");
  Take();
  root->SetFocus(0);
  EXPECT_EQ(Take(), Strings{});
  root->SetFocus(-1);
  EXPECT_EQ(Take(), (Strings{"A:focus 0"}));
  EXPECT_EQ(root->focusView, -1);
  root->SetFocus(5);
  EXPECT_EQ(root->focusView, 5) << "kept even when out of range";
  root->SetFocus(0);
  EXPECT_EQ(Take(), (Strings{"A:focus 1"}));
}

// B's Cover switches off A, the nearest full view. Dialog M in between has no transition of its
// own here, so it is switched off through focusDisables and comes back from there when B leaves.
TEST_F(TransitionTest, AFullViewSwitchesOffTheViewsBeneathItUntilItLeaves) {
  Define("A");
  Define("M", VS::Modal);
  Define("B");
  RecView* a = Open(root, "A");
  RecView* m = Open(root, "M");
  EXPECT_TRUE(a->Object()->ActiveSelf()) << "a dialog keeps the view beneath visible";
  Open(root, "B");
  EXPECT_FALSE(a->Object()->ActiveSelf());
  EXPECT_FALSE(m->Object()->ActiveSelf());
  ASSERT_EQ(root->focusDisables.size(), 1u);
  // The key 1 is M's index in the stack A, M, B. A has no entry, since its Cover transition
  // handles it.
  EXPECT_EQ(root->focusDisables.at(1), m->Object());

  root->PopChildViewController();
  Take();
  engine.Step();
  // A plays the Uncover, but the focus returns to M, the topmost view that is left.
  EXPECT_EQ(Take(), (Strings{"B:start Pop", "B:end Pop", "A:start Uncover", "A:end Uncover", "B:remove", "M:focus 1"}));
  EXPECT_TRUE(a->Object()->ActiveSelf());
  EXPECT_TRUE(m->Object()->ActiveSelf());
  EXPECT_TRUE(root->focusDisables.empty());
}

// Locks are counted, and input returns when the last one is released. A forced unlock drops them
// all at once.
TEST_F(TransitionTest, InputLockCounting) {
  // The module is off although no lock is held; EndTrans switches it on again and leaves the
  // counter at 0.
  events->Module()->SetEnabled(false);
  ViewControllerManager::EndTrans();
  EXPECT_EQ(ViewControllerManager::eventSystemCounter, 0) << "never below 0";
  EXPECT_TRUE(InputOn());

  for (int i = 0; i < 3; ++i) ViewControllerManager::StartTrans();
  EXPECT_FALSE(ViewControllerManager::IsEventSystemEnabled());
  ViewControllerManager::EndTrans();
  EXPECT_FALSE(InputOn()) << "two locks still held";
  ViewControllerManager::StartTrans();
  // Three locks are held here: three taken, one released, one taken again. The EndTrans after it
  // finds none and must not take the counter to -1.
  ViewControllerManager::ForceTransitionInputUnlock();
  EXPECT_TRUE(InputOn());
  ViewControllerManager::EndTrans();
  EXPECT_EQ(ViewControllerManager::eventSystemCounter, 0);

  // Without a dispatcher the counter still counts.
  GameObject::Destroy(events->Object());
  // The event system is destroyed when this frame ends. From here on events must not be used, so
  // the checks go through the manager.
  engine.Step();
  ViewControllerManager::SetEventSystemEnabled(false);
  ViewControllerManager::SetEventSystemEnabled(false);
  EXPECT_EQ(ViewControllerManager::eventSystemCounter, 2);
  ViewControllerManager::SetEventSystemEnabled(true);
  // Two locks minus one release leaves one, so input still counts as disabled.
  EXPECT_FALSE(ViewControllerManager::IsEventSystemEnabled());
}

// A manager with a transition of its own: busy for two calls per slot.
class SlideManager : public ViewControllerManager {
 public:
  // Update calls counted by transition name, so Cover and Push progress independently within the
  // same frame.
  std::map<std::string, int> calls;
  // Returning true announces that the manager plays a transition of its own; its updates are then
  // polled.
  bool ManagerTransitionStart(TT t, ViewController* vc) override {
    Journal().push_back(std::string("M:mstart ") + Name(t) + " " + NameOf(vc));
    return true;
  }
  bool ManagerTransitionUpdate(TT t, ViewController* vc) override {
    Journal().push_back(std::string("M:mupdate ") + Name(t) + " " + NameOf(vc));
    // True means still busy. The first call counts to 1 and returns true, the second counts to 2
    // and returns false.
    return ++calls[Name(t)] < 2;
  }
};

// The leaving view finishes its own transition before the manager's Cover begins. For the entering
// view the manager's Push comes first, and B starts when that is done.
TEST_F(TransitionTest, ManagerTransitionsRunBeforeTheShownAndAfterTheHiddenView) {
  auto* m = GameObject::Create("Slide")->AddComponent<SlideManager>();
  Define("A");
  Define("B");
  m->PushChildViewController("A");
  engine.Step();
  engine.Step();
  // Pushing A has already used up the Push count. Without this reset B's first update would count
  // to 3 and end at once.
  m->calls.clear();
  m->PushChildViewController("B");
  Take();
  engine.Step();
  EXPECT_EQ(Take(), (Strings{"A:start Cover", "A:end Cover", "M:mstart Cover A", "M:mupdate Cover A", "M:mstart Push B",
                             "M:mupdate Push B"}));
  EXPECT_TRUE(View("B", m)->Object()->ActiveSelf()) << "switched on before the manager's transition";
  engine.Step();
  EXPECT_EQ(Take(), (Strings{"M:mupdate Cover A", "M:mupdate Push B", "B:start Push", "B:end Push", "B:focus 1"}));
  EXPECT_TRUE(m->IsReadyTransition());
}

// If views vanish in mid-transition, their end is never reported, so the manager has to close the
// transition itself, release the lock and drop them from the stack.
TEST_F(TransitionTest, ViewsDestroyedFromOutsideMidTransitionGiveTheLockBack) {
  // The shown view alone (a modal over a full view hides nothing), then both sides.
  Define("A");
  Define("M", VS::Modal, R"("frames":3)");
  Define("B", VS::Full, R"("frames":3)");
  RecView* a = Open(root, "A");
  root->PushChildViewController("M");
  engine.Step();
  ASSERT_FALSE(root->IsReadyTransition());
  ASSERT_EQ(root->transHide.view(), nullptr);
  EXPECT_FALSE(InputOn());
  GameObject::Destroy(View("M")->Object());
  engine.Step();  // the object goes at the end of this frame
  // The view was still there during the step before, so its loss is dealt with in this one.
  engine.Step();
  EXPECT_TRUE(root->IsReadyTransition());
  EXPECT_EQ(ViewControllerManager::eventSystemCounter, 0);
  EXPECT_TRUE(InputOn());
  EXPECT_EQ(Names(root), (Strings{"A"}));
  // A gets the focus back, just as if the dialog had been popped.
  EXPECT_EQ(root->focusView, 0);

  root->PushChildViewController("B");
  engine.Step();
  ASSERT_EQ(root->transHide.view(), a);
  GameObject::Destroy(View("B")->Object());
  GameObject::Destroy(a->Object());
  engine.Step();
  engine.Step();
  EXPECT_TRUE(root->IsReadyTransition());
  EXPECT_EQ(ViewControllerManager::eventSystemCounter, 0);
  EXPECT_TRUE(InputOn());
  EXPECT_EQ(root->GetStackCount(), 0);
  // And the next request plays as usual.
  root->PushChildViewController("A");
  // Going to 1 and back to 0 shows that the broken transition left neither a lock too many nor a
  // stale slot.
  EXPECT_EQ(ViewControllerManager::eventSystemCounter, 1);
  engine.Step();
  EXPECT_EQ(ViewControllerManager::eventSystemCounter, 0);
  EXPECT_EQ(Names(root), (Strings{"A"}));
}

TEST_F(TransitionTest, ForceClearRemovesEverythingAndUnlocks) {
  Define("A");
  // Long enough that B cannot finish by itself during the test.
  Define("B", VS::Full, R"("frames":100000)");
  Define("C");
  Open(root, "A");
  root->PushChildViewController("B");
  engine.Step();
  root->PushChildViewController("C");
  // A lock from outside, on top of the one B's transition holds; the clear drops both.
  ViewControllerManager::StartTrans();
  Take();
  root->ForceClearViewControllerStack();
  // Views are removed from the top down, with no Pop transition. C isn't among them because it is
  // still waiting in the queue.
  EXPECT_EQ(Take(), (Strings{"B:remove", "A:remove"}));
  EXPECT_EQ(root->GetStackCount(), 0);
  EXPECT_TRUE(root->IsReadyTransition());
  EXPECT_EQ(ViewControllerManager::eventSystemCounter, 0);
  EXPECT_TRUE(InputOn());
  EXPECT_EQ(root->transCache.size(), 1u) << "the queue is kept";
  engine.Step();
  // With the slots free again, the waiting push of C is accepted in the next frame.
  EXPECT_EQ(Names(root), (Strings{"C"}));
}

// An observer hears of both sides of a transition, each time just before that view's start hook
// runs.
TEST_F(TransitionTest, TransitionObserversAreToldBeforeEachStart) {
  Define("A");
  Define("B");
  Open(root, "A");
  // The returned id is what identifies this observer when it is unregistered.
  const int id = root->RegisterTransitionAction(
      [](TT t, ViewController* v) { Journal().push_back(std::string("observer ") + Name(t) + " " + NameOf(v)); });
  root->PushChildViewController("B");
  Take();
  engine.Step();
  EXPECT_EQ(Take(), (Strings{"observer Cover A", "A:start Cover", "A:end Cover", "observer Push B", "B:start Push",
                             "B:end Push", "B:focus 1"}));
  root->UnregisterTransitionAction(id);
  root->PopChildViewController();
  Take();
  engine.Step();
  // The pop plays its own transitions, yet none of the entries may come from the removed observer.
  for (const auto& e : Take()) EXPECT_EQ(e.find("observer"), std::string::npos) << e;
}

}  // namespace
}  // namespace FrameworkTest
