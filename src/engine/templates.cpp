/*
 * Turns template JSON into a detached object tree in two passes, and writes an object tree back in
 * the same format. BuildObject first creates the objects and components and queues each component
 * as Pending; then one Loader per component reads its fields, because a reference may name an
 * object that comes later in the JSON. Bad input in either pass throws TemplateError, so a
 * half-built tree is dropped, not returned. Templates::Load puts a path cache, guarded by a mutex,
 * in front of this. Writer and ObjectToJson go the other way, through the same VisitFields calls
 * that the Loader uses.
 */
#include "engine/templates.h"

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <set>

#include "base/json/json_reader.h"
#include "engine/services.h"
#include "platform/resource_store.h"

namespace Orvek::Platform {

using Utility::JsonArray;
using Utility::JsonObject;
using Utility::JsonType;
using Utility::JsonValue;

// The base is initialised before the members, so the message is built while the parameters still
// hold their text, and the moves come after. File "menu.json", path "Panel", field "Label.size"
// and problem "unknown field" give: menu.json: object "Panel", field "Label.size": unknown field.
// An empty field drops the middle part.
TemplateError::TemplateError(std::string file, std::string objectPath, std::string field, std::string problem)
    : Utility::FormatError(file + ": object \"" + objectPath + "\"" + (field.empty() ? "" : ", field \"" + field + "\"") +
                           ": " + problem),
      file_(std::move(file)),
      objectPath_(std::move(objectPath)),
      field_(std::move(field)),
      problem_(std::move(problem)) {}

Template::Template(std::unique_ptr<GameObject> prototype) : prototype_(std::move(prototype)) {
  // Prototype(), Name() and Instantiate() dereference the pointer without a check, so null has to
  // be refused here.
  if (!prototype_) throw Utility::ArgumentError("A template needs a prototype.", "prototype");
}

GameObject* Template::Instantiate(GameObject* parent) const { return GameObject::Instantiate(*prototype_, parent); }

namespace {

bool IsNumber(const JsonValue& v) { return v.IsNumber(); }

// Returns 0 for a value that is not a number, so callers check the kind first.
double NumberOf(const JsonValue& v) {
  return std::visit(
      [](const auto& x) -> double {
        using T = std::decay_t<decltype(x)>;
        // bool counts as arithmetic in C++; without the second test true would read as 1.
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
          return static_cast<double>(x);
        else
          return 0;
      },
      v.Raw());
}

const char* KindName(const JsonValue& v) {
  switch (v.Type()) {
    case JsonType::Null: return "null";
    case JsonType::Bool: return "a boolean";
    case JsonType::String: return "a string";
    case JsonType::Array: return "an array";
    case JsonType::Object: return "an object";
    default: return v.IsNumber() ? "a number" : "a value";
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}


// Assigns the fields of one component from its JSON object, resolving references
// against the template's root (the whole tree exists by then).
class Loader final : public FieldVisitor {
 public:
  Loader(const std::string& file, GameObject& root, std::string objectPath, std::string typeName)
      : file_(file), root_(root), objectPath_(std::move(objectPath)), typeName_(std::move(typeName)) {}

  // The bottom frame stands for the component's own JSON object. VisitFields calls back into the
  // overloads below for the fields it describes, and a key that no callback asked for is then an
  // error. json has to outlive the call, since frames hold plain pointers into it.
  void Run(Component& c, const JsonObject& json) {
    frames_.push_back(Frame{&json, nullptr, {}, {}});
    c.VisitFields(*this);
    CheckUnknown(frames_.back());
    frames_.pop_back();
  }

  // The overloads share a pattern: Take finds the value, Expect checks its kind, then it is
  // assigned. A null pointer from Take means v keeps the value it already has; a JSON null is a
  // value and fails the check here.
  void Field(std::string_view n, bool& v) override {
    if (auto* j = Take(n)) v = Expect(*j, j->IsBool(), "a boolean").AsBool();
  }
  void Field(std::string_view n, std::int32_t& v) override {
    if (auto* j = Take(n)) {
      const double d = NumberOf(Expect(*j, j->IsInteger(), "an integer"));
      // A double holds each 32-bit integer exactly, so nothing is lost in the comparison. It must
      // come before the cast, because converting an out-of-range double is undefined: 2147483647
      // passes, 2147483648 fails.
      if (d < std::numeric_limits<std::int32_t>::min() || d > std::numeric_limits<std::int32_t>::max())
        Fail("the integer is out of range");
      v = static_cast<std::int32_t>(d);
    }
  }
  void Field(std::string_view n, float& v) override {
    if (auto* j = Take(n)) v = static_cast<float>(NumberOf(Expect(*j, IsNumber(*j), "a number")));
  }
  void Field(std::string_view n, double& v) override {
    if (auto* j = Take(n)) v = NumberOf(Expect(*j, IsNumber(*j), "a number"));
  }
  void Field(std::string_view n, std::string& v) override {
    if (auto* j = Take(n)) v = Expect(*j, j->IsString(), "a string").AsString();
  }
  void Field(std::string_view n, Rgba& v) override {
    auto* j = Take(n);
    if (!j) return;
    if (j->IsString()) {
      const std::string& s = j->AsString();
      // Seven characters give three channels and nine give four: "#FF8000" becomes 1, 128/255
      // (about 0.5) and 0, with alpha left at 1.
      if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
        float c[4] = {1, 1, 1, 1};
        bool ok = true;
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
          const int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
          ok = ok && hi >= 0 && lo >= 0;
          c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (ok) {
          v = {c[0], c[1], c[2], c[3]};
          return;
        }
      }
      Fail("expected a colour as [r, g, b, a] or \"#RRGGBB\", got \"" + s + "\"");
    }
    float c[4] = {0, 0, 0, 1};
    ReadFloats(*j, c, 3, 4, "a colour [r, g, b] or [r, g, b, a]");
    v = {c[0], c[1], c[2], c[3]};
  }
  void Field(std::string_view n, Vec2& v) override {
    if (auto* j = Take(n)) {
      float c[2];
      ReadFloats(*j, c, 2, 2, "[x, y]");
      v = {c[0], c[1]};
    }
  }
  void Field(std::string_view n, Vec3& v) override {
    if (auto* j = Take(n)) {
      float c[3];
      ReadFloats(*j, c, 3, 3, "[x, y, z]");
      v = {c[0], c[1], c[2]};
    }
  }
  void Field(std::string_view n, Vec4& v) override {
    if (auto* j = Take(n)) {
      float c[4];
      ReadFloats(*j, c, 4, 4, "[x, y, z, w]");
      v = {c[0], c[1], c[2], c[3]};
    }
  }
  void Field(std::string_view n, Ref<GameObject>& v) override {
    if (auto* j = Take(n)) v = ObjectAt(*j);
  }
  void Field(std::string_view n, EventList& v) override {
    auto* j = Take(n);
    if (!j) return;
    const JsonArray& arr = Expect(*j, j->IsArray(), "an array of calls").AsArray();
    // Calls listed in the template replace those already in the list; they are not added to them.
    v.calls.clear();
    for (std::size_t i = 0; i < arr.Count(); ++i) {
      Push("[" + std::to_string(i) + "]");
      const JsonValue& e = arr[i];
      const JsonObject& o = Expect(e, e.IsObject(), "a call {\"target\", \"method\", \"arg\"}").AsObject();
      for (const auto& [k, _] : o)
        if (k != "target" && k != "method" && k != "arg") Fail("unknown key \"" + k + "\" in a call");
      PersistentCall call;
      const JsonValue* target = o.Find("target");
      if (!target) Fail("the call has no \"target\"");
      call.target = ComponentAt(*target, nullptr, "");
      const JsonValue* method = o.Find("method");
      if (!method || !method->IsString()) Fail("the call needs a \"method\" name");
      call.method = method->AsString();
      // A missing or null "arg" leaves the argument as PersistentCall sets it up. The object form
      // is tested before self, so a value with both keys is read as an object.
      if (const JsonValue* a = o.Find("arg"); a && !a->IsNull()) {
        if (a->IsInteger()) {
          call.arg.kind = CallArg::Kind::Int;
          call.arg.intValue = static_cast<int>(NumberOf(*a));
        } else if (a->IsString()) {
          call.arg.kind = CallArg::Kind::String;
          call.arg.stringValue = a->AsString();
        } else if (a->IsObject() && a->AsObject().Find("object")) {
          call.arg.kind = CallArg::Kind::Object;
          call.arg.objectValue = ObjectAt(*a->AsObject().Find("object"));
        } else if (a->IsObject() && a->AsObject().Find("self")) {
          call.arg.kind = CallArg::Kind::Self;
        } else {
          Fail("\"arg\" must be an integer, a string, {\"object\": path} or {\"self\": true}");
        }
      }
      const ComponentType* t = call.target->Type();
      const BoundMethod* m = t ? t->FindMethod(call.method) : nullptr;
      if (!m) Fail("no handler \"" + call.method + "\" on " + std::string(call.target->TypeName()));
      // A self argument carries no object of its own but fits a handler that takes one; otherwise
      // the kinds must be equal.
      const bool fits = m->kind == call.arg.kind ||
                        (m->kind == CallArg::Kind::Object && call.arg.kind == CallArg::Kind::Self);
      if (!fits) Fail("the argument does not fit the handler \"" + call.method + "\"");
      v.calls.push_back(std::move(call));
      Pop();
    }
  }
  void EnumField(std::string_view n, int& v, const EnumNames& names) override {
    auto* j = Take(n);
    if (!j) return;
    const std::string& s = Expect(*j, j->IsString(), "a name").AsString();
    const int* value = names.ValueOf(s);
    if (!value) {
      std::string all;
      for (const auto& [name, _] : names.entries) all += (all.empty() ? "" : ", ") + name;
      Fail("unknown value \"" + s + "\" (one of: " + all + ")");
    }
    v = *value;
  }
  void ComponentRefField(std::string_view n, ComponentRefSlot& slot) override {
    if (auto* j = Take(n)) slot.value = ComponentAt(*j, slot.cast, "");
  }
  // The type index picks the factory registered for that kind of asset. JSON null clears the
  // field, while a path for which the factory returns null is an error. For a Template field the
  // factory is Templates::Load, so one template can load another in the middle of its own load.
  void AssetField(std::string_view n, std::shared_ptr<AssetBase>& a, std::type_index type) override {
    auto* j = Take(n);
    if (!j) return;
    if (j->IsNull()) {
      a.reset();
      return;
    }
    const std::string& path = Expect(*j, j->IsString(), "a resource path").AsString();
    const AssetFactory* f = AssetKinds::Find(type);
    if (!f) Fail("assets of kind " + AssetKinds::NameOf(type) + " cannot be loaded from templates");
    a = (*f)(path);
    if (!a) Fail("no " + AssetKinds::NameOf(type) + " at \"" + path + "\"");
  }
  // The list is resized first so that each element exists when it is visited. Elements have no
  // name, so their frame holds the value itself and Take hands that over. An empty array empties
  // the list; an absent field leaves it alone.
  void ListField(std::string_view n, ListAccess& list) override {
    auto* j = Take(n);
    if (!j) return;
    const JsonArray& arr = Expect(*j, j->IsArray(), "an array").AsArray();
    list.Resize(arr.Count());
    for (std::size_t i = 0; i < arr.Count(); ++i) {
      frames_.push_back(Frame{nullptr, &arr[i], {}, "[" + std::to_string(i) + "]"});
      list.VisitElement(*this, i);
      frames_.pop_back();
    }
  }
  // The struct gets a frame of its own, so its seen names and unknown-key check do not mix with
  // the enclosing level. In a list of structs this frame sits on top of the element's frame.
  void StructField(std::string_view n, StructAccess& s) override {
    auto* j = Take(n);
    if (!j) return;
    const JsonObject& o = Expect(*j, j->IsObject(), "an object").AsObject();
    frames_.push_back(Frame{&o, nullptr, {}, {}});
    s.VisitFields(*this);
    CheckUnknown(frames_.back());
    frames_.pop_back();
  }

 private:
  // One level of nesting. Components and structs set object, list elements set element, and a call
  // in an event list sets neither: its frame serves only for the label.
  struct Frame {
    const JsonObject* object;  // reading members by name
    const JsonValue* element;  // reading one list element (unnamed fields)
    std::set<std::string, std::less<>> seen;
    std::string label;  // the field being read at this level, or "[i]" for an element
  };
  const std::string& file_;
  GameObject& root_;
  std::string objectPath_;
  std::string typeName_;
  std::vector<Frame> frames_;

  // Joins the labels from the outside in, with no dot before an index. For type Menu, field
  // "items", element 2 and member "text" the result is "Menu.items[2].text".
  std::string FieldPath() const {
    std::string s = typeName_;
    for (const auto& f : frames_)
      if (!f.label.empty()) s += (f.label[0] == '[' ? "" : ".") + f.label;
    return s;
  }
  [[noreturn]] void Fail(const std::string& problem) const {
    throw TemplateError(file_, objectPath_, FieldPath(), problem);
  }
  void Push(std::string label) { frames_.push_back(Frame{nullptr, nullptr, {}, std::move(label)}); }
  void Pop() { frames_.pop_back(); }

  // The JSON value of a field, or null when the template leaves it at its default.
  const JsonValue* Take(std::string_view name) {
    Frame& f = frames_.back();
    if (name.empty() || !f.object) return f.element;
    // Recorded whether or not the JSON has the key. The label stays until the next Take at this
    // level, so errors raised while the value is read name this field.
    f.seen.emplace(name);
    f.label = std::string(name);
    return f.object->Find(name);
  }

  // Needs an object frame, and must run after the fields were visited: a key missing from seen is
  // taken as unknown. The label is moved to that key first so that the error names it. A component
  // member that VisitFields does not report is therefore rejected in a template.
  void CheckUnknown(Frame& f) {
    for (const auto& [k, _] : *f.object)
      if (!f.seen.count(k)) {
        f.label = k;
        Fail("unknown field");
      }
    f.label.clear();
  }

  const JsonValue& Expect(const JsonValue& v, bool ok, const char* what) const {
    if (!ok) Fail(std::string("expected ") + what + ", got " + KindName(v));
    return v;
  }
  // The count is checked before anything is written, so out needs room for maxN floats. With a
  // shorter array the remaining slots keep what the caller put there, which is how a three-element
  // colour gets alpha 1.
  void ReadFloats(const JsonValue& v, float* out, std::size_t minN, std::size_t maxN, const char* what) const {
    if (!v.IsArray() || v.AsArray().Count() < minN || v.AsArray().Count() > maxN)
      Fail(std::string("expected ") + what + ", got " + KindName(v));
    const JsonArray& a = v.AsArray();
    for (std::size_t i = 0; i < a.Count(); ++i) {
      if (!a[i].IsNumber()) Fail(std::string("expected ") + what + " of numbers");
      out[i] = static_cast<float>(NumberOf(a[i]));
    }
  }
  GameObject* ObjectAt(const JsonValue& v) const {
    if (v.IsNull()) return nullptr;
    const std::string& p = Expect(v, v.IsString(), "an object path").AsString();
    GameObject* o = p == "." ? &root_ : root_.Find(p);
    if (!o) Fail("no object at \"" + p + "\"");
    return o;
  }
  // Splits "Panel/Title#Label" at the first '#' into an object path and a type name; "#Label" and
  // ".#Label" both look on the root. Components are tried in order, and the first to pass the type
  // name and the cast, where given, is returned. Of two components of one type, the path means the
  // earlier.
  Component* ComponentAt(const JsonValue& v, Component* (*cast)(Component*), const char*) const {
    if (v.IsNull()) return nullptr;
    const std::string& s = Expect(v, v.IsString(), "a component path (\"path\" or \"path#Type\")").AsString();
    const auto hash = s.find('#');
    const std::string path = s.substr(0, hash);
    const std::string type = hash == std::string::npos ? "" : s.substr(hash + 1);
    GameObject* o = path.empty() || path == "." ? &root_ : root_.Find(path);
    if (!o) Fail("no object at \"" + path + "\"");
    for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
      Component* c = o->ComponentAt(i);
      if (!type.empty() && c->TypeName() != type) continue;
      if (cast && !cast(c)) continue;
      return c;
    }
    Fail("no " + (type.empty() ? std::string("fitting component") : type) + " on \"" + path + "\"");
  }
};

// A component that exists but whose fields are still unread. Both pointers are borrowed, the
// component from the tree being built and json from the caller's parsed value, so both must stay
// alive until the second pass is done.
struct Pending {
  Component* component;
  const JsonObject* json;
  std::string objectPath;
};

// Builds v and its descendants depth first, queueing an object's components before those of its
// children. path is the place below the root, used in errors: "" for the root, "Panel" for its
// child, "Panel/Title" for a grandchild; the root's own name is not part of it. Of each component
// only "type" and "enabled" are read here.
std::unique_ptr<GameObject> BuildObject(const JsonValue& v, const std::string& file, const std::string& path,
                                        std::vector<Pending>& pending) {
  auto fail = [&](const std::string& problem) -> void { throw TemplateError(file, path, "", problem); };
  if (!v.IsObject()) fail(std::string("expected an object, got ") + KindName(v));
  const JsonObject& o = v.AsObject();
  for (const auto& [k, _] : o)
    if (k != "name" && k != "active" && k != "position" && k != "rotation" && k != "scale" && k != "components" &&
        k != "children")
      fail("unknown key \"" + k + "\"");
  const JsonValue* name = o.Find("name");
  if (name && !name->IsString()) fail("\"name\" must be a string");
  auto obj = GameObject::CreateDetached(name ? name->AsString() : "");
  if (const JsonValue* a = o.Find("active")) {
    if (!a->IsBool()) fail("\"active\" must be a boolean");
    obj->SetActive(a->AsBool());
  }
  auto vec3 = [&](const char* key, Vec3 def) {
    const JsonValue* j = o.Find(key);
    if (!j) return def;
    if (!j->IsArray() || j->AsArray().Count() != 3) fail(std::string("\"") + key + "\" must be [x, y, z]");
    float c[3];
    for (int i = 0; i < 3; ++i) {
      if (!j->AsArray()[i].IsNumber()) fail(std::string("\"") + key + "\" must be [x, y, z]");
      c[i] = static_cast<float>(NumberOf(j->AsArray()[i]));
    }
    return Vec3{c[0], c[1], c[2]};
  };
  obj->SetLocalPosition(vec3("position", {0, 0, 0}));
  obj->SetLocalRotation(QuatFromEuler(vec3("rotation", {0, 0, 0})));
  obj->SetLocalScale(vec3("scale", {1, 1, 1}));
  if (const JsonValue* comps = o.Find("components")) {
    if (!comps->IsArray()) fail("\"components\" must be an array");
    for (const JsonValue& c : comps->AsArray()) {
      if (!c.IsObject()) fail("a component must be an object");
      const JsonObject& co = c.AsObject();
      const JsonValue* type = co.Find("type");
      if (!type || !type->IsString()) fail("a component needs a \"type\"");
      const ComponentType* t = ComponentTypes::Find(type->AsString());
      if (!t || !t->create) fail("unknown component type \"" + type->AsString() + "\"");
      Component* comp = obj->AddDetachedComponent(t->create(), t);
      if (const JsonValue* en = co.Find("enabled")) {
        // Thrown directly in order to name the field: fail leaves it empty, and "enabled" is not
        // passed on to a Loader.
        if (!en->IsBool()) throw TemplateError(file, path, t->name + ".enabled", "expected a boolean");
        comp->SetEnabled(en->AsBool());
      }
      pending.push_back({comp, &co, path});
    }
  }
  if (const JsonValue* ch = o.Find("children")) {
    if (!ch->IsArray()) fail("\"children\" must be an array");
    for (const JsonValue& c : ch->AsArray()) {
      // A wrong kind of child or name is not reported here, because the recursive call makes those
      // checks itself and throws.
      const JsonValue* cn = c.IsObject() ? c.AsObject().Find("name") : nullptr;
      const std::string childName = cn && cn->IsString() ? cn->AsString() : "";
      obj->AdoptDetached(BuildObject(c, file, path.empty() ? childName : path + "/" + childName, pending));
    }
  }
  return obj;
}

// Only "type" and "enabled" are not fields.
JsonObject FieldsOf(const JsonObject& co) {
  // BuildObject has already used the two keys, and CheckUnknown would reject them if they stayed.
  // A component field with either name would never get its value from a template.
  JsonObject out;
  for (const auto& [k, v] : co)
    if (k != "type" && k != "enabled") out.Add(k, v);
  return out;
}

std::mutex g_cacheMutex;
// A function-local static is created on first use, so the map is ready even for a load during
// static initialisation. The transparent comparator allows lookup by string_view without building
// a string. Hold g_cacheMutex while using the map.
std::map<std::string, std::shared_ptr<Template>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<Template>, std::less<>> cache;
  return cache;
}

