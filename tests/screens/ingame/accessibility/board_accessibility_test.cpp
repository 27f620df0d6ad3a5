// The game screen as a screen reader gets it: the description the engine walks and the
// announcements, read back on the real screen with its real templates.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/accessibility.h"
#include "engine/headless/headless_engine.h"
#include "engine/services.h"
#include "ingame_fixture.h"
#include "screens/board_accessibility.h"
#include "screens/in_game_aids.h"

namespace InGameTest {
namespace {

namespace Key = Orvek::Platform::KeyCode;
namespace Accessibility = Orvek::Platform::Accessibility;
using LogicPuzzle::BoardAccessibility;
using Orvek::Platform::AccessibleNode;
using Orvek::Platform::AccessibleRole;

// The helpers read the game only through the accessibility description and the announcements, and
// act only through keys, as a screen reader's user would.
class BoardAccessibilityTest : public InGameFixture {
 protected:
  // The accessibility state belongs to no fixture, so whatever an earlier test left there is
  // cleared once the engine is up.
  void SetUp() override {
    InGameFixture::SetUp();
    Accessibility::Reset();
  }
  // Settles after the key, so that Focused and Said read its effect. Keys that open or close a
  // screen are followed by a longer Settle in the tests.
  void Press(int code) {
    engine->PressKey(code);
    Settle(2);
  }
  // Every call describes the scene afresh. A node's parent is an index into the vector it came in
  // and means nothing in another one.
  std::vector<AccessibleNode> Nodes() const { return Accessibility::Describe(engine->GetScene()); }
  // Pointers into nodes: a temporary would leave them dangling.
  std::vector<const AccessibleNode*> OfRole(std::vector<AccessibleNode>&&, AccessibleRole) const = delete;
  // The result keeps the order of the description, which the clue list and the topmost dialog rely
  // on.
  std::vector<const AccessibleNode*> OfRole(const std::vector<AccessibleNode>& nodes, AccessibleRole role) const {
    std::vector<const AccessibleNode*> out;
    for (const AccessibleNode& n : nodes)
      if (n.role == role) out.push_back(&n);
    return out;
  }
  // Returns a copy, so the node outlives the description it was found in; nullopt means that
  // nothing has the focus.
  std::optional<AccessibleNode> Focused() const {
    for (const AccessibleNode& n : Nodes())
      if (n.focused) return n;
    return std::nullopt;
  }
  // What was announced since the last call, joined by " | ".
  static std::string Said() {
    // Taking the announcements empties the queue, so a bare Said() in a test drops what came
    // before. "A" and "B" give "A | B", and silence gives an empty string.
    std::string out;
    for (const std::string& s : Accessibility::TakeAnnouncements()) out += (out.empty() ? "" : " | ") + s;
    return out;
  }
  // Arrow keys until the focused cell is the one called name, reading only the
  // description: the target's place in the grid, then the focus's after each key.
  void WalkToCellNamed(const std::string& name) {
    // An assertion that fails in here ends only this helper; the calling test carries on with its
    // next line.
    std::optional<AccessibleNode> target;
    for (const AccessibleNode& n : Nodes())
      if (n.role == AccessibleRole::Cell && n.name == name) target = n;
    ASSERT_TRUE(target) << name;
    // Bounds the walk, so a focus that stops moving fails the test instead of hanging it. With 3
    // categories of 4 items the grid is 8 by 8, and the longest walk takes 7 + 7 = 14 keys.
    for (int guard = 0; guard < 64; ++guard) {
      const std::optional<AccessibleNode> at = Focused();
      ASSERT_TRUE(at && at->role == AccessibleRole::Cell);
      if (at->name == name) return;
      // Up first and down last, so the walk never crosses the staircase's gap.
      if (at->row > target->row) Press(Key::Up);
      else if (at->column < target->column) Press(Key::Right);
      else if (at->column > target->column) Press(Key::Left);
      else Press(Key::Down);
    }
    FAIL() << "never reached " << name;
  }
};

TEST_F(BoardAccessibilityTest, TheBoardCluesAndButtonsAreNamedAndTheFocusIsTheCursor) {
  StartPlaying();
  InGameViewController& game = *Game();
  const LogicGrid& board = *game.logicGrid;
  const std::vector<AccessibleNode> nodes = Nodes();

  const auto grids = OfRole(nodes, AccessibleRole::Grid);
  ASSERT_EQ(grids.size(), 1u);
  const auto cells = OfRole(nodes, AccessibleRole::Cell);
  const int n = board.CountCategory(), m = board.CountItem();
  // One sub-grid for each pair of categories, m by m cells each: 3 categories of 4 items give 3 *
  // 16 = 48.
  ASSERT_EQ(cells.size(), static_cast<std::size_t>(n * (n - 1) / 2 * m * m));
  for (int v = 0; v < n - 1; ++v)
    for (int h = v + 1; h < n; ++h)
      for (int r = 0; r < m; ++r)
        for (int c = 0; c < m; ++c) {
          // Column category, row category, column, row. The spoken name goes the other way round,
          // row item first.
          const GridPos p(h, v, c, r);
          const std::string name = board.GetCategoryItem(v, r).ToReadableString() + ", " +
                                   board.GetCategoryItem(h, c).ToReadableString();
          const auto it = std::find_if(cells.begin(), cells.end(), [&](const AccessibleNode* a) { return a->name == name; });
          ASSERT_NE(it, cells.end()) << name;
          EXPECT_EQ((*it)->object, Cell(p)) << name;
          EXPECT_EQ((*it)->state, "empty");
          // Rows run through the categories from the first, columns from the last backwards. With
          // n = 3 and m = 4, h = 2, v = 1, c = 3, r = 0 is row 4, column 3, while h = 1 starts at
          // column 4. Rows 4 to 7 therefore end at column 3, which makes the staircase.
          EXPECT_EQ((*it)->row, v * m + r);
          EXPECT_EQ((*it)->column, (n - 1 - h) * m + c);
        }
  ASSERT_TRUE(Focused());
  EXPECT_EQ(Focused()->object, Cell(game.CursorPos()));

  // The item titles head the grid: one per row and one per column, named as in the cells.
  const auto rowHeads = OfRole(nodes, AccessibleRole::RowHeader), columnHeads = OfRole(nodes, AccessibleRole::ColumnHeader);
  // The last category never heads rows and the first never heads columns, so each side has n - 1
  // categories: 8 titles for 3 categories of 4 items.
  EXPECT_EQ(rowHeads.size(), static_cast<std::size_t>((n - 1) * m));
  EXPECT_EQ(columnHeads.size(), static_cast<std::size_t>((n - 1) * m));
  for (const AccessibleNode* h : rowHeads) {
    EXPECT_EQ(nodes[static_cast<std::size_t>(h->parent)].role, AccessibleRole::Grid) << h->name;
    // Undoes the row formula of the cells: with 4 items, row 6 is category 1, item 2.
    const int v = h->row / m, r = h->row % m;
    EXPECT_EQ(h->name, board.GetCategoryItem(v, r).ToReadableString());
  }
  for (const AccessibleNode* h : columnHeads) {
    // Undoes the column formula, where categories run backwards: with n = 3 and m = 4, column 5 is
    // category 1, item 1.
    const int hc = n - 1 - h->column / m, c = h->column % m;
    EXPECT_EQ(h->name, board.GetCategoryItem(hc, c).ToReadableString());
  }

  const auto items = OfRole(nodes, AccessibleRole::ListItem);
  ASSERT_EQ(items.size(), static_cast<std::size_t>(board.CountClue()));
  for (int no = 0; no < board.CountClue(); ++no) {
    // The names must come in clue order and match the clue's words exactly, so a number put in
    // front would fail.
    EXPECT_EQ(items[static_cast<std::size_t>(no)]->name, board.GetClue(no).ToReadableString()) << "no number";
    EXPECT_EQ(nodes[static_cast<std::size_t>(items[static_cast<std::size_t>(no)]->parent)].role, AccessibleRole::List);
  }

  std::vector<std::string> buttons;
  for (const AccessibleNode* b : OfRole(nodes, AccessibleRole::Button)) buttons.push_back(b->name);
  for (const char* name : {"Undo (Ctrl+Z)", "Hint (Shift+H)", "How to play (F1: the keys)", "New game (N)"})
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), name), buttons.end()) << name;
  EXPECT_EQ(std::count(buttons.begin(), buttons.end(), ""), 0) << "no button goes unnamed";
}

