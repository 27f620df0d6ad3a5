/*
 * Holds the bodies behind the JSON value tree: containers whose handles point at shared storage,
 * and the kind checks and cast errors of the value node. An object is a vector of key and value
 * pairs in insertion order, and key lookups go through IndexOf, which scans a short vector or
 * consults a hash index of positions. Code that appends a key must extend an index that exists,
 * and code that shifts positions must drop it. Because the storage is shared, a change made
 * through one handle shows through the others.
 */
#include "base/json/json_value.h"

#include <unordered_map>

#include "base/errors.h"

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

// ---- JsonArray ----

JsonArray::JsonArray() : items_(std::make_shared<Storage>()) {}
// The list's elements are copied, so an array or object among them still shares its container with
// the caller's handle.
JsonArray::JsonArray(std::initializer_list<JsonValue> items) : items_(std::make_shared<Storage>(items)) {}

std::size_t JsonArray::Count() const noexcept { return items_->size(); }

JsonValue& JsonArray::operator[](std::size_t index) {
  if (index >= items_->size()) throw IndexOutOfRangeError();
  return (*items_)[index];
}
const JsonValue& JsonArray::operator[](std::size_t index) const {
  if (index >= items_->size()) throw IndexOutOfRangeError();
  return (*items_)[index];
}
// Growth may reallocate the vector, so references and iterators obtained earlier must not be used
// after this call.
void JsonArray::Add(JsonValue value) { items_->push_back(std::move(value)); }
void JsonArray::Insert(std::size_t index, JsonValue value) {
  // The bound is > and not >= because the end is a legal place to insert: with 3 items, index 3
  // appends and index 4 throws.
  if (index > items_->size()) throw ArgumentOutOfRangeError("Index must be within the bounds of the List.", "index");
  items_->insert(items_->begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
}
void JsonArray::RemoveAt(std::size_t index) {
  if (index >= items_->size()) throw ArgumentOutOfRangeError("Index was out of range.", "index");
  items_->erase(items_->begin() + static_cast<std::ptrdiff_t>(index));
}
void JsonArray::Clear() noexcept { items_->clear(); }
void JsonArray::Reserve(std::size_t n) { items_->reserve(n); }
JsonArray::Storage::iterator JsonArray::begin() { return items_->begin(); }
JsonArray::Storage::iterator JsonArray::end() { return items_->end(); }
JsonArray::Storage::const_iterator JsonArray::begin() const { return items_->cbegin(); }
JsonArray::Storage::const_iterator JsonArray::end() const { return items_->cend(); }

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

// The container that object handles share. While index is set, it must map each key to its current
// position in entries; a null index means that none has been built since the last removal or
// clear.
struct JsonObject::Data {
  Storage entries;
  std::unique_ptr<std::unordered_map<std::string, std::size_t, StringHash, std::equal_to<>>> index;

  void BuildIndex() {
    index = std::make_unique<std::unordered_map<std::string, std::size_t, StringHash, std::equal_to<>>>();
    index->reserve(entries.size() * 2);
    // emplace leaves an existing key alone, so a key that occurred twice would map to its first
    // position, the same answer the linear scan gives.
    for (std::size_t i = 0; i < entries.size(); ++i) index->emplace(entries[i].first, i);
  }
};

JsonObject::JsonObject() : data_(std::make_shared<Data>()) {}
JsonObject::JsonObject(std::initializer_list<Entry> entries) : data_(std::make_shared<Data>()) {
  // Going through Set lets a repeated key keep its first place and take its last value: a=1, b=2,
  // a=3 yields a=3, b=2.
  for (const auto& e : entries) Set(e.first, e.second);
}

std::size_t JsonObject::Count() const noexcept { return data_->entries.size(); }

// Returns the position of key, or -1 when it is absent. Constness stops at the shared pointer, so
// even a lookup through a const handle may write the index that all handles of this object share.
std::ptrdiff_t JsonObject::IndexOf(std::string_view key) const {
  auto& d = *data_;
  if (d.entries.size() <= kIndexThreshold) {
    for (std::size_t i = 0; i < d.entries.size(); ++i)
      if (d.entries[i].first == key) return static_cast<std::ptrdiff_t>(i);
    return -1;
  }
  if (!d.index) d.BuildIndex();
  auto it = d.index->find(key);
  return it == d.index->end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
}

bool JsonObject::ContainsKey(std::string_view key) const { return IndexOf(key) >= 0; }

const JsonValue* JsonObject::Find(std::string_view key) const {
  auto i = IndexOf(key);
  return i < 0 ? nullptr : &data_->entries[static_cast<std::size_t>(i)].second;
}
JsonValue* JsonObject::Find(std::string_view key) {
  auto i = IndexOf(key);
  return i < 0 ? nullptr : &data_->entries[static_cast<std::size_t>(i)].second;
}
// On a missing key, out keeps whatever it held before.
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

// The returned reference points into the entries vector, so a later insertion or removal may
// invalidate it.
JsonValue& JsonObject::operator[](std::string_view key) {
  if (auto p = Find(key)) return *p;
  auto& d = *data_;
  d.entries.emplace_back(std::string(key), JsonValue());
  // The new entry is last, hence position size - 1. Without this line an indexed object would
  // report the key as missing, and the next write to it would append a duplicate.
  if (d.index) d.index->emplace(std::string(key), d.entries.size() - 1);
  return d.entries.back().second;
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
  data_->entries.erase(data_->entries.begin() + i);
  // Erasing moves each later entry down by one, which makes the stored positions stale. The next
  // lookup rebuilds the index if more than 12 entries remain.
  data_->index.reset();
  return true;
}

void JsonObject::Clear() noexcept {
  data_->entries.clear();
  data_->index.reset();
}
void JsonObject::Reserve(std::size_t n) { data_->entries.reserve(n); }

const JsonObject::Entry& JsonObject::EntryAt(std::size_t index) const {
  if (index >= data_->entries.size()) throw IndexOutOfRangeError();
  return data_->entries[index];
}

// Returns copies, so the caller can add or remove entries while walking the list.
std::vector<std::string> JsonObject::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(data_->entries.size());
  for (const auto& e : data_->entries) keys.push_back(e.first);
  return keys;
}

JsonObject::Storage::const_iterator JsonObject::begin() const { return data_->entries.cbegin(); }
JsonObject::Storage::const_iterator JsonObject::end() const { return data_->entries.cend(); }
JsonObject::Storage::iterator JsonObject::begin() { return data_->entries.begin(); }
JsonObject::Storage::iterator JsonObject::end() { return data_->entries.end(); }

// The index, if one is needed, is built on the first lookup after the reader filled these.
JsonObject::Storage& JsonObject::EntriesToFill() noexcept { return data_->entries; }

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