// Runs during static initialisation for its side effect: once registered, the Template kind can be
// found by AssetField.
const bool kTemplateKind = [] {
  AssetKinds::Register(typeid(Template), "Template",
                       [](const std::string& path) -> std::shared_ptr<AssetBase> { return Templates::Load(path); });
  return true;
}();

// Writes described fields in the template format.
class Writer final : public FieldVisitor {
 public:
  explicit Writer(const GameObject& root) : root_(root) {}
  JsonObject Run(Component& c) {
    JsonObject out;
    out.Add("type", std::string(c.TypeName()));
    if (!c.Enabled()) out.Add("enabled", false);
    targets_.push_back(Target{&out, nullptr});
    c.VisitFields(*this);
    targets_.pop_back();
    return out;
  }

  void Field(std::string_view n, bool& v) override { Put(n, v); }
  void Field(std::string_view n, std::int32_t& v) override { Put(n, static_cast<int>(v)); }
  void Field(std::string_view n, float& v) override { Put(n, v); }
  void Field(std::string_view n, double& v) override { Put(n, v); }
  void Field(std::string_view n, std::string& v) override { Put(n, v); }
  void Field(std::string_view n, Rgba& v) override { Put(n, JsonArray{v.r, v.g, v.b, v.a}); }
  void Field(std::string_view n, Vec2& v) override { Put(n, JsonArray{v.x, v.y}); }
  void Field(std::string_view n, Vec3& v) override { Put(n, JsonArray{v.x, v.y, v.z}); }
  void Field(std::string_view n, Vec4& v) override { Put(n, JsonArray{v.x, v.y, v.z, v.w}); }
  void Field(std::string_view n, Ref<GameObject>& v) override { Put(n, PathOf(v.Get())); }
  // Writes the argument forms that the Loader reads; a call without an argument gets no "arg" key.
  void Field(std::string_view n, EventList& v) override {
    JsonArray calls;
    for (const auto& c : v.calls) {
      JsonObject call;
      call.Add("target", ComponentPath(c.target.Get()));
      call.Add("method", c.method);
      switch (c.arg.kind) {
        case CallArg::Kind::None: break;
        case CallArg::Kind::Int: call.Add("arg", c.arg.intValue); break;
        case CallArg::Kind::String: call.Add("arg", c.arg.stringValue); break;
        case CallArg::Kind::Object: call.Add("arg", JsonObject{{"object", PathOf(c.arg.objectValue.Get())}}); break;
        case CallArg::Kind::Self: call.Add("arg", JsonObject{{"self", true}}); break;
      }
      calls.Add(call);
    }
    Put(n, calls);
  }
  void EnumField(std::string_view n, int& v, const EnumNames& names) override {
    const std::string* name = names.NameOf(v);
    Put(n, name ? JsonValue(*name) : JsonValue(v));
  }
  void ComponentRefField(std::string_view n, ComponentRefSlot& slot) override {
    Put(n, ComponentPath(slot.value.Get()));
  }
  void AssetField(std::string_view n, std::shared_ptr<AssetBase>& a, std::type_index) override {
    Put(n, a ? JsonValue(a->path) : JsonValue());
  }
  // Elements are collected in a local array that is the top target while they are visited. It must
  // be popped before Put, or the array would be added to itself and not to the enclosing value.
  void ListField(std::string_view n, ListAccess& list) override {
    JsonArray arr;
    targets_.push_back(Target{nullptr, &arr});
    for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(*this, i);
    targets_.pop_back();
    Put(n, arr);
  }
  void StructField(std::string_view n, StructAccess& s) override {
    JsonObject o;
    targets_.push_back(Target{&o, nullptr});
    s.VisitFields(*this);
    targets_.pop_back();
    Put(n, o);
  }

