#pragma once
// What a screen reader needs of the screen, in a form no backend owns: each object may
// carry an `Accessible` (a role, a name, a state and, for a grid's cell, its row and
// column), and `Accessibility::Describe` walks the scene in child order and lists what
// is shown, with the focused object marked. Objects without one still count where they
// speak for themselves: a button is named by its label's text, a text label is text.
// Beside the description lie the polite announcements (moves, undo, a result) that a
// backend reads out once, and a revision that changes whenever any of it changes, so a
// backend rebuilds its mirror only then.
//
// The browser backend mirrors it in the page; the desktop backend ignores it for now.
//
// Ownership: an Accessible is a component of its object. The focus and a header's grid
// are held by Ref, so a destroyed object is never focused or headed. The announcements, the revision and the system's
// motion preference are the process's, main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fields.h"
#include "engine/scene.h"

namespace Orvek::Platform {

enum class AccessibleRole : std::uint8_t {
  Group,         // holds others, says nothing itself
  Dialog,        // a screen laid over the others, named by its title
  Grid,          // a table of cells: its Cell descendants by row and column, and its headers
  Cell,          // one cell of a grid
  ColumnHeader,  // a grid's column title (HeaderOf names the grid; Column() the column)
  RowHeader,     // a grid's row title (HeaderOf names the grid; Row() the row)
  List,          // a list of ListItem descendants
  ListItem,      // one entry of a list
  Button,
  Text,
  Hidden,  // nothing of the object or below it is described
};
// "group", "dialog", "grid", "cell", "columnheader", "rowheader", "list", "listitem",
// "button", "text", "hidden".
std::string_view RoleName(AccessibleRole role) noexcept;

class Accessible final : public Component {
 public:
  // The object's own description, made when it has none.
  static Accessible& Of(GameObject& object);

  AccessibleRole Role() const noexcept { return role_; }
  void SetRole(AccessibleRole role);
  // What the object is called ("tennis, 25 years"); empty: a cell, list item, button or
  // text is called by the texts it holds.
  const std::string& Name() const noexcept { return name_; }
  void SetName(std::string name);
  // How it is now ("excluded", "used"); empty when there is nothing to say.
  const std::string& State() const noexcept { return state_; }
  void SetState(std::string state);
  // A grid cell's place in its grid's table, a row header's row (column -1), a column
  // header's column (row -1); -1 when unset.
  int Row() const noexcept { return row_; }
  int Column() const noexcept { return column_; }
  void SetCellPosition(int row, int column);
  // The grid a header heads, which may lie anywhere in the scene (titles are often
  // laid out beside the table, not in it); null when unset.
  GameObject* HeaderOf() const noexcept { return headerOf_.Get(); }
  void SetHeaderOf(GameObject* grid);

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  AccessibleRole role_ = AccessibleRole::Group;
  std::string name_;
  std::string state_;
  int row_ = -1;
  int column_ = -1;
  Ref<GameObject> headerOf_;
};

// One entry of the description. Cells, headers, list items, buttons and texts are
// leaves: what lies below them is in their name.
struct AccessibleNode {
  const GameObject* object = nullptr;
  AccessibleRole role = AccessibleRole::Group;
  std::string name;
  std::string state;
  // The enclosing node's index in the same list; -1 at the top. A header's parent is
  // the grid it heads, which may come later in the list.
  int parent = -1;
  int row = -1;
  int column = -1;
  bool focused = false;

  bool operator==(const AccessibleNode&) const = default;
};

namespace Accessibility {

// What is shown, depth-first in child order: active objects only, none under a widget
// group that is wholly transparent. A header whose grid is not shown is left out.
std::vector<AccessibleNode> Describe(const Scene& scene);

// A polite announcement ("tennis, 25 years: excluded"); empty text is ignored.
void Announce(std::string text);
// The announcements since the last call, oldest first; the queue is then empty.
std::vector<std::string> TakeAnnouncements();

// The object the keys work on (null: none). Describe marks it, or, when it is not
// shown, nothing.
void SetFocus(GameObject* object);
GameObject* Focus();

// Changes with every change of an Accessible, of the focus and of the announcements.
// The walk also depends on texts and active states, which a backend notices by its
// own means (the draw list's fingerprint).
std::uint64_t Revision() noexcept;

// The description and the announcements taken with it, as a backend hands them on:
// {"nodes": [{"id", "role", "name", "state", "parent", "row", "column", "focused", "path"},
// ...], "say": [...]}, fields that say nothing (empty, -1, false) left out. "id" stands
// for the object while it lives; "path" is the object's path for roles a reader can
// press or move onto (button, cell, list item).
std::string DescriptionJson(const std::vector<AccessibleNode>& nodes, const std::vector<std::string>& say);

// A label's text as a reader says it: the markup tags gone, lines joined by spaces.
std::string PlainText(std::string_view marked);

// Motion: whether transitions and pulses go at once (their end shown, a pulse held)
// rather than play. The stored setting "ReduceMotion" is the player's (1 at once, 0
// played); without it the system's preference holds, which a backend reports.
constexpr const char* kReduceMotionOption = "ReduceMotion";
bool ReducedMotion();
void SetSystemReducesMotion(bool reduce) noexcept;
bool SystemReducesMotion() noexcept;
// The player's choice, stored; none forgets it, so the system's holds again.
void SetPlayerReducesMotion(std::optional<bool> reduce);

// Empties the announcements and the focus (between tests).
void Reset();

}  // namespace Accessibility

}  // namespace Orvek::Platform
