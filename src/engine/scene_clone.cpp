// Copies of subtrees: structure first, then every described field through a capture
// of the original's values, with references into the copied subtree remapped.
#include <variant>

#include "engine/fields.h"
#include "engine/scene.h"

namespace Orvek::Platform {

// The copy of each original is kept on the original while the copy is made, so
// remapping a reference is one pointer read instead of a lookup.
struct CloneAccess {
  // Takes a const original yet hands back its pointer by writable reference, so this one call
  // reads, sets and clears the twin. An original holds a single twin at a time, so copies of the
  // same object must not overlap.
  static GameObject*& Twin(const GameObject& o) { return o.cloneTwin_; }
  static Component*& Twin(const Component& c) { return c.cloneTwin_; }
};

namespace {

// Wraps the int of an enum so the variant holds it as an alternative of its own and cannot mistake
// it for a plain std::int32_t field.
struct EnumSlot {
  int v;
};
// The element count of a list, stored ahead of the elements so that Assign knows how many to make
// room for and read.
struct ListSlot {
  std::size_t n;
};
using Slot = std::variant<bool, std::int32_t, float, double, std::string, Rgba, Vec2, Vec3, Vec4, Ref<GameObject>,
                          std::vector<PersistentCall>, EnumSlot, Ref<Component>, std::shared_ptr<AssetBase>, ListSlot>;

// Flattens one component into slots in the order VisitFields reports them. Names are dropped, so
// position and type alone tie a slot to its field.
class Capture final : public FieldVisitor {
 public:
  std::vector<Slot>& out;
  explicit Capture(std::vector<Slot>& o) : out(o) {}
  void Field(std::string_view, bool& v) override { out.emplace_back(v); }
  void Field(std::string_view, std::int32_t& v) override { out.emplace_back(v); }
  void Field(std::string_view, float& v) override { out.emplace_back(v); }
  void Field(std::string_view, double& v) override { out.emplace_back(v); }
  void Field(std::string_view, std::string& v) override { out.emplace_back(v); }
  void Field(std::string_view, Rgba& v) override { out.emplace_back(v); }
  void Field(std::string_view, Vec2& v) override { out.emplace_back(v); }
  void Field(std::string_view, Vec3& v) override { out.emplace_back(v); }
  void Field(std::string_view, Vec4& v) override { out.emplace_back(v); }
  void Field(std::string_view, Ref<GameObject>& v) override { out.emplace_back(v); }
  // The calls keep pointing at the originals here; remapping waits for Assign.
  void Field(std::string_view, EventList& v) override { out.emplace_back(v.calls); }
  void EnumField(std::string_view, int& v, const EnumNames&) override { out.emplace_back(EnumSlot{v}); }
  void ComponentRefField(std::string_view, ComponentRefSlot& s) override { out.emplace_back(s.value); }
  void AssetField(std::string_view, std::shared_ptr<AssetBase>& a, std::type_index) override { out.emplace_back(a); }
  // A list of three ints becomes four slots: the count 3, then the elements in index order. An
  // element that is a struct or another list may take more slots or fewer.
  void ListField(std::string_view, ListAccess& l) override {
    const std::size_t n = l.Size();
    out.emplace_back(ListSlot{n});
    for (std::size_t i = 0; i < n; ++i) l.VisitElement(*this, i);
  }
  // A struct adds no slot of its own; its fields sit in line with those around it.
  void StructField(std::string_view, StructAccess& s) override { s.VisitFields(*this); }
};


// Replays the slots into the copy with a cursor that only moves forward. Strings and call lists
// are moved out of their slots, so one capture can be replayed only once.
class Assign final : public FieldVisitor {
 public:
  explicit Assign(std::vector<Slot>& in) : in_(in) {}

  void Field(std::string_view, bool& v) override { v = Next<bool>(); }
  void Field(std::string_view, std::int32_t& v) override { v = Next<std::int32_t>(); }
  void Field(std::string_view, float& v) override { v = Next<float>(); }
  void Field(std::string_view, double& v) override { v = Next<double>(); }
  void Field(std::string_view, std::string& v) override { v = std::move(Next<std::string>()); }
  void Field(std::string_view, Rgba& v) override { v = Next<Rgba>(); }
  void Field(std::string_view, Vec2& v) override { v = Next<Vec2>(); }
  void Field(std::string_view, Vec3& v) override { v = Next<Vec3>(); }
  void Field(std::string_view, Vec4& v) override { v = Next<Vec4>(); }
  void Field(std::string_view, Ref<GameObject>& v) override { v = MapObject(Next<Ref<GameObject>>()); }
  // A call has two references to remap, its target and its object argument. Those that lead out of
  // the copied subtree keep pointing where they did.
  void Field(std::string_view, EventList& v) override {
    v.calls = std::move(Next<std::vector<PersistentCall>>());
    for (auto& c : v.calls) {
      c.target = MapComponent(c.target);
      c.arg.objectValue = MapObject(c.arg.objectValue);
    }
  }
  void EnumField(std::string_view, int& v, const EnumNames&) override { v = Next<EnumSlot>().v; }
  void ComponentRefField(std::string_view, ComponentRefSlot& s) override {
    s.value = MapComponent(Next<Ref<Component>>());
    s.sameType = true;  // the original was of the field's type, so is its copy
  }
  void AssetField(std::string_view, std::shared_ptr<AssetBase>& a, std::type_index) override {
    // Copies the shared_ptr and not the asset, so the original and the copy share one asset
    // object.
    a = Next<std::shared_ptr<AssetBase>>();
  }
  // The resize must come first, since the visits write into existing elements. It also overrides
  // whatever length the copy's constructor gave the list.
  void ListField(std::string_view, ListAccess& l) override {
    const std::size_t n = Next<ListSlot>().n;
    l.Resize(n);
    for (std::size_t i = 0; i < n; ++i) l.VisitElement(*this, i);
  }
  void StructField(std::string_view, StructAccess& s) override { s.VisitFields(*this); }