  // Null becomes JSON null, the root becomes "." and an object below it becomes its path from the
  // root, the forms that ObjectAt resolves.
  JsonValue PathOf(const GameObject* o) const {
    if (!o) return {};
    if (o == &root_) return ".";
    if (o->IsChildOf(&root_)) return o->PathFrom(&root_);
    return "/" + o->Path();  // outside the dumped tree
  }

 private:
  // Where the next value goes. Exactly one pointer is set, and it points to a local of the
  // function that pushed it, so the entry has to be popped before that function returns.
  struct Target {
    JsonObject* object;
    JsonArray* array;
  };
  const GameObject& root_;
  std::vector<Target> targets_;

  void Put(std::string_view n, JsonValue v) {
    Target& t = targets_.back();
    if (t.array)
      t.array->Add(std::move(v));
    else
      t.object->Set(n, std::move(v));
  }
  JsonValue ComponentPath(const Component* c) const {
    if (!c) return {};
    JsonValue p = PathOf(c->Object());
    return p.AsString() + "#" + std::string(c->TypeName());
  }
};

// Position, rotation and scale are left out when they equal the defaults in BuildObject; keep the
// two in step. root is passed down unchanged, so that references at each depth are relative to the
// top of the dump and not to the object being written.
JsonObject ObjectToJson(const GameObject& o, const GameObject& root) {
  JsonObject out;
  out.Add("name", o.Name());
  if (!o.ActiveSelf()) out.Add("active", false);
  auto vec = [](Vec3 v) { return JsonArray{v.x, v.y, v.z}; };
  if (!(o.LocalPosition() == Vec3{0, 0, 0})) out.Add("position", vec(o.LocalPosition()));
  if (!(o.LocalRotation() == Quat::Identity())) out.Add("rotation", vec(QuatToEuler(o.LocalRotation())));
  if (!(o.LocalScale() == Vec3{1, 1, 1})) out.Add("scale", vec(o.LocalScale()));
  if (o.ComponentCount()) {
    JsonArray comps;
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) comps.Add(Writer(root).Run(*o.ComponentAt(i)));
    out.Add("components", comps);
  }
  if (o.ChildCount()) {
    JsonArray children;
    for (std::size_t i = 0; i < o.ChildCount(); ++i) children.Add(ObjectToJson(*o.Child(i), root));
    out.Add("children", children);
  }
  return out;
}

}  // namespace

