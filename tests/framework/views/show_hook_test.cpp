// OnShow: once per stack entry, at the first moment the view is in its stack and
// enabled, whichever of entry, enabling and first frame comes last.
#include <stdexcept>

#include "framework/root_view_controller_manager.h"
#include "framework_fixture.h"

namespace FrameworkTest {
namespace {

using Utility::LogLevel;

// Records "show" with the argument "x" it sees; throws when told to.
class ShowView : public RecView {
 public:
  bool throwOnShow = false;

  void OnShow() override {
    const JsonValue* x = Args() ? Args()->Find("x") : nullptr;
    Rec("show " + (x && x->IsString() ? x->AsString() : std::string("-")));
    if (throwOnShow) throw std::runtime_error("boom");
  }
  void VisitFields(Platform::FieldVisitor& v) override {
    RecView::VisitFields(v);
    v.Field("throwOnShow", throwOnShow);
  }
};

const Platform::ComponentRegistrar<ShowView> kShowViewType("ShowView", [](Platform::ComponentTypeBuilder<ShowView>& t) {
  t.Base<RecView>();
});

class ShowHookTest : public Fixture {
 protected:
  static void DefineShow(const std::string& name, const std::string& extra = "") {
    DefineRaw("Prefabs/Menu/" + name,
              R"({"name":")" + name + R"(","components":[{"type":"ShowView")" + (extra.empty() ? "" : "," + extra) + "}]}");
  }
  static ViewArgs X(const std::string& value) {
    JsonObject args;
    args.Add("x", value);
    return args;
  }
  // A view made by hand under the root, outside any stack.
  ShowView* Loose(const std::string& name, bool active) {
    GameObject* o = GameObject::Create(name, rootObject);
    o->SetActive(active);
    return o->AddComponent<ShowView>();
  }
  // Only the "show" entries of the journal.
  std::vector<std::string> Shows() {
    std::vector<std::string> out;
    for (const auto& e : Take())
      if (e.find(":show") != std::string::npos) out.push_back(e);
    return out;
  }
};

// A request's view is enabled before it has its arguments and a stack, then switched
// off: it is shown when its transition switches it on, before the transition starts.
TEST_F(ShowHookTest, ARequestShowsItsViewOnceAsItsTransitionSwitchesItOn) {
  DefineShow("A");
  DefineShow("B");
  root->PushChildViewController("A", X("1"));
  EXPECT_EQ(Take(), (std::vector<std::string>{"A:entry", "A:nested 1 -"}));
  engine.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"A:show 1", "A:start Push", "A:end Push", "A:focus 1"}));

  // Covered and uncovered, switched off and on: shown already.
  Open(root, "B");
  root->PopChildViewController();
  engine.Step();
  auto* a = View("A");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->Object()->ActiveSelf());
  a->SetEnabled(false);
  a->SetEnabled(true);
  a->Object()->SetActive(false);
  a->Object()->SetActive(true);
  engine.Step();
  EXPECT_EQ(Shows(), (std::vector<std::string>{"B:show -"}));

  root->SwapTopChildViewController("B", X("2"));
  EXPECT_EQ(Shows(), (std::vector<std::string>{}));
  engine.Step();
  EXPECT_EQ(Shows(), (std::vector<std::string>{"B:show 2"}));
}

// Whatever came first, the view is shown at the moment the last of "in the stack" and
// "enabled" becomes true, with the arguments it has by then.
TEST_F(ShowHookTest, TheLastOfEntryAndEnablingShowsTheView) {
  struct Case {
    const char* what;
    bool activeAtEntry;
    bool firstFrameBeforeEntry;
    bool argsAfterEntry;
  };
  const Case cases[] = {
      {"enabled, then entry", true, false, false},
      {"enabled and past its first frame, then entry", true, true, false},
      {"entry while off, arguments, then switched on", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShowView* v = Loose("V", c.activeAtEntry);
    if (c.firstFrameBeforeEntry) engine.Step();
    if (!c.argsAfterEntry) v->SetArgs(X("1"));
    ASSERT_TRUE(root->InsertViewStack(v));
    if (c.argsAfterEntry) v->SetArgs(X("1"));
    EXPECT_EQ(Shows(), c.activeAtEntry ? std::vector<std::string>{"V:show 1"} : std::vector<std::string>{});
    v->Object()->SetActive(true);
    engine.Step();
    engine.Step();
    EXPECT_EQ(Shows(), c.activeAtEntry ? std::vector<std::string>{} : std::vector<std::string>{"V:show 1"});
    root->RemoveViewController(v);
    root->RemoveViewStack(v);
    engine.Step();
    Take();
  }

  // A disabled component on an active object waits for its own enabling.
  ShowView* v = Loose("W", true);
  v->SetEnabled(false);
  root->InsertViewStack(v);
  engine.Step();
  EXPECT_EQ(Shows(), (std::vector<std::string>{}));
  v->SetEnabled(true);
  EXPECT_EQ(Shows(), (std::vector<std::string>{"W:show -"}));
}

TEST_F(ShowHookTest, EveryEntryIntoAStackShowsOnceMore) {
  ShowView* v = Loose("V", true);
  root->InsertViewStack(v);
  EXPECT_EQ(Shows(), (std::vector<std::string>{"V:show -"}));
  // Out of the stack: neither switching on nor a frame shows it.
  root->RemoveViewStack(v);
  v->Object()->SetActive(false);
  v->Object()->SetActive(true);
  engine.Step();
  EXPECT_EQ(Shows(), (std::vector<std::string>{}));
  root->InsertViewStack(v);
  engine.Step();
  EXPECT_EQ(Shows(), (std::vector<std::string>{"V:show -"}));
}

// Screens placed in the scene are adopted by the root before their first frame: the
// adoption shows them, their own first frame in the same step does not again.
TEST_F(ShowHookTest, ARootShowsTheScreensItAdoptsOnce) {
  GameObject* top = GameObject::Create("Top");
  top->AddComponent<RootViewControllerManager>();
  GameObject::Create("Placed", top)->AddComponent<ShowView>();
  engine.Step();
  engine.Step();
  EXPECT_EQ(Shows(), (std::vector<std::string>{"Placed:show -"}));
}

// The manager shows views in the middle of its own steps: a throwing OnShow is logged
// and the request still plays out and gives the input back.
TEST_F(ShowHookTest, AThrowingShowIsLoggedAndTheRequestGoesOn) {
  DefineShow("T", R"("throwOnShow":true)");
  root->PushChildViewController("T");
  EXPECT_FALSE(ViewControllerManager::IsEventSystemEnabled());
  engine.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"T:entry", "T:nested 1 -", "T:show -", "T:start Push", "T:end Push", "T:focus 1"}));
  EXPECT_TRUE(ViewControllerManager::IsEventSystemEnabled());
  EXPECT_EQ(logs.Texts(LogLevel::Error), (std::vector<std::string>{"OnShow of ShowView on \"T\" failed: boom"}));

  logs.Clear();
  ShowView* v = Loose("U", true);
  v->throwOnShow = true;
  EXPECT_TRUE(root->InsertViewStack(v));
  EXPECT_EQ(root->GetStackTopViewController(), v);
  EXPECT_EQ(logs.Texts(LogLevel::Error), (std::vector<std::string>{"OnShow of ShowView on \"U\" failed: boom"}));
}

}  // namespace
}  // namespace FrameworkTest