TEST_F(BoardAccessibilityTest, MovesUndoCluesAndHintsAreAnnounced) {
  StartPlaying();
  InGameViewController& game = *Game();
  const LogicGrid& board = *game.logicGrid;
  // Drops what the start of the game announced, so that the silence checked below is that of the
  // cursor move.
  Said();
  Press(Key::Right);
  const GridPos pos = game.CursorPos();
  const std::string name = BoardAccessibility::CellName(board, pos);
  EXPECT_EQ(Focused()->name, name) << "the focus follows the cursor";
  EXPECT_EQ(Said(), "") << "a move of the cursor is read from the focus, not announced";

  Press('x');
  EXPECT_EQ(Said(), name + ": excluded");
  EXPECT_EQ(Focused()->state, "excluded");
  Press('o');
  const std::string said = Said();
  // Only the beginning is compared, because a match may be followed by further news in the same
  // announcement.
  EXPECT_EQ(said.rfind(name + ": match", 0), 0u) << said;
  Press('u');
  // The two keys were separate moves, so one undo goes back to the exclusion and not to an empty
  // cell.
  EXPECT_EQ(Said().rfind("Undone: " + name + ": excluded", 0), 0u);
  EXPECT_EQ(Focused()->state, "excluded");
  Press('y' | Key::Ctrl);
  EXPECT_EQ(Said().rfind("Redone: " + name + ": match", 0), 0u) << "a redo says what came back";
  Press('u');
  Said();
  // Clearing the cell here is a fresh move made just after an undo, the case that could be
  // mistaken for a redo.
  Press(Key::Delete);
  EXPECT_EQ(Said().find("Redone"), std::string::npos) << "a new move after an undo is no redo";
  Press('u');
  Said();

  Press(Key::Tab);
  ASSERT_TRUE(Focused());
  EXPECT_EQ(Focused()->role, AccessibleRole::ListItem);
  EXPECT_EQ(Focused()->name, board.GetClue(0).ToReadableString());
  Press(Key::Space);
  // Spoken numbers start at 1, while the same clue is index 0 on the board.
  EXPECT_EQ(Said(), "Clue 1 used");
  EXPECT_EQ(Focused()->state, "used");
  Press(Key::Tab);

  Press('h' | Key::Shift);
  Settle();
  const std::string hint = Said();
  EXPECT_EQ(hint.rfind("Hint: ", 0), 0u) << hint;
  // "Hint: " alone is 6 characters, so more than 12 means that at least 7 characters of the card's
  // text follow.
  EXPECT_GT(hint.size(), 12u) << "the card's words";
}

