/*
 * Keeps a tree of objects with components and runs their life cycle frame by frame. A change of
 * activity or parent first updates the cached active flags down the subtree, then Refresh makes
 * the create, enable and disable calls that are due. Step runs the frame calls and the after-frame
 * hooks, and only then frees what Destroy queued. World matrices are computed on demand; a
 * placement change just marks the subtree dirty. Detached trees (prototypes) have no scene, so
 * they are never active and get no life-cycle calls.
 */
#include "engine/scene.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "base/log.h"
#include "engine/fields.h"

namespace Orvek::Platform {

using Utility::InvalidOperationError;

namespace {

// In order of construction: Current is the last one, so when a nested scene goes, the one before
// it is current again.
std::vector<Scene*>& LiveScenes() {
  static std::vector<Scene*> scenes;
  return scenes;
}

// One counter for all objects, so two recomputed world matrices do not share a version number.
std::uint64_t g_placementCounter = 0;

// A throwing component must not take the frame (or the scene) down with it.
template <class F>
void Guarded(Component* c, const char* what, F&& f) {
  // Only std::exception and types derived from it are caught. The handler reads c again, so f must
  // leave it allocated.
  try {
    f();
  } catch (const std::exception& e) {
    Utility::Log::Error("{0} of {1} on \"{2}\" failed: {3}", std::string(what), std::string(c->TypeName()),
                        c->Object() ? c->Object()->Name() : std::string(), std::string(e.what()));
  }
}

void CollectSubtree(GameObject* o, std::vector<Component*>& out, bool activeOnly) {
  o->CollectComponents(out, activeOnly);
}

// The list only grows and ran counts the hooks already taken, so each runs once, even one
// registered while others run.
struct LoadHookList {
  std::vector<std::function<void()>> hooks;
  std::size_t ran = 0;
};
LoadHookList& LoadHookStore() {
  static LoadHookList list;
  return list;
}

std::vector<std::function<void()>>& GlobalAfterFrameHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

}  // namespace

// ---------------------------------------------------------------- math

Matrix4 Matrix4::TRS(Vec3 t, Quat q, Vec3 s) {
  // Column-major, m[col * 4 + row]: the scaled axes fill columns 0 to 2, the translation column 3.
  // The formula needs a unit quaternion. A quarter turn about z (z = w = 0.7071) gives m[0] = 0
  // and m[1] = s.x, so the x axis turns onto y.
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Matrix4 r;
  r.m[0] = (1 - 2 * (y * y + z * z)) * s.x;
  r.m[1] = (2 * (x * y + z * w)) * s.x;
  r.m[2] = (2 * (x * z - y * w)) * s.x;
  r.m[3] = 0;
  r.m[4] = (2 * (x * y - z * w)) * s.y;
  r.m[5] = (1 - 2 * (x * x + z * z)) * s.y;
  r.m[6] = (2 * (y * z + x * w)) * s.y;
  r.m[7] = 0;
  r.m[8] = (2 * (x * z + y * w)) * s.z;
  r.m[9] = (2 * (y * z - x * w)) * s.z;
  r.m[10] = (1 - 2 * (x * x + y * y)) * s.z;
  r.m[11] = 0;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  r.m[15] = 1;
  return r;
}

// The right-hand matrix applies first, so parent world * child local gives the child's world
// matrix.
Matrix4 Matrix4::operator*(const Matrix4& o) const {
  Matrix4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float v = 0;
      for (int k = 0; k < 4; ++k) v += m[k * 4 + row] * o.m[c * 4 + k];
      r.m[c * 4 + row] = v;
    }
  return r;
}

