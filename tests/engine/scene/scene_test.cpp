/*
 * Tests the object tree, the life cycle of components and the frame services for time and keys.
 * Probe components write each lifecycle call into one shared log, and tests compare that log with
 * the exact order they expect, usually after clearing what the setup left in it.
 * GameObject::Create takes no scene and works on the current one, so a Scene must exist before any
 * object is created. Keys, Wake and FrameTime are static, so their tests reset them themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.h"
#include "engine/fields.h"
#include "engine/scene.h"
#include "engine/services.h"

using namespace Orvek::Platform;

namespace {

// Shared by all probes, so it shows the order of calls between components, and it outlives a scene
// whose teardown is being checked.
std::vector<std::string> g_calls;

// Records every lifecycle call as "<name>.<call>".
class Probe : public Component {
 public:
  // Needed for copying: Instantiate refuses a component without a default constructor.
  Probe() = default;
  explicit Probe(std::string t) : tag(std::move(t)) {}
  std::string tag = "?";
  Ref<GameObject> other;
  Ref<Probe> peer;
  std::vector<Ref<GameObject>> list;
  int count = 0;
  // Left out of VisitFields on purpose of the copy test, which expects a copy to have no hook.
  std::function<void(Probe&)> onFrame;

  // What is named here is what Instantiate copies; references to objects inside the copied tree
  // are redirected to their copies.
  void VisitFields(FieldVisitor& v) override {
    Component::VisitFields(v);
    v.Field("tag", tag);
    v.Field("other", other);
    v.Field("peer", peer);
    v.Field("list", list);
    v.Field("count", count);
  }
  void Hit() { ++count; }
  void Add(int n) { count += n; }

 protected:
  void Log(const char* what) { g_calls.push_back(tag + "." + what); }
  void OnCreate() override { Log("create"); }
  void OnEnabled() override { Log("enable"); }
  void OnFirstFrame() override { Log("first"); }
  // Logs before running the hook, so a frame is on record even when the hook throws, and whatever
  // the hook logs comes after it.
  void OnFrame() override {
    Log("frame");
    if (onFrame) onFrame(*this);
  }
  void OnAfterFrame() override { Log("after"); }
  void OnDisabled() override { Log("disable"); }
  void OnDestroyed() override { Log("destroy"); }
  void OnAppPause(bool p) override { Log(p ? "pause" : "resume"); }
  void OnAppQuit() override { Log("quit"); }
};

// Makes Hit and Add callable by name, which EventList and InvokeMethod depend on. The type name
// given here also appears in the log when a call fails.
const ComponentRegistrar<Probe> kProbe("Probe", [](ComponentTypeBuilder<Probe>& t) {
  t.Method("Hit", &Probe::Hit);
  t.Method("Add", &Probe::Add);
});

// The tag goes in through the constructor: OnCreate runs inside AddComponent.
Probe* AddProbe(GameObject* o, std::string tag) { return o->AddComponent<Probe>(std::move(tag)); }

// Its scene is built before the test body runs, so objects created there have a scene to join.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  Scene scene;
};

}  // namespace

struct LifecycleCase {
  const char* name;
  std::function<void(Scene&)> act;
  std::vector<std::string> expected;
};

// Each case starts from a root "R" holding an inactive child "C" with probes c1, c2,
// and probe r on R, after one frame has run.
TEST_F(SceneTest, LifecycleOrder) {
  // C also has a child G with probe g, so the lists show parents coming before their children. The
  // inactive branch has had no calls when a case begins.
  const std::vector<LifecycleCase> cases = {
      {"activate runs every create before any enable",
       [](Scene& s) { s.Find("R/C")->SetActive(true); },
       {"c1.create", "c2.create", "g.create", "c1.enable", "c2.enable", "g.enable"}},
      {"a frame: first-frame calls, then frames, then after-frames",
       [](Scene& s) {
         s.Find("R/C")->SetActive(true);
         // Drops the create and enable calls, leaving only those of the step.
         g_calls.clear();
         s.Step();
       },
       {"c1.first", "c2.first", "g.first", "r.frame", "c1.frame", "c2.frame", "g.frame", "r.after",
        "c1.after", "c2.after", "g.after"}},
      {"deactivate disables, reactivate does not create again",
       [](Scene& s) {
         s.Find("R/C")->SetActive(true);
         s.Find("R/C")->SetActive(false);
         g_calls.clear();
         s.Find("R/C")->SetActive(true);
       },
       {"c1.enable", "c2.enable", "g.enable"}},
      {"destroy is deferred to the end of the step; disable before destroy",
       [](Scene& s) {
         s.Find("R/C")->SetActive(true);
         // Gets the first-frame calls out of the way before the log is cleared.
         s.Step();
         g_calls.clear();
         // The hook runs in r's frame, ahead of the frames of c1, c2 and g, which still take place
         // because the destruction waits for the end of the step.
         s.Find("R")->GetComponent<Probe>()->onFrame = [](Probe& p) {
           GameObject::Destroy(p.Object()->Find("C"));
           g_calls.push_back("destroy-called");
         };
         s.Step();
       },
       {"r.frame", "destroy-called", "c1.frame", "c2.frame", "g.frame", "r.after", "c1.after", "c2.after", "g.after",
        "c1.disable", "c2.disable", "g.disable", "c1.destroy", "c2.destroy", "g.destroy"}},
      {"never-activated components get no calls at destruction",
       [](Scene& s) {
         GameObject::Destroy(s.Find("R/C"));
         // Carries out the pending destruction without a step, so no frame calls can get into the
         // log.
         s.FlushDestroyed();
       },
       {}},
      {"a disabled component is created but not enabled, and skips frames",
       [](Scene& s) {
         // GetComponent returns the first of the two probes, c1. Creation depends on the object
         // being active, enabling on the component as well.
         s.Find("R/C")->GetComponent<Probe>()->SetEnabled(false);
         s.Find("R/C")->SetActive(true);
         s.Step();
       },
       {"c1.create", "c2.create", "g.create", "c2.enable", "g.enable", "c2.first", "g.first", "r.frame",
        "c2.frame", "g.frame", "r.after", "c2.after", "g.after"}},
      {"pause, resume and quit reach enabled active components only",
       [](Scene& s) {
         // C is still switched off, so r is the only probe that can be reached.
         s.Pause(true);
         s.Pause(false);
         s.Quit();
       },
       {"r.pause", "r.resume", "r.quit"}},
      {"moving under a switched-off parent disables, moving out creates and enables",
       [](Scene& s) {
         GameObject* r = s.Find("R");
         GameObject* g = s.Find("R/C/G");
         // Under R, G is active for the first time and g is created and enabled; going back under
         // C disables it. R is a root already, so the last call adds nothing to the log.
         g->SetParent(r);
         g->SetParent(s.Find("R/C"));
         r->SetParent(nullptr);
       },
       {"g.create", "g.enable", "g.disable"}},
      {"a component added during a frame starts in the next one",
       [](Scene& s) {
         s.Find("R")->GetComponent<Probe>()->onFrame = [](Probe& p) {
           p.onFrame = nullptr;
           AddProbe(p.Object(), "n");
         };
         // Here n is created and enabled at once, but gets neither a first-frame nor a frame call;
         // both come in the second step, the first-frame call ahead of r's frame.
         s.Step();
         s.Step();
       },
       {"r.frame", "n.create", "n.enable", "r.after", "n.first", "r.frame", "n.frame", "r.after", "n.after"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has a scene of its own, nested in the fixture's, which is the current one while it
    // lives.
    Scene s;
    GameObject* r = GameObject::Create("R");
    AddProbe(r, "r");
    GameObject* ch = GameObject::Create("C", r);
    // Switched off before the probes are added, otherwise adding them would create them at once.
    ch->SetActive(false);
    AddProbe(ch, "c1");
    AddProbe(ch, "c2");
    AddProbe(GameObject::Create("G", ch), "g");
    // Takes r through its first frame, so a case does not see r.first.
    s.Step();
    g_calls.clear();
    c.act(s);
    EXPECT_EQ(g_calls, c.expected);
  }
}

TEST_F(SceneTest, ReferencesReadNullAfterDeferredDestruction) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", a);
  Ref<GameObject> refB = b;
  Ref<Probe> probe = AddProbe(b, "b");
  // Only marks the object: references to it and to its child keep working until the step ends.
  GameObject::Destroy(a);
  EXPECT_EQ(refB.Get(), b) << "still there until the frame ends";
  EXPECT_TRUE(a->IsDestroying());
  scene.Step();
  EXPECT_EQ(refB, nullptr);
  // References to components turn null along with those to objects.
  EXPECT_EQ(probe, nullptr);
  // Using a null reference throws instead of touching a destroyed component.
  EXPECT_THROW(probe->Hit(), Orvek::Utility::InvalidOperationError);
  EXPECT_EQ(scene.RootCount(), 0u);

  // Destroying a single component leaves its object.
  GameObject* c = GameObject::Create("C");
  Ref<Probe> p1 = AddProbe(c, "p1");
  AddProbe(c, "p2");
  GameObject::Destroy(p1.Get());
  scene.Step();
  EXPECT_EQ(p1, nullptr);
  ASSERT_EQ(c->ComponentCount(), 1u);
  // The remaining component has moved up to index 0.
  EXPECT_EQ(static_cast<Probe*>(c->ComponentAt(0))->tag, "p2");
}

TEST_F(SceneTest, InstantiateRemapsReferencesIntoTheCopy) {
  GameObject* outside = GameObject::Create("Outside");
  GameObject* orig = GameObject::Create("T");
  GameObject* child = GameObject::Create("Child", orig);
  Probe* top = AddProbe(orig, "top");
  Probe* low = AddProbe(child, "low");
  top->other = child;  // inside: remapped
  top->peer = low;     // inside: remapped
  top->list = {Ref<GameObject>(outside), Ref<GameObject>(child)};
  low->other = outside;  // outside: kept
  low->peer = top;
  top->count = 7;
  child->SetLocalPosition({1, 2, 3});

  // The copy becomes a child of `outside`, the very object some fields refer to; being its parent
  // does not make it part of the copied tree.
  GameObject* copy = GameObject::Instantiate(*orig, outside);
  ASSERT_NE(copy, orig);
  // The name is taken over without a suffix.
  EXPECT_EQ(copy->Name(), "T");
  EXPECT_EQ(copy->Parent(), outside);
  GameObject* copyChild = copy->Find("Child");
  ASSERT_NE(copyChild, nullptr);
  EXPECT_EQ(copyChild->LocalPosition(), (Vec3{1, 2, 3}));
  auto* ctop = copy->GetComponent<Probe>();
  auto* clow = copyChild->GetComponent<Probe>();
  ASSERT_TRUE(ctop && clow);
  EXPECT_EQ(ctop->count, 7);
  EXPECT_EQ(ctop->other, copyChild);
  EXPECT_EQ(ctop->peer, clow);
  ASSERT_EQ(ctop->list.size(), 2u);
  EXPECT_EQ(ctop->list[0], outside);
  EXPECT_EQ(ctop->list[1], copyChild);
  EXPECT_EQ(clow->other, outside);
  // Links are remapped upwards as well: the child's copy points at the parent's copy, not at the
  // original.
  EXPECT_EQ(clow->peer, ctop);
  // Fields that are not described are not copied.
  top->onFrame = [](Probe&) {};
  EXPECT_FALSE(GameObject::Instantiate(*orig)->GetComponent<Probe>()->onFrame);
}

TEST_F(SceneTest, PrototypesAreNeverCalledAndCopiesAreCreated) {
  // A detached object belongs to no scene, so neither a step nor AddComponent leads to lifecycle
  // calls on it.
  auto proto = GameObject::CreateDetached("P");
  Probe* p = proto->AddComponent<Probe>();
  p->tag = "p";
  // The prototype takes over the detached child, which is then configured through the returned
  // object.
  proto->AdoptDetached(GameObject::CreateDetached("Q"))->AddComponent<Probe>()->tag = "q";
  EXPECT_FALSE(proto->ActiveInHierarchy());
  scene.Step();
  EXPECT_TRUE(g_calls.empty());
  GameObject::Instantiate(*proto);
  // The log says p.create and not ?.create, so the fields were already copied when OnCreate ran.
  // Creates again come before enables across the whole copied tree.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.create", "q.create", "p.enable", "q.enable"}));
}

TEST_F(SceneTest, HierarchyFindSiblingsAndParenting) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root);
  GameObject* b = GameObject::Create("B", root);
  GameObject* c = GameObject::Create("C", root);
  GameObject* mt = GameObject::Create("MT02", a);
  GameObject* cell = GameObject::Create("C13", mt);
  EXPECT_EQ(root->Find("A/MT02/C13"), cell);
  EXPECT_EQ(a->Find("MT02/C13"), cell);
  // An empty path means the object itself, but an empty part within a path, from a trailing or
  // doubled slash, matches nothing.
  EXPECT_EQ(root->Find(""), root);
  EXPECT_EQ(root->Find("A/"), nullptr);
  EXPECT_EQ(root->Find("A//MT02"), nullptr);
  EXPECT_EQ(root->Find("Missing"), nullptr);
  EXPECT_EQ(cell->Path(), "Root/A/MT02/C13");
  EXPECT_EQ(cell->PathFrom(a), "MT02/C13");

  // The order becomes C, A, B, which puts A at index 1.
  c->SetSiblingIndex(0);
  EXPECT_EQ(root->Child(0), c);
  EXPECT_EQ(a->SiblingIndex(), 1);
  // An index past the end is limited to the last place, giving C, B, A, while reading a child past
  // the end throws.
  a->SetSiblingIndex(99);
  EXPECT_EQ(root->Child(2), a);
  EXPECT_THROW(root->Child(3), Orvek::Utility::IndexOutOfRangeError);

  // An object may go neither below its own descendant nor below itself, as either would close a
  // loop.
  EXPECT_THROW(a->SetParent(cell), Orvek::Utility::InvalidOperationError);
  EXPECT_THROW(a->SetParent(a), Orvek::Utility::InvalidOperationError);

  // Keep world placement vs keep local placement.
  b->SetLocalPosition({10, 0, 0});
  b->SetLocalScale({2, 2, 2});
  GameObject* w = GameObject::Create("W", c);
  w->SetLocalPosition({1, 1, 0});
  const Vec3 world = w->WorldPosition();
  // Keeping the world placement recomputes the local one: (1 - 10) / 2 is -4.5, and a world scale
  // of 1 under a parent scaled by 2 becomes 0.5.
  w->SetParent(b, true);
  EXPECT_NEAR(w->WorldPosition().x, world.x, 1e-5);
  EXPECT_NEAR(w->WorldPosition().y, world.y, 1e-5);
  EXPECT_NEAR(w->LocalPosition().x, -4.5f, 1e-5);
  EXPECT_NEAR(w->LocalScale().x, 0.5f, 1e-5);
  // Without keeping the world placement the local numbers stay as they are, so the object moves in
  // the world.
  w->SetParent(c, false);
  EXPECT_NEAR(w->LocalPosition().x, -4.5f, 1e-5);

  // Rotation propagates into the world matrix of descendants.
  c->SetLocalRotation(QuatFromEuler({0, 0, 90}));
  // The local position is (-4.5, 0.5) by now, so a quarter turn of the parent takes it to (-0.5,
  // -4.5).
  const Vec3 p = w->WorldPosition();
  EXPECT_NEAR(p.x, -0.5f, 1e-4);  // (x, y) turns to (-y, x)
  EXPECT_NEAR(p.y, -4.5f, 1e-4);
}

TEST_F(SceneTest, ActiveStateAndComponentLookups) {
  GameObject* root = GameObject::Create("Root");
  GameObject* mid = GameObject::Create("Mid", root);
  GameObject* leaf = GameObject::Create("Leaf", mid);
  Probe* rp = AddProbe(root, "r");
  Probe* lp = AddProbe(leaf, "l");
  // The leaf's own flag stays on; it is inactive only because its parent is.
  mid->SetActive(false);
  EXPECT_TRUE(leaf->ActiveSelf());
  EXPECT_FALSE(leaf->ActiveInHierarchy());
  EXPECT_FALSE(lp->IsActiveAndEnabled());
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), rp);
  // Unless inactive objects are asked for, a search starting at a switched-off object finds
  // nothing, even on the object itself.
  EXPECT_EQ(mid->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_EQ(mid->GetComponentInChildren<Probe>(true), lp);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
  // The leaf and its parent are both inactive, so the search goes on up to the root. With the flag
  // set it stops at the leaf, as the search includes the object it starts from.
  EXPECT_EQ(leaf->GetComponentInParent<Probe>(), rp) << "inactive objects are passed over";
  EXPECT_EQ(leaf->GetComponentInParent<Probe>(true), lp);
  EXPECT_EQ(lp->GetComponent<Probe>(), lp);
  mid->SetActive(true);
  EXPECT_EQ(leaf->GetComponentInParent<Probe>(), lp);
}

TEST_F(SceneTest, HandlersBoundByNameWithArgumentKinds) {
  GameObject* o = GameObject::Create("O");
  Probe* p = AddProbe(o, "p");
  EventList ev;
  ev.calls.push_back({p, "Hit", {}});
  CallArg five;
  five.kind = CallArg::Kind::Int;
  five.intValue = 5;
  // Hit adds 1 and Add adds 5, so one Invoke brings the count to 6.
  ev.calls.push_back({p, "Add", five});
  int listened = 0;
  ev.AddListener([&] { ++listened; });
  ev.Invoke(o);
  EXPECT_EQ(p->count, 6);
  EXPECT_EQ(listened, 1);

  // Created after the first Invoke, so it gathers just the messages of the failures below.
  Orvek::Utility::CapturingLogSink log;
  EXPECT_FALSE(InvokeMethod(*p, "Add", CallArg{}));  // wrong argument kind
  EXPECT_FALSE(InvokeMethod(*p, "Nope", CallArg{}));
  ev.calls.push_back({nullptr, "Hit", {}});
  ev.Invoke(o);  // a call without target is skipped
  EXPECT_EQ(p->count, 12);
  // One entry each for the wrong argument kind, the unknown name and the missing target. The
  // failures left the count alone, and the second Invoke still ran its two good calls, taking it
  // from 6 to 12.
  EXPECT_EQ(log.Entries().size(), 3u);
}

TEST_F(SceneTest, ThrowingComponentIsLoggedAndTheFrameGoesOn) {
  Orvek::Utility::CapturingLogSink log;
  GameObject* o = GameObject::Create("O");
  Probe* bad = AddProbe(o, "bad");
  AddProbe(o, "good");
  // The throwing probe comes first on the object, so the good one is reached only if the frame
  // survives the exception.
  bad->onFrame = [](Probe&) { throw std::runtime_error("boom"); };
  scene.Step();
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "good.frame"), g_calls.end());
  ASSERT_EQ(log.Entries().size(), 1u);
  // The message names the call, the registered type, the object and the exception's text.
  EXPECT_EQ(log.Entries()[0].second, "OnFrame of Probe on \"O\" failed: boom");
}

TEST(AnimationCurveTest, HermiteBetweenKeysAndFlatOutside) {
  const AnimationCurve line = AnimationCurve::Linear01();
  for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) EXPECT_NEAR(line.Evaluate(t), t, 1e-6) << t;
  // Outside its keys a curve holds the value of the nearest one.
  EXPECT_EQ(line.Evaluate(-1), 0);
  EXPECT_EQ(line.Evaluate(3), 1);
  // Flat tangents give smoothstep.
  const AnimationCurve ease({{0, 0, 0, 0}, {2, 10, 0, 0}});
  // Time 0.5 is a quarter of the way to the key at 2, and smoothstep of 0.25 is 0.1875 - 0.03125 =
  // 0.15625, so the curve gives 1.5625.
  EXPECT_NEAR(ease.Evaluate(0.5f), 10 * (3 * 0.0625f - 2 * 0.015625f), 1e-5);
  // A curve without keys evaluates to 0.
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0);
}

TEST(FrameTimeTest, ScaledAndUnscaled) {
  FrameTime::Reset();
  FrameTime::SetScale(0.5f);
  // The scale set beforehand halves the 0.1 s for Delta, while the unscaled value keeps it.
  FrameTime::BeginFrame(0.1f);
  EXPECT_FLOAT_EQ(FrameTime::Delta(), 0.05f);
  EXPECT_FLOAT_EQ(FrameTime::UnscaledDelta(), 0.1f);
  FrameTime::BeginFrame(0.2f);
  // Real time adds up unscaled frames, 0.1 + 0.2, whatever the scale.
  EXPECT_NEAR(FrameTime::RealTime(), 0.3, 1e-6);
  // A negative scale counts as 0 and takes effect in the current frame, so time never runs
  // backwards.
  FrameTime::SetScale(-1);
  EXPECT_EQ(FrameTime::Delta(), 0);
  // The scale is static and would otherwise slow down later tests.
  FrameTime::Reset();
}

TEST(KeysTest, KeyDownLastsOneFrame) {
  Keys::Clear();
  Keys::Press(KeyCode::Escape);
  EXPECT_FALSE(Keys::WentDown(27)) << "pressed keys become current at the next frame";
  Keys::BeginFrame();
  EXPECT_TRUE(Keys::WentDown(27));
  // The next frame drops the key although no release was reported.
  Keys::BeginFrame();
  EXPECT_FALSE(Keys::WentDown(27));
}

// Typed faster than frames come ("2-24..."): each frame takes the presses in order up
// to the first key pressed again, the rest go down in the frames after, which the frame
// leaving some over asks for at once; a held arrow's piled-up repeats wait only once.
TEST(KeysTest, PressesFasterThanFramesKeepTheirOrderAndLoseNone) {
  Keys::Clear();
  // Throws away a wake request left by earlier code, which the first check in the loop would
  // otherwise pick up.
  Wake::TakeNext();
  // Frame 0 takes the first 2 and stops at the second; frame 1 takes 2 and 4 and stops at the last
  // 2; frame 2 takes that one, and frame 3 has nothing.
  for (int code : {int{'2'}, int{'2'}, int{'4'}, int{'2'}}) Keys::Press(code);
  const std::vector<std::vector<int>> frames = {{'2'}, {'2', '4'}, {'2'}, {}};
  for (std::size_t f = 0; f < frames.size(); ++f) {
    Keys::BeginFrame();
    EXPECT_EQ(Keys::Pressed(), frames[f]) << "frame " << f;
    EXPECT_EQ(Keys::WentDown('4'), f == 1) << "frame " << f;
    // A wake after 0 seconds is asked for while presses are waiting, which is so after frames 0
    // and 1.
    EXPECT_EQ(Wake::TakeNext() == 0.0f, f < 2) << "frame " << f;
  }
  for (int code : {int{'z'}, int{'a'}, int{'2'}}) Keys::Press(code);
  Keys::BeginFrame();
  // Different keys share one frame and keep the order of typing, not of their codes.
  EXPECT_EQ(Keys::Pressed(), (std::vector<int>{'z', 'a', '2'}));
  for (int i = 0; i < 30; ++i) Keys::Press(KeyCode::Right);
  int moves = 0;
  for (int f = 0; f < 5; ++f) {
    Keys::BeginFrame();
    moves += Keys::WentDown(KeyCode::Right);
  }
  // Of the 30 presses one goes down at once and one waits for the next frame; the rest are
  // dropped, so the movement stops soon after the key is let go.
  EXPECT_EQ(moves, 2);
  Keys::Clear();
  Wake::TakeNext();
}

TEST(KeysTest, BackendsShareTheCodesModifiersAndRepeats) {
  namespace K = KeyCode;
  // In general the code is the key combined with its modifier bits. The rows with Escape and
  // Question are the exceptions, and key 0 stays 0 so that a modifier alone does not count as a
  // key.
  const struct {
    int key, modifiers, code;
  } cases[] = {
      {'z', K::Ctrl, 'z' | K::Ctrl},
      {'h', K::Shift, 'h' | K::Shift},
      {K::Up, K::Shift | K::Alt, K::Up | K::Shift | K::Alt},
      {K::Escape, K::Ctrl | K::Shift, K::Escape},  // the back key whatever is held
      {K::Question, K::Shift, K::Question},        // typed with Shift on most layouts
      {K::Question, K::Ctrl | K::Shift, K::Question | K::Ctrl},
      {0, K::Ctrl, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Keys::Code(c.key, c.modifiers), c.code) << c.key << " " << c.modifiers;
  EXPECT_TRUE(Keys::Repeats(K::Left));
  // The modifiers are disregarded when deciding whether a key repeats.
  EXPECT_TRUE(Keys::Repeats(K::Down | K::Shift));
  EXPECT_FALSE(Keys::Repeats('x'));
  EXPECT_FALSE(Keys::Repeats(K::Space));
}

TEST(KeysTest, WantedAreTheKeysAScreenAskedFor) {
  Keys::Clear();
  EXPECT_FALSE(Keys::Wanted('x'));
  // Asking is what marks the key as wanted, even when the answer is no, so the check above has to
  // come first.
  EXPECT_FALSE(Keys::WentDown('x'));
  EXPECT_TRUE(Keys::Wanted('x'));
  EXPECT_FALSE(Keys::Wanted('x' | KeyCode::Ctrl)) << "a chord of it is another key";
  Keys::Clear();
  // Clear forgets the wanted keys along with the presses.
  EXPECT_FALSE(Keys::Wanted('x'));
}

namespace {
int g_loadHookRuns = 0;
// Registered during static initialization, before any scene exists.
const LoadHook kCountLoads([] { ++g_loadHookRuns; });
}  // namespace

TEST(LoadHookTest, RunsOnceWhenTheApplicationLoads) {
  { Scene first; }
  Scene second;
  second.Step();
  // The count covers the whole process: two scenes here, and any from earlier tests, still make a
  // single run.
  EXPECT_EQ(g_loadHookRuns, 1);
}

namespace {
// Has no default constructor, so it can be added by code but never copied.
class Pinned : public Component {
 public:
  explicit Pinned(int) {}
};
}  // namespace

TEST_F(SceneTest, CopiesKeepWorldPlacementOnRequestAndRefuseUncopyableComponents) {
  GameObject* a = GameObject::Create("A");
  a->SetLocalPosition({5, 0, 0});
  GameObject* b = GameObject::Create("B");
  b->SetLocalPosition({1, 2, 0});
  // With the flag the copy stays at (1, 2, 0) in the world. Without it the same numbers are local
  // to A, whose offset of 5 makes x 6.
  EXPECT_EQ(GameObject::Instantiate(*b, a, true)->WorldPosition(), (Vec3{1, 2, 0}));
  EXPECT_EQ(GameObject::Instantiate(*b, a, false)->WorldPosition(), (Vec3{6, 2, 0}));

  // The component that cannot be copied sits on a child, so the refusal has to work below the top
  // of the copied tree too.
  GameObject::Create("P", b)->AddComponent<Pinned>(1);
  // Counted before the attempt, so a half-made copy left among the roots would show.
  const std::size_t roots = scene.RootCount();
  EXPECT_THROW(GameObject::Instantiate(*b), Orvek::Utility::InvalidOperationError);
  EXPECT_EQ(scene.RootCount(), roots) << "a failed copy leaves nothing behind";
}

TEST_F(SceneTest, SceneTeardownDisablesThenDestroysEverything) {
  {
    Scene inner;
    GameObject* r = GameObject::Create("R");
    AddProbe(r, "r");
    AddProbe(GameObject::Create("C", r), "c");
    // Cleared while the inner scene is alive, so the log holds only what its destructor causes at
    // the closing brace.
    g_calls.clear();
  }
  // The whole tree is disabled before anything in it is destroyed, parents first in both passes.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.disable", "c.disable", "r.destroy", "c.destroy"}));
  // The outer scene becomes current again once the nested one is gone.
  EXPECT_EQ(Scene::Current(), &scene);
}
