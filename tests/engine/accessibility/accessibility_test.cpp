/*
 * Builds small object trees, marks them through Accessible, and checks the flat node list that
 * Accessibility::Describe makes of them, as readable lines or as JSON. Other tests cover the
 * revision counter, announcements, focus and plain text. Objects created without a parent turn up
 * in the fixture's scene. Focus, revision and announcements are reached through static calls, so
 * they are not tied to one scene or test.
 */
#include "engine/accessibility.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/ui_event_system.h"
#include "engine/ui_graphics.h"

using namespace Orvek::Platform;

namespace {

// Resets on both sides of a test so static state does not carry over; TearDown runs while the
// scene member still exists.
class AccessibilityTest : public ::testing::Test {
 protected:
  void SetUp() override { Accessibility::Reset(); }
  void TearDown() override { Accessibility::Reset(); }

  static GameObject* Text(GameObject* parent, const std::string& name, const std::string& text) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<TextLabel>()->SetText(text);
    return o;
  }
  static GameObject* ButtonWith(GameObject* parent, const std::string& name, const std::string& label) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<Image>();
    o->AddComponent<Button>();
    if (!label.empty()) Text(o, "Text", label);
    return o;
  }
  // "role:name[state]" per node, indented by depth.
  static std::vector<std::string> Lines(const Scene& scene) {
    std::vector<std::string> out;
    const auto nodes = Accessibility::Describe(scene);
    for (const AccessibleNode& n : nodes) {
      int depth = 0;
      // Parents are indices into this same list, negative at the top, so the steps up give the
      // depth.
      for (int p = n.parent; p >= 0; p = nodes[static_cast<std::size_t>(p)].parent) ++depth;
      std::string line(static_cast<std::size_t>(depth) * 2, ' ');
      line += std::string(RoleName(n.role)) + ":" + n.name;
      if (!n.state.empty()) line += "[" + n.state + "]";
      // Row 0 is a real position, so a negative row marks a node without one.
      if (n.row >= 0) line += "@" + std::to_string(n.row) + "," + std::to_string(n.column);
      if (n.focused) line += " *";
      out.push_back(line);
    }
    return out;
  }

  Scene scene;
};

TEST_F(AccessibilityTest, DescribesShownObjectsInOrderWithButtonsNamedByTheirLabels) {
  // Has neither role nor text, so it gets no node of its own and its children appear at the top
  // level.
  GameObject* screen = GameObject::Create("Screen");
  Text(screen, "Title", "<b>Level 0</b>");
  GameObject* grid = GameObject::Create("Grid", screen);
  Accessible& g = Accessible::Of(*grid);
  g.SetRole(AccessibleRole::Grid);
  g.SetName("Board");
  GameObject* cell = ButtonWith(grid, "C00", "");
  Accessible& c = Accessible::Of(*cell);
  c.SetRole(AccessibleRole::Cell);
  c.SetName("tennis, 25 years");
  c.SetState("excluded");
  c.SetCellPosition(0, 3);
  ButtonWith(screen, "OK", "Play\nagain");
  // From here on nothing may reach the list: an empty text, an inactive object, a button under a
  // group with alpha 0, and a text under a Hidden role.
  Text(screen, "Empty", "");
  Text(screen, "Off", "switched off")->SetActive(false);
  GameObject* faded = GameObject::Create("Faded", screen);
  faded->AddComponent<WidgetGroup>()->SetAlpha(0);
  ButtonWith(faded, "Gone", "Gone");
  GameObject* hidden = GameObject::Create("Hidden", screen);
  Accessible::Of(*hidden).SetRole(AccessibleRole::Hidden);
  Text(hidden, "Inside", "not read");
  Accessibility::SetFocus(cell);

  EXPECT_EQ(Lines(scene), (std::vector<std::string>{
                              "text:Level 0",
                              "grid:Board",
                              "  cell:tennis, 25 years[excluded]@0,3 *",
                              "button:Play again",
                          }));
}