 private:
  std::vector<Slot>& in_;
  std::size_t pos_ = 0;

  // Returns the next slot by reference and steps past it. Running out of slots or meeting another
  // type throws, which happens when VisitFields depends on state that differs between the original
  // and a fresh copy: slots of bool, float read as float fail at the first one.
  template <class T>
  T& Next() {
    if (pos_ >= in_.size())
      throw Utility::InvalidOperationError("A component described different fields for the copy.");
    T* v = std::get_if<T>(&in_[pos_++]);
    if (!v) throw Utility::InvalidOperationError("A component described different fields for the copy.");
    return *v;
  }
  // A null reference, or one to an object without a twin, comes back unchanged. If A is being
  // copied to B, a reference to A becomes one to B, while a reference to A's uncopied parent still
  // names that parent.
  static Ref<GameObject> MapObject(const Ref<GameObject>& r) {
    const GameObject* o = r.Get();
    GameObject* twin = o ? CloneAccess::Twin(*o) : nullptr;
    return twin ? Ref<GameObject>(twin) : r;
  }
  static Ref<Component> MapComponent(const Ref<Component>& r) {
    const Component* c = r.Get();
    Component* twin = c ? CloneAccess::Twin(*c) : nullptr;
    return twin ? Ref<Component>(twin) : r;
  }
};

}  // namespace

// The structure of the copy: objects and components, fields untouched.
static std::unique_ptr<GameObject> CopyStructure(const GameObject& src, std::vector<const GameObject*>& objects,
                                                 std::vector<std::pair<Component*, Component*>>& pairs) {
  // Works depth first: the object itself, its components, then its children by recursion.
  auto copy = GameObject::CreateDetached(src.Name());
  copy->SetActive(src.ActiveSelf());
  copy->SetLocalPosition(src.LocalPosition());
  copy->SetLocalRotation(src.LocalRotation());
  copy->SetLocalScale(src.LocalScale());
  // Recorded before the components and children, so a throw further down still finds this object
  // in the list that gets cleared.
  CloneAccess::Twin(src) = copy.get();
  objects.push_back(&src);
  for (std::size_t i = 0; i < src.ComponentCount(); ++i) {
    Component* c = src.ComponentAt(i);
    const ComponentType* t = c->Type();
    // One component type without a factory makes the whole copy fail; a partial copy is not
    // returned.
    if (!t || !t->create)
      throw Utility::InvalidOperationError(
          "The component " + (t && !t->name.empty() ? t->name : std::string(typeid(*c).name())) + " on \"" +
          src.Name() + "\" cannot be copied: its type has no default constructor.");
    Component* n = copy->AddDetachedComponent(t->create(), t);
    n->SetEnabled(c->Enabled());
    CloneAccess::Twin(*c) = n;
    pairs.emplace_back(c, n);
  }
  for (std::size_t i = 0; i < src.ChildCount(); ++i)
    copy->AdoptDetached(CopyStructure(*src.Child(i), objects, pairs));
  return copy;
}

// Builds the complete structure before copying any field, because a component may refer to one
// later in the tree whose twin would not exist yet. The caller owns the result, which has not been
// put in a scene.
std::unique_ptr<GameObject> GameObject::CloneDetached(const GameObject& original) {
  std::vector<const GameObject*> objects;
  std::vector<std::pair<Component*, Component*>> pairs;
  // The twins must be cleared whatever happens, or a later copy would remap into this one.
  struct Clear {
    std::vector<const GameObject*>& objects;
    std::vector<std::pair<Component*, Component*>>& pairs;
    // The guard is declared after both lists, so it is destroyed before them and can still walk
    // them here, also when an exception leaves the function.
    ~Clear() {
      for (const GameObject* o : objects) CloneAccess::Twin(*o) = nullptr;
      for (auto& p : pairs) CloneAccess::Twin(*p.first) = nullptr;
    }
  } clear{objects, pairs};
  auto root = CopyStructure(original, objects, pairs);
  std::vector<Slot> slots;
  for (auto& [src, dst] : pairs) {
    // The buffer is reused between pairs, but each pair needs it empty and a new Assign, whose
    // cursor starts at 0.
    slots.clear();
    Capture cap(slots);
    src->VisitFields(cap);
    Assign assign(slots);
    dst->VisitFields(assign);
  }
  return root;
}

// A parent decides the scene; without one the current scene is used. A parent that is in no scene
// throws, before anything is copied.
GameObject* GameObject::Instantiate(const GameObject& original, GameObject* parent, bool keepWorld) {
  Scene* scene = parent ? parent->GetScene() : Scene::Current();
  if (!scene) throw Utility::InvalidOperationError("There is no scene to copy \"" + original.Name() + "\" into.");
  const Matrix4 world = original.WorldMatrix();
  auto copy = CloneDetached(original);
  GameObject* raw = copy.get();
  // Ownership passes to the scene here, so the pointer returned to the caller does not own the
  // copy.
  scene->Adopt(std::move(copy), parent);
  // Solves parent world * local = original world for the local matrix. With unrotated, unscaled
  // transforms, a parent at x = 10 and an original at world x = 12 give local x = 2. Without
  // keepWorld, the local values copied from the original stand.
  if (keepWorld) raw->SetLocalFromMatrix(parent ? parent->WorldMatrix().InverseAffine() * world : world);
  return raw;
}

}  // namespace Orvek::Platform
