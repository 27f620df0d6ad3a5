#pragma once
// The scene: objects in a tree, components on them, the transform every object carries,
// and safe references.
//
// Ownership
// - A Scene owns its root objects; an object owns its children and its components.
//   Nothing else owns a scene object: code that keeps one beyond the current call
//   holds a Ref<T>, which reads as null once the target has been destroyed.
// - Raw pointers returned by this API (GameObject*, T*) are borrowed: they stay valid
//   until the end of the frame in which the target is destroyed (destruction is
//   deferred, see Destroy), so using them within one call is always safe.
// - A template prototype (see templates.h) is a detached tree: its root belongs to no
//   scene, its components are never created or called, and it serves only as the
//   original for Instantiate.
//
// Lifecycle of a component (all calls on the main thread, in this order):
//   OnCreate      once, the first time its object is active in the hierarchy (at once
//                 when it is added to an active object; when an inactive object or a
//                 prototype copy is switched on). Runs even when the component itself
//                 is disabled.
//   OnEnabled     each time it becomes enabled while its object is active in the
//                 hierarchy (or the object becomes active while it is enabled).
//   OnFirstFrame  once, at the start of the first frame step in which it is enabled
//                 and active, before any OnFrame of that step.
//   OnFrame       every frame step while enabled and active.
//   OnAfterFrame  every frame step, after every OnFrame of that step.
//   OnDisabled    when it stops being enabled-and-active (disabled, object switched
//                 off, or destroyed while enabled).
//   OnDestroyed   once, at the end of the frame in which it (or its object) was
//                 destroyed, after its OnDisabled; only when OnCreate ran.
//   OnAppPause(p) when the application is paused (p true) or resumed (p false);
//   OnAppQuit     once when the application quits. Both reach every component that
//                 is enabled and active at that moment.
// Order guarantees:
// - When a subtree becomes active (SetActive, Instantiate under an active parent,
//   AddComponent), every pending OnCreate of the subtree runs first, then the
//   OnEnabled calls; both passes go depth-first, parent before children, components
//   in their order on the object. So OnEnabled may rely on the OnCreate of every
//   component in the same subtree.
// - A frame step walks the scene depth-first (roots in order, parent before
//   children, components in order), taking the list of components at its start:
//   components added during a step get their first calls in the next step.
// - Deferred destruction runs at the end of the step: OnDisabled for the whole
//   subtree, then OnDestroyed, both depth-first parent before children; then the
//   objects are freed and every Ref to them reads null.
// - Load hooks (LoadHooks) run once, when the first scene is constructed (before any of
//   its objects exist); hooks registered later run at the next frame step.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "base/errors.h"
#include "base/json/json_value.h"

namespace Orvek::Platform {

using Utility::Quat;
using Utility::Vec3;

class Component;
class FieldVisitor;
class GameObject;
class Scene;
struct ComponentType;

namespace detail {
// Shared between a scene item and every Ref to it; cleared when the item dies.
struct Life {
  bool alive = true;
};
// Whether c is a `target`; remembered per component type after the first answer, as
// component lookups run often and a failed dynamic_cast is slow.
bool IsA(const Component* c, const std::type_info& target, bool (*test)(const Component*));
template <class T>
T* As(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    return detail::IsA(c, typeid(T), [](const Component* x) { return dynamic_cast<const T*>(x) != nullptr; })
               ? static_cast<T*>(c)
               : nullptr;
  }
}
}  // namespace detail

// Base of everything a Ref can point at.
class SceneItem {
 public:
  SceneItem() : life_(std::make_shared<detail::Life>()) {}
  SceneItem(const SceneItem&) = delete;
  SceneItem& operator=(const SceneItem&) = delete;
  virtual ~SceneItem() { life_->alive = false; }
  const std::shared_ptr<detail::Life>& LifeToken() const noexcept { return life_; }

 private:
  std::shared_ptr<detail::Life> life_;
};

