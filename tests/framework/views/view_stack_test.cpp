// The screen base, stack membership, templates, queries, results, back and names.
#include "commands/url_scheme.h"
#include "engine/ui.h"
#include "framework_fixture.h"

namespace FrameworkTest {
namespace {

using Utility::LogLevel;

// Checks a manager's view stack by its visible effects. A test registers templates with Define or
// DefineRaw, opens them under a manager with Open or PushChildViewController, and then reads the
// list through Names, the captured log, and the calls that RecView screens recorded through Take.
// Take also empties the record, so a bare Take() throws away what the setup produced before the
// calls under test. List changes show at once but a leaving view lives on until its transition
// ends, so the place of each engine.Step() matters: checks before it see a transition still
// running, checks after it see the settled stack.
class ViewStackTest : public Fixture {};

TEST_F(ViewStackTest, DefaultsAndVisibleTransitions) {
  auto* v = GameObject::Create("Plain")->AddComponent<ViewController>();
  EXPECT_EQ(v->viewStyle, VS::Full);
  EXPECT_TRUE(v->invalidInputTransiting);
  EXPECT_TRUE(v->parallelTransition);
  EXPECT_TRUE(v->Interactable());
  EXPECT_FALSE(v->Args().has_value());
  EXPECT_EQ(v->manager, nullptr);

  // The last row casts 42, which the table expects to count as not visible like the leaving and
  // covered kinds, so an unexpected value must not fall through to true.
  const std::pair<TT, bool> visible[] = {
      {TT::Push, true},   {TT::Pop, false},     {TT::Uncover, true}, {TT::Cover, false},
      {TT::SwapIn, true}, {TT::SwapOut, false}, {TT::Max, false},    {static_cast<TT>(42), false}};
  for (auto [t, expected] : visible) EXPECT_EQ(ViewController::IsVisibleTransition(t), expected) << static_cast<int>(t);
}

TEST_F(ViewStackTest, TemplatesPresetTheFieldsAndLoadingRegistersTheMenuScheme) {
  engine.Step();
  EXPECT_TRUE(Utility::UrlScheme::IsExistScheme("menu"));

  // Each preset differs from the default checked in DefaultsAndVisibleTransitions, so a field the
  // template loader ignored would show up here. "Deco" takes sibling index 0, which makes
  // firstSiblingIndex 1 observable: D1 must land after it.
  const char* def = R"({"name":"M","children":[{"name":"Deco"}],"components":[{"type":"ViewControllerManager",
    "viewStyle":"Modal","parallelTransition":false,"invalidInputTransiting":false,
    "singleModal":false,"firstSiblingIndex":1,"managerName":"Preset"}]})";
  auto* m = Platform::Templates::FromText(def, "M")->Instantiate()->GetComponent<ViewControllerManager>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->viewStyle, VS::Modal);
  EXPECT_FALSE(m->parallelTransition);
  EXPECT_FALSE(m->invalidInputTransiting);
  // The name is already registered when Instantiate returns; no frame is stepped in between.
  EXPECT_EQ(ViewControllerManager::GetViewControllerManagerWithName("Preset"), m);
  Define("D1", VS::Modal);
  Define("D2", VS::Modal);
  Open(m, "D1");
  EXPECT_EQ(m->GetStackTopViewController()->Object()->SiblingIndex(), 1);
  // transHide is read straight after this push, before another frame runs. With singleModal false,
  // D2 must not pick D1 as a view to hide.
  m->PushChildViewController("D2");
  EXPECT_EQ(m->transHide.view(), nullptr) << "several dialogs may stay visible";
  // The name lookup is static and outlives the test, so the manager gives up "Preset" here.
  // Renaming drops the old entry, as ManagerNamesLastCreatedWins checks.
  m->SetManagerName("");
}

