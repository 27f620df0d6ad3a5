#include "base/json/json_value.h"

#include <algorithm>
#include <memory>
#include <new>
#include <unordered_map>

#include "base/errors.h"
#include "base/json/json_slab.h"

namespace Orvek::Utility {

const char* JsonTypeName(JsonType type) noexcept {
  switch (type) {
    case JsonType::Null: return "Null";
    case JsonType::Bool: return "Bool";
    case JsonType::String: return "String";
    case JsonType::Int64: return "Int64";
    case JsonType::Double: return "Double";
    case JsonType::Int32: return "Int32";
    case JsonType::Float: return "Float";
    case JsonType::Int16: return "Int16";
    case JsonType::UInt8: return "UInt8";
    case JsonType::Int8: return "Int8";
    case JsonType::Vec2: return "Vec2";
    case JsonType::Vec3: return "Vec3";
    case JsonType::Vec4: return "Vec4";
    case JsonType::Quat: return "Quat";
    case JsonType::Rgba: return "Rgba";
    case JsonType::Rgba8: return "Rgba8";
    case JsonType::Array: return "Array";
    case JsonType::Object: return "Object";
    case JsonType::Opaque: return "Opaque";
    case JsonType::Action: return "Action";
  }
  // Reached only for a number outside the enumeration, since each enumerator returns above.
  return "Unknown";
}

// ---- Shared blocks ----
// A container's block and the elements it was made with are one allocation; elements
// that outgrow that room move to a buffer of their own. The last handle to let go of a
// block queues it on a list of this thread, and the outermost release destroys the
// queued blocks one after another: a block that held the last handle of another queues
// that one in turn, so a deep tree is destroyed without recursion.

namespace {

struct DeadBlocks {
  void* arrays = nullptr;   // JsonArray::Block, linked through nextDead
  void* objects = nullptr;  // JsonObject::Block, likewise
  bool draining = false;
};
thread_local DeadBlocks dead;

template <class T, class Block>
T* InlineRoom(Block* block) noexcept {
  static_assert(sizeof(Block) % alignof(T) == 0 && alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  return reinterpret_cast<T*>(reinterpret_cast<char*>(block) + sizeof(Block));
}

template <class T, class Block>
Block* AllocateBlock(std::size_t room, void* memory, JsonSlab* slab) {
  auto* block = new (memory ? memory : ::operator new(sizeof(Block) + room * sizeof(T))) Block;
  block->refs.store(1, std::memory_order_relaxed);
  block->count = 0;
  block->room = room;
  block->slab = slab;
  return block;
}

// The block's own allocation is freed; one in a slab is the slab's to free.
template <class Block>
JsonSlab* FreeBlock(Block* block) noexcept {
  JsonSlab* slab = block->slab;
  block->~Block();
  if (!slab) ::operator delete(block);
  return slab;
}

// Moves the elements to a buffer of their own with room for room elements.
template <class Block, class T>
void MoveToBuffer(Block* block, T*& data, std::size_t room) {
  T* fresh = static_cast<T*>(::operator new(room * sizeof(T)));
  for (std::size_t i = 0; i < block->count; ++i) {
    new (fresh + i) T(std::move(data[i]));
    data[i].~T();
  }
  if (data != InlineRoom<T>(block)) ::operator delete(data);
  data = fresh;
  block->room = room;
}

// Whether destroying v does anything: scalars and value records hold nothing, and a
// tree of many numbers is destroyed without visiting each one's variant.
bool HoldsResources(const JsonValue& v) noexcept {
  switch (v.Type()) {
    case JsonType::String:
    case JsonType::Array:
    case JsonType::Object:
    case JsonType::Opaque:
    case JsonType::Action: return true;
    default: return false;
  }
}
void DestroyOne(JsonValue& v) noexcept {
  if (HoldsResources(v)) v.~JsonValue();
}
void DestroyOne(JsonObject::Entry& e) noexcept {
  if (HoldsResources(e.second))
    std::destroy_at(&e);
  else
    e.first.~basic_string();
}

// Destroys the first count elements and frees a buffer of their own.
template <class Block, class T>
void DestroyElements(Block* block, T* data, std::size_t count) noexcept {
  for (std::size_t i = 0; i < count; ++i) DestroyOne(data[i]);
  if (data != InlineRoom<T>(block)) ::operator delete(data);
}

// Drops a handle's count. The last one queues the block on list, and tells whether the
// caller is the one to destroy what is queued (no destruction is under way yet).
template <class Block>
bool QueueIfLast(Block* block, void*& list) noexcept {
  // A count of one is ours alone: nobody else can take a handle to it any more.
  if (block->refs.load(std::memory_order_acquire) != 1 && block->refs.fetch_sub(1, std::memory_order_acq_rel) != 1)
    return false;
  block->nextDead = static_cast<Block*>(list);
  list = block;
  return !dead.draining;
}

// The room after a full one: doubled, at least four.
std::size_t NextRoom(std::size_t room) { return room < 2 ? 4 : room * 2; }

}  // namespace

// ---- JsonArray ----

JsonArray::Block* JsonArray::NewBlock(std::size_t room, void* memory, JsonSlab* slab) {
  Block* block = AllocateBlock<JsonValue, Block>(room, memory, slab);
  block->items = InlineRoom<JsonValue>(block);
  block->plain.store(false, std::memory_order_relaxed);
  return block;
}

void JsonArray::Release(Block* block) noexcept {
  if (QueueIfLast(block, dead.arrays)) DestroyQueued();
}

JsonSlab* JsonArray::Destroy(Block* block) noexcept {
  DestroyElements(block, block->items, block->plain.load(std::memory_order_relaxed) ? 0 : block->count);
  return FreeBlock(block);
}

void JsonArray::DestroyQueued() noexcept {
  dead.draining = true;
  // Blocks of one tree mostly follow each other in one slab: they let go of it together.
  JsonSlab* slab = nullptr;
  std::size_t pieces = 0;
  for (;;) {
    JsonSlab* from;
    if (auto* a = static_cast<Block*>(dead.arrays)) {
      dead.arrays = a->nextDead;
      from = Destroy(a);
    } else if (auto* o = static_cast<JsonObject::Block*>(dead.objects)) {
      dead.objects = o->nextDead;
      from = JsonObject::Destroy(o);
    } else {
      break;
    }
    if (from == slab) {
      ++pieces;
    } else if (from) {
      if (slab) JsonSlab::Release(slab, pieces);
      slab = from;
      pieces = 1;
    }
  }
  if (slab) JsonSlab::Release(slab, pieces);
  dead.draining = false;
}

void JsonArray::Grow(std::size_t room) { MoveToBuffer(block_, block_->items, room); }

JsonArray::JsonArray() : block_(NewBlock(0)) {}
// Delegating: should a copy throw, the handle is whole and its destructor frees the block.
JsonArray::JsonArray(std::initializer_list<JsonValue> items) : JsonArray(NewBlock(items.size())) {
  for (const JsonValue& v : items) {
    new (block_->items + block_->count) JsonValue(v);
    ++block_->count;
  }
}

JsonValue& JsonArray::operator[](std::size_t index) {
  if (index >= block_->count) throw IndexOutOfRangeError();
  MayChange();
  return block_->items[index];
}
const JsonValue& JsonArray::operator[](std::size_t index) const {
  if (index >= block_->count) throw IndexOutOfRangeError();
  return block_->items[index];
}
void JsonArray::Add(JsonValue value) {
  MayChange();
  Block* b = block_;
  if (b->count == b->room) Grow(NextRoom(b->room));
  new (b->items + b->count) JsonValue(std::move(value));
  ++b->count;
}
void JsonArray::Insert(std::size_t index, JsonValue value) {
  if (index > block_->count) throw ArgumentOutOfRangeError("Index must be within the bounds of the List.", "index");
  Add(std::move(value));
  JsonValue* items = block_->items;
  std::rotate(items + index, items + block_->count - 1, items + block_->count);
}
void JsonArray::RemoveAt(std::size_t index) {
  Block* b = block_;
  if (index >= b->count) throw ArgumentOutOfRangeError("Index was out of range.", "index");
  std::move(b->items + index + 1, b->items + b->count, b->items + index);
  --b->count;
  b->items[b->count].~JsonValue();
}
void JsonArray::Clear() noexcept {
  Block* b = block_;
  std::destroy_n(b->items, b->count);
  b->count = 0;
}
void JsonArray::Reserve(std::size_t n) {
  if (n > block_->room) Grow(n);
}

// ---- JsonObject ----
// Small objects (nearly all records) are searched linearly; past a threshold a hash
// index from key to position is built lazily and dropped on removal.

namespace {
// The comparison in IndexOf is inclusive: 12 entries are still scanned, and the 13th makes the
// next lookup build the index.
constexpr std::size_t kIndexThreshold = 12;

// The is_transparent tag, together with std::equal_to<>, lets the index be searched with a
// string_view without building a std::string for each lookup.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
}  // namespace

struct JsonObject::Index {
  std::unordered_map<std::string, std::size_t, StringHash, std::equal_to<>> positions;
};

JsonObject::Block* JsonObject::NewBlock(std::size_t room, void* memory, JsonSlab* slab) {
  Block* block = AllocateBlock<Entry, Block>(room, memory, slab);
  block->entries = InlineRoom<Entry>(block);
  block->index = nullptr;
  return block;
}

void JsonObject::Release(Block* block) noexcept {
  if (QueueIfLast(block, dead.objects)) JsonArray::DestroyQueued();
}

JsonSlab* JsonObject::Destroy(Block* block) noexcept {
  DestroyElements(block, block->entries, block->count);
  delete block->index;
  return FreeBlock(block);
}

void JsonObject::Grow(std::size_t room) { MoveToBuffer(block_, block_->entries, room); }

void JsonObject::DropIndex() noexcept {
  delete block_->index;
  block_->index = nullptr;
}

JsonObject::JsonObject() : block_(NewBlock(0)) {}
JsonObject::JsonObject(std::initializer_list<Entry> entries) : JsonObject(NewBlock(entries.size())) {
  for (const auto& e : entries) Set(e.first, e.second);
}

std::ptrdiff_t JsonObject::IndexOf(std::string_view key) const {
  Block* b = block_;
  if (b->count <= kIndexThreshold) {
    for (std::size_t i = 0; i < b->count; ++i)
      if (b->entries[i].first == key) return static_cast<std::ptrdiff_t>(i);
    return -1;
  }
  if (!b->index) {
    auto index = std::make_unique<Index>();
    index->positions.reserve(b->count * 2);
    for (std::size_t i = 0; i < b->count; ++i) index->positions.emplace(b->entries[i].first, i);
    b->index = index.release();
  }
  auto it = b->index->positions.find(key);
  return it == b->index->positions.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
}

bool JsonObject::ContainsKey(std::string_view key) const { return IndexOf(key) >= 0; }

const JsonValue* JsonObject::Find(std::string_view key) const {
  auto i = IndexOf(key);
  return i < 0 ? nullptr : &block_->entries[static_cast<std::size_t>(i)].second;
}
JsonValue* JsonObject::Find(std::string_view key) {
  auto i = IndexOf(key);
  return i < 0 ? nullptr : &block_->entries[static_cast<std::size_t>(i)].second;
}
bool JsonObject::TryGetValue(std::string_view key, JsonValue& out) const {
  if (auto p = Find(key)) {
    out = *p;
    return true;
  }
  return false;
}

const JsonValue& JsonObject::At(std::string_view key) const {
  if (auto p = Find(key)) return *p;
  throw KeyNotFoundError("The given key '" + std::string(key) + "' was not present in the dictionary.");
}

JsonValue& JsonObject::operator[](std::string_view key) {
  if (auto p = Find(key)) return *p;
  Block* b = block_;
  // Everything that may throw comes before the entry is placed.
  std::string ownKey(key);
  if (b->count == b->room) Grow(NextRoom(b->room));
  if (b->index) b->index->positions.emplace(ownKey, b->count);
  Entry* e = new (b->entries + b->count) Entry(std::move(ownKey), JsonValue());
  ++b->count;
  return e->second;
}

// The value arrives by value, so it is already separate from the entries when operator[] grows the
// vector.
void JsonObject::Set(std::string_view key, JsonValue value) { (*this)[key] = std::move(value); }

void JsonObject::Add(std::string_view key, JsonValue value) {
  // The check comes before any change, so a duplicate leaves the object as it was.
  if (ContainsKey(key))
    throw DuplicateKeyError("An item with the same key has already been added. Key: " + std::string(key));
  (*this)[key] = std::move(value);
}

bool JsonObject::Remove(std::string_view key) {
  auto i = IndexOf(key);
  if (i < 0) return false;
  Block* b = block_;
  std::move(b->entries + i + 1, b->entries + b->count, b->entries + i);
  --b->count;
  b->entries[b->count].~Entry();
  DropIndex();
  return true;
}

void JsonObject::Clear() noexcept {
  std::destroy_n(block_->entries, block_->count);
  block_->count = 0;
  DropIndex();
}
void JsonObject::Reserve(std::size_t n) {
  if (n > block_->room) Grow(n);
}

const JsonObject::Entry& JsonObject::EntryAt(std::size_t index) const {
  if (index >= block_->count) throw IndexOutOfRangeError();
  return block_->entries[index];
}

std::vector<std::string> JsonObject::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(block_->count);
  for (const auto& e : *this) keys.push_back(e.first);
  return keys;
}

// ---- JsonValue ----

bool JsonValue::IsNumber() const noexcept {
  // Bool does not count as a number, and neither do vectors or colours.
  switch (Type()) {
    case JsonType::Int64:
    case JsonType::Double:
    case JsonType::Int32:
    case JsonType::Float:
    case JsonType::Int16:
    case JsonType::UInt8:
    case JsonType::Int8: return true;
    default: return false;
  }
}

bool JsonValue::IsInteger() const noexcept {
  switch (Type()) {
    case JsonType::Int64:
    case JsonType::Int32:
    case JsonType::Int16:
    case JsonType::UInt8:
    case JsonType::Int8: return true;
    default: return false;
  }
}

void JsonValue::Invoke() const {
  const auto& a = Get<JsonAction>();
  // Either the pointer or the function it points to may be empty; in both cases the call does
  // nothing.
  if (a.call && *a.call) (*a.call)();
}

void JsonValue::ThrowCast(JsonType wanted) const {
  throw InvalidCastError(std::string("Unable to cast a JSON value of kind ") + JsonTypeName(Type()) + " to " +
                         JsonTypeName(wanted) + ".");
}

}  // namespace Orvek::Utility
