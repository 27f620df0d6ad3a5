/*
 * Holds the process-wide tables through which component types, asset loaders and handler methods
 * are found, and runs handler calls through them. Registrars fill the tables, which are
 * function-local statics so that the initialisation order of source files does not matter. An
 * event call passes from its list to InvokeMethod, to the target's type entry, up the base chain
 * and into the bound function. Type entries are not removed, so pointers to them stay valid.
 */
#include "engine/fields.h"

#include <unordered_map>

#include "base/errors.h"
#include "base/log.h"

namespace Orvek::Platform {

namespace {

struct TypeStore {
  // Owns the entries; byName just points at them. The unique_ptr keeps an entry's address fixed
  // when the map rehashes, which base links rely on as well.
  std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> byType;
  std::map<std::string, ComponentType*, std::less<>> byName;
};
TypeStore& Types() {
  static TypeStore store;
  return store;
}

struct AssetKind {
  std::string name;
  AssetFactory factory;
};
std::unordered_map<std::type_index, AssetKind>& AssetKindStore() {
  static std::unordered_map<std::type_index, AssetKind> store;
  return store;
}

const char* ArgKindName(CallArg::Kind k) {
  switch (k) {
    case CallArg::Kind::None: return "none";
    case CallArg::Kind::Int: return "int";
    case CallArg::Kind::String: return "string";
    case CallArg::Kind::Object:
    case CallArg::Kind::Self: return "object";
  }
  return "?";
}

}  // namespace

// ---------------------------------------------------------------- assets

void AssetKinds::Register(std::type_index type, std::string kindName, AssetFactory factory) {
  // Registering a type again replaces its name and factory in place, so a pointer obtained earlier
  // from Find then sees the new factory.
  AssetKindStore()[type] = AssetKind{std::move(kindName), std::move(factory)};
}

const AssetFactory* AssetKinds::Find(std::type_index type) {
  auto& s = AssetKindStore();
  auto it = s.find(type);
  return it == s.end() ? nullptr : &it->second.factory;
}

std::string AssetKinds::NameOf(std::type_index type) {
  auto& s = AssetKindStore();
  auto it = s.find(type);
  return it == s.end() ? std::string(type.name()) : it->second.name;
}

// ---------------------------------------------------------------- enums

const std::string* EnumNames::NameOf(int value) const {
  // When several names share a value, the first entry wins.
  for (const auto& [n, v] : entries)
    if (v == value) return &n;
  return nullptr;
}

const int* EnumNames::ValueOf(std::string_view name) const {
  for (const auto& [n, v] : entries)
    if (n == name) return &v;
  return nullptr;
}

// ---------------------------------------------------------------- registry

const BoundMethod* ComponentType::FindMethod(std::string_view method) const {
  // The nearest type wins, so a derived type's method hides a base method of the same name.
  for (const ComponentType* t = this; t; t = t->base) {
    auto it = t->methods.find(method);
    if (it != t->methods.end()) return &it->second;
  }
  return nullptr;
}

const ComponentType* ComponentTypes::Find(std::string_view name) {
  auto& s = Types();
  auto it = s.byName.find(name);
  return it == s.byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentTypes::Find(std::type_index type) {
  auto& s = Types();
  auto it = s.byType.find(type);
  return it == s.byType.end() ? nullptr : it->second.get();
}

// A derived type may link to its base before the base is registered. Register later completes this
// same object, so the link needs no update.
ComponentType& ComponentTypes::Anonymous(std::type_index type) {
  auto& slot = Types().byType[type];
  if (!slot) {
    slot = std::make_unique<ComponentType>();
    slot->type = type;
  }
  return *slot;
}

ComponentType& ComponentTypes::Register(std::type_index type, std::string name) {
  auto& s = Types();
  // Checked before any change, so a refused name leaves both tables as they were. The same type
  // may repeat its name.
  if (auto it = s.byName.find(name); it != s.byName.end() && it->second->type != type)
    throw Utility::DuplicateKeyError("A component type named \"" + name + "\" is already registered.", "name");
  ComponentType& t = Anonymous(type);
  // A type has one name at a time; a new one retires the old.
  if (!t.name.empty() && t.name != name) s.byName.erase(t.name);
  t.name = name;
  s.byName[std::move(name)] = &t;
  return t;
}

bool InvokeMethod(Component& target, std::string_view method, const CallArg& arg, GameObject* self) {
  const ComponentType* t = target.Type();
  const BoundMethod* m = t ? t->FindMethod(method) : nullptr;
  if (!m) {
    Utility::Log::Warning("No handler \"{0}\" on {1}", std::string(method), std::string(target.TypeName()));
    return false;
  }
  // Kinds must match exactly, with no conversion, except that a method bound for Object also takes
  // Self.
  const bool fits = m->kind == arg.kind ||
                    (m->kind == CallArg::Kind::Object && arg.kind == CallArg::Kind::Self);
  if (!fits) {
    Utility::Log::Warning("Handler \"{0}\" on {1} takes {2}, not {3}", std::string(method),
                          std::string(target.TypeName()), std::string(ArgKindName(m->kind)),
                          std::string(ArgKindName(arg.kind)));
    return false;
  }
  m->call(target, arg, self);
  return true;
}

// ---------------------------------------------------------------- events

int EventList::AddListener(std::function<void()> fn) {
  listeners_.emplace_back(nextId_, std::move(fn));
  // Ids rise from 1 and are not reused after a removal, so an old id cannot remove a newer
  // listener.
  return nextId_++;
}

void EventList::RemoveListener(int id) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
    if (it->first == id) {
      listeners_.erase(it);
      return;
    }
}

void EventList::Invoke(GameObject* self) const {
  // Copies: a handler may change the list it was called from.
  const auto calls_ = calls;
  for (const auto& call : calls_) {
    // Resolved just before its call, because an earlier handler may have destroyed this target.
    Component* target = call.target.Get();
    if (!target) {
      Utility::Log::Warning("Handler \"{0}\" skipped: its target is gone", call.method);
      continue;
    }
    InvokeMethod(*target, call.method, call.arg, self);
  }
  // Copied after the preset calls, so listeners they add or remove already count. A change made by
  // a listener takes effect at the next Invoke.
  const auto listeners = listeners_;
  for (const auto& l : listeners)
    if (l.second) l.second();
}

}  // namespace Orvek::Platform