TEST_F(ViewStackTest, InteractableReachesTheWidgetGroupWhenThereIsOne) {
  // Without a WidgetGroup on the object the view has to remember the flag itself; the second half
  // checks that the same call is passed on to the group when one exists.
  auto* bare = GameObject::Create("Bare")->AddComponent<ViewController>();
  bare->SetInteractable(false);
  EXPECT_FALSE(bare->Interactable());

  GameObject* o = GameObject::Create("Grouped");
  auto* group = o->AddComponent<Platform::WidgetGroup>();
  auto* v = o->AddComponent<ViewController>();
  v->SetInteractable(false);
  EXPECT_FALSE(group->Interactable());
  v->SetInteractable(true);
  EXPECT_TRUE(group->Interactable());
}

TEST_F(ViewStackTest, RootManagerOfViewsAndManagers) {
  auto* plain = GameObject::Create("Plain")->AddComponent<ViewController>();
  EXPECT_EQ(plain->GetRootManager(), nullptr);
  EXPECT_EQ(root->GetRootManager(), root) << "a manager in no stack is its own root";
  root->manager = root;  // the root manager points at itself
  // The climb through the manager links has to end at a manager that links to itself; climbing
  // until null would never return.
  EXPECT_EQ(root->GetRootManager(), root);

  DefineRaw("Prefabs/Menu/Sub", R"({"name":"Sub","components":[{"type":"ViewControllerManager"}]})");
  Define("A");
  Open(root, "Sub");
  auto* sub = dynamic_cast<ViewControllerManager*>(root->GetStackTopViewController());
  ASSERT_NE(sub, nullptr);
  // A sits two levels down (root, Sub, A), so the answer must be the outermost manager and not A's
  // direct one.
  RecView* a = Open(sub, "A");
  EXPECT_EQ(a->GetRootManager(), root);
  EXPECT_EQ(sub->GetRootManager(), root);
}

TEST_F(ViewStackTest, MessagesAndPopsWithoutAManagerAreLogged) {
  auto* v = GameObject::Create("Plain")->AddComponent<ViewController>();
  EXPECT_FALSE(v->OnMessage("wave", std::nullopt));
  v->PopViewController();
  // Neither this call nor SendResult may log anything: the exact comparison below allows just the
  // error from OnMessage and the warning from PopViewController.
  EXPECT_EQ(v->OnBack(), BR::Pass);
  EXPECT_EQ(v->SendResult(JsonValue("x")), nullptr);
  EXPECT_EQ(logs.Entries(),
            (std::vector<std::pair<LogLevel, std::string>>{{LogLevel::Error, "OnMessage Unknown :wave"},
                                                           {LogLevel::Warning, "warning : null.PopViewController"}}));
}

TEST_F(ViewStackTest, DefaultBackOfALowerViewPopsTheTop) {
  Define("A");
  Define("B");
  Open(root, "A");
  Open(root, "B");
  auto* a = root->FindViewController("A", false);
  // RecView keeps the base OnBack.
  EXPECT_EQ(a->OnBack(), BR::Done);
  // B has left the list although no frame has run since the pop. Its transition is still going,
  // which is why root answers Pass on the next line and Done only after the step.
  EXPECT_EQ(Names(root), (std::vector<std::string>{"A"}));
  EXPECT_EQ(root->OnBack(), BR::Pass) << "a manager in transition passes without asking";
  engine.Step();
  EXPECT_EQ(root->OnBack(), BR::Done) << "the top view answers";
}

TEST_F(ViewStackTest, ManagerBackAsksFromTheTopUntilOneAnswers) {
  // In these templates a backAnswer of 1 acts as Pass and 2 as Stop. C and B pass the question
  // down, so A's 2 decides the first result; once A is set to 1 as well, nobody answers and the
  // manager itself returns Pass.
  Define("A", VS::Full, R"("backAnswer":2)");
  Define("B", VS::Modal, R"("backAnswer":1)");
  Define("C", VS::Modeless, R"("backAnswer":1)");
  Open(root, "A");
  Open(root, "B");
  Open(root, "C");
  Take();
  EXPECT_EQ(root->OnBack(), BR::Stop);
  EXPECT_EQ(Take(), (std::vector<std::string>{"C:back", "B:back", "A:back"}));
  View("A")->backAnswer = 1;
  EXPECT_EQ(root->OnBack(), BR::Pass);
  View("C")->SendBack();
  // Nothing was taken since the previous OnBack, so its three entries are still there and SendBack
  // adds three more.
  EXPECT_EQ(Take().size(), 6u) << "SendBack asks the root the same question";
}

