// Menu command URLs against a manager named "Main" holding two full screens A and B.
#include "framework/menu_url_scheme.h"

#include <algorithm>

#include "commands/url_scheme.h"
#include "framework_fixture.h"

namespace FrameworkTest {
namespace {

using Strings = std::vector<std::string>;
using Utility::ContextRef;
using Utility::LogLevel;
using Utility::UrlScheme;

// Fixture whose root manager answers to the name "Main" and starts each test with the stack A, B,
// so B is the top screen and index 0 is A. C is defined but not opened, which leaves it free to be
// pushed or swapped in.
class MenuTest : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    MenuUrlScheme::AddUrlScheme();
    root->SetManagerName("Main");
    Define("A");
    Define("B");
    Define("C");
    a = Open(root, "A");
    b = Open(root, "B");
    // Drains the journal, so the hook calls from opening A and B don't show up in a test's own
    // expectations.
    Take();
  }
  void TearDown() override {
    // Undoes SetUp in reverse order: the manager gives up its name first, then the base fixture is
    // torn down.
    root->SetManagerName("");
    Fixture::TearDown();
  }
  // These point at the screens currently open. Commands assigns them again for each case, because
  // clearing the stack removes the earlier pair.
  RecView* a = nullptr;
  RecView* b = nullptr;
};

// Selects what is passed to Open as the sender: nothing, A's game object, an object parented under
// A, or the B component itself. A command without a target finds its screen through this context.
enum class Ctx { None, AObject, AChild, BScreen };

// Runs each URL against a fresh A, B stack. Hook calls and errors are compared right after Open,
// the stack after three more frames.
TEST_F(MenuTest, Commands) {
  struct Case {
    const char* url;
    Ctx context;
    Strings stack;  // after the transitions have played out
    Strings calls;  // hook calls made by the command itself
    // Compared with the whole list of logged errors, so an empty list demands that nothing was
    // logged.
    Strings errors;
  };
  const std::string pushFailed =
      "PushChildViewController : failed newVC != null && null != (transDisp.view = "
      "newVC.GetComponent<ViewController>() as ViewController)";
  // After the command comes a manager name, or * for the context's manager, then optionally a
  // screen given by index, by name, or as - for the top. So "pop.*.-" sent from A removes B and
  // leaves A, and "hello.Main.0" reaches A. An index of 3, the word x or an unknown manager leaves
  // the stack as it was. With neither target nor context, push and hello do nothing and log no
  // error.
  const Case cases[] = {
      // The calling screen leaves even though it is not the top (B above it goes with it).
      {"menu://pop", Ctx::AObject, {}, {}, {}},
      {"menu://pop", Ctx::AChild, {}, {}, {}},
      {"menu://close", Ctx::BScreen, {"A"}, {}, {}},
      {"menu://pop.Main", Ctx::None, {"A"}, {}, {}},
      {"menu:pop.Main", Ctx::None, {"A"}, {}, {}},
      {"menu://pop.Main.3", Ctx::None, {"A", "B"}, {}, {}},
      {"menu://pop.Main.x", Ctx::None, {"A", "B"}, {}, {}},
      {"menu://pop.*.-", Ctx::AObject, {"A"}, {}, {}},
      {"menu://pop.Nobody", Ctx::AObject, {"A", "B"}, {}, {}},
      {"menu://push/C", Ctx::None, {"A", "B"}, {}, {}},
      {"menu://push/C", Ctx::BScreen, {"A", "B", "C"}, {}, {}},
      {"menu://push.Main/C?viewStyle=Modeless", Ctx::None, {"A", "B", "C"}, {"C:entry"}, {}},
      {"menu://push.Main/Missing", Ctx::None, {"A", "B"}, {}, {pushFailed}},
      {"menu://swap.Main/C", Ctx::None, {"A", "C"}, {}, {}},
      {"menu://swap.Main.B/C", Ctx::None, {"A", "C"}, {}, {}},
      {"menu://clear.Main/C", Ctx::None, {"C"}, {}, {}},
      {"menu://back.Main", Ctx::None, {"A"}, {}, {}},
      {"menu://hello?x=1", Ctx::BScreen, {"A", "B"}, {"B:message hello x=1"}, {}},
      {"menu://hello.Main.0", Ctx::None, {"A", "B"}, {"A:message hello"}, {}},
      {"menu://hello.Main", Ctx::None, {"A", "B"}, {}, {"OnMessage Unknown :hello"}},
      {"menu://result", Ctx::BScreen, {"A", "B"}, {"A:result B null", "B:result B null", "A:result B null"}, {}},
      {"menu://result.Main.0?ok=1", Ctx::None, {"A", "B"}, {"B:result A object", "A:result A object"}, {}},
      {"menu://hello", Ctx::None, {"A", "B"}, {}, {}},
      {"menu://.Main", Ctx::None, {"A", "B"}, {}, {}},
      {"menu://", Ctx::None, {"A", "B"}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " context " + std::to_string(static_cast<int>(c.context)));
    // Each case needs its own stack, since the previous command may have popped, swapped or
    // cleared screens.
    root->ForceClearViewControllerStack();
    a = Open(root, "A");
    b = Open(root, "B");
    GameObject* child = GameObject::Create("Label", a->Object());
    Take();
    // Forgets the errors of earlier cases; the failed push would otherwise be counted again in the
    // cases after it.
    logs.Clear();
    switch (c.context) {
      case Ctx::None: UrlScheme::Open(c.url); break;
      case Ctx::AObject: UrlScheme::Open(c.url, {}, ContextRef(a->Object())); break;
      case Ctx::AChild: UrlScheme::Open(c.url, {}, ContextRef(child)); break;
      case Ctx::BScreen: UrlScheme::Open(c.url, {}, ContextRef(b)); break;
    }
    // The expected calls appear in this order, one after the other.
    const Strings calls = Take();
    // The search wants one unbroken run but allows other entries before and after it, such as the
    // focus and nesting calls a push makes.
    if (!c.calls.empty()) {
      EXPECT_NE(std::search(calls.begin(), calls.end(), c.calls.begin(), c.calls.end()), calls.end())
          << ::testing::PrintToString(calls);
    } else {
      // A case that expects no calls rules out just messages and results. Focus, nesting and
      // removal entries are normal side effects of pop and push.
      EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                              [](const std::string& e) {
                                return e.find(":message") != std::string::npos ||
                                       e.find(":result") != std::string::npos;
                              }),
                0);
    }
    EXPECT_EQ(logs.Texts(LogLevel::Error), c.errors);
    engine.Steps(3);
    EXPECT_EQ(Names(root), c.stack);
  }
}