Vec3 Matrix4::TransformPoint(Vec3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation: an offset turns and scales but does not move.
Vec3 Matrix4::TransformVector(Vec3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// Inverts the 3x3 part through its cofactors, then sends the old translation through that inverse
// and negates it. Scale 2 with translation (10, 0, 0) becomes scale 0.5 with translation (-5, 0,
// 0). The bottom row is not read, so the matrix must be affine.
Matrix4 Matrix4::InverseAffine() const {
  const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
  const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  // Avoids dividing by almost nothing, as with a scale of 0 on one axis. Very small scales end
  // here too: 0.00005 on all axes gives a determinant of 1.25e-13.
  if (std::fabs(det) < 1e-12f) return Identity();
  const float inv = 1.0f / det;
  Matrix4 r;
  r.m[0] = (e * i - f * h) * inv;
  r.m[4] = (c * h - b * i) * inv;
  r.m[8] = (b * f - c * e) * inv;
  r.m[1] = (f * g - d * i) * inv;
  r.m[5] = (a * i - c * g) * inv;
  r.m[9] = (c * d - a * f) * inv;
  r.m[2] = (d * h - e * g) * inv;
  r.m[6] = (b * g - a * h) * inv;
  r.m[10] = (a * e - b * d) * inv;
  const Vec3 t = r.TransformVector({m[12], m[13], m[14]});
  r.m[12] = -t.x;
  r.m[13] = -t.y;
  r.m[14] = -t.z;
  return r;
}

// The result turns by b first and then by a, the same order as the matrix product.
Quat QuatMultiply(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Dividing by the squared length makes this right for quaternions that are not of unit length as
// well.
Quat QuatInverse(Quat q) {
  const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (n <= 0) return Quat::Identity();
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Vec3 QuatRotate(Quat q, Vec3 v) {
  return Matrix4::TRS({0, 0, 0}, q, {1, 1, 1}).TransformVector(v);
}

Quat QuatFromEuler(Vec3 deg) {
  constexpr float kRad = 3.14159265358979f / 180.0f;
  // A quaternion holds half the angle: 90 degrees about y gives y = sin 45 = 0.7071 and w = cos 45
  // = 0.7071.
  auto axis = [](float angle, int which) {
    const float s = std::sin(angle * 0.5f), c = std::cos(angle * 0.5f);
    Quat q{0, 0, 0, c};
    (which == 0 ? q.x : which == 1 ? q.y : q.z) = s;
    return q;
  };
  // Z first, then X, then Y.
  return QuatMultiply(axis(deg.y * kRad, 1), QuatMultiply(axis(deg.x * kRad, 0), axis(deg.z * kRad, 2)));
}

// Negative angles are shifted by 360, so -30 comes back as 330. The angles can differ from those
// given to QuatFromEuler and still describe the same rotation.
Vec3 QuatToEuler(Quat q) {
  constexpr float kDeg = 180.0f / 3.14159265358979f;
  const Matrix4 r = Matrix4::TRS({0, 0, 0}, q, {1, 1, 1});
  // Inverse of Ry * Rx * Rz.
  const float sx = std::clamp(-r.m[9], -1.0f, 1.0f);
  // Without the clamp above, rounding could push the entry just past 1, where asin gives NaN.
  float x = std::asin(sx), y, z;
  // Beyond about 89.2 degrees of x, the y and z turns share an axis and the entries read here
  // shrink towards 0. The other branch gives the whole turn to y and sets z to 0.
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(r.m[8], r.m[10]);
    z = std::atan2(r.m[1], r.m[5]);
  } else {
    y = std::atan2(-r.m[2], r.m[0]);
    z = 0;
  }
  auto wrap = [](float d) { return d < 0 ? d + 360.0f : d; };
  return {wrap(x * kDeg), wrap(y * kDeg), wrap(z * kDeg)};
}

// ---------------------------------------------------------------- Component

bool detail::IsA(const Component* c, const std::type_info& target, bool (*test)(const Component*)) {
  // The answer is kept in the component's type, so the test runs once for each target. Targets are
  // compared by address; a second address for the same type costs one more entry but gives the
  // same answer.
  const ComponentType* t = c->Type();
  // Without a type there is nowhere to keep the answer, so the test runs every time.
  if (!t) return test(c);
  for (const auto& [info, answer] : t->isA)
    if (info == &target) return answer;
  const bool answer = test(c);
  t->isA.emplace_back(&target, answer);
  return answer;
}

Component::~Component() = default;

void Component::VisitFields(FieldVisitor&) {}

std::string_view Component::TypeName() const noexcept { return type_ ? std::string_view(type_->name) : ""; }

// Setting dying_ makes this false, which is how Sync comes to call OnDisabled before destruction.
bool Component::IsActiveAndEnabled() const noexcept {
  return enabled_ && !dying_ && object_ && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Reached when another component's OnCreate enables this one before Refresh gets to it. OnCreate
  // still comes before OnEnabled, and created_ keeps Refresh from making the call again.
  if (enabled && !created_ && object_ && object_->ActiveInHierarchy()) {
    created_ = true;
    Guarded(this, "OnCreate", [&] { OnCreate(); });
  }
  Sync();
}

// Compares the wanted state with the last one reported, so OnEnabled and OnDisabled alternate and
// a repeated call does nothing. enabledNow_ changes before the call: a component that disables
// itself in OnEnabled gets its OnDisabled from the nested Sync.
void Component::Sync() {
  const bool want = created_ && IsActiveAndEnabled();
  if (want && !enabledNow_) {
    enabledNow_ = true;
    Guarded(this, "OnEnabled", [&] { OnEnabled(); });
  } else if (!want && enabledNow_) {
    enabledNow_ = false;
    Guarded(this, "OnDisabled", [&] { OnDisabled(); });
  }
}

// ---------------------------------------------------------------- GameObject

void Component::Refresh(GameObject* o) {
  // Inactive objects are collected too, since they are the ones that may need OnDisabled. Creation
  // has its own pass, so OnEnabled can use what a neighbour set up in OnCreate.
  std::vector<Component*> comps;
  CollectSubtree(o, comps, false);
  for (Component* c : comps) c->SyncCreate();
  for (Component* c : comps) c->Sync();
}

// Does not look at enabled_: a disabled component in an active object is created as well, and gets
// OnEnabled once it is enabled.
void Component::SyncCreate() {
  if (!created_ && !dying_ && object_ && object_->ActiveInHierarchy()) {
    created_ = true;
    Guarded(this, "OnCreate", [&] { OnCreate(); });
  }
}

// Without a parent the object becomes a root of the current scene. The parent or scene owns it and
// the returned pointer is only borrowed. Under a prototype scene_ stays null, so the new object is
// inactive.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
  Scene* scene = parent ? parent->scene_ : Scene::Current();
  if (!parent && !scene) throw InvalidOperationError("There is no scene to create \"" + name + "\" in.");
  auto obj = std::make_unique<GameObject>(Passkey{}, std::move(name));
  GameObject* raw = obj.get();
  raw->scene_ = scene;
  raw->parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(obj));
  else
    scene->roots_.push_back(std::move(obj));
  raw->UpdateActiveInHierarchy();
  return raw;
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
  return std::make_unique<GameObject>(Passkey{}, std::move(name));
}

GameObject::~GameObject() {
  // Children and components go first so that nothing outlives its parent.
  children_.clear();
  components_.clear();
}

GameObject* GameObject::Root() noexcept {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

GameObject* GameObject::Child(std::size_t index) const {
  if (index >= children_.size()) throw Utility::IndexOutOfRangeError();
  return children_[index].get();
}

Component* GameObject::ComponentAt(std::size_t index) const {
  if (index >= components_.size()) throw Utility::IndexOutOfRangeError();
  return components_[index].get();
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() {
  if (parent_) return parent_->children_;
  if (scene_) return scene_->roots_;
  throw InvalidOperationError("A detached root has no siblings.");
}

int GameObject::SiblingIndex() const noexcept {
  const std::vector<std::unique_ptr<GameObject>>* list =
      parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
  if (!list) return 0;
  for (std::size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == this) return static_cast<int>(i);
  return 0;
}

// A negative or too large index means the last place. The index counts after removal: moving A to
// 1 in [A, B, C] first leaves [B, C], then gives [B, A, C].
void GameObject::SetSiblingIndex(int index) {
  if (!parent_ && !scene_) return;
  auto& list = Siblings();
  const int from = SiblingIndex();
  const int last = static_cast<int>(list.size()) - 1;
  const int to = index < 0 || index > last ? last : index;
  if (from == to) return;
  auto self = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(self));
}

// True at any depth below ancestor, but an object is not a child of itself.
bool GameObject::IsChildOf(const GameObject* ancestor) const noexcept {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

// Hands the subtree to the caller; dropping the result frees it. scene_ and the active flags stay
// as they were, so a caller that keeps the object must finish the move.
std::unique_ptr<GameObject> GameObject::Detach() {
  auto& list = Siblings();
  const int i = SiblingIndex();
  auto self = std::move(list[i]);
  list.erase(list.begin() + i);
  parent_ = nullptr;
  return self;
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetSceneRecursive(scene);
}

// The checks come before Detach, so a refused move leaves the tree unchanged.
void GameObject::SetParent(GameObject* parent, bool keepWorld) {
  if (parent == this || (parent && parent->IsChildOf(this)))
    throw InvalidOperationError("\"" + name_ + "\" cannot be moved under itself.");
  if (parent && parent->scene_ != scene_)
    throw InvalidOperationError("\"" + name_ + "\" cannot be moved into another scene or a prototype.");
  if (!parent && !scene_) throw InvalidOperationError("A prototype object cannot become a scene root.");
  // Read while the old parents still define it; after the move it would be computed from the new
  // ones.
  const Matrix4 world = WorldMatrix();
  auto self = Detach();
  parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(self));
  else
    scene_->roots_.push_back(std::move(self));
  // Undoes the new parent's placement: an object at x = 10 put under an unscaled, unrotated parent
  // at x = 4 gets local x = 6.
  if (keepWorld) SetLocalFromMatrix(parent ? parent->WorldMatrix().InverseAffine() * world : world);
  worldDirty_ = false;  // force the walk below to reach every descendant
  PlacementChanged();
  UpdateActiveInHierarchy();
  // Must follow the flag update, because the create and enable decisions read ActiveInHierarchy.
  Component::Refresh(this);
}

// Splits an affine matrix: the last column is the position, the column lengths are the scale, and
// the columns divided by their lengths hold the rotation. A column of length 0 is set to zeros to
// avoid a division by 0.
void GameObject::SetLocalFromMatrix(const Matrix4& local) {
    localPosition_ = {local.m[12], local.m[13], local.m[14]};
  auto len = [&](int col) {
    return std::sqrt(local.m[col * 4] * local.m[col * 4] + local.m[col * 4 + 1] * local.m[col * 4 + 1] +
                     local.m[col * 4 + 2] * local.m[col * 4 + 2]);
  };
  localScale_ = {len(0), len(1), len(2)};
  float r[9];
  for (int col = 0; col < 3; ++col) {
    const float l = (col == 0 ? localScale_.x : col == 1 ? localScale_.y : localScale_.z);
    for (int row = 0; row < 3; ++row) r[col * 3 + row] = l > 0 ? local.m[col * 4 + row] / l : 0;
  }
  // Rotation matrix to quaternion.
  const float tr = r[0] + r[4] + r[8];
  Quat q;
  // In each branch s is four times the component computed as 0.25 * s. Choosing by trace and
  // largest diagonal entry keeps s well away from 0. Identity has tr = 3, so s = 4 and w = 1; a
  // half turn about x has tr = -1 and takes the next branch, with s = 4 and x = 1.
  if (tr > 0) {
    const float s = std::sqrt(tr + 1.0f) * 2;
    q = {(r[5] - r[7]) / s, (r[6] - r[2]) / s, (r[1] - r[3]) / s, 0.25f * s};
  } else if (r[0] > r[4] && r[0] > r[8]) {
    const float s = std::sqrt(1.0f + r[0] - r[4] - r[8]) * 2;
    q = {0.25f * s, (r[3] + r[1]) / s, (r[6] + r[2]) / s, (r[5] - r[7]) / s};
  } else if (r[4] > r[8]) {
    const float s = std::sqrt(1.0f + r[4] - r[0] - r[8]) * 2;
    q = {(r[3] + r[1]) / s, 0.25f * s, (r[7] + r[5]) / s, (r[6] - r[2]) / s};
  } else {
    const float s = std::sqrt(1.0f + r[8] - r[0] - r[4]) * 2;
    q = {(r[6] + r[2]) / s, (r[7] + r[5]) / s, 0.25f * s, (r[1] - r[3]) / s};
  }
  localRotation_ = q;
  PlacementChanged();
}

// Matches one segment at a time against direct children, inactive ones included; the first of
// equal names wins, with no going back. An empty path gives this object, while "/A" and "A//B"
// give null.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* o = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view seg = path.substr(0, slash);
    if (seg.empty()) return nullptr;
    const GameObject* next = nullptr;
    for (const auto& ch : o->children_)
      if (ch->name_ == seg) {
        next = ch.get();
        break;
      }
    if (!next) return nullptr;
    o = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
    if (path.empty()) return nullptr;  // a trailing "/"
  }
  return const_cast<GameObject*>(o);
}