TEST_F(ViewStackTest, LoadingTemplatesByPath) {
  // Both templates carry the name "Title" and differ only in path, so comparing the returned
  // pointers proves that the path selects the template. A bare name is looked up under
  // Prefabs/Menu/, as the error text below shows.
  auto title = Define("Title");
  auto game = Define("Title", VS::Full, "", "Game/Title");
  EXPECT_EQ(ViewControllerManager::LoadViewControllerPrefab("Title", true), title);
  EXPECT_EQ(ViewControllerManager::LoadViewControllerPrefab("Game/Title", true), game);
  // The second argument decides whether a miss is logged; the result is null either way.
  EXPECT_EQ(ViewControllerManager::LoadViewControllerPrefab("Nope", false), nullptr);
  EXPECT_TRUE(logs.Texts().empty());
  EXPECT_EQ(ViewControllerManager::LoadViewControllerPrefab("Nope", true), nullptr);
  EXPECT_EQ(logs.Texts(LogLevel::Error), (std::vector<std::string>{"Load Error!!:Prefabs/Menu/Nope"}));
}

TEST_F(ViewStackTest, CreationArgumentsSetStyleAndName) {
  auto t = Define("Dialog");
  struct Case {
    ViewArgs args;
    VS style;
    const char* name;
  };
  // Style names are matched with exact case, so "modal" leaves the view Full, and so does the
  // number 1. A name that is not a string is converted instead of ignored: 7 becomes "7".
  const Case cases[] = {
      {std::nullopt, VS::Full, "Dialog"},
      {JsonObject{{"viewStyle", "Modal"}}, VS::Modal, "Dialog"},
      {JsonObject{{"viewStyle", "Modeless"}, {"name", "Popup"}}, VS::Modeless, "Popup"},
      {JsonObject{{"viewStyle", "modal"}}, VS::Full, "Dialog"},
      {JsonObject{{"viewStyle", 1}, {"name", 7}}, VS::Full, "7"},
  };
  for (const auto& c : cases) {
    ViewController* v = root->CreateViewController(t, c.args);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->viewStyle, c.style);
    EXPECT_EQ(v->Object()->Name(), c.name);
    // Creation alone neither parents the object nor puts it on the stack, and Args hands back the
    // arguments as they were given, including the absent ones of the first row.
    EXPECT_EQ(v->Object()->Parent(), nullptr);
    EXPECT_EQ(v->Args(), c.args);
  }
  EXPECT_EQ(root->CreateViewController(nullptr, std::nullopt), nullptr);
  // A template that loads but has no view component gives null, just like a null template.
  auto noScreen = DefineRaw("Prefabs/Menu/Empty", R"({"name":"Empty"})");
  EXPECT_EQ(root->CreateViewController(noScreen, std::nullopt), nullptr);
}