TEST_F(BoardAccessibilityTest, ANewConflictIsAnnouncedWhereTheCheckIsOn) {
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "check on" : "check off");
    // Set before the game starts, and each pass plays a game of its own, so no mark of the first
    // pass reaches the second.
    LogicPuzzle::InGameAids::SetConflictsShown(shown);
    StartPlaying();
    Said();
    Press('o');
    Said();
    // A second match in the same row of the sub-grid.
    Press(Key::Right);
    Press('o');
    const std::string said = Said();
    // One check for both passes: the word must be there with the check on and absent with it off.
    EXPECT_EQ(said.find("Conflict") != std::string::npos, shown) << said;
    Stop();
  }
  LogicPuzzle::InGameAids::SetConflictsShown(false);
}

TEST_F(BoardAccessibilityTest, AWholeLevelZeroGameReadingOnlyTheDescription) {
  StartPlaying();
  InGameViewController& game = *Game();
  const LogicGrid& board = *game.logicGrid;
  // The answer as the puzzle tool gives it: pairs of items, here as cell names.
  std::vector<std::string> pairs;
  for (int v = 0; v < board.CountCategory() - 1; ++v)
    for (int h = v + 1; h < board.CountCategory(); ++h)
      for (int r = 0; r < board.CountItem(); ++r)
        for (int c = 0; c < board.CountItem(); ++c)
          if (board.IsCorrect(GridPos(h, v, c, r))) pairs.push_back(BoardAccessibility::CellName(board, GridPos(h, v, c, r)));
  Said();
  // Declared outside the loop because the last move's announcement, which must also carry
  // "Solved!", is read after it.
  std::string said;
  for (const std::string& pair : pairs) {
    // The game may count as solved before every pair is marked. The result then covers the board,
    // and a further walk would find no focused cell.
    if (StackNames().size() > 1) break;
    WalkToCellNamed(pair);
    Press('o');
    said = Said();
    EXPECT_EQ(said.rfind(pair + ": match", 0), 0u) << said;
  }
  Settle();
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"InGame", "Result"}));
  EXPECT_NE(said.find("Solved!"), std::string::npos) << said;
  const std::vector<AccessibleNode> shown = Nodes();  // OfRole points into it
  const auto dialogs = OfRole(shown, AccessibleRole::Dialog);
  ASSERT_FALSE(dialogs.empty());
  ASSERT_TRUE(Focused());
  EXPECT_TRUE(Focused()->object->IsChildOf(dialogs.back()->object) || Focused()->object == dialogs.back()->object)
      << "the result takes the focus";
}

TEST_F(BoardAccessibilityTest, ADialogIsNamedByItsTitleAndHoldsTheFocus) {
  StartPlaying();
  Press(Key::F1);
  Settle();
  const std::vector<AccessibleNode> nodes = Nodes();
  const auto dialogs = OfRole(nodes, AccessibleRole::Dialog);
  ASSERT_FALSE(dialogs.empty());
  EXPECT_EQ(dialogs.back()->name, "Keys");
  ASSERT_TRUE(Focused());
  // The dialog itself takes the focus first, so its title is read before its buttons; the Tab
  // below moves on to a button.
  EXPECT_EQ(Focused()->object, dialogs.back()->object);
  Press(Key::Tab);
  ASSERT_TRUE(Focused());
  EXPECT_EQ(Focused()->role, AccessibleRole::Button);
  EXPECT_FALSE(Focused()->name.empty());
  Press(Key::Escape);
  Settle();
  ASSERT_TRUE(Focused());
  EXPECT_EQ(Focused()->role, AccessibleRole::Cell) << "back on the board";
}

}  // namespace
}  // namespace InGameTest
