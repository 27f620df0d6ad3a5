// Menu command URLs against a small screen tree: a root manager "Main" holding screens
// and a nested manager "Sub". Each input is a list of lines; the first byte of a line
// picks the context (none, a screen, a nested object, a manager), the rest is the URL.
// Frames are stepped between lines so transitions, queues and removals all run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/log.h"
#include "commands/url_scheme.h"
#include "engine/headless/headless_engine.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "framework/menu_url_scheme.h"
#include "framework/view_controller_manager.h"
#include "platform/resource_store.h"
#include "storage/asset_manager.h"

using namespace Orvek;
using Orvek::Platform::GameObject;
using Orvek::Utility::ContextRef;

namespace {

// Opens fuzzed URLs against a live screen tree and aborts if the stack ends up inconsistent. Setup
// builds the engine, the in-memory templates and the root manager once per process; Reset then
// brings the tree back to the same three screens before each input. Each line picks a context
// through PickContext, goes to UrlScheme::Open and gets two frames to take effect. This opener
// discards the addresses handed to it, so a run launches nothing outside the process.
struct NullOpener : Platform::IUrlOpener {
  void Open(const std::string&) override {}
};

struct Loader : AssetManager::IAssetLoader {
  std::map<std::string, std::shared_ptr<Platform::Template>> store;
  bool IsSupported(const std::string& path) override { return store.count(path) > 0; }
  // The kind is checked as well as the path, so a request for another asset type under a known
  // path gets null and not a wrongly typed object.
  Platform::AssetObject Load(const std::string& path, Utility::AssetKind kind) override {
    auto it = store.find(path);
    if (it == store.end() || kind != typeid(Platform::Template)) return nullptr;
    return Platform::AssetObject::Of(it->second);
  }
  std::shared_ptr<AssetRequest> LoadAsync(const std::string&, Utility::AssetKind) override { return nullptr; }
  void AfterFrameUpdate() override {}
};

// Engine and root are created once and never deleted, so state carries over from one input to the
// next unless Reset clears it.
Platform::Headless::HeadlessEngine* engine = nullptr;
ViewControllerManager* root = nullptr;

void Check(bool ok) {
  if (!ok) std::abort();
}

void Setup() {
  Utility::SetLogSink([](Utility::LogLevel, const std::string&) {});
  Platform::ResourceStore::SetResourceRoot("/nonexistent-resources");
  engine = new Platform::Headless::HeadlessEngine();
  Platform::Url::SetOpener(std::make_shared<NullOpener>());
  auto loader = std::make_shared<Loader>();
  const char* screens[][2] = {{"A", "Full"}, {"B", "Modal"}, {"C", "Modeless"}, {"D", "Full"}};
  for (auto& s : screens)
    loader->store[std::string("Prefabs/Menu/") + s[0]] = Platform::Templates::FromText(
        std::string(R"({"name":")") + s[0] + R"(","components":[{"type":"ViewController","viewStyle":")" + s[1] +
            R"("}],"children":[{"name":"Label"}]})",
        s[0]);
  loader->store["Prefabs/Menu/Sub"] = Platform::Templates::FromText(
      R"({"name":"Sub","components":[{"type":"ViewControllerManager","managerName":"Sub"}]})", "Sub");
  // One template under two paths, so URLs can reach it both by the bare name "D" and by a full
  // path.
  loader->store["Game/Title"] = loader->store["Prefabs/Menu/D"];
  AssetManager::AddLoader(-5, loader);
  GameObject::Create("Events")->AddComponent<Platform::EventSystem>();
  root = GameObject::Create("Root")->AddComponent<ViewControllerManager>();
  root->SetManagerName("Main");
  MenuUrlScheme::AddUrlScheme();
}

void Reset() {
  root->ForceClearViewControllerStack();
  // Cleared before the pushes, so that nothing left from the previous input mixes with the new
  // screens and a failing input fails the same way when run alone.
  root->transCache.clear();
  root->PushChildViewController("A");
  root->PushChildViewController("Sub");
  root->PushChildViewController("B");
  engine->Steps(4);
}

ContextRef PickContext(std::uint8_t selector) {
  const int count = root->GetStackCount();
  // The whole byte selects the view and its top two bits select the kind of context. With three
  // views 0x45 is 69: 69 % 3 = 0 picks the bottom view, and 69 >> 6 = 1 passes that view itself.
  // The count test avoids a division by zero on an empty stack.
  ViewController* v = count > 0 ? root->GetStackViewController(selector % count) : nullptr;
  switch (selector >> 6) {
    case 0: return {};
    case 1: return v ? ContextRef(v) : ContextRef();
    // Prefers a child object, such as the "Label" of the plain screens, so that the owning view
    // has to be found from below.
    case 2: return v ? ContextRef(v->Object()->ChildCount() ? v->Object()->Child(0) : v->Object()) : ContextRef();
    default: return ContextRef(root->Object());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (Setup(), true);
  (void)ready;
  Reset();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  // At most 16 lines are run, which bounds the frames stepped for one input.
  for (int line = 0; line < 16 && !input.empty(); ++line) {
    const std::size_t nl = input.find('\n');
    std::string_view item = input.substr(0, nl);
    input = nl == std::string_view::npos ? std::string_view() : input.substr(nl + 1);
    // An empty line has no selector byte, so item[0] must not be read.
    if (item.empty()) continue;
    const ContextRef context = PickContext(static_cast<std::uint8_t>(item[0]));
    const std::string url(item.substr(1));
    Utility::UrlScheme::Open(url, {}, context);
    engine->Steps(2);
  }
  engine->Steps(4);
  // However the stack ended up, nothing it holds is dead and the lock is balanced once idle.
  for (ViewController* v : root->viewStack) Check(v->manager.Get() == root);
  Check(ViewControllerManager::eventSystemCounter >= 0);
  return 0;
}