TEST_F(ViewStackTest, NewViewsDrawJustAboveTheTopView) {
  // These two objects belong to no view. They take indices 0 and 1 first, so that A and B,
  // inserted at 0 and 1, push them up to 2 and 3.
  GameObject::Create("Backdrop", rootObject);
  GameObject::Create("Frame", rootObject);
  Define("A");
  Define("B");
  Define("C");
  // An empty stack places the first view at firstSiblingIndex (0).
  auto* a = Open(root, "A");
  EXPECT_EQ(a->Object()->SiblingIndex(), 0);
  auto* b = Open(root, "B");
  EXPECT_EQ(b->Object()->SiblingIndex(), 1);
  // A view wrapped in a holder object: the next one goes after the holder.
  GameObject* holder = GameObject::Create("Holder", rootObject);
  b->Object()->SetParent(holder, false);
  // Holder was appended at 4, behind A, B, Backdrop and Frame. Moving B into it closes the gap at
  // 1, which leaves A 0, Backdrop 1, Frame 2, Holder 3, so C must come at 4 and under rootObject,
  // not inside the holder.
  ASSERT_EQ(holder->SiblingIndex(), 3);
  auto* c = Open(root, "C");
  EXPECT_EQ(c->Object()->Parent(), rootObject);
  EXPECT_EQ(c->Object()->SiblingIndex(), 4);
}

TEST_F(ViewStackTest, QueriesOutOfRange) {
  Define("A");
  Define("B", VS::Modeless);
  EXPECT_EQ(root->GetStackTopViewController(), nullptr);
  EXPECT_EQ(root->GetStackBottomViewController(), nullptr);
  Open(root, "A");
  Open(root, "B");
  // With two views the valid indices are 0 and 1, so -1 and 2 test the first value outside on each
  // side.
  EXPECT_EQ(root->GetStackViewController(-1), nullptr);
  EXPECT_EQ(root->GetStackViewController(2), nullptr);
  EXPECT_EQ(NameOf(root->GetStackViewController(1)), "B");
  auto* elsewhere = GameObject::Create("X")->AddComponent<ViewController>();
  EXPECT_EQ(root->GetStackIndex(elsewhere), -1);
  EXPECT_EQ(root->FindViewController("Nope", false), nullptr);
  // With true as its second argument FindViewController skips views whose object is inactive; with
  // false it finds A all the same.
  root->GetStackViewController(0)->Object()->SetActive(false);
  EXPECT_EQ(root->FindViewController("A", true), nullptr);
  EXPECT_EQ(NameOf(root->FindViewController("A", false)), "A");
}

TEST_F(ViewStackTest, AScreenDestroyedBehindItsManagersBackLeavesTheStack) {
  Define("A");
  Define("B", VS::Modal);
  Open(root, "A");
  Open(root, "B");
  // The object is destroyed directly, without a pop, so the manager gets no request to remove B.
  // After one frame the list must have dropped it, and the pop that follows must still work, which
  // shows that no dead entry or unfinished transition blocks the stack.
  GameObject::Destroy(root->GetStackTopViewController()->Object());
  engine.Step();
  EXPECT_EQ(Names(root), (std::vector<std::string>{"A"}));
  root->PopChildViewController();
  engine.Step();
  EXPECT_EQ(root->GetStackCount(), 0);
}

TEST_F(ViewStackTest, FocusViewSkipsOverlaysAndPrefersNestedFocus) {
  Define("Overlay", VS::Modeless);
  Define("A");
  DefineRaw("Prefabs/Menu/Sub", R"({"name":"Sub","components":[{"type":"ViewControllerManager"}]})");
  Open(root, "Overlay");
  // A Modeless view never counts as the focus, so a stack holding just the overlay has none,
  // whichever flag is passed.
  EXPECT_EQ(root->GetFocusViewController(false), nullptr);
  EXPECT_EQ(root->GetFocusViewController(true), nullptr);
  Open(root, "Sub");
  auto* sub = dynamic_cast<ViewControllerManager*>(root->FindViewController("Sub", false));
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(root->GetFocusViewController(true), sub) << "an empty manager is itself the focus";
  Open(sub, "A");
  EXPECT_EQ(NameOf(root->GetFocusViewController(true)), "A");
  // The flag chooses the depth: true goes on into a nested manager and finds A, false stops at
  // root's own entry, which is Sub.
  EXPECT_EQ(root->GetFocusViewController(false), sub);
}

