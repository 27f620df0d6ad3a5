// Typed loads on top of the resource store: text assets, templates, sprites, sounds.
#include <fstream>

#include "base/log.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "platform/resource_store.h"
#include "platform/tasks.h"

namespace Orvek::Platform {

namespace {

// PNG keeps the size in its header; SVG sizes come from the drawing backend.
void ReadPngSize(const std::vector<std::uint8_t>& b, Sprite& s) {
  static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The width ends at offset 19 and the height at 23, so 24 bytes cover both. A shorter file, or
  // one without the signature, leaves the sprite's size as it was.
  if (b.size() < 24 || !std::equal(sig, sig + 8, b.begin())) return;
  // PNG stores the most significant byte first: 00 00 01 40 gives 1 << 8 | 64 = 320.
  auto be32 = [&](std::size_t i) { return int(b[i]) << 24 | int(b[i + 1]) << 16 | int(b[i + 2]) << 8 | int(b[i + 3]); };
  s.width = be32(16);
  s.height = be32(20);
}

std::shared_ptr<Sprite> LoadSprite(std::string_view path) {
  // Only the header: the size of a PNG is all the engine needs, and the backend that
  // decodes the picture refuses one too large with a line of its own (a blank sprite,
  // not a game that cannot start).
  auto bytes = ResourceStore::LoadHead(path, {".png", ".svg"}, 24);
  if (!bytes) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->path = std::string(path);
  ReadPngSize(*bytes, *s);
  return s;
}

// Only checks that the file exists, so a damaged sound is not noticed here.
std::shared_ptr<SoundClip> LoadSound(std::string_view path) {
  if (!ResourceStore::Exists(path, {".wav", ".ogg"})) return nullptr;
  auto c = std::make_shared<SoundClip>();
  c->path = std::string(path);
  return c;
}

std::shared_ptr<TextAsset> TextFrom(std::optional<std::string> text, std::string_view path) {
  if (!text) return nullptr;
  auto t = std::make_shared<TextAsset>();
  t->path = std::string(path);
  t->text = std::move(*text);
  return t;
}

// Initialising this constant registers both kinds during static initialisation, without a call
// from elsewhere.
const bool kKinds = [] {
  AssetKinds::Register(typeid(Sprite), "Sprite",
                       [](const std::string& p) -> std::shared_ptr<AssetBase> { return LoadSprite(p); });
  AssetKinds::Register(typeid(SoundClip), "SoundClip",
                       [](const std::string& p) -> std::shared_ptr<AssetBase> { return LoadSound(p); });
  return true;
}();

}  // namespace

bool ResourceRequest::IsDone() const {
  std::lock_guard lock(mutex_);
  return done_;
}

float ResourceRequest::Progress() const { return IsDone() ? 1.0f : 0.0f; }

AssetObject ResourceRequest::Asset() const {
  std::lock_guard lock(mutex_);
  return asset_;
}

// On a finished request the callback runs at once, on the calling thread, and is not stored.
int ResourceRequest::AddCompleted(std::function<void(ResourceRequest&)> callback) {
  std::unique_lock lock(mutex_);
  const int id = nextId_++;
  if (done_) {
    // Unlocked first, because the callback may call IsDone or Asset, which lock the same mutex.
    lock.unlock();
    if (callback) callback(*this);
    return id;
  }
  callbacks_.emplace_back(id, std::move(callback));
  return id;
}

void ResourceRequest::RemoveCompleted(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(callbacks_, [&](const auto& c) { return c.first == id; });
}

// The first call wins. Flag, asset and list change under one lock, so a callback added at the same
// time is either in the list taken here or sees done_ and runs at once.
void ResourceRequest::Complete(AssetObject asset) {
  decltype(callbacks_) callbacks;
  {
    std::lock_guard lock(mutex_);
    if (done_) return;
    done_ = true;
    asset_ = std::move(asset);
    callbacks = std::move(callbacks_);
    callbacks_.clear();
  }
  for (auto& [id, cb] : callbacks)
    if (cb) cb(*this);
}

AssetObject Resources::Load(std::string_view path, std::type_index kind) {
  if (kind == typeid(TextAsset)) return AssetObject::Of(TextFrom(ResourceStore::LoadText(path), path));
  if (kind == typeid(Template)) {
    // A bad template is logged and becomes null, so a request queued by LoadAsync still completes.
    try {
      return AssetObject::Of(Templates::Load(path));
    } catch (const TemplateError& e) {
      Utility::Log::Error("{0}", std::string(e.what()));
      return nullptr;
    }
  }
  if (kind == typeid(Sprite)) return AssetObject::Of(LoadSprite(path));
  if (kind == typeid(SoundClip)) return AssetObject::Of(LoadSound(path));
  return nullptr;
}

// Null means refused at once: an unsafe path or another kind. A missing text file still gives a
// request, which completes with an asset made from null.
std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path, std::type_index kind) {
  if (!ResourceStore::IsSafePath(path)) return nullptr;
  if (kind != typeid(TextAsset) && kind != typeid(Template) && kind != typeid(Sprite) && kind != typeid(SoundClip))
    return nullptr;
  auto req = std::make_shared<ResourceRequest>();
  auto queue = MainQueue();
  std::string p(path);
  if (kind == typeid(TextAsset)) {
    // Only the read runs in the task; Complete is posted back, so callbacks run where the queue is
    // drained. The lambdas hold req, which keeps it alive if the caller drops it.
    RunTask([req, queue, p] {
      auto text = ResourceStore::LoadText(p);
      queue->Post([req, p, text = std::move(text)]() mutable { req->Complete(AssetObject::Of(TextFrom(std::move(text), p))); });
    });
  } else {
    // Templates create components, which belongs on the main thread; the file read
    // is small next to that, so the whole load runs there at the next drain.
    queue->Post([req, p, kind] { req->Complete(Resources::Load(p, kind)); });
  }
  return req;
}

}  // namespace Orvek::Platform
