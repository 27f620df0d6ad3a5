/*
 * Records what a view manager does to its screens as lines of text that tests can compare in
 * order. Define turns a name, style and extra fields into a template in MemoryLoader's store;
 * pushing that name makes the manager load it and create a RecView, whose overridden hooks append
 * to the shared journal. Take hands those lines over and empties the journal, so a test can check
 * one action at a time. Journal, store and input state are static and outlive a test, which is why
 * SetUp and TearDown reset them.
 */
#pragma once
// Test screens whose hooks write to one journal, templates served from memory, and a
// headless scene with a root manager to drive frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/headless/headless_engine.h"
#include "engine/templates.h"
#include "framework/view_controller_manager.h"
#include "storage/asset_manager.h"

namespace FrameworkTest {

using namespace Orvek;
using Orvek::Platform::GameObject;
using TT = ViewController::TransitionType;
using VS = ViewController::ViewStyle;
using BR = ViewController::BackResult;

// Being a static inside an inline function, the journal is a single one even when several test
// files include this header.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

inline const char* Name(TT t) {
  // Indexed by the enum's number, so the order here must follow TransitionType.
  static const char* names[] = {"Push", "Pop", "Uncover", "Cover", "SwapIn", "SwapOut", "Max"};
  return names[static_cast<int>(t)];
}

// Accepts null, written as "-", so hooks that may get no other view can be recorded too.
inline std::string NameOf(const ViewController* v) { return v ? v->Object()->Name() : "-"; }

// A screen that records its hooks as "<object>:<hook> <details>".
class RecView : public ViewController {
 public:
  // With frames = 3, TransitionUpdate answers false, false, true.
  std::int32_t frames = 1;       // TransitionUpdate calls until it answers true
  std::int32_t loadFrames = 0;   // frames with Progress() below 1
  std::string accept;            // a result whose text equals this is consumed ("*": any)
  std::int32_t backAnswer = -1;  // -1: the base OnBack
  // Off by default, since stack broadcasts would add lines to journals that test something else.
  bool recordBroadcast = false;
  std::function<void(RecView&, const JsonValue&)> onResult;

  void Rec(const std::string& s) { Journal().push_back(Object()->Name() + ":" + s); }

  void NotificationStackEntry() override { Rec("entry"); }
  void NotificationStackRemove() override { Rec("remove"); }
  void NotificationStack(ViewControllerManager* vcm, ViewController* vc, bool isEntry) override {
    if (recordBroadcast) Rec(std::string("stack ") + NameOf(vcm) + " " + NameOf(vc) + (isEntry ? " +" : " -"));
  }
  float Progress() override { return loadFrames > 0 ? 0.5f : 1.0f; }
  void ProgressUpdate() override {
    Rec("progress");
    // With loadFrames = 2, Progress() stays at 0.5 until this has run twice, then reports 1.
    --loadFrames;
  }
  void TransitionStart(TT t) override {
    Rec(std::string("start ") + Name(t));
    // Restarts the count, so a screen that is pushed and later popped needs its full number of
    // frames both times.
    updates_ = 0;
  }
  bool TransitionUpdate(TT t) override {
    const bool done = ++updates_ >= frames;
    if (done) Rec(std::string("end ") + Name(t));
    return done;
  }
  bool OnResult(ViewController* from, const JsonValue& value) override {
    const std::string text = value.IsString() ? value.AsString() : (value.IsNull() ? "null" : "object");
    Rec("result " + NameOf(from) + " " + text);
    // The callback runs after the line is recorded and before accept is read, so it may change
    // whether this result is consumed. An empty accept consumes nothing, not even an empty string.
    if (onResult) onResult(*this, value);
    return accept == "*" || (!accept.empty() && accept == text);
  }
  bool OnMessage(const std::string& m, const ViewArgs& options) override {
    std::string a;
    // Options may be absent; a value that isn't a string is written as "?".
    if (options)
      for (const auto& [k, v] : *options) a += " " + k + "=" + (v.IsString() ? v.AsString() : "?");
    Rec("message " + m + a);
    return true;
  }
  BackResult OnBack() override {
    // The base answer leaves no "back" line in the journal; that line appears when backAnswer
    // forces a result. The number is cast unchecked, so it has to be a valid BackResult.
    if (backAnswer < 0) return ViewController::OnBack();
    Rec("back");
    return static_cast<BackResult>(backAnswer);
  }
  void OnFocusChanged(bool f) override { Rec(f ? "focus 1" : "focus 0"); }
  void OnNestedFocusChanged(bool f, ViewController* other) override {
    Rec(std::string(f ? "nested 1 " : "nested 0 ") + NameOf(other));
  }

  // These names are the JSON keys usable in Define's extra text. The base comes first so that its
  // own fields, such as viewStyle, are read too. recordBroadcast and onResult aren't listed and
  // have to be set from code.
  void VisitFields(Platform::FieldVisitor& v) override {
    ViewController::VisitFields(v);
    v.Field("frames", frames);
    v.Field("loadFrames", loadFrames);
    v.Field("accept", accept);
    v.Field("backAnswer", backAnswer);
  }