std::string GameObject::Path() const { return PathFrom(nullptr); }

// For Canvas/Menu/OK, the path of OK from Canvas is "Menu/OK", and from OK itself it is empty. An
// ancestor that is not above this object is ignored, which gives the full path.
std::string GameObject::PathFrom(const GameObject* ancestor) const {
  if (ancestor && this != ancestor && !IsChildOf(ancestor)) ancestor = nullptr;
  std::vector<const GameObject*> chain;
  for (const GameObject* o = this; o && o != ancestor; o = o->parent_) chain.push_back(o);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += (*it)->name_;
  }
  return out;
}

// A parent comes before its children and siblings keep their order, which sets the call order in
// Step, Refresh and DestroyNow. With activeOnly, an inactive object cuts off its whole subtree.
void GameObject::CollectComponents(std::vector<Component*>& out, bool activeOnly) const {
  if (activeOnly && !activeSelf_) return;
  for (const auto& c : components_) out.push_back(c.get());
  for (const auto& ch : children_) ch->CollectComponents(out, activeOnly);
}

// Uses the parent's cached flag, so the walk must go from the top down. A root is active only
// inside a scene, which keeps prototypes inactive.
void GameObject::UpdateActiveInHierarchy() {
  const bool now = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr);
  activeInHierarchy_ = now;
  for (auto& c : children_) c->UpdateActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy();
  Component::Refresh(this);
}