// Root: [Low(accepts "up"), Sub:[Inner(accepts "in"), Top]]
class ResultTest : public ViewStackTest {
 protected:
  // The base SetUp has to come first, since Define and Open work on what the fixture prepares. The
  // closing Take drops the entries made while opening, so each test starts with an empty record.
  void SetUp() override {
    ViewStackTest::SetUp();
    Define("Low", VS::Full, R"("accept":"up")");
    Define("Inner", VS::Full, R"("accept":"in")");
    Define("Top", VS::Modal);
    DefineRaw("Prefabs/Menu/Sub", R"({"name":"Sub","components":[{"type":"ViewControllerManager"}]})");
    Open(root, "Low");
    Open(root, "Sub");
    sub = dynamic_cast<ViewControllerManager*>(root->FindViewController("Sub", false));
    Open(sub, "Inner");
    top = Open(sub, "Top");
    Take();
  }
  ViewControllerManager* sub = nullptr;
  // Raw pointer into the stack. It dangles once a popped Top has finished its transition, so a
  // test that goes beyond that point has to hold a Ref.
  RecView* top = nullptr;
};

TEST_F(ResultTest, ResultsBubbleUpThroughNestedManagers) {
  // Inner lies directly beneath the sender and accepts "in", so the search ends after a single
  // question and the accepting view is returned.
  EXPECT_EQ(NameOf(top->SendResult(JsonValue("in"))), "Inner");
  EXPECT_EQ(Take(), (std::vector<std::string>{"Inner:result Top in"}));

  EXPECT_EQ(NameOf(top->SendResult(JsonValue("up"))), "Low");
  EXPECT_EQ(Take(), (std::vector<std::string>{
                        "Inner:result Top up",  // beneath the sender
                        "Top:result Top up",    // the sender's manager asks its whole stack
                        "Inner:result Top up",
                        "Low:result Top up",  // beneath the nested manager
                    }));

  // No view accepts "none", so the search runs through every level and ends in null.
  EXPECT_EQ(top->SendResult(JsonValue("none")), nullptr);
  EXPECT_EQ(sub->SendGlobalResult(top, JsonValue("in")), sub->FindViewController("Inner", false));
}

TEST_F(ResultTest, AViewStillLeavingSendsToItsManager) {
  // Popping takes Top off the list at once but leaves its manager link in place until the
  // transition ends; the two assertions below pin down that in-between state.
  top->PopViewController();
  ASSERT_EQ(sub->GetStackIndex(top), -1);
  ASSERT_EQ(top->manager, sub);
  Take();
  // Out of the list, so its manager's whole stack is asked and the manager answers.
  EXPECT_EQ(top->SendResult(JsonValue("in")), sub);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Inner:result Top in"}));
  // The Ref is made while the view still exists and turns null when it is destroyed, so the end of
  // its life can be checked without touching the raw pointer.
  const Platform::Ref<ViewController> leaving(top);
  engine.Step();
  EXPECT_EQ(leaving.Get(), nullptr) << "destroyed once its transition ended";
}

TEST_F(ViewStackTest, ManagerNamesLastCreatedWins) {
  const std::string def = R"({"name":"M","components":[{"type":"ViewControllerManager","managerName":"Main"}]})";
  auto t = Platform::Templates::FromText(def, "M");
  GameObject* first = t->Instantiate();
  GameObject* second = t->Instantiate();
  auto* m1 = first->GetComponent<ViewControllerManager>();
  auto* m2 = second->GetComponent<ViewControllerManager>();
  // A duplicate name is reported but not refused: the second manager takes the name over from the
  // first.
  EXPECT_EQ(logs.Texts(LogLevel::Error), (std::vector<std::string>{"Manager name conflict!! : Main"}));
  EXPECT_EQ(ViewControllerManager::GetViewControllerManagerWithName("Main"), m2);
  // The entry belongs to the second manager by now. Destroying the first must remove the name only
  // if it still owns it, or "Main" would be lost here.
  GameObject::Destroy(first);
  engine.Step();
  EXPECT_EQ(ViewControllerManager::GetViewControllerManagerWithName("Main"), m2);

  m2->SetManagerName("Other");
  EXPECT_EQ(ViewControllerManager::GetViewControllerManagerWithName("Main"), nullptr);
  EXPECT_EQ(ViewControllerManager::GetViewControllerManagerWithName("Other"), m2);
  EXPECT_EQ(m2->ManagerName(), "Other");
  GameObject::Destroy(second);
  // The destroyed manager is the current owner this time, so its name has to go too; otherwise the
  // lookup would return a dead object.
  engine.Step();
  EXPECT_EQ(ViewControllerManager::GetViewControllerManagerWithName("Other"), nullptr);
  (void)m1;
}

