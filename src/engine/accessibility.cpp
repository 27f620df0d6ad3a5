/*
 * Turns the shown part of a scene into a flat list of nodes linked by parent index, and that list
 * into JSON. Describe drives it: one Walk visits each root depth-first and appends nodes, and
 * PlaceHeaders then runs once over the finished list to attach headers to their grids. Focus,
 * queued announcements and the revision sit in one process-wide State. Setters on Accessible,
 * along with Announce and SetFocus, raise the revision when they change something, so a caller can
 * compare revisions before describing again.
 */
#include "engine/accessibility.h"

#include <array>
#include <map>
#include <utility>

#include "base/json/json_operation.h"
#include "base/json/json_value.h"
#include "engine/ui_event_system.h"
#include "platform/settings.h"
#include "engine/ui_graphics.h"

namespace Orvek::Platform {

namespace {

// Indexed by the enumerator's numeric value in RoleName, so the order must match AccessibleRole
// exactly: Group is 0, Hidden is 10.
constexpr std::array<std::string_view, 11> kRoleNames{
    "group", "dialog", "grid", "cell", "columnheader", "rowheader", "list", "listitem", "button", "text", "hidden"};

struct State {
  std::vector<std::string> announcements;
  Ref<GameObject> focus;
  // Starts at 1, so a reader that remembers 0 sees a difference on its first look.
  std::uint64_t revision = 1;
  bool systemReducesMotion = false;
};

// The state is built on first use, so calls made during static initialisation find it ready.
State& Shared() {
  static State state;
  return state;
}

void Bump() { ++Shared().revision; }

// The spellings the "role" field uses in VisitFields, in enumerator order like kRoleNames; a new
// role needs an entry in both.
const EnumNames& RoleNames() {
  static const EnumNames names{"Group", "Dialog",   "Grid",   "Cell", "ColumnHeader", "RowHeader",
                               "List",  "ListItem", "Button", "Text", "Hidden"};
  return names;
}

// Decides two things in Visit: whether an empty name is filled from the texts below, and whether
// the walk stops at this object.
bool IsLeaf(AccessibleRole role) {
  return role == AccessibleRole::Cell || role == AccessibleRole::ColumnHeader || role == AccessibleRole::RowHeader ||
         role == AccessibleRole::ListItem || role == AccessibleRole::Button || role == AccessibleRole::Text;
}

bool IsHeader(AccessibleRole role) { return role == AccessibleRole::ColumnHeader || role == AccessibleRole::RowHeader; }

// The texts of a subtree, shown ones only, joined by spaces.
void CollectText(const GameObject& object, std::string& out) {
  // An inactive object drops its whole subtree, while a disabled label further down loses only its
  // own text and its children are still read.
  if (!object.ActiveInHierarchy()) return;
  if (const auto* text = object.GetComponent<TextLabel>(); text && text->IsActiveAndEnabled()) {
    std::string plain = Accessibility::PlainText(text->Text());
    if (!plain.empty()) {
      if (!out.empty()) out += ' ';
      out += plain;
    }
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectText(*object.Child(i), out);
}

// Writes into the caller's vector, which must outlive it, and reads the focus once at
// construction, so one walk marks against one focus.
class Walk {
 public:
  explicit Walk(std::vector<AccessibleNode>& out) : out_(out), focus_(Accessibility::Focus()) {}

  // Puts each header under the grid it heads, and leaves out one whose grid is not shown.
  void PlaceHeaders() {
    // Without headers nothing is dropped, and the parent indexes from Visit are already final.
    if (headers_.empty()) return;
    std::map<const GameObject*, int> grids;
    for (std::size_t i = 0; i < out_.size(); ++i)
      if (out_[i].role == AccessibleRole::Grid) grids.emplace(out_[i].object, static_cast<int>(i));
    std::vector<int> index(out_.size(), -1);  // each node's index once the orphans are out
    std::vector<AccessibleNode> kept;
    kept.reserve(out_.size());
    // Drops orphaned headers and records where each kept node lands. With a group, an orphaned
    // header, a grid and a cell (parent 2), index becomes 0, -1, 1, 2.
    for (std::size_t i = 0; i < out_.size(); ++i) {
      AccessibleNode& node = out_[i];
      if (IsHeader(node.role)) {
        // Visit records an entry for each header, null when it has no grid; null matches no key
        // here, so such a header is left out too.
        const auto grid = grids.find(headers_[static_cast<int>(i)]);
        if (grid == grids.end()) continue;
        node.parent = grid->second;
      }
      index[i] = static_cast<int>(kept.size());
      kept.push_back(std::move(node));
    }
    // Needs its own pass, because a header's grid may come later and have no new index during the
    // first. In the example above the cell's parent goes from 2 to 1. No parent maps to -1, since
    // headers are leaves and only headers are dropped.
    for (AccessibleNode& node : kept)
      if (node.parent >= 0) node.parent = index[static_cast<std::size_t>(node.parent)];
    out_ = std::move(kept);
  }

  void Visit(const GameObject& object, int parent) {
    if (!object.ActiveInHierarchy()) return;
    if (const auto* group = object.GetComponent<WidgetGroup>(); group && group->Enabled() && group->Alpha() <= 0.01f)
      return;
    // An object that adds no node passes its parent's index on, so its children attach to the
    // nearest described ancestor.
    int here = parent;
    const auto* own = object.GetComponent<Accessible>();
    if (own && own->Enabled()) {
      if (own->Role() == AccessibleRole::Hidden) return;
      AccessibleNode node = Node(object, own->Role(), own->Name(), parent);
      node.state = own->State();
      node.row = own->Row();
      node.column = own->Column();
      // A name set by hand wins; containers such as a grid or dialog stay unnamed rather than
      // gather all their content.
      if (node.name.empty() && IsLeaf(own->Role())) CollectText(object, node.name);
      const bool header = IsHeader(own->Role());
      // "disabled" is filled in only when no state was set, so an explicit state is kept.
      if (const auto* button = object.GetComponent<Button>();
          own->Role() == AccessibleRole::Button && node.state.empty() && button && !button->IsInteractable())
        node.state = "disabled";
      here = Add(std::move(node));
      // Keyed by the index Add returned; PlaceHeaders looks headers up by that same index.
      if (header) headers_[here] = own->HeaderOf();
      if (IsLeaf(own->Role())) return;
    } else if (const auto* button = object.GetComponent<Button>(); button && button->IsActiveAndEnabled()) {
      AccessibleNode node = Node(object, AccessibleRole::Button, {}, parent);
      CollectText(object, node.name);
      if (!button->IsInteractable()) node.state = "disabled";
      Add(std::move(node));
      return;
    } else if (const auto* text = object.GetComponent<TextLabel>(); text && text->IsActiveAndEnabled()) {
      if (std::string plain = Accessibility::PlainText(text->Text()); !plain.empty())
        here = Add(Node(object, AccessibleRole::Text, std::move(plain), parent));
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Visit(*object.Child(i), here);
  }

 private:
  AccessibleNode Node(const GameObject& object, AccessibleRole role, std::string name, int parent) const {
    AccessibleNode node;
    node.object = &object;
    node.role = role;
    node.name = std::move(name);
    node.parent = parent;
    node.focused = &object == focus_;
    return node;
  }
  // Returns an index rather than a reference, since later additions may reallocate the vector.
  int Add(AccessibleNode node) {
    out_.push_back(std::move(node));
    return static_cast<int>(out_.size()) - 1;
  }

  std::vector<AccessibleNode>& out_;
  const GameObject* focus_;
  // Each header's grid, by the header's index.
  std::map<int, const GameObject*> headers_;
};

}  // namespace

std::string_view RoleName(AccessibleRole role) noexcept {
  const auto i = static_cast<std::size_t>(role);
  // A value outside the table reads as "group" instead of indexing past the end.
  return i < kRoleNames.size() ? kRoleNames[i] : std::string_view("group");
}

Accessible& Accessible::Of(GameObject& object) {
  if (auto* own = object.GetComponent<Accessible>()) return *own;
  return *object.AddComponent<Accessible>();
}

// Like the other setters, returns early on an equal value, so repeating a call leaves the revision
// alone.
void Accessible::SetRole(AccessibleRole role) {
  if (role == role_) return;
  role_ = role;
  Bump();
}

void Accessible::SetName(std::string name) {
  if (name == name_) return;
  name_ = std::move(name);
  Bump();
}

void Accessible::SetState(std::string state) {
  if (state == state_) return;
  state_ = std::move(state);
  Bump();
}

void Accessible::SetCellPosition(int row, int column) {
  if (row == row_ && column == column_) return;
  row_ = row;
  column_ = column;
  Bump();
}

void Accessible::SetHeaderOf(GameObject* grid) {
  if (headerOf_.Get() == grid) return;
  headerOf_ = Ref<GameObject>(grid);
  Bump();
}

// The header's grid is not described, so a copy starts without one and stays out of Describe until
// SetHeaderOf is called.
void Accessible::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Enum("role", role_, RoleNames());
  v.Field("name", name_);
  v.Field("state", state_);
  v.Field("row", row_);
  v.Field("column", column_);
}

// Visit passes over a disabled Accessible and falls back to the object's button or label, so
// either switch can change the description.
void Accessible::OnEnabled() { Bump(); }
void Accessible::OnDisabled() { Bump(); }

static ComponentRegistrar<Accessible> gAccessibleType("Accessible");

namespace Accessibility {

std::vector<AccessibleNode> Describe(const Scene& scene) {
  std::vector<AccessibleNode> out;
  Walk walk(out);
  for (std::size_t i = 0; i < scene.RootCount(); ++i) walk.Visit(*scene.RootAt(i), -1);
  // Must follow the visits to all roots, as a header may lie under an earlier root than its grid.
  walk.PlaceHeaders();
  return out;
}

void Announce(std::string text) {
  if (text.empty()) return;
  Shared().announcements.push_back(std::move(text));
  Bump();
}

// Swapping empties the queue without copying. The revision stays put, so taking announcements does
// not itself signal a change.
std::vector<std::string> TakeAnnouncements() {
  std::vector<std::string> out;
  out.swap(Shared().announcements);
  return out;
}

void SetFocus(GameObject* object) {
  if (Shared().focus.Get() == object) return;
  Shared().focus = Ref<GameObject>(object);
  Bump();
}

GameObject* Focus() { return Shared().focus.Get(); }

std::uint64_t Revision() noexcept { return Shared().revision; }

std::string DescriptionJson(const std::vector<AccessibleNode>& nodes, const std::vector<std::string>& say) {
  using Orvek::Utility::JsonArray;
  using Orvek::Utility::JsonObject;
  using Orvek::Utility::JsonValue;
  JsonArray list;
  for (const AccessibleNode& n : nodes) {
    JsonObject o;
    // The object's identity while it lives, so a mirror keeps one element per object.
    if (n.object) o.Set("id", JsonValue(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(n.object))));
    o.Set("role", JsonValue(RoleName(n.role)));
    if (!n.name.empty()) o.Set("name", JsonValue(n.name));
    if (!n.state.empty()) o.Set("state", JsonValue(n.state));
    // Index 0 is a real parent, row or column; only negative values mean unset.
    if (n.parent >= 0) o.Set("parent", JsonValue(n.parent));
    if (n.row >= 0) o.Set("row", JsonValue(n.row));
    if (n.column >= 0) o.Set("column", JsonValue(n.column));
    if (n.focused) o.Set("focused", JsonValue(true));
    // Path() is called on the object itself, so nodes must be turned into JSON while their objects
    // still live.
    if (n.object && (n.role == AccessibleRole::Button || n.role == AccessibleRole::Cell ||
                     n.role == AccessibleRole::ListItem))
      o.Set("path", JsonValue(n.object->Path()));
    list.Add(JsonValue(std::move(o)));
  }
  JsonArray said;
  for (const std::string& s : say) said.Add(JsonValue(s));
  JsonObject out;
  out.Set("nodes", JsonValue(std::move(list)));
  out.Set("say", JsonValue(std::move(said)));
  return Orvek::Utility::JsonOperation::objectToJson(JsonValue(std::move(out)));
}

std::string PlainText(std::string_view marked) {
  std::string out;
  out.reserve(marked.size());
  // Whitespace is held back until the next visible character, which collapses runs and drops
  // leading and trailing blanks: "<b>Hi</b>\n you " gives "Hi you".
  bool space = false;
  for (std::size_t i = 0; i < marked.size(); ++i) {
    const char c = marked[i];
    if (c == '<') {
      // A tag ends at the next '>'; a lone '<' is text.
      if (const std::size_t end = marked.find('>', i); end != std::string_view::npos) {
        i = end;
        continue;
      }
    }
    if (c == '\n' || c == '\r' || c == ' ' || c == '\t') {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

bool ReducedMotion() {
  // HasKey tells a stored 0, which overrides the system's preference, from no stored choice at
  // all.
  if (Settings::HasKey(kReduceMotionOption)) return Settings::GetInt(kReduceMotionOption, 0) != 0;
  return Shared().systemReducesMotion;
}

void SetSystemReducesMotion(bool reduce) noexcept { Shared().systemReducesMotion = reduce; }
bool SystemReducesMotion() noexcept { return Shared().systemReducesMotion; }

void SetPlayerReducesMotion(std::optional<bool> reduce) {
  if (reduce) Settings::SetInt(kReduceMotionOption, *reduce ? 1 : 0);
  else Settings::DeleteKey(kReduceMotionOption);
}

// The revision moves on rather than restarting, so a reader holding an old value still notices;
// the system's motion preference is kept.
void Reset() {
  Shared().announcements.clear();
  Shared().focus = Ref<GameObject>();
  Bump();
}

}  // namespace Accessibility

}  // namespace Orvek::Platform
