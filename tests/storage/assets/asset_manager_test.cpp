/*
 * Tests how AssetManager turns a path and a wanted type into an asset, both at once and in the
 * background. Loaders are asked in order of priority, and the result is converted to the requested
 * kind or dropped as null. Background reads finish on tasks, but their callbacks arrive through
 * the main queue, so tests register actions first and then call Settle. The resource root,
 * template cache and loader list are process-wide; the fixture resets the first two, while added
 * loaders stay.
 */
#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/log.h"
#include "engine/templates.h"
#include "platform/resource_store.h"
#include "platform/tasks.h"
#include "storage/asset_manager.h"

using namespace Orvek::Utility;
using Orvek::Platform::Template;

namespace {

// The data folder is found next to this source: "a/b.cpp" gives "a/data". If the compiler was
// given a relative path, the tests must run from the directory that path starts at.
std::string DataDir() {
  const std::string f = __FILE__;
  return f.substr(0, f.rfind('/')) + "/data";
}

class AssetManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { Orvek::Platform::ResourceStore::SetResourceRoot(DataDir()); }
  void TearDown() override {
    Orvek::Platform::ResourceStore::SetResourceRoot({});
    Orvek::Platform::Templates::ClearCache();
  }
  // Lets background reads finish and delivers their completions, as a frame would.
  static void Settle() {
    // Waiting comes first, because finished reads are what put completions on the queue. The other
    // way round, the queue could be emptied before they arrive.
    Orvek::Platform::WaitForTasks();
    Orvek::Platform::MainQueue()->RunPending();
  }
};

// Serves "fake:" paths only, so the process-wide loader list stays harmless.
class FakeLoader : public AssetManager::IAssetLoader {
 public:
  // The call log is held by reference, so Load may be used only while the caller's vector is
  // alive.
  FakeLoader(std::vector<int>& log, int id, AssetObject result) : log_(log), id_(id), result_(std::move(result)) {}
  bool IsSupported(const std::string& path) override { return path.starts_with("fake:"); }
  // The wanted kind is ignored, which lets a test hand AssetManager a result of the wrong type.
  AssetObject Load(const std::string&, AssetKind) override {
    log_.push_back(id_);
    return result_;
  }
  // Returns a finished request even when the result is null, and leaves the call log untouched.
  std::shared_ptr<AssetRequest> LoadAsync(const std::string&, AssetKind) override {
    return std::make_shared<AssetDummyRequest>(result_);
  }
  void AfterFrameUpdate() override {}

 private:
  std::vector<int>& log_;
  int id_;
  AssetObject result_;
};

}  // namespace

