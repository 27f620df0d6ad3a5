#pragma once
// Field descriptions, the component type registry and handler methods bound by name.
//
// A component describes its fields once, in VisitFields:
//
//   void VisitFields(FieldVisitor& v) override {
//     Base::VisitFields(v);               // always first
//     v.Field("duration", duration);      // float
//     v.Field("label", label);            // std::string
//     v.Field("target", target);          // Ref<GameObject> or Ref<SomeComponent>
//     v.Enum("style", style, kStyleNames);
//     v.Field("onFinished", onFinished);  // EventList
//     v.Field("items", items);            // std::vector of any field kind
//   }
//
// The same description loads a template (fields are assigned from JSON), clones a
// component (values copied; references into the cloned subtree remapped) and dumps a
// scene. Fields not described are left at their defaults in a copy.
//
// A type becomes known to templates by registering it once, in its .cpp:
//
//   static ComponentRegistrar<Button> reg("Button", [](ComponentTypeBuilder<Button>& t) {
//     t.Method("OnClick", &Button::OnClick);   // void(), void(int), void(std::string),
//   });                                        // or void(GameObject*)
//   // a derived type names its base to inherit its methods: t.Base<ViewController>();
//
// Registration happens at static initialisation; a library whose components are only
// ever created by name must be linked whole (or call a registering function) so its
// registrars are not dropped by the linker.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "base/json/json_value.h"
#include "engine/scene.h"

namespace Orvek::Platform {

using Utility::Rgba;
using Utility::Vec2;
using Utility::Vec4;

// ---------------------------------------------------------------- asset references

// A shared asset a field points at (a sprite, a sound clip, a colour asset, a
// template). Assets are shared and immutable from the field's point of view; path is
// the resource path it was loaded from ("" when set by code).
struct AssetBase {
  virtual ~AssetBase() = default;
  std::string path;
};

// Loads an asset of one kind by resource path; null when there is none.
using AssetFactory = std::function<std::shared_ptr<AssetBase>(const std::string& path)>;

// Asset kinds known to the template loader, by C++ type.
namespace AssetKinds {
void Register(std::type_index type, std::string kindName, AssetFactory factory);
// Null when the type was never registered.
const AssetFactory* Find(std::type_index type);
std::string NameOf(std::type_index type);
}  // namespace AssetKinds

// A field holding an asset of type T (derived from AssetBase).
template <class T>
struct AssetRef {
  std::shared_ptr<T> asset;
  T* Get() const noexcept { return asset.get(); }
  T* operator->() const noexcept { return asset.get(); }
  explicit operator bool() const noexcept { return asset != nullptr; }
  bool operator==(const AssetRef&) const = default;
};

// ---------------------------------------------------------------- preset event lists

// The argument of a bound handler call.
struct CallArg {
  enum class Kind { None, Int, String, Object, Self };
  Kind kind = Kind::None;
  int intValue = 0;
  std::string stringValue;
  Ref<GameObject> objectValue;  // Kind::Object
};

// A call preset in a template: target component, method name, argument.
struct PersistentCall {
  Ref<Component> target;
  std::string method;
  CallArg arg;
};

// A list of calls preset in a template plus listeners added by code. Invoke runs the
// preset calls first, then the listeners, each in order; a call whose target is gone
// or whose method is unknown is skipped with a warning. `self` is the object passed
// to handlers bound with the argument kind Self (a control's own object).
class EventList {
 public:
  std::vector<PersistentCall> calls;

  int AddListener(std::function<void()> fn);
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t ListenerCount() const noexcept { return listeners_.size(); }
  void Invoke(GameObject* self = nullptr) const;

