#pragma once
// JsonValue: the dynamically typed node of every tree the system reads, builds and
// writes (records, screen arguments, the text table, templates).
//
// Ownership: scalars and value records are held by value. JsonArray and JsonObject
// are handles to a shared container: copying a handle shares the container, and two
// handles compare equal only when they name the same container. Use DeepCopy-style
// operations (JsonOperation::copyObject) for an independent tree.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

namespace Orvek::Utility {

struct Vec2 {
  float x = 0, y = 0;
  bool operator==(const Vec2&) const = default;
};
struct Vec3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vec3&) const = default;
};
struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  bool operator==(const Vec4&) const = default;
};
// A rotation. Default-constructed it is all zero, as a plain record; Identity() is (0,0,0,1).
struct Quat {
  float x = 0, y = 0, z = 0, w = 0;
  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  bool operator==(const Quat&) const = default;
};
// A colour with components nominally from 0 to 1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};
struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
};

class JsonValue;
class JsonArray;
class JsonSlab;
class JsonObject;
// The JSON reader's way to fill a new container's storage directly.
struct JsonTreeAccess;

// The kinds, in the order of the variant's alternatives.
enum class JsonType : std::uint8_t {
  Null,
  Bool,
  String,
  Int64,
  Double,
  Int32,
  Float,
  Int16,
  UInt8,
  Int8,
  Vec2,
  Vec3,
  Vec4,
  Quat,
  Rgba,
  Rgba8,
  Array,
  Object,
  Opaque,
  Action,
};

// Name of a kind for messages ("Int64", "Object", ...).
const char* JsonTypeName(JsonType type) noexcept;

// An ordered, indexable list shared by reference. Every index is checked.
class JsonArray {
 public:
  using iterator = JsonValue*;
  using const_iterator = const JsonValue*;

  JsonArray();
  JsonArray(std::initializer_list<JsonValue> items);
  JsonArray(const JsonArray& other) noexcept : block_(other.block_) {
    if (block_) Retain(block_);
  }
  JsonArray(JsonArray&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  JsonArray& operator=(const JsonArray& other) noexcept {
    JsonArray(other).Swap(*this);
    return *this;
  }
  JsonArray& operator=(JsonArray&& other) noexcept {
    JsonArray(std::move(other)).Swap(*this);
    return *this;
  }
  ~JsonArray() {
    if (block_) Release(block_);
  }

  std::size_t Count() const noexcept { return block_->count; }
  bool Empty() const noexcept { return Count() == 0; }

  // Checked access: an index outside [0, Count()) raises IndexOutOfRangeError.
  JsonValue& operator[](std::size_t index);
  const JsonValue& operator[](std::size_t index) const;

  void Add(JsonValue value);
  // index may equal Count() (append).
  void Insert(std::size_t index, JsonValue value);
  void RemoveAt(std::size_t index);
  void Clear() noexcept;
  void Reserve(std::size_t n);

  iterator begin() noexcept;
  iterator end() noexcept;
  const_iterator begin() const noexcept;
  const_iterator end() const noexcept;

  // Identity: equal handles share one container.
  bool operator==(const JsonArray& other) const noexcept { return block_ == other.block_; }
  const void* Identity() const noexcept { return block_; }

 private:
  friend struct JsonTreeAccess;
  friend class JsonObject;
  // The one allocation all handles share: how many handles name it, then the elements.
  // A block is made with room for its first elements right behind it; past that room
  // they move to a buffer of their own, so the block itself never moves. Aligned as
  // those elements (a value holds a double or a 64-bit integer), on 32-bit targets too.
  struct alignas(double) alignas(std::int64_t) Block {
    std::atomic<std::size_t> refs;
    std::size_t count;
    union {
      std::size_t room;
      Block* nextDead;  // once the last handle let go, waiting to be destroyed
    };
    JsonValue* items;
    JsonSlab* slab;  // held, when the block lies in one (the reader's); else its own allocation
    // No element holds anything to free, so destroying the block need not visit them:
    // set by the reader for an array of numbers, booleans and nulls, cleared by whatever
    // may put another element in (atomic: handles on several threads may read through
    // non-const access at once).
    std::atomic<bool> plain;
  };
  // Called by every access that may change an element.
  void MayChange() noexcept {
    if (block_->plain.load(std::memory_order_relaxed)) block_->plain.store(false, std::memory_order_relaxed);
  }
  explicit JsonArray(Block* block) noexcept : block_(block) {}
  // A new block with room for n elements behind it, and none yet: in memory, taken
  // from slab, when given (sizeof(Block) + room elements), else in an allocation of its own.
  static Block* NewBlock(std::size_t room, void* memory = nullptr, JsonSlab* slab = nullptr);
  static void Retain(Block* block) noexcept { block->refs.fetch_add(1, std::memory_order_relaxed); }
  // The last release destroys the block, and whatever it alone held, without recursing.
  static void Release(Block* block) noexcept;
  // Destroys the elements and frees the block, or tells the slab it lies in.
  static JsonSlab* Destroy(Block* block) noexcept;
  // Destroys the blocks this thread queued, arrays' and objects' alike.
  static void DestroyQueued() noexcept;
  void Swap(JsonArray& other) noexcept { std::swap(block_, other.block_); }
  void Grow(std::size_t room);

  Block* block_;  // null only in a moved-from handle, which may be copied, assigned or destroyed
};

// A string-keyed map that enumerates in insertion order, shared by reference.
// Replacing the value of a key keeps its place; keys compare exactly.
class JsonObject {
 public:
  using Entry = std::pair<std::string, JsonValue>;
  using iterator = Entry*;
  using const_iterator = const Entry*;