JsonObject Templates::ToJson(const GameObject& root) { return ObjectToJson(root, root); }

std::shared_ptr<Template> Templates::FromJson(const JsonValue& tree, const std::string& file) {
  std::vector<Pending> pending;
  // The whole tree must stand before the first Loader runs. If one throws, root goes out of scope
  // and takes the half-filled tree with it.
  auto root = BuildObject(tree, file, "", pending);
  std::vector<JsonObject> fieldObjects;
  fieldObjects.reserve(pending.size());
  for (const Pending& p : pending) {
    fieldObjects.push_back(FieldsOf(*p.json));
    Loader(file, *root, p.objectPath, std::string(p.component->TypeName())).Run(*p.component, fieldObjects.back());
  }
  return std::make_shared<Template>(std::move(root));
}

std::shared_ptr<Template> Templates::FromText(std::string_view text, const std::string& file) {
  JsonValue tree;
  // Only parsing is inside the try. Errors from FromJson are already TemplateErrors, and wrapping
  // them would lose their object path and field.
  try {
    tree = ReadJson(text);
  } catch (const std::exception& e) {
    throw TemplateError(file, "", "", std::string("not valid JSON: ") + e.what());
  }
  return FromJson(tree, file);
}

// The lock covers the lookup and the store but not the building in between. Building can come back
// here for a nested template through AssetField, and locking the same std::mutex again on one
// thread is undefined, typically a deadlock. A missing file or an error stores nothing, so the
// next call tries again.
std::shared_ptr<Template> Templates::Load(std::string_view resourcePath) {
  {
    std::lock_guard lock(g_cacheMutex);
    auto it = Cache().find(resourcePath);
    if (it != Cache().end()) return it->second;
  }
  const auto file = ResourceStore::Resolve(resourcePath, {".json"});
  if (!file) return nullptr;
  const auto text = ResourceStore::LoadText(resourcePath, {".json"});
  if (!text) return nullptr;
  std::string name(resourcePath);
  // The length test comes first because size() - 5 would wrap around for a shorter name. Errors
  // then show "Menu/Main" as "Menu/Main.json", while a name that has the ending stays as it is.
  if (name.size() < 5 || name.compare(name.size() - 5, 5, ".json") != 0) name += ".json";
  auto t = FromText(*text, name);
  t->path = std::string(resourcePath);
  std::lock_guard lock(g_cacheMutex);
  Cache()[std::string(resourcePath)] = t;
  return t;
}

// Templates still held elsewhere live on through their shared pointers; the next Load of the same
// path builds a new one.
void Templates::ClearCache() {
  std::lock_guard lock(g_cacheMutex);
  Cache().clear();
}

}  // namespace Orvek::Platform