// A safe, non-owning handle to an object or component. Reads as null once the target
// is destroyed; dereferencing a null Ref throws InvalidOperationError.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), life_(p ? p->LifeToken() : nullptr) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const noexcept { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* p = Get();
    if (!p) throw Utility::InvalidOperationError("The object of this reference has been destroyed or was never set.");
    return *p;
  }
  explicit operator bool() const noexcept { return Get() != nullptr; }
  void Reset() noexcept {
    ptr_ = nullptr;
    life_.reset();
  }
  friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) noexcept { return a.Get() == b; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<detail::Life> life_;
};

// Column-major 4x4 matrix (m[column * 4 + row]) for affine placements.
struct Matrix4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4 Identity() { return {}; }
  static Matrix4 TRS(Vec3 t, Quat r, Vec3 s);
  Matrix4 operator*(const Matrix4& o) const;
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 TransformVector(Vec3 v) const;
  // Inverse of an affine matrix; a singular one (zero scale) gives the identity.
  Matrix4 InverseAffine() const;
  bool operator==(const Matrix4&) const = default;
};

// Rotation helpers. Angles are in degrees, applied Z first, then X, then Y.
Quat QuatFromEuler(Vec3 degrees);
Vec3 QuatToEuler(Quat q);
Quat QuatMultiply(Quat a, Quat b);
Vec3 QuatRotate(Quat q, Vec3 v);
Quat QuatInverse(Quat q);

// Base of every component. A component belongs to exactly one object for its whole
// life; it is created through GameObject::AddComponent (or a template) and destroyed
// with its object or by GameObject::Destroy(component).
//
// A component type that should be loadable from templates, cloned or dumped registers
// itself (fields.h: ComponentRegistrar) and describes its fields in VisitFields.
class Component : public SceneItem {
 public:
  Component() = default;
  ~Component() override;

  // The object this component is on; never null while the component lives.
  GameObject* Object() const noexcept { return object_; }
  bool Enabled() const noexcept { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy (and not a prototype).
  bool IsActiveAndEnabled() const noexcept;

  // Describes the fields once for templates, cloning and dumps. Override and call
  // the base class's VisitFields first.
  virtual void VisitFields(FieldVisitor& visitor);
  // The registered type, or null when the type was never registered.
  const ComponentType* Type() const noexcept { return type_; }
  // The registered name, or "" when unregistered.
  std::string_view TypeName() const noexcept;

  // Shorthands for the same lookups on Object().
  template <class T>
  T* GetComponent() const;

 protected:
  virtual void OnCreate() {}
  virtual void OnEnabled() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnAfterFrame() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppQuit() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend struct CloneAccess;
  GameObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;     // OnCreate ran
  bool enabledNow_ = false;  // OnEnabled ran without a matching OnDisabled
  bool started_ = false;     // OnFirstFrame ran
  bool destroying_ = false;  // Destroy was called; freed at the end of the step
  bool dying_ = false;       // being freed: counts as disabled
  mutable Component* cloneTwin_ = nullptr;  // its copy while a copy is being made

  // Pending OnCreate calls of a subtree, then the OnEnabled/OnDisabled its state asks for.
  static void Refresh(GameObject* subtree);
  void SyncCreate();  // runs OnCreate when due
  void Sync();        // brings enabledNow_ in line with IsActiveAndEnabled()
};

class GameObject final : public SceneItem {
 public:
  // A new, active object under parent, or at the end of the current scene's roots when
  // parent is null. Raises InvalidOperationError when there is neither.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // A new detached root that belongs to no scene (a prototype under construction).
  static std::unique_ptr<GameObject> CreateDetached(std::string name);

  ~GameObject() override;