  JsonObject();
  JsonObject(std::initializer_list<Entry> entries);
  JsonObject(const JsonObject& other) noexcept : block_(other.block_) {
    if (block_) Retain(block_);
  }
  JsonObject(JsonObject&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  JsonObject& operator=(const JsonObject& other) noexcept {
    JsonObject(other).Swap(*this);
    return *this;
  }
  JsonObject& operator=(JsonObject&& other) noexcept {
    JsonObject(std::move(other)).Swap(*this);
    return *this;
  }
  ~JsonObject() {
    if (block_) Release(block_);
  }

  std::size_t Count() const noexcept { return block_->count; }
  bool Empty() const noexcept { return Count() == 0; }

  bool ContainsKey(std::string_view key) const;
  // The value under key, or nullptr. The pointer is valid until the object changes.
  const JsonValue* Find(std::string_view key) const;
  JsonValue* Find(std::string_view key);
  bool TryGetValue(std::string_view key, JsonValue& out) const;

  // Checked read: a missing key raises KeyNotFoundError naming it.
  const JsonValue& At(std::string_view key) const;
  // Read-or-insert: a missing key is added at the end with a null value.
  JsonValue& operator[](std::string_view key);

  // Stores value under key: in place when the key exists, else at the end.
  void Set(std::string_view key, JsonValue value);
  // Adds a new key; an existing key raises DuplicateKeyError.
  void Add(std::string_view key, JsonValue value);
  bool Remove(std::string_view key);
  void Clear() noexcept;
  void Reserve(std::size_t n);

  // Entries in order; checked.
  const Entry& EntryAt(std::size_t index) const;
  std::vector<std::string> Keys() const;

  const_iterator begin() const noexcept;
  const_iterator end() const noexcept;
  // Values may be changed through iteration; keys must not be.
  iterator begin() noexcept;
  iterator end() noexcept;

  bool operator==(const JsonObject& other) const noexcept { return block_ == other.block_; }
  const void* Identity() const noexcept { return block_; }

 private:
  // The reader fills a new object's entries directly, its keys known to be distinct.
  friend struct JsonTreeAccess;
  friend class JsonArray;
  // Key to position, built on a lookup in an object past a dozen keys.
  struct Index;
  // As JsonArray's block, with the entries' index when one was built.
  struct alignas(double) alignas(std::int64_t) Block {
    std::atomic<std::size_t> refs;
    std::size_t count;
    union {
      std::size_t room;
      Block* nextDead;
    };
    Entry* entries;
    Index* index;  // owned; null until a lookup needs it
    JsonSlab* slab;
  };
  explicit JsonObject(Block* block) noexcept : block_(block) {}
  static Block* NewBlock(std::size_t room, void* memory = nullptr, JsonSlab* slab = nullptr);
  static void Retain(Block* block) noexcept { block->refs.fetch_add(1, std::memory_order_relaxed); }
  static void Release(Block* block) noexcept;
  static JsonSlab* Destroy(Block* block) noexcept;
  void Swap(JsonObject& other) noexcept { std::swap(block_, other.block_); }
  void Grow(std::size_t room);
  void DropIndex() noexcept;
  std::ptrdiff_t IndexOf(std::string_view key) const;

  Block* block_;  // null only in a moved-from handle, which may be copied, assigned or destroyed
};

// A typed shared pointer carried through a tree (screen arguments holding a board).
struct JsonOpaque {
  std::shared_ptr<void> pointer;
  std::type_index type = typeid(void);
  bool operator==(const JsonOpaque& other) const noexcept { return pointer == other.pointer; }
};

// A callable taking nothing, carried through a tree; compared by identity.
struct JsonAction {
  std::shared_ptr<const std::function<void()>> call;
  bool operator==(const JsonAction& other) const noexcept { return call == other.call; }
};

class JsonValue {
 public:
  using Variant = std::variant<std::monostate, bool, std::string, std::int64_t, double, std::int32_t, float,
                               std::int16_t, std::uint8_t, std::int8_t, Vec2, Vec3, Vec4, Quat, Rgba, Rgba8, JsonArray,
                               JsonObject, JsonOpaque, JsonAction>;

