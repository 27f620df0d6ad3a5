/*
 * Serves screen templates to the asset manager from a static in-memory store and gives each test
 * an engine with a root manager in it. Tests fill the store through Define or AddFile, and code
 * that loads a screen by path then receives that template from Load. The store and the transition
 * lock are static, so the fixture resets both before and after a test.
 */
#pragma once
// A headless scene with a root manager, and screen templates served from memory (or
// from the demo folder) ahead of the resource store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/headless/headless_engine.h"
#include "engine/templates.h"
#include "framework/root_view_controller_manager.h"
#include "framework/tween_view_controller.h"
#include "storage/asset_manager.h"

namespace TweenTesting {

class TemplateLoader : public Orvek::Utility::AssetManager::IAssetLoader {
 public:
  static std::map<std::string, std::shared_ptr<Orvek::Platform::Template>>& Store() {
    static std::map<std::string, std::shared_ptr<Orvek::Platform::Template>> s;
    return s;
  }
  static void Install() {
    // The static initialiser runs once per process, so calling this from every SetUp still
    // registers a single loader.
    static const bool done = [] {
      Orvek::Utility::AssetManager::AddLoader(-78, std::make_shared<TemplateLoader>());
      return true;
    }();
    (void)done;
  }
  // Reads path + ".json" below folder into the store under path.
  static void AddFile(const std::filesystem::path& folder, const std::string& path) {
    std::ifstream in(folder / (path + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    Store()[path] = Orvek::Platform::Templates::FromText(text.str(), path);
  }
  bool IsSupported(const std::string& path) override { return Store().count(path) > 0; }
  Orvek::Platform::AssetObject Load(const std::string& path, Orvek::Utility::AssetKind kind) override {
    auto it = Store().find(path);
    // IsSupported looks at the path alone, so a request for another kind of asset under a stored
    // path is turned down here.
    if (it == Store().end() || kind != typeid(Orvek::Platform::Template)) return nullptr;
    return Orvek::Platform::AssetObject::Of(it->second);
  }
  std::shared_ptr<Orvek::Utility::AssetRequest> LoadAsync(const std::string&, Orvek::Utility::AssetKind) override {
    return nullptr;
  }
  void AfterFrameUpdate() override {}
};

class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    TemplateLoader::Install();
    TemplateLoader::Store().clear();
    Orvek::ViewControllerManager::ForceTransitionInputUnlock();
    rootObject = Orvek::Platform::GameObject::Create("Root");
    root = rootObject->AddComponent<Orvek::RootViewControllerManager>();
  }
  void TearDown() override {
    TemplateLoader::Store().clear();
    Orvek::ViewControllerManager::ForceTransitionInputUnlock();
  }
  // Must be called after SetUp, which empties the store. The screen is found under "Prefabs/Menu/"
  // plus its name.
  static void Define(const std::string& name, const std::string& json) {
    TemplateLoader::Store()["Prefabs/Menu/" + name] = Orvek::Platform::Templates::FromText(json, name);
  }

  // Constructed before SetUp runs, so the root object has an engine to live in. The two pointers
  // below do not own what they point to.
  Orvek::Platform::Headless::HeadlessEngine engine;
  Orvek::Platform::GameObject* rootObject = nullptr;
  Orvek::RootViewControllerManager* root = nullptr;
};

}  // namespace TweenTesting