TEST_F(AssetManagerTest, LoadsByKindAndPath) {
  EXPECT_NE(AssetManager::Load<Template>("Prefabs/Menu/Screen"), nullptr);
  EXPECT_EQ(AssetManager::Load<Template>("Prefabs/Menu/Nothing"), nullptr);
  auto text = AssetManager::Load<std::string>("file://Data/x");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(*text, "hello");
  EXPECT_EQ(*AssetManager::Load<std::vector<std::uint8_t>>("Data/x"),
            (std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'}));
  EXPECT_EQ(AssetManager::Load<std::string>("web:x"), nullptr) << "no loader supports another scheme";
  EXPECT_EQ(AssetManager::Load<JsonObject>("Data/arr"), nullptr) << "an array is not an object";
  EXPECT_NE(AssetManager::Load<JsonArray>("Data/arr"), nullptr);
  auto obj = AssetManager::Load<JsonObject>("Data/obj");
  ASSERT_NE(obj, nullptr);
  EXPECT_TRUE(obj->ContainsKey("b"));
  // A path that climbs out of the resource root yields null like a missing file, not an exception.
  EXPECT_EQ(AssetManager::Load<std::string>("../outside"), nullptr);
}

TEST_F(AssetManagerTest, LowerPriorityIsAskedFirstAndNullDoesNotStopTheSearch) {
  std::vector<int> calls;
  AssetManager::AddLoader(5, std::make_shared<FakeLoader>(calls, 5, AssetObject::Value(std::string("five"))));
  AssetManager::AddLoader(-1, std::make_shared<FakeLoader>(calls, -1, nullptr));
  EXPECT_THROW(AssetManager::AddLoader(5, std::make_shared<FakeLoader>(calls, 9, nullptr)), DuplicateKeyError);
  // The two added here and the one that was there before. The rejected duplicate must not have
  // replaced the loader already at priority 5.
  EXPECT_EQ(AssetManager::Loaders().size(), 3u);
  EXPECT_EQ(AssetManager::Loaders().begin()->first, -1);

  auto s = AssetManager::Load<std::string>("fake:thing");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(*s, "five");
  // Loader -1 is asked first although it was added last. Its null passes the search on to 5, which
  // answers "five".
  EXPECT_EQ(calls, (std::vector<int>{-1, 5}));
  calls.clear();
  EXPECT_EQ(AssetManager::Load<JsonObject>("fake:thing"), nullptr) << "a result of another kind is dropped";
  EXPECT_EQ(calls, (std::vector<int>{-1, 5}));
  // Async: the first request wins; a finished request without a result gives null.
  EXPECT_EQ(AssetManager::LoadAsync<std::string>("fake:thing"), nullptr);
}

TEST_F(AssetManagerTest, AsyncLoadsCompleteOnTheMainQueue) {
  EXPECT_EQ(AssetManager::LoadAsync<std::string>("web:x"), nullptr);
  auto req = AssetManager::LoadAsync<JsonObject>("Data/obj");
  ASSERT_NE(req, nullptr);
  int fired = 0;
  req->SetCompletedAction([&](AssetRequest& r) {
    ++fired;
    EXPECT_EQ(&r, req.get());
  });
  // The action is set before this call, so the single firing checked below comes from the queue.
  Settle();
  EXPECT_TRUE(req->isDone());
  EXPECT_EQ(req->progress(), 1.0f);
  EXPECT_EQ(fired, 1);
  auto a = req->asset().As<JsonObject>();
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a->Identity(), req->asset().As<JsonObject>()->Identity()) << "parsed afresh on every read";

  auto tmpl = AssetManager::LoadAsync<Template>("Prefabs/Menu/Screen");
  ASSERT_NE(tmpl, nullptr);
  Settle();
  EXPECT_NE(tmpl->asset().As<Template>(), nullptr);
}

TEST_F(AssetManagerTest, CompletedActionsRegistrationWarningsAndAbort) {
  AssetDummyRequest dummy(AssetObject::Value(std::string("x")));
  bool now = false;
  dummy.SetCompletedAction([&](AssetRequest&) { now = true; });
  EXPECT_TRUE(now) << "a finished request calls back before returning";
  EXPECT_TRUE(AssetRequest().asset().IsNull());

  CapturingLogSink log;
  auto req = AssetManager::LoadAsync<std::string>("Data/x");
  ASSERT_NE(req, nullptr);
  // A null action is refused with an error and does not count as a registration: the next one
  // passes silently, and only the one after it draws the warning.
  req->SetCompletedAction(nullptr);
  std::vector<int> fired;
  req->SetCompletedAction([&](AssetRequest&) { fired.push_back(1); });
  req->SetCompletedAction([&](AssetRequest&) { fired.push_back(2); });
  EXPECT_EQ(log.Entries(), (std::vector<std::pair<LogLevel, std::string>>{
                               {LogLevel::Error, "error SetCompletedAction"},
                               {LogLevel::Warning, "warning SetCompletedAction"}}));
  Settle();
  // Despite the warning, a second action is added and does not replace the first. Both fire, in
  // the order they were registered.
  EXPECT_EQ(fired, (std::vector<int>{1, 2}));

  auto aborted = AssetManager::LoadAsync<std::string>("Data/x");
  fired.clear();
  aborted->SetCompletedAction([&](AssetRequest&) { fired.push_back(1); });
  aborted->SetCompletedAction([&](AssetRequest&) { fired.push_back(2); });
  // Abort comes before Settle, while both actions are still waiting. It removes action 2 and
  // leaves action 1 to fire.
  aborted->Abort();
  Settle();
  EXPECT_EQ(fired, (std::vector<int>{1})) << "only the last registration is taken back";
  EXPECT_EQ(*aborted->asset().As<std::string>(), "hello") << "the load itself goes on";
}