TEST_F(ViewStackTest, InstantiateSetupAdoptsPlacedViewsRecursively) {
  const char* scene = R"({"name":"Top","children":[
    {"name":"Deco"},
    {"name":"A","components":[{"type":"RecView"}]},
    {"name":"Sub","components":[{"type":"ViewControllerManager"}],"children":[
      {"name":"B","active":false,"components":[{"type":"RecView","viewStyle":"Modal"}]}]}],
    "components":[{"type":"ViewControllerManager"}]})";
  GameObject* top = Platform::Templates::FromText(scene, "scene")->Instantiate();
  auto* m = top->GetComponent<ViewControllerManager>();
  // Walks the objects already placed under the manager: Deco has no view component and is passed
  // over, A and Sub join the list in child order, and Sub in turn adopts B.
  m->InstantiateSetup();
  EXPECT_EQ(Names(m), (std::vector<std::string>{"A", "Sub"}));
  auto* sub = top->Find("Sub")->GetComponent<ViewControllerManager>();
  EXPECT_EQ(Names(sub), (std::vector<std::string>{"B"}));
  EXPECT_EQ(sub->manager, m);
  EXPECT_FALSE(top->Find("Sub/B")->ActiveSelf()) << "adopted views keep their state";
  EXPECT_EQ(m->focusView, -1);
  // B is recorded although its object is inactive. Sub has no entry because it is a plain manager
  // and not a recording view.
  EXPECT_EQ(Take(), (std::vector<std::string>{"A:entry", "B:entry"}));
  // Into an empty stack a view goes where the bottom view was (after "Deco").
  Define("C");
  m->AbordStack(0, m->GetStackCount());
  m->PushChildViewController("C");
  // Deco holds index 0 and A stood at 1 as the bottom view, so C has to come in at 1.
  EXPECT_EQ(top->Find("C")->SiblingIndex(), 1);
}

TEST_F(ViewStackTest, StackBroadcastReachesEveryViewOfTheTree) {
  Define("A", VS::Full, R"("frames":1)");
  DefineRaw("Prefabs/Menu/Sub", R"({"name":"Sub","components":[{"type":"ViewControllerManager"}]})");
  RecView* a = Open(root, "A");
  // Only A records broadcasts, so B's own notifications do not appear in the lists below.
  a->recordBroadcast = true;
  Open(root, "Sub");
  auto* sub = dynamic_cast<ViewControllerManager*>(root->FindViewController("Sub", false));
  Take();
  Define("B", VS::Modeless);
  sub->PushChildViewController("B");
  // A sits in root's stack while the change happens in Sub's, so the message has to cross
  // managers. Its text gives the manager, the view and "+" for a push or "-" for a pop.
  EXPECT_EQ(Take(), (std::vector<std::string>{"B:entry", "A:stack Sub B +"}));
  engine.Step();
  Take();
  sub->PopChildViewController();
  engine.Step();
  // The order is part of the contract: the "-" message goes out after the pop transition has ended
  // but before B is removed, so B still exists while listeners handle it.
  EXPECT_EQ(Take(), (std::vector<std::string>{"B:start Pop", "B:end Pop", "A:stack Sub B -", "B:remove"}));
}

}  // namespace
}  // namespace FrameworkTest