// The first move finds no Title in the stack and pushes one. The second finds it and swaps it, so
// the names stay the same while the instance changes.
TEST_F(MenuTest, MoveSwapsANamedScreenOrPushesIt) {
  Define("Title", VS::Full, "", "Game/Title");
  UrlScheme::Open("menu://move.Main/Game/Title");
  engine.Steps(2);
  EXPECT_EQ(Names(root), (Strings{"A", "B", "Title"}));
  ViewController* first = root->GetStackTopViewController();
  UrlScheme::Open("menu://move.Main/Game/Title");
  engine.Steps(2);
  EXPECT_EQ(Names(root), (Strings{"A", "B", "Title"}));
  EXPECT_NE(root->GetStackTopViewController(), first) << "a new copy";
  // The argument "name" picks the screen to replace (and names the new one).
  ViewController* oldB = root->FindViewController("B", false);
  UrlScheme::Open("menu://move.Main/C?name=B");
  engine.Steps(2);
  // C was loaded but goes by the name B. Title, which lay above the replaced screen, has left with
  // it.
  EXPECT_EQ(Names(root), (Strings{"A", "B"}));
  EXPECT_NE(root->GetStackTopViewController(), oldB);
}

// Without a query the option object serves as the arguments. With one, a separate object is built
// that holds the query's keys first and then the option's, here q and k.
TEST_F(MenuTest, AnOptionObjectBecomesOrJoinsTheArguments) {
  const JsonObject option{{"k", "v"}};
  UrlScheme::Open("menu://push.Main/C", JsonValue(option));
  ASSERT_EQ(NameOf(root->GetStackTopViewController()), "C");
  EXPECT_EQ(root->GetStackTopViewController()->Args(), option) << "the option object itself";
  // Lets the first push finish; a request made during a transition is queued, and the stack top
  // would still be C.
  engine.Steps(2);
  UrlScheme::Open("menu://push.Main/A?q=1", JsonValue(option));
  const ViewArgs& args = root->GetStackTopViewController()->Args();
  ASSERT_TRUE(args.has_value());
  EXPECT_NE(*args, option);
  EXPECT_EQ(args->Keys(), (Strings{"q", "k"}));
}

// Records each path it is asked for, so the test can count the calls, and knows a single path. A
// null result means it has no template for that path.
ViewTemplate CountingResolver(const std::string& path) {
  Journal().push_back("resolve " + path);
  return path == "Prefabs/Menu/Ghost" ? MemoryLoader::Store().at("Hidden/C") : nullptr;
}