  JsonValue() noexcept = default;
  JsonValue(std::nullptr_t) noexcept {}
  JsonValue(bool v) noexcept : v_(v) {}
  JsonValue(const char* v) : v_(std::string(v)) {}
  JsonValue(std::string v) noexcept : v_(std::move(v)) {}
  JsonValue(std::string_view v) : v_(std::in_place_type<std::string>, v) {}
  // Integer literals: int is the 32-bit kind, long and long long the 64-bit kind.
  JsonValue(int v) noexcept : v_(std::int32_t(v)) {}
  JsonValue(long v) noexcept : v_(std::int64_t(v)) {}
  JsonValue(long long v) noexcept : v_(std::int64_t(v)) {}
  JsonValue(short v) noexcept : v_(std::int16_t(v)) {}
  JsonValue(unsigned char v) noexcept : v_(std::uint8_t(v)) {}
  JsonValue(signed char v) noexcept : v_(std::int8_t(v)) {}
  JsonValue(double v) noexcept : v_(v) {}
  JsonValue(float v) noexcept : v_(v) {}
  JsonValue(Vec2 v) noexcept : v_(v) {}
  JsonValue(Vec3 v) noexcept : v_(v) {}
  JsonValue(Vec4 v) noexcept : v_(v) {}
  JsonValue(Quat v) noexcept : v_(v) {}
  JsonValue(Rgba v) noexcept : v_(v) {}
  JsonValue(Rgba8 v) noexcept : v_(v) {}
  JsonValue(JsonArray v) noexcept : v_(std::move(v)) {}
  JsonValue(JsonObject v) noexcept : v_(std::move(v)) {}
  JsonValue(JsonOpaque v) noexcept : v_(std::move(v)) {}
  JsonValue(JsonAction v) noexcept : v_(std::move(v)) {}
  // No implicit conversion from other types (char, unsigned, pointers).
  template <class T>
  JsonValue(T) = delete;

  template <class T>
  static JsonValue Opaque(std::shared_ptr<T> p) {
    return JsonValue(JsonOpaque{std::static_pointer_cast<void>(std::move(p)), typeid(T)});
  }
  static JsonValue Action(std::function<void()> f) {
    return JsonValue(JsonAction{std::make_shared<const std::function<void()>>(std::move(f))});
  }

  JsonType Type() const noexcept { return static_cast<JsonType>(v_.index()); }
  bool IsNull() const noexcept { return Type() == JsonType::Null; }
  bool IsBool() const noexcept { return Type() == JsonType::Bool; }
  bool IsString() const noexcept { return Type() == JsonType::String; }
  bool IsArray() const noexcept { return Type() == JsonType::Array; }
  bool IsObject() const noexcept { return Type() == JsonType::Object; }
  // Any of the integer or floating kinds.
  bool IsNumber() const noexcept;
  bool IsInteger() const noexcept;

  // The held alternative, or nullptr when the value is of another kind.
  template <class T>
  const T* TryGet() const noexcept {
    return std::get_if<T>(&v_);
  }
  template <class T>
  T* TryGet() noexcept {
    return std::get_if<T>(&v_);
  }
  // The held alternative; another kind raises InvalidCastError naming both kinds.
  template <class T>
  const T& Get() const {
    if (auto p = std::get_if<T>(&v_)) return *p;
    ThrowCast(JsonType(Variant(std::in_place_type<T>).index()));
  }

  bool AsBool() const { return Get<bool>(); }
  const std::string& AsString() const { return Get<std::string>(); }
  const JsonArray& AsArray() const { return Get<JsonArray>(); }
  const JsonObject& AsObject() const { return Get<JsonObject>(); }

  // The shared pointer when this is an opaque value of type T, else nullptr.
  template <class T>
  std::shared_ptr<T> AsOpaque() const {
    auto p = std::get_if<JsonOpaque>(&v_);
    if (!p || p->type != typeid(T)) return nullptr;
    return std::static_pointer_cast<T>(p->pointer);
  }
  // Runs the action; a value of another kind raises InvalidCastError.
  void Invoke() const;

  const Variant& Raw() const noexcept { return v_; }

  // Same kind and equal; containers, opaque values and actions by identity.
  bool operator==(const JsonValue& other) const noexcept { return v_ == other.v_; }

 private:
  [[noreturn]] void ThrowCast(JsonType wanted) const;
  Variant v_;
};

// Defined here, where the element types are complete.
inline JsonArray::iterator JsonArray::begin() noexcept {
  MayChange();
  return block_->items;
}
inline JsonArray::iterator JsonArray::end() noexcept {
  MayChange();
  return block_->items + block_->count;
}
inline JsonArray::const_iterator JsonArray::begin() const noexcept { return block_->items; }
inline JsonArray::const_iterator JsonArray::end() const noexcept { return block_->items + block_->count; }
inline JsonObject::iterator JsonObject::begin() noexcept { return block_->entries; }
inline JsonObject::iterator JsonObject::end() noexcept { return block_->entries + block_->count; }
inline JsonObject::const_iterator JsonObject::begin() const noexcept { return block_->entries; }
inline JsonObject::const_iterator JsonObject::end() const noexcept { return block_->entries + block_->count; }

}  // namespace Orvek::Utility
