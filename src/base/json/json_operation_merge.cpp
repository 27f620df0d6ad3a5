// Deep copy and in-place merge of trees.
#include "base/format.h"
#include "base/json/json_operation.h"

namespace Orvek::Utility {

// Rebuilds containers recursively, so the result shares no object or array with src; any other
// value is returned as it is.
JsonValue JsonOperation::copyObject(const JsonValue& src) {
  if (const JsonObject* o = src.TryGet<JsonObject>()) {
    JsonObject copy;
    copy.Reserve(o->Count());
    for (const auto& [key, value] : *o) copy.Set(key, copyObject(value));
    return JsonValue(std::move(copy));
  }
  if (const JsonArray* a = src.TryGet<JsonArray>()) {
    JsonArray copy;
    copy.Reserve(a->Count());
    for (const JsonValue& e : *a) copy.Add(copyObject(e));
    return JsonValue(std::move(copy));
  }
  return src;
}

// Merges by position: each src element replaces the one at its index whole, without merging nested
// content, and a longer dst keeps its tail. [1, 2, 3] merged with [9] gives [9, 2, 3]. The
// by-value dst is a handle through which the caller's list is changed.
void JsonOperation::margeList(JsonArray dst, const JsonArray& src) {
  // Counted up front and read by index: dst and src may be one list.
  const std::size_t count = src.Count();
  for (std::size_t i = 0; i < count; ++i) {
    JsonValue c = copyObject(src[i]);
    if (i < dst.Count()) dst[i] = std::move(c);
    else dst.Add(std::move(c));
  }
}

namespace {

// One entry of src into dst (steps shared by both merges).
void MergeEntry(JsonObject& dst, const std::string& key, const JsonValue& v) {
  if (const JsonObject* srcObject = v.TryGet<JsonObject>()) {
    const JsonValue* existing = dst.Find(key);
    JsonObject target = existing && existing->IsObject() ? *existing->TryGet<JsonObject>() : JsonObject();
    // A missing entry, or one of another kind, is replaced by the new empty container before it is
    // filled; the merge below then writes through the handle that dst now holds. An existing
    // object is merged into where it stands.
    if (!existing || !existing->IsObject()) dst.Set(key, target);
    JsonOperation::margeDictionary(target, *srcObject);
  } else if (const JsonArray* srcArray = v.TryGet<JsonArray>()) {
    const JsonValue* existing = dst.Find(key);
    JsonArray target = existing && existing->IsArray() ? *existing->TryGet<JsonArray>() : JsonArray();
    if (!existing || !existing->IsArray()) dst.Set(key, target);
    JsonOperation::margeList(target, *srcArray);
  } else {
    // Scalars overwrite whatever was there, and null is stored like any other value rather than
    // removing the key.
    dst.Set(key, v);
  }
}

}  // namespace

void JsonOperation::margeDictionary(const JsonValue& dst, const JsonObject& src) {
  const JsonObject* d = dst.TryGet<JsonObject>();
  // A dst that is not an object is left alone, with no report to the caller.
  if (!d) return;
  JsonObject target = *d;
  // Entries are copied out before merging: when dst and src are one object, storing
  // into it must not disturb the entry being read.
  const std::size_t count = src.Count();
  // The count is fixed before the loop so that entries added meanwhile are not visited; the second
  // test guards the index should src become shorter.
  for (std::size_t i = 0; i < count && i < src.Count(); ++i) {
    JsonObject::Entry entry = src.EntryAt(i);
    MergeEntry(target, entry.first, entry.second);
  }
}

// Works in two passes: entries without an alias merge under their own key first, then aliased ones
// are written at their alias paths, so an aliased value is applied last where both touch the same
// place. An aliased key is not merged under its own name.
void JsonOperation::margeDictionaryWithAlias(const JsonValue& dst, const JsonObject& src, const JsonValue& alias) {
  const JsonObject* aliases = alias.TryGet<JsonObject>();
  if (!aliases) {
    margeDictionary(dst, src);
    return;
  }
  const JsonObject* d = dst.TryGet<JsonObject>();
  if (!d) return;
  JsonObject target = *d;
  const std::size_t count = src.Count();
  for (std::size_t i = 0; i < count && i < src.Count(); ++i) {
    JsonObject::Entry entry = src.EntryAt(i);
    if (!aliases->ContainsKey(entry.first)) MergeEntry(target, entry.first, entry.second);
  }
  for (std::size_t i = 0; i < count && i < src.Count(); ++i) {
    JsonObject::Entry entry = src.EntryAt(i);
    const JsonValue* a = aliases->Find(entry.first);
    if (!a) continue;
    if (const std::string* path = a->TryGet<std::string>()) {
      set(dst, *path, entry.second);
    } else if (const JsonArray* paths = a->TryGet<JsonArray>()) {
      // One entry can feed several places: each path in the list receives the same value.
      for (const JsonValue& p : *paths) set(dst, ToText(p), entry.second);
    }
  }
}

// Merges into dic1 itself and returns it, so the caller's dic1 changes; on equal scalar keys dic2
// wins. A null dic1 yields dic2 as it is, without a copy.
JsonValue JsonOperation::joinDictionary(const JsonValue& dic1, const JsonValue& dic2) {
  if (dic1.IsNull()) return dic2;
  const JsonObject* second = dic2.TryGet<JsonObject>();
  if (!second) return dic1;
  margeDictionary(dic1, *second);
  return dic1;
}

}  // namespace Orvek::Utility