TEST_F(AccessibilityTest, AnUnnamedDescriptionTakesItsTextsAndLeavesHoldTheirTexts) {
  GameObject* list = GameObject::Create("List");
  Accessible::Of(*list).SetRole(AccessibleRole::List);
  // With no name set, the item joins its own text and then its child's, tags removed, and the
  // child gets no separate node. The list above it stays unnamed.
  GameObject* item = Text(list, "CL0", "The <b>cat</b> is not red.");
  Text(item, "No", "<b>1.</b>");
  Accessible::Of(*item).SetRole(AccessibleRole::ListItem);
  Accessible::Of(*item).SetState("used");

  EXPECT_EQ(Lines(scene), (std::vector<std::string>{"list:", "  listitem:The cat is not red. 1.[used]"}));
  // A given name replaces the texts.
  Accessible::Of(*item).SetName("The cat is not red.");
  EXPECT_EQ(Lines(scene)[1], "  listitem:The cat is not red.[used]");
}

TEST_F(AccessibilityTest, RevisionFollowsChangesOnlyAndAnnouncementsAreTakenOnce) {
  GameObject* o = GameObject::Create("O");
  Accessible& a = Accessible::Of(*o);
  std::uint64_t r = Accessibility::Revision();
  a.SetName("x");
  EXPECT_NE(Accessibility::Revision(), r);
  r = Accessibility::Revision();
  // These three set what is already there, an empty state and the Group role being the defaults,
  // so the revision must stand still.
  a.SetName("x");
  a.SetState("");
  a.SetRole(AccessibleRole::Group);
  EXPECT_EQ(Accessibility::Revision(), r);
  a.SetEnabled(false);
  EXPECT_NE(Accessibility::Revision(), r);
  EXPECT_EQ(&Accessible::Of(*o), &a);

  r = Accessibility::Revision();
  // An empty announcement is dropped: it neither moves the revision nor shows up in the list taken
  // below.
  Accessibility::Announce("");
  EXPECT_EQ(Accessibility::Revision(), r);
  Accessibility::Announce("one");
  Accessibility::Announce("two");
  EXPECT_NE(Accessibility::Revision(), r);
  EXPECT_EQ(Accessibility::TakeAnnouncements(), (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(Accessibility::TakeAnnouncements().empty());
}

TEST_F(AccessibilityTest, FocusOnADestroyedObjectReadsAsNone) {
  GameObject* o = GameObject::Create("O");
  Accessibility::SetFocus(o);
  EXPECT_EQ(Accessibility::Focus(), o);
  GameObject::Destroy(o);
  scene.FlushDestroyed();
  // The object is gone by now, so o may no longer be dereferenced; focus must read as null, not as
  // the old pointer.
  EXPECT_EQ(Accessibility::Focus(), nullptr);
  EXPECT_TRUE(Accessibility::Describe(scene).empty());
}

TEST_F(AccessibilityTest, TheJsonFormKeepsWhatABackendNeedsAndLeavesOutTheRest) {
  GameObject* screen = GameObject::Create("Screen");
  GameObject* cell = ButtonWith(screen, "C01", "");
  Accessible& c = Accessible::Of(*cell);
  c.SetRole(AccessibleRole::Cell);
  c.SetName("say \"hi\"");
  c.SetCellPosition(2, 0);
  Text(screen, "T", "plain");
  Accessibility::SetFocus(cell);
  // Ids are object addresses in decimal, known at run time, so the expected text is pieced
  // together around them.
  const auto id = [](const GameObject* o) { return std::to_string(reinterpret_cast<std::uintptr_t>(o)); };
  // Column 0 is written because a position was set, while the plain text node leaves out row,
  // column, focus and path. The say list comes from the argument, and quotes in the name are
  // escaped.
  EXPECT_EQ(Accessibility::DescriptionJson(Accessibility::Describe(scene), {"moved"}),
            R"({"nodes":[{"id":)" + id(cell) +
                R"(,"role":"cell","name":"say \"hi\"","row":2,"column":0,"focused":true,"path":"Screen/C01"},)"
                R"({"id":)" + id(screen->Find("T")) + R"(,"role":"text","name":"plain"}],"say":["moved"]})");
}

// Runs of space fold to one and vanish at the ends, while a < that opens no tag, as in 1 < 2,
// stays.
TEST(AccessibilityPlainText, DropsTagsAndFoldsSpace) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c : {Case{"<b>LV0</b>", "LV0"}, Case{"  a\n\nb  ", "a b"}, Case{"1 < 2", "1 < 2"},
                        Case{"<color=#ff0000>red</color> cat", "red cat"}, Case{"", ""}})
    EXPECT_EQ(Accessibility::PlainText(c.in), c.out) << c.in;
}

}  // namespace