// An unregistered type gets an anonymous entry, so AttachTyped has a type to record. The factory
// fills a gap but does not replace an existing one.
void GameObject::Attach(std::unique_ptr<Component> c, std::type_index type, Factory factory) {
  ComponentType* t = const_cast<ComponentType*>(ComponentTypes::Find(type));
  if (!t) t = &ComponentTypes::Anonymous(type);
  if (!t->create && factory) t->create = factory;
  AttachTyped(std::move(c), t);
}

// object_ and type_ are set before the calls, which depend on them. In an active object OnCreate,
// and OnEnabled if the component is enabled, run before this returns.
void GameObject::AttachTyped(std::unique_ptr<Component> c, const ComponentType* type) {
  Component* raw = c.get();
  raw->object_ = this;
  raw->type_ = type;
  components_.push_back(std::move(c));
  raw->SyncCreate();
  raw->Sync();
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const ComponentType* t = ComponentTypes::Find(typeName);
  if (!t || !t->create) throw Utility::KeyNotFoundError("Unknown component type \"" + std::string(typeName) + "\".");
  auto c = t->create();
  Component* raw = c.get();
  AttachTyped(std::move(c), t);
  return raw;
}

Component* GameObject::AddDetachedComponent(std::unique_ptr<Component> c, const ComponentType* type) {
  if (scene_) throw InvalidOperationError("AddDetachedComponent is for prototypes only.");
  Component* raw = c.get();
  AttachTyped(std::move(c), type);
  return raw;
}

