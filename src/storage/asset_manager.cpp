/*
 * Finds an asset by asking loaders in ascending priority order and hands it back as the C++ type
 * the caller named. The manager only selects; converting is the built-in loader's work. That
 * loader asks the resource store for a text asset whenever a string, bytes or JSON is wanted, and
 * converts the result on the way out: at once for a direct load, on each read of asset() for an
 * asynchronous one.
 */
#include "storage/asset_manager.h"

#include "base/errors.h"
#include "base/json/json_reader.h"
#include "base/log.h"
#include "engine/scene.h"

namespace Orvek::Utility {

namespace {
constexpr std::string_view kFileScheme = "file://";

std::string StripFileScheme(const std::string& path) {
  return path.starts_with(kFileScheme) ? path.substr(kFileScheme.size()) : path;
}

// The frame loop drives the loaders' per-frame work from the first frame on.
const Platform::LoadHook kAfterFrame([] { Platform::Scene::AddGlobalAfterFrameHook(&AssetManager::AfterFrameUpdate); });
}  // namespace

void AssetDummyRequest::SetCompletedAction(std::function<void(AssetRequest&)> act) {
  if (act) act(*this);
}

// A function-local static is built on first use, so the list is ready even for code that runs
// during static initialisation. Priority 0 is taken from the start; a loader that should be asked
// before the built-in one needs a negative number.
std::map<std::int32_t, std::shared_ptr<AssetManager::IAssetLoader>>& AssetManager::s_loaders() {
  static std::map<std::int32_t, std::shared_ptr<IAssetLoader>> loaders{{0, std::make_shared<AssetLoaderResources>()}};
  return loaders;
}

const std::map<std::int32_t, std::shared_ptr<AssetManager::IAssetLoader>>& AssetManager::Loaders() {
  return s_loaders();
}

void AssetManager::AddLoader(std::int32_t prio, std::shared_ptr<IAssetLoader> loader) {
  if (!loader) throw ArgumentError("A loader is required.", "loader");
  auto& loaders = s_loaders();
  // Tested explicitly because emplace would silently keep the old loader and drop the new one.
  if (loaders.count(prio))
    throw DuplicateKeyError("An item with the same key has already been added. Key: " + std::to_string(prio), "prio");
  loaders.emplace(prio, std::move(loader));
}

AssetObject AssetManager::LoadObject(std::string_view path, AssetKind kind) {
  const std::string p(path);
  for (const auto& [prio, loader] : s_loaders()) {
    if (!loader->IsSupported(p)) continue;
    AssetObject obj = loader->Load(p, kind);
    // A result of another kind does not end the search. If a JsonObject is wanted and the text
    // holds a JSON array, the next loader is asked, and null comes back if none fits.
    if (obj && obj.Type() == kind) return obj;
  }
  return nullptr;
}

std::shared_ptr<AssetRequest> AssetManager::LoadAsyncObject(std::string_view path, AssetKind kind) {
  const std::string p(path);
  std::shared_ptr<AssetRequest> req;
  for (const auto& [prio, loader] : s_loaders()) {
    if (!loader->IsSupported(p)) continue;
    req = loader->LoadAsync(p, kind);
    // The first request started is final: if it later ends without a result, no further loader is
    // tried.
    if (req) break;
  }
  if (!req) return nullptr;
  // Only a request that is already finished can be judged here. For a pending one the holder must
  // check asset() itself, for null and for the kind, since a wanted JsonObject may turn out to be
  // an array.
  if (req->isDone() && req->asset().IsNull()) {
    req->Abort();
    return nullptr;
  }
  return req;
}

void AssetManager::AfterFrameUpdate() {
  for (const auto& [prio, loader] : s_loaders()) loader->AfterFrameUpdate();
}

// ---------------------------------------------------------------- resources loader

bool AssetLoaderResources::IsSupported(const std::string& path) {
  // The file scheme contains a colon itself, so it has to be accepted by name. Other paths with a
  // colon, such as "pack:icon", are left to other loaders.
  return path.starts_with(kFileScheme) || path.find(':') == std::string::npos;
}

AssetKind AssetLoaderResources::getLoadType(AssetKind kind) {
  if (kind == typeid(std::string) || kind == typeid(std::vector<std::uint8_t>) || kind == typeid(JsonObject) ||
      kind == typeid(JsonArray))
    return typeid(Platform::TextAsset);
  return kind;
}

AssetObject AssetLoaderResources::AssetConvert(const AssetObject& data, AssetKind kind) {
  // Kinds the store loads directly, and a text asset asked for as such, pass through unchanged.
  // Only the four text-based kinds go on to be converted.
  if (getLoadType(kind) != typeid(Platform::TextAsset) || kind == typeid(Platform::TextAsset)) return data;
  auto text = data.As<Platform::TextAsset>();
  if (!text) return nullptr;
  if (kind == typeid(std::string)) return AssetObject::Value(text->text);
  if (kind == typeid(std::vector<std::uint8_t>)) return AssetObject::Value(text->Bytes());
  // JSON: whatever the text holds; the caller checks the kind.
  JsonValue tree;
  try {
    tree = Platform::ReadJson(text->text);
  } catch (const std::exception& e) {
    Log::Warning("Asset {0} is not valid JSON: {1}", text->path, std::string(e.what()));
    return nullptr;
  }
  if (tree.IsObject()) return AssetObject::Value(tree.AsObject());
  if (tree.IsArray()) return AssetObject::Value(tree.AsArray());
  return nullptr;
}

AssetObject AssetLoaderResources::Load(const std::string& path, AssetKind kind) {
  return AssetConvert(Platform::Resources::Load(StripFileScheme(path), getLoadType(kind)), kind);
}

std::shared_ptr<AssetRequest> AssetLoaderResources::LoadAsync(const std::string& path, AssetKind kind) {
  auto req = Platform::Resources::LoadAsync(StripFileScheme(path), getLoadType(kind));
  if (!req) return nullptr;
  // The request keeps the kind the caller asked for, not the one sent to the store, because
  // asset() needs it to convert.
  return std::make_shared<AsyncResources>(std::move(req), kind);
}

AssetLoaderResources::AsyncResources::~AsyncResources() = default;

// Nothing is cached: for JSON kinds each call parses the text again, so a caller that needs the
// result more than once should keep it.
AssetObject AssetLoaderResources::AsyncResources::asset() const { return AssetConvert(req->Asset(), type); }

void AssetLoaderResources::AsyncResources::Abort() {
  if (act) req->RemoveCompleted(act);
  act = 0;
}

void AssetLoaderResources::AsyncResources::SetCompletedAction(std::function<void(AssetRequest&)> cb) {
  if (!cb) {
    Log::Error("error SetCompletedAction");
    return;
  }
  if (act) Log::Warning("warning SetCompletedAction");
  // Held weakly: a request dropped by its holder before the load ends is not called.
  std::weak_ptr<AsyncResources> self = weak_from_this();
  // A strong reference here would form a cycle, from this object to the platform request, to its
  // callback and back. Locking inside the callback keeps this object alive until cb returns, even
  // if cb drops the holder's last reference.
  act = req->AddCompleted([self, cb = std::move(cb)](Platform::ResourceRequest&) {
    if (auto keep = self.lock()) cb(*keep);
  });
}

}  // namespace Orvek::Utility