TEST_F(MenuTest, TemplatesFallBackToResolvers) {
  Define("C", VS::Full, "", "Hidden/C");
  EXPECT_EQ(MenuUrlScheme::PathToPrefab("C"), MemoryLoader::Store().at("Prefabs/Menu/C"));
  MenuUrlScheme::SetFallbackPathToPrefab(&CountingResolver);
  // The second registration of the same function must not add another entry; the single "resolve"
  // line below proves it.
  MenuUrlScheme::SetFallbackPathToPrefab(&CountingResolver);
  Take();
  EXPECT_EQ(MenuUrlScheme::PathToPrefab("Ghost"), MemoryLoader::Store().at("Hidden/C"));
  EXPECT_EQ(Take(), (Strings{"resolve Prefabs/Menu/Ghost"})) << "registered once";
  EXPECT_EQ(MenuUrlScheme::PathToPrefab("Some/Where"), nullptr);
  EXPECT_TRUE(logs.Texts(LogLevel::Error).empty()) << "a lookup that may fail logs nothing";
}

// SplitMenuScheme takes the URL without its scheme and fills command, path, screen and manager.
// The path starts after the first slash and keeps later ones, so "swap.Main.-/Game/X" gives
// "Game/X".
TEST_F(MenuTest, ParsingTargets) {
  std::string command, path;
  ViewController* vc = nullptr;
  ViewControllerManager* vcm = nullptr;
  EXPECT_TRUE(MenuUrlScheme::SplitMenuScheme("swap.Main.-/Game/X", {}, command, path, vc, vcm));
  EXPECT_EQ(command, "swap");
  EXPECT_EQ(path, "Game/X");
  EXPECT_EQ(vc, b);
  EXPECT_EQ(vcm, root);
  EXPECT_TRUE(MenuUrlScheme::SplitMenuScheme("push", ContextRef(a), command, path, vc, vcm));
  EXPECT_EQ(vc, a);
  EXPECT_EQ(vcm, root);
  // The path is reset to empty rather than keeping "Game/X" from the call before.
  EXPECT_EQ(path, "");
  // An unknown screen name fails the split, and so does an empty command, as in "/x".
  EXPECT_FALSE(MenuUrlScheme::SplitMenuScheme("pop.Main.Nope", {}, command, path, vc, vcm));
  EXPECT_FALSE(MenuUrlScheme::SplitMenuScheme("/x", {}, command, path, vc, vcm));

  EXPECT_EQ(MenuUrlScheme::SplitViewController("Main.-", {}, false), b);
  EXPECT_EQ(MenuUrlScheme::SplitViewController("Main.A", {}, false), a);
  // The last argument decides whether a target naming just a manager may yield the manager itself;
  // with false the result is null.
  EXPECT_EQ(MenuUrlScheme::SplitViewController("Main", {}, true), root);
  EXPECT_EQ(MenuUrlScheme::SplitViewController("Main", {}, false), nullptr);
  EXPECT_EQ(MenuUrlScheme::SplitViewController("*.0", ContextRef(b->Object()), false), a);
  EXPECT_EQ(MenuUrlScheme::SplitViewController("Nope.0", {}, true), nullptr);
}

// Accepts one string or an array of strings and ignores null and plain numbers. The logged index
// is the position in the array, so skipping the 3 at index 1 leaves "four" with [2].
TEST_F(MenuTest, ResponseNotificatorOpensAndLogsEachUrl) {
  MenuUrlScheme::ResponseNotificator(JsonValue("https://one"));
  Utility::JsonArray list;
  list.Add(JsonValue("https://two"));
  list.Add(JsonValue(3));
  list.Add(JsonValue("https://four"));
  MenuUrlScheme::ResponseNotificator(JsonValue(list));
  MenuUrlScheme::ResponseNotificator(JsonValue());
  MenuUrlScheme::ResponseNotificator(JsonValue(5));
  EXPECT_EQ(engine.OpenedUrls(), (Strings{"https://one", "https://two", "https://four"}));
  EXPECT_EQ(logs.Texts(LogLevel::Information),
            (Strings{"ResponseNotificator:https://one", "ResponseNotificator[0]:https://two",
                     "ResponseNotificator[2]:https://four"}));
  EXPECT_EQ(MenuUrlScheme::NOTIFICATIONPATH, "Response.UrlScheme");
}

TEST_F(MenuTest, AnExistingMenuHandlerIsKept) {
  int calls = 0;
  // Replaces the handler that SetUp installed. It captures a local by reference, so it has to be
  // replaced again before the test returns.
  UrlScheme::AddScheme("menu", [&calls](const std::string&, const JsonValue&, ContextRef) { ++calls; });
  MenuUrlScheme::AddUrlScheme();
  UrlScheme::Open("menu://pop.Main");
  UrlScheme::AddScheme("menu", &MenuUrlScheme::MenuHandler);
  EXPECT_EQ(calls, 1);
  // Both screens are still there, so the pop reached the counting handler and not the menu's own.
  EXPECT_EQ(root->GetStackCount(), 2);
}

}  // namespace
}  // namespace FrameworkTest