GameObject* GameObject::AdoptDetached(std::unique_ptr<GameObject> child) {
  if (scene_ || child->scene_ || child->parent_) throw InvalidOperationError("AdoptDetached is for prototypes only.");
  GameObject* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  raw->worldDirty_ = false;
  raw->PlacementChanged();
  raw->UpdateActiveInHierarchy();
  return raw;
}

void GameObject::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  PlacementChanged();
}
void GameObject::SetLocalRotation(Quat q) {
  localRotation_ = q;
  PlacementChanged();
}
void GameObject::SetLocalScale(Vec3 s) {
  localScale_ = s;
  PlacementChanged();
}

Matrix4 GameObject::LocalMatrix() const { return Matrix4::TRS(localPosition_, localRotation_, localScale_); }

void GameObject::PlacementChanged() {
  // A dirty object's descendants are dirty too (a clean one implies clean ancestors),
  // so the walk stops at the first dirty object.
  if (worldDirty_) return;
  worldDirty_ = true;
  for (auto& c : children_) c->PlacementChanged();
}

// Asking the parent first cleans the ancestors too, which keeps the rule that a clean object has
// clean ancestors. Reading can write the cache, so two threads must not do it on one tree at the
// same time.
const Matrix4& GameObject::WorldMatrix() const {
  if (worldDirty_) {
    world_ = parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
    worldDirty_ = false;
    placementVersion_ = ++g_placementCounter;
  }
  return world_;
}

Vec3 GameObject::WorldPosition() const {
  const Matrix4& m = WorldMatrix();
  return {m.m[12], m.m[13], m.m[14]};
}

// Converts the point into the parent's space: under a parent at x = 4 with scale 2, world x = 10
// becomes local x = 3.
void GameObject::SetWorldPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->WorldMatrix().InverseAffine().TransformPoint(p) : p);
}