 private:
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextId_ = 1;
};

// ---------------------------------------------------------------- the visitor

// Names of an enumeration's values, in value order starting at 0 unless given.
struct EnumNames {
  std::vector<std::pair<std::string, int>> entries;
  EnumNames(std::initializer_list<std::string> names) {
    int i = 0;
    for (const auto& n : names) entries.emplace_back(n, i++);
  }
  EnumNames(std::initializer_list<std::pair<std::string, int>> e) : entries(e) {}
  const std::string* NameOf(int value) const;
  const int* ValueOf(std::string_view name) const;
};

// Type-erased access to a Ref<T> field of some component type T.
struct ComponentRefSlot {
  Ref<Component> value;
  std::type_index type;                    // T
  Component* (*cast)(Component*);           // dynamic_cast to T, null when not a T
  bool sameType = false;  // set by a visitor whose new value is known to be a T (a copy's)
};

// Type-erased access to a list field.
class ListAccess {
 public:
  virtual ~ListAccess() = default;
  virtual std::size_t Size() const = 0;
  virtual void Resize(std::size_t n) = 0;
  // Visits element i as one unnamed field.
  virtual void VisitElement(FieldVisitor& v, std::size_t i) = 0;
};

// A struct field: a plain struct with a VisitFields(FieldVisitor&) member.
class StructAccess {
 public:
  virtual ~StructAccess() = default;
  virtual void VisitFields(FieldVisitor& v) = 0;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Field(std::string_view name, bool& v) = 0;
  virtual void Field(std::string_view name, std::int32_t& v) = 0;
  virtual void Field(std::string_view name, float& v) = 0;
  virtual void Field(std::string_view name, double& v) = 0;
  virtual void Field(std::string_view name, std::string& v) = 0;
  virtual void Field(std::string_view name, Rgba& v) = 0;
  virtual void Field(std::string_view name, Vec2& v) = 0;
  virtual void Field(std::string_view name, Vec3& v) = 0;
  virtual void Field(std::string_view name, Vec4& v) = 0;
  virtual void Field(std::string_view name, Ref<GameObject>& v) = 0;
  virtual void Field(std::string_view name, EventList& v) = 0;
  // Enumerations travel as int with their names.
  virtual void EnumField(std::string_view name, int& v, const EnumNames& names) = 0;
  virtual void ComponentRefField(std::string_view name, ComponentRefSlot& slot) = 0;
  virtual void AssetField(std::string_view name, std::shared_ptr<AssetBase>& asset, std::type_index type) = 0;
  virtual void ListField(std::string_view name, ListAccess& list) = 0;
  virtual void StructField(std::string_view name, StructAccess& s) = 0;

  // ---- typed front ends
  template <class E>
    requires std::is_enum_v<E>
  void Enum(std::string_view name, E& value, const EnumNames& names) {
    int i = static_cast<int>(value);
    EnumField(name, i, names);
    value = static_cast<E>(i);
  }
  template <class T>
    requires std::is_base_of_v<Component, T>
  void Field(std::string_view name, Ref<T>& ref) {
    T* before = ref.Get();
    ComponentRefSlot slot{Ref<Component>(before), typeid(T),
                          [](Component* c) -> Component* { return dynamic_cast<T*>(c); }};
    ComponentRefField(name, slot);
    Component* after = slot.value.Get();
    if (after != static_cast<Component*>(before))
      ref = Ref<T>(!after ? nullptr : slot.sameType ? static_cast<T*>(after) : dynamic_cast<T*>(after));
  }
  template <class T>
  void Field(std::string_view name, AssetRef<T>& ref) {
    std::shared_ptr<AssetBase> a = ref.asset;
    AssetField(name, a, typeid(T));
    ref.asset = std::dynamic_pointer_cast<T>(a);
  }
  template <class T>
  void Field(std::string_view name, std::vector<T>& list);
  template <class T>
    requires requires(T& t, FieldVisitor& v) { t.VisitFields(v); }
  void Field(std::string_view name, T& s) {
    struct Access final : StructAccess {
      T& s;
      explicit Access(T& x) : s(x) {}
      void VisitFields(FieldVisitor& v) override { s.VisitFields(v); }
    } access(s);
    StructField(name, access);
  }
};

template <class T>
void FieldVisitor::Field(std::string_view name, std::vector<T>& list) {
  struct Access final : ListAccess {
    std::vector<T>& l;
    explicit Access(std::vector<T>& x) : l(x) {}
    std::size_t Size() const override { return l.size(); }
    void Resize(std::size_t n) override { l.resize(n); }
    void VisitElement(FieldVisitor& v, std::size_t i) override {
      if constexpr (std::is_same_v<T, bool>) {
        bool b = l[i];
        v.Field("", b);
        l[i] = b;
      } else if constexpr (std::is_enum_v<T>) {
        static_assert(!std::is_enum_v<T>, "lists of enumerations are not supported");
      } else {
        v.Field("", l[i]);
      }
    }
  } access(list);
  ListField(name, access);
}

// ---------------------------------------------------------------- type registry

// A handler bound by name: invoked on a component of the registering type.
struct BoundMethod {
  CallArg::Kind kind = CallArg::Kind::None;  // Object covers both Object and Self
  std::function<void(Component&, const CallArg&, GameObject* self)> call;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty: not default-constructible
  const ComponentType* base = nullptr;
  std::map<std::string, BoundMethod, std::less<>> methods;
  // Answers of "is this type a T" by T (see detail::IsA); main thread only.
  mutable std::vector<std::pair<const std::type_info*, bool>> isA;