  const std::string& Name() const noexcept { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The scene this object is in; null for a detached (prototype) tree.
  Scene* GetScene() const noexcept { return scene_; }

  // ---- hierarchy
  GameObject* Parent() const noexcept { return parent_; }
  GameObject* Root() noexcept;
  std::size_t ChildCount() const noexcept { return children_.size(); }
  // Checked: raises IndexOutOfRangeError.
  GameObject* Child(std::size_t index) const;
  // Position among its siblings (among the scene's roots for a root).
  int SiblingIndex() const noexcept;
  // Clamped to the sibling range; -1 or past the end moves it last.
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(-1); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // Moves this object under parent (null: to the scene's roots) as the last child.
  // keepWorld keeps its world placement by recomputing the local one; otherwise the
  // local placement is kept. Moving an object under itself or a descendant, or into
  // another scene, raises InvalidOperationError.
  void SetParent(GameObject* parent, bool keepWorld = true);
  bool IsChildOf(const GameObject* ancestor) const noexcept;

  // Finds a descendant by a relative path of child names ("MT02/C13"); the first
  // child of each name wins. "" finds this object. Null when there is none.
  GameObject* Find(std::string_view path) const;
  // Names from the scene root down, joined by "/".
  std::string Path() const;
  // The path relative to ancestor ("" for ancestor itself); the full path when
  // ancestor is not above this object.
  std::string PathFrom(const GameObject* ancestor) const;

  // ---- active state
  bool ActiveSelf() const noexcept { return activeSelf_; }
  bool ActiveInHierarchy() const noexcept { return activeInHierarchy_; }
  void SetActive(bool active);

  // ---- components
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Factory factory = nullptr;
    if constexpr (std::is_default_constructible_v<T>) factory = [] { return std::unique_ptr<Component>(new T()); };
    Attach(std::move(c), typeid(T), factory);
    return raw;
  }
  // Adds a component of a registered type; raises KeyNotFoundError for an unknown name.
  Component* AddComponent(std::string_view typeName);

  std::size_t ComponentCount() const noexcept { return components_.size(); }
  // Appends the components of this subtree, depth-first, parent before children
  // (activeOnly: skipping objects that are switched off, and all below them).
  void CollectComponents(std::vector<Component*>& out, bool activeOnly) const;
  Component* ComponentAt(std::size_t index) const;

  // The first component of type T (or derived) on this object, or null.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (T* t = detail::As<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (T* t = detail::As<T>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its ancestors. Without includeInactive only objects
  // active in the hierarchy count.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (includeInactive || o->ActiveInHierarchy())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // This object first, then its descendants depth-first in child order. Without
  // includeInactive, inactive objects (and everything below them) are skipped.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }

  // ---- transform (local placement relative to the parent)
  Vec3 LocalPosition() const noexcept { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Quat LocalRotation() const noexcept { return localRotation_; }
  void SetLocalRotation(Quat q);
  Vec3 LocalScale() const noexcept { return localScale_; }
  void SetLocalScale(Vec3 s);
  Matrix4 LocalMatrix() const;
  // Cached; recomputed after a change of this object's or an ancestor's placement.
  const Matrix4& WorldMatrix() const;
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 p);
  // Bumped at every change of the world placement of this object (or an ancestor),
  // so widgets can cache derived geometry.
  std::uint64_t PlacementVersion() const;