// The number changes only when the matrix is recomputed, so that is brought up to date first.
// Several moves between two reads count as one change.
std::uint64_t GameObject::PlacementVersion() const {
  WorldMatrix();
  return placementVersion_;
}

void GameObject::Destroy(GameObject* object) {
  if (!object || object->destroying_) return;
  if (!object->scene_) {
    if (!object->parent_) throw InvalidOperationError("A detached root is freed by its owner.");
    object->Detach();  // frees it: prototypes are never created, so no calls are due
    return;
  }
  // In a scene the object is only queued and keeps running until FlushDestroyed; the flag stops a
  // second Destroy from queuing it again.
  object->destroying_ = true;
  object->scene_->pendingObjects_.emplace_back(object);
}

void GameObject::Destroy(Component* component) {
  if (!component || component->destroying_) return;
  GameObject* o = component->object_;
  if (!o->scene_) {
    // A prototype's component was never created, so it is freed at once without any calls.
    auto it = std::find_if(o->components_.begin(), o->components_.end(),
                           [&](const auto& p) { return p.get() == component; });
    if (it != o->components_.end()) o->components_.erase(it);
    return;
  }
  component->destroying_ = true;
  o->scene_->pendingComponents_.emplace_back(component);
}

// ---------------------------------------------------------------- load hooks

LoadHook::LoadHook(std::function<void()> fn) { LoadHookStore().hooks.push_back(std::move(fn)); }

void LoadHooks::RunPending() {
  auto& store = LoadHookStore();
  while (store.ran < store.hooks.size()) {
    // Copied and counted before the call: a hook may register another, which can move the vector's
    // storage, and one that throws is not tried again.
    auto fn = store.hooks[store.ran++];
    try {
      fn();
    } catch (const std::exception& e) {
      Utility::Log::Error("Load hook failed: {0}", std::string(e.what()));
    }
  }
}

// ---------------------------------------------------------------- Scene

Scene::Scene() {
  // Hooks run before this scene is listed, so Scene::Current does not return it to them.
  LoadHooks::RunPending();
  LiveScenes().push_back(this);
}

// Roots go last to first, with their destruction calls, while the scene is still listed as live.
// The loop also takes roots those calls add.
Scene::~Scene() {
  inStep_ = false;
  while (!roots_.empty()) DestroyNow(roots_.back().get());
  auto& live = LiveScenes();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Scene* Scene::Current() noexcept { return LiveScenes().empty() ? nullptr : LiveScenes().back(); }

GameObject* Scene::RootAt(std::size_t index) const {
  if (index >= roots_.size()) throw Utility::IndexOutOfRangeError();
  return roots_[index].get();
}

// Only the first root with the name is searched: with two roots called "UI", a path found only
// under the second gives null.
GameObject* Scene::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& r : roots_)
    if (r->Name() == first) return slash == std::string_view::npos ? r.get() : r->Find(path.substr(slash + 1));
  return nullptr;
}

std::vector<Component*> Scene::AllComponents(bool includeInactive) const {
  std::vector<Component*> out;
  for (const auto& r : roots_) CollectSubtree(r.get(), out, !includeInactive);
  return out;
}

// Each pass covers the whole list before the next begins, so the OnFrame calls are over when
// OnAfterFrame starts. The list is fixed at the start: a component added during the step waits for
// the next one.
void Scene::Step() {
  LoadHooks::RunPending();
  ++frameCount_;
  inStep_ = true;
  scratch_.clear();
  for (const auto& r : roots_) CollectSubtree(r.get(), scratch_, true);
  // Components stay allocated until FlushDestroyed, so the list's pointers hold for
  // the whole step even when components destroy each other.
  const std::vector<Component*> list = scratch_;
  // Activity is checked again before each call, as an earlier component may have disabled this
  // one. One queued for destruction still gets its calls, because dying_ is set only in the flush.
  for (Component* c : list)
    if (!c->started_ && c->created_ && c->IsActiveAndEnabled()) {
      c->started_ = true;
      Guarded(c, "OnFirstFrame", [&] { c->OnFirstFrame(); });
    }
  for (Component* c : list)
    if (c->started_ && c->IsActiveAndEnabled()) Guarded(c, "OnFrame", [&] { c->OnFrame(); });
  for (Component* c : list)
    if (c->started_ && c->IsActiveAndEnabled()) Guarded(c, "OnAfterFrame", [&] { c->OnAfterFrame(); });
  auto runHook = [](const std::function<void()>& hook) {
    try {
      hook();
    } catch (const std::exception& e) {
      Utility::Log::Error("After-frame hook failed: {0}", std::string(e.what()));
    }
  };
  // Indexes, not iterators: a hook may add hooks.
  for (std::size_t i = 0; i < hooks_.size(); ++i) runHook(std::function<void()>(hooks_[i].second));
  // Each hook is copied for its call, since adding another can move the list's storage while the
  // function runs.
  for (std::size_t i = 0; i < GlobalAfterFrameHooks().size(); ++i)
    runHook(std::function<void()>(GlobalAfterFrameHooks()[i]));
  // Must be cleared first, or FlushDestroyed would return without freeing anything.
  inStep_ = false;
  FlushDestroyed();
}