  // Looks in this type, then its bases.
  const BoundMethod* FindMethod(std::string_view method) const;
};

namespace ComponentTypes {
// By registered name; null when unknown.
const ComponentType* Find(std::string_view name);
// By C++ type; null when unregistered.
const ComponentType* Find(std::type_index type);
// Registers (or completes) the entry of a type; raises DuplicateKeyError when the name
// is taken by another type.
ComponentType& Register(std::type_index type, std::string name);
// Entry for a type used with AddComponent<T> but never registered: cloning still
// works through create. Not findable by name.
ComponentType& Anonymous(std::type_index type);
}  // namespace ComponentTypes

// Calls a handler by name on a component: looks the method up in the registry of the
// component's type and its bases and checks the argument kind. Returns false (and
// logs a warning) when the method is unknown or the argument does not fit.
bool InvokeMethod(Component& target, std::string_view method, const CallArg& arg, GameObject* self = nullptr);

template <class T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentType& t) : t_(t) {}

  template <class B>
  void Base() {
    t_.base = &ComponentTypes::Anonymous(typeid(B));
  }
  void Method(std::string name, void (T::*fn)()) {
    Add(std::move(name), CallArg::Kind::None, [fn](T& c, const CallArg&, GameObject*) { (c.*fn)(); });
  }
  void Method(std::string name, void (T::*fn)(int)) {
    Add(std::move(name), CallArg::Kind::Int, [fn](T& c, const CallArg& a, GameObject*) { (c.*fn)(a.intValue); });
  }
  void Method(std::string name, void (T::*fn)(const std::string&)) {
    Add(std::move(name), CallArg::Kind::String,
        [fn](T& c, const CallArg& a, GameObject*) { (c.*fn)(a.stringValue); });
  }
  void Method(std::string name, void (T::*fn)(std::string)) {
    Add(std::move(name), CallArg::Kind::String,
        [fn](T& c, const CallArg& a, GameObject*) { (c.*fn)(a.stringValue); });
  }
  void Method(std::string name, void (T::*fn)(GameObject*)) {
    Add(std::move(name), CallArg::Kind::Object, [fn](T& c, const CallArg& a, GameObject* self) {
      (c.*fn)(a.kind == CallArg::Kind::Self ? self : a.objectValue.Get());
    });
  }

 private:
  ComponentType& t_;
  template <class F>
  void Add(std::string name, CallArg::Kind kind, F f) {
    t_.methods[std::move(name)] = BoundMethod{
        kind, [f](Component& c, const CallArg& a, GameObject* self) { f(static_cast<T&>(c), a, self); }};
  }
};

template <class T>
struct ComponentRegistrar {
  explicit ComponentRegistrar(std::string name, std::function<void(ComponentTypeBuilder<T>&)> describe = {}) {
    ComponentType& t = ComponentTypes::Register(typeid(T), std::move(name));
    if constexpr (std::is_default_constructible_v<T>) t.create = [] { return std::make_unique<T>(); };
    if (describe) {
      ComponentTypeBuilder<T> b(t);
      describe(b);
    }
  }
};

}  // namespace Orvek::Platform
