#pragma once
// Asset loading by path through a prioritised list of loaders. The built-in loader
// (priority 0) reads the resource store; an embedding program may add loaders for
// other sources before the first load. Everything here runs on the main thread.
//
// Kinds are C++ types: std::string (a text asset's text), std::vector<std::uint8_t>
// (its bytes), JsonObject and JsonArray (its text read as JSON), and the platform's
// own kinds (Platform::Template, Platform::Sprite, Platform::SoundClip,
// Platform::TextAsset), which the resource store loads as they are.
//
// Ownership: loaders are shared and live for the process; a loaded asset is shared
// between the loader's cache (if any) and every caller; a request lives as long as
// its holder keeps it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "base/json/json_value.h"
#include "engine/services.h"

namespace Orvek::Utility {

using AssetObject = Platform::AssetObject;
using AssetKind = std::type_index;

// The handle of an asynchronous load. The base class is an already finished request
// without a result.
class AssetRequest {
 public:
  virtual ~AssetRequest() = default;
  virtual bool isDone() const { return true; }
  virtual float progress() const { return 1.0f; }
  virtual AssetObject asset() const { return nullptr; }
  virtual void Abort() {}
  virtual void SetCompletedAction(std::function<void(AssetRequest&)> /*act*/) {}
};

// A finished request carrying a ready object.
class AssetDummyRequest : public AssetRequest {
 public:
  explicit AssetDummyRequest(AssetObject data) : data(std::move(data)) {}
  AssetObject asset() const override { return data; }
  // Calls act with this request before returning.
  void SetCompletedAction(std::function<void(AssetRequest&)> act) override;

  AssetObject data;
};

class AssetManager {
 public:
  class IAssetLoader {
   public:
    virtual ~IAssetLoader() = default;
    virtual bool IsSupported(const std::string& path) = 0;
    // The loaded object or null.
    virtual AssetObject Load(const std::string& path, AssetKind kind) = 0;
    // A request, or null when no load was started.
    virtual std::shared_ptr<AssetRequest> LoadAsync(const std::string& path, AssetKind kind) = 0;
    virtual void AfterFrameUpdate() = 0;
  };

  // A priority already in use raises DuplicateKeyError and changes nothing.
  static void AddLoader(std::int32_t prio, std::shared_ptr<IAssetLoader> loader);

  // The asset as a T, or null: the first loader (lowest priority value first) that
  // supports the path and gives a non-null object of kind T wins.
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return LoadObject(path, typeid(T)).template As<T>();
  }
  // The same with the kind given at run time; the result is of that kind or null.
  static AssetObject LoadObject(std::string_view path, AssetKind kind);

  // The request of the first loader that supports the path and starts one; null when
  // none does, or when that request finished at once without a result.
  template <class T>
  static std::shared_ptr<AssetRequest> LoadAsync(std::string_view path) {
    return LoadAsyncObject(path, typeid(T));
  }
  static std::shared_ptr<AssetRequest> LoadAsyncObject(std::string_view path, AssetKind kind);

  // Once per frame after the frame's updates (the engine's frame loop calls it).
  static void AfterFrameUpdate();

  // The loaders in priority order.
  static const std::map<std::int32_t, std::shared_ptr<IAssetLoader>>& Loaders();

 private:
  static std::map<std::int32_t, std::shared_ptr<IAssetLoader>>& s_loaders();
};

// Reads the resource store: plain resource paths and "file://" paths.
class AssetLoaderResources : public AssetManager::IAssetLoader {
 public:
  // Wraps a platform request; the result is converted on every read of asset(). Made
  // with make_shared (callbacks reach it through a weak reference).
  class AsyncResources : public AssetRequest, public std::enable_shared_from_this<AsyncResources> {
   public:
    AsyncResources(std::shared_ptr<Platform::ResourceRequest> req, AssetKind type) : req(std::move(req)), type(type) {}
    ~AsyncResources() override;
    bool isDone() const override { return req->IsDone(); }
    float progress() const override { return req->Progress(); }
    AssetObject asset() const override;
    // Forgets the remembered callback and takes it off the platform request; the
    // load itself goes on.
    void Abort() override;
    void SetCompletedAction(std::function<void(AssetRequest&)> act) override;

    std::shared_ptr<Platform::ResourceRequest> req;
    int act = 0;  // the id of the callback registered on req, 0 for none
    AssetKind type;
  };

  bool IsSupported(const std::string& path) override;
  AssetObject Load(const std::string& path, AssetKind kind) override;
  std::shared_ptr<AssetRequest> LoadAsync(const std::string& path, AssetKind kind) override;
  void AfterFrameUpdate() override {}

  // The kind to ask of the resource store for a requested kind.
  static AssetKind getLoadType(AssetKind kind);
  // The result for a requested kind from what the resource store gave.
  static AssetObject AssetConvert(const AssetObject& data, AssetKind kind);
};

}  // namespace Orvek::Utility

namespace Orvek {
using Utility::AssetDummyRequest;
using Utility::AssetLoaderResources;
using Utility::AssetManager;
using Utility::AssetRequest;
}  // namespace Orvek