void Scene::FlushDestroyed() {
  if (inStep_) return;
  // The calls made here may queue more destruction, so the loop goes on until both queues are
  // empty. Each round takes the queue away first, leaving new entries for the next.
  while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
    auto comps = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (auto& ref : comps) {
      // Null when the component has already been freed, for instance with its object in an earlier
      // round.
      Component* c = ref.Get();
      if (!c) continue;
      c->dying_ = true;
      c->Sync();
      if (c->created_) Guarded(c, "OnDestroyed", [&] { c->OnDestroyed(); });
      // Looked up only now, because the calls above may have changed the object's component list.
      auto& list = c->object_->components_;
      auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
      if (it != list.end()) list.erase(it);
    }
    auto objs = std::move(pendingObjects_);
    pendingObjects_.clear();
    for (auto& ref : objs)
      if (GameObject* o = ref.Get()) DestroyNow(o);
  }
}

// The whole subtree gets OnDisabled before the first OnDestroyed, and nothing is freed until these
// calls are over. Dropping what Detach returns then frees the object with its children.
void Scene::DestroyNow(GameObject* object) {
  std::vector<Component*> comps;
  CollectSubtree(object, comps, false);
  for (Component* c : comps) {
    c->dying_ = true;
    c->Sync();
  }
  for (Component* c : comps)
    if (c->created_) Guarded(c, "OnDestroyed", [&] { c->OnDestroyed(); });
  // The calls above may have re-parented the object; free it wherever it is now.
  if (object->scene_ == this) object->Detach();
}

// Takes ownership of a detached tree. Scene, parent and active flags must be in place before
// Refresh, since OnCreate and OnEnabled run there. Under an inactive parent those calls wait until
// the tree becomes active.
GameObject* Scene::Adopt(std::unique_ptr<GameObject> tree, GameObject* parent) {
  if (tree->scene_ || tree->parent_) throw InvalidOperationError("Only a detached root can be adopted.");
  if (parent && parent->scene_ != this) throw InvalidOperationError("The parent is not in this scene.");
  GameObject* raw = tree.get();
  raw->SetSceneRecursive(this);
  raw->parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(tree));
  else
    roots_.push_back(std::move(tree));
  raw->worldDirty_ = false;
  raw->PlacementChanged();
  raw->UpdateActiveInHierarchy();
  Component::Refresh(raw);
  return raw;
}

// The list is taken beforehand, so activity is checked again for components that an earlier call
// disabled.
void Scene::Pause(bool paused) {
  for (Component* c : AllComponents())
    if (c->IsActiveAndEnabled()) Guarded(c, "OnAppPause", [&] { c->OnAppPause(paused); });
}

void Scene::Quit() {
  for (Component* c : AllComponents())
    if (c->IsActiveAndEnabled()) Guarded(c, "OnAppQuit", [&] { c->OnAppQuit(); });
}

// Ids rise and are not reused, so a stale id cannot remove a newer hook.
int Scene::AddAfterFrameHook(std::function<void()> hook) {
  hooks_.emplace_back(nextHookId_, std::move(hook));
  return nextHookId_++;
}

void Scene::RemoveAfterFrameHook(int id) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [&](const auto& h) { return h.first == id; }),
               hooks_.end());
}

// These hooks belong to no scene: they run in each scene's Step, after its own hooks.
void Scene::AddGlobalAfterFrameHook(std::function<void()> hook) { GlobalAfterFrameHooks().push_back(std::move(hook)); }

}  // namespace Orvek::Platform