 private:
  int updates_ = 0;
};

// Registration runs during static initialisation, before a test can load a template that names
// "RecView".
inline const Platform::ComponentRegistrar<RecView> kRecViewType("RecView",
                                                                [](Platform::ComponentTypeBuilder<RecView>& t) {
                                                                  t.Base<ViewController>();
                                                                });

// Serves templates registered by tests, ahead of the resource store.
class MemoryLoader : public AssetManager::IAssetLoader {
 public:
  static std::map<std::string, std::shared_ptr<Platform::Template>>& Store() {
    static std::map<std::string, std::shared_ptr<Platform::Template>> s;
    return s;
  }
  static void Install() {
    // Registered once per process and kept between tests. With the store emptied, IsSupported
    // answers false and requests go on to the other loaders.
    static bool done = false;
    if (!done) AssetManager::AddLoader(-77, std::make_shared<MemoryLoader>());
    done = true;
  }
  bool IsSupported(const std::string& path) override { return Store().count(path) > 0; }
  Platform::AssetObject Load(const std::string& path, Utility::AssetKind kind) override {
    auto it = Store().find(path);
    // A known path asked for as another kind of asset also gives null.
    if (it == Store().end() || kind != typeid(Platform::Template)) return nullptr;
    return Platform::AssetObject::Of(it->second);
  }
  std::shared_ptr<Utility::AssetRequest> LoadAsync(const std::string&, Utility::AssetKind) override { return nullptr; }
  void AfterFrameUpdate() override {}
};

class Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryLoader::Install();
    MemoryLoader::Store().clear();
    Journal().clear();
    ViewControllerManager::inputModule.Reset();
    // The lock is static, so a test that ended in the middle of a transition would otherwise leave
    // input locked for the next one.
    ViewControllerManager::ForceTransitionInputUnlock();
    rootObject = GameObject::Create("Root");
    root = rootObject->AddComponent<ViewControllerManager>();
  }
  void TearDown() override {
    MemoryLoader::Store().clear();
    ViewControllerManager::inputModule.Reset();
    ViewControllerManager::ForceTransitionInputUnlock();
  }

  // A screen template at path (a bare name goes under "Prefabs/Menu/"); extra is more
  // JSON members of its RecView.
  static ViewTemplate Define(const std::string& name, VS style = VS::Full, const std::string& extra = "",
                             const std::string& path = "") {
    // Indexed by the enum's number, so the order must follow ViewStyle.
    static const char* styles[] = {"Modeless", "Modal", "Full"};
    // Define("A", VS::Modal, "\"frames\":3") yields
    // {"name":"A","components":[{"type":"RecView","viewStyle":"Modal","frames":3}]}, stored as
    // "Prefabs/Menu/A". The comma before extra is added here, so extra must not begin with one.
    const std::string text = R"({"name":")" + name + R"(","components":[{"type":"RecView","viewStyle":")" +
                             styles[static_cast<int>(style)] + "\"" + (extra.empty() ? "" : "," + extra) + "}]}";
    auto t = Platform::Templates::FromText(text, name);
    MemoryLoader::Store()[path.empty() ? "Prefabs/Menu/" + name : path] = t;
    return t;
  }
  static ViewTemplate DefineRaw(const std::string& path, const std::string& json) {
    auto t = Platform::Templates::FromText(json, path);
    // The path is used as it stands, without the menu prefix; defining a path again replaces its
    // template.
    MemoryLoader::Store()[path] = t;
    return t;
  }

  std::vector<std::string> Take() {
    // Copied before clearing, so the next call returns just what was recorded in between.
    auto j = Journal();
    Journal().clear();
    return j;
  }
  static std::vector<std::string> Names(const ViewControllerManager* m) {
    std::vector<std::string> out;
    for (auto* v : m->viewStack) out.push_back(v->Object()->Name());
    return out;
  }
  // Pushes and plays the transition out.
  RecView* Open(ViewControllerManager* m, const std::string& name) {
    m->PushChildViewController(name);
    // Null if the top screen isn't a RecView. The single step below suits the default frames and
    // loadFrames; a slower screen is returned still in transition.
    auto* v = dynamic_cast<RecView*>(m->GetStackTopViewController());
    engine.Step();
    return v;
  }
  RecView* View(const std::string& name, ViewControllerManager* m = nullptr) {
    // Searches root unless another manager is given; a missing screen or one of another type gives
    // null.
    return dynamic_cast<RecView*>((m ? m : root)->FindViewController(name, false));
  }

  // Members are destroyed in reverse order, so logs goes before the engine.
  Platform::Headless::HeadlessEngine engine;
  Utility::CapturingLogSink logs;
  GameObject* rootObject = nullptr;
  ViewControllerManager* root = nullptr;
};

}  // namespace FrameworkTest