  // ---- copies and destruction
  // Copies original and its subtree (components with their described fields) under
  // parent (null: the current scene's roots) as its last child. References that
  // point into the copied subtree are remapped to the copies; others stay. The copy
  // keeps the original's name and local placement (keepWorld: its world placement)
  // and is active as the original is. Raises InvalidOperationError when the copy
  // would belong to no scene.
  static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr, bool keepWorld = false);
  // A detached copy (for prototypes).
  static std::unique_ptr<GameObject> CloneDetached(const GameObject& original);
  // Deferred to the end of the current frame step (see the lifecycle above). A
  // detached object is freed at once. Null is ignored; repeating is harmless.
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);
  bool IsDestroying() const noexcept { return destroying_; }

 private:
  friend class Component;
  friend class Scene;
  friend struct CloneAccess;
  struct Passkey {};

 public:
  GameObject(Passkey, std::string name) : name_(std::move(name)) {}

 private:
  std::string name_;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // kept up to date by every change of state or parent
  bool destroying_ = false;

  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_ = Quat::Identity();
  Vec3 localScale_{1, 1, 1};
  mutable Matrix4 world_;
  mutable bool worldDirty_ = true;
  mutable std::uint64_t placementVersion_ = 0;
  mutable GameObject* cloneTwin_ = nullptr;  // its copy while a copy is being made

  using Factory = std::unique_ptr<Component> (*)();
  void Attach(std::unique_ptr<Component> c, std::type_index type, Factory factory);
  void AttachTyped(std::unique_ptr<Component> c, const ComponentType* type);
  void PlacementChanged();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (const auto& c : components_)
      if (T* t = detail::As<T>(c.get())) out.push_back(t);
    for (const auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  std::vector<std::unique_ptr<GameObject>>& Siblings();
  std::unique_ptr<GameObject> Detach();
  void SetSceneRecursive(Scene* scene);
  void SetLocalFromMatrix(const Matrix4& local);
  void UpdateActiveInHierarchy();

 public:
  // Building blocks of copies and the template loader; detached trees only.
  Component* AddDetachedComponent(std::unique_ptr<Component> c, const ComponentType* type);
  GameObject* AdoptDetached(std::unique_ptr<GameObject> child);
};

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

// Hooks that run once when the application loads (when the first scene is made).
// Register from a static object: `static LoadHook hook([] { ... });`.
struct LoadHook {
  explicit LoadHook(std::function<void()> fn);
};
namespace LoadHooks {
// Runs every registered hook not yet run, in registration order.
void RunPending();
}  // namespace LoadHooks

// One scene: the roots, the frame step and deferred destruction. The most recently
// constructed live scene is Current(); objects created without a parent go there.
class Scene {
 public:
  Scene();
  ~Scene();  // destroys every object with the full disable/destroy calls
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  static Scene* Current() noexcept;

  std::size_t RootCount() const noexcept { return roots_.size(); }
  GameObject* RootAt(std::size_t index) const;
  // "Canvas/Menu/OK": the first root of the first name, then a relative path below it.
  GameObject* Find(std::string_view path) const;

  // One frame step: OnFirstFrame, OnFrame, OnAfterFrame, the after-frame hooks, then
  // deferred destruction. Time and input for the step are set by the host before.
  void Step();
  // Runs deferred destruction now (also done at the end of every Step).
  void FlushDestroyed();
  void Pause(bool paused);
  void Quit();

  // Called in every Step after the components' OnAfterFrame, in registration order
  // (layout, the asset manager's per-frame work). Returns an id for RemoveAfterFrameHook.
  int AddAfterFrameHook(std::function<void()> hook);
  void RemoveAfterFrameHook(int id);
  // Process-wide hooks every scene runs after its own (registered once, e.g. by a
  // LoadHook of a library above the platform).
  static void AddGlobalAfterFrameHook(std::function<void()> hook);

  std::uint64_t FrameCount() const noexcept { return frameCount_; }
  // Depth-first list of the components of every object (roots in order).
  std::vector<Component*> AllComponents(bool includeInactive = false) const;

 private:
  friend class GameObject;
  friend class Component;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Ref<GameObject>> pendingObjects_;
  std::vector<Ref<Component>> pendingComponents_;
  std::vector<std::pair<int, std::function<void()>>> hooks_;
  int nextHookId_ = 1;
  std::uint64_t frameCount_ = 0;
  Scene* previous_ = nullptr;
  std::vector<Component*> scratch_;
  bool inStep_ = false;

  void DestroyNow(GameObject* object);

 public:
  // Moves a detached tree into this scene under parent (null: as the last root) and
  // runs the creation and enable calls its new state asks for.
  GameObject* Adopt(std::unique_ptr<GameObject> tree, GameObject* parent);
};

}  // namespace Orvek::Platform
