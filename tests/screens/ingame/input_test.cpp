// Desktop input on the real screen: a whole game by keys alone, the keys' moves going
// the way of taps, right-click, hover and the wheel.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/headless/headless_engine.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/ui_event_system.h"
#include "engine/ui_scroll_view.h"
#include "ingame_fixture.h"
#include "platform/resource_store.h"
#include "platform/settings.h"
#include "screens/enter_code_view_controller.h"
#include "screens/tooltip.h"
#include "storage/text_data.h"

namespace InGameTest {
namespace {

namespace Key = Orvek::Platform::KeyCode;
using ClueState = LogicGrid::ClueState;
using Orvek::Platform::Vec2;

class InputTest : public InGameFixture {
 protected:
  void Press(int code) {
    engine->PressKey(code);
    Settle(2);
  }
  // Walks the cursor to pos by arrow keys: up to the top row, across, then down, so
  // it never has to cross a placeholder.
  void WalkTo(GridPos pos) {
    InGameViewController& game = *Game();
    const int m = game.itemCount, n = game.categoryCount - 1;
    auto row = [m](GridPos p) { return p.vcat * m + p.vidx; };
    auto col = [m, n](GridPos p) { return (n - p.hcat) * m + p.hidx; };
    while (row(game.CursorPos()) > 0) Press(Key::Up);
    while (col(game.CursorPos()) < col(pos)) Press(Key::Right);
    while (col(game.CursorPos()) > col(pos)) Press(Key::Left);
    while (row(game.CursorPos()) < row(pos)) Press(Key::Down);
    ASSERT_EQ(game.CursorPos(), pos);
  }
  Vec2 Centre(GridPos pos) const { return *Orvek::Platform::EventSystem::ScreenCenterOf(*Cell(pos)); }
  // The board cell whose rectangle holds a screen point, worked out from the cells'
  // own rectangles rather than the screen's hit test.
  std::optional<GridPos> CellAt(Vec2 point) const {
    InGameViewController& game = *Game();
    const int n = game.categoryCount - 1;
    for (int v = 0; v < n; ++v)
      for (int h = n; h > v; --h)
        for (int r = 0; r < game.itemCount; ++r)
          for (int c = 0; c < game.itemCount; ++c) {
            GameObject* cell = Cell(GridPos(h, v, c, r));
            auto* rt = cell ? cell->GetComponent<Orvek::Platform::RectTransform>() : nullptr;
            if (rt && rt->GetCanvas()->ScreenRectOf(*rt).Contains(point)) return GridPos(h, v, c, r);
          }
    return std::nullopt;
  }
  static bool Lit(GameObject* o) {
    GameObject* h = o ? o->Find("Hover") : nullptr;
    return h && h->ActiveSelf();
  }
  bool RingShows() const {
    GameObject* ring = Cell(Game()->CursorPos())->Find("Cursor");
    return ring && ring->ActiveInHierarchy();
  }
};

TEST_F(InputTest, AWholeLevelZeroGameByKeysAlone) {
  StartPlaying();
  InGameViewController& game = *Game();
  EXPECT_EQ(game.CursorPos(), GridPos(2, 0, 0, 0)) << "the cursor starts at the top-left cell";
  ASSERT_NE(Cell(game.CursorPos())->Find("Cursor"), nullptr) << "the ring sits on it";
  const int clicks = Clicks();

  int marks = 0;
  for (int v = 0; v < 2 && StackNames().size() == 1; ++v)
    for (int h = 2; h > v && StackNames().size() == 1; --h)
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
          const GridPos p(h, v, c, r);
          if (!game.logicGrid->IsCorrect(p) || StackNames().size() > 1) continue;
          WalkTo(p);
          Press('o');
          ++marks;
          EXPECT_EQ(game.logicGrid->GetCellState(p), CellState::VCheck);
        }
  Settle();
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"InGame", "Result"}));
  EXPECT_EQ(game.logicGrid->History().size(), static_cast<std::size_t>(marks)) << "one move a key";
  EXPECT_EQ(Clicks() - clicks, marks) << "each move clicks, as a tap does";
}

TEST_F(InputTest, KeysMarkClearUndoAndReachTheClues) {
  StartPlaying();
  InGameViewController& game = *Game();
  Press(Key::Right);
  Press(Key::Down);
  const GridPos p = game.CursorPos();
  EXPECT_EQ(p, GridPos(2, 0, 1, 1));
  EXPECT_EQ(Cell(p)->Find("Cursor")->Parent(), Cell(p));

  struct Step {
    int key;
    CellState after;
  };
  for (const Step& s : {Step{'x', CellState::XCheck}, Step{'x', CellState::None}, Step{Key::Space, CellState::XCheck},
                        Step{Key::Return, CellState::VCheck}, Step{Key::Delete, CellState::None},
                        Step{'o', CellState::VCheck}, Step{Key::Backspace, CellState::None}}) {
    Press(s.key);
    EXPECT_EQ(game.logicGrid->GetCellState(p), s.after) << s.key;
  }
  Press('x');
  Press('z' | Key::Ctrl);
  EXPECT_EQ(game.logicGrid->GetCellState(p), CellState::None) << "Ctrl+Z undoes";
  Press('z');
  EXPECT_EQ(game.logicGrid->GetCellState(p), CellState::None) << "a plain z is no undo";

  // The edges stop the cursor; it never lands on a placeholder.
  for (int i = 0; i < 20; ++i) Press(Key::Left);
  for (int i = 0; i < 20; ++i) Press(Key::Down);
  EXPECT_EQ(game.CursorPos(), GridPos(2, 1, 0, 3));
  for (int i = 0; i < 20; ++i) Press(Key::Right);
  EXPECT_EQ(game.CursorPos(), GridPos(2, 1, 3, 3)) << "the last row has one sub-grid";

  Press(Key::Tab);
  EXPECT_TRUE(game.ClueFocus());
  Press(Key::Down);
  Press(Key::Space);
  EXPECT_EQ(game.logicGrid->GetClueState(1), ClueState::Used);
  EXPECT_EQ(game.CEntry->Parent()->Find("CL1/ClueCursor")->ActiveSelf(), true);
  const int last = game.logicGrid->CountClue() - 1;
  for (const auto& [key, clue] : std::vector<std::pair<int, int>>{{Key::End, last},
                                                                  {Key::PageUp, std::max(0, last - 8)},
                                                                  {Key::Home, 0},
                                                                  {Key::PageDown, std::min(8, last)}}) {
    Press(key);
    EXPECT_EQ(game.ClueCursor(), clue) << "after key " << key;
  }
  Press(Key::Tab);
  EXPECT_FALSE(game.ClueFocus());

  Press(Key::F1);
  Settle();
  ASSERT_EQ(StackNames(), (std::vector<std::string>{"InGame", "CommonDialog"}));
  EXPECT_EQ(root->GetStackTopViewController()->Args()->At("title").AsString(), "Keys");
  const auto history = game.logicGrid->History().size();
  Press('x');
  EXPECT_EQ(game.logicGrid->History().size(), history) << "keys do not reach the board under a dialog";
}

TEST_F(InputTest, TheRingShowsFromTheFirstKeyUntilTheNextTap) {
  StartPlaying();
  InGameViewController& game = *Game();
  EXPECT_FALSE(RingShows()) << "a finger or a mouse alone never sees the ring";
  EXPECT_FALSE(game.CursorShown());
  Press('m');
  Press('m');
  EXPECT_FALSE(RingShows()) << "keys that leave the board alone do not show it";

  Press(Key::Right);
  EXPECT_EQ(game.CursorPos(), GridPos(2, 0, 1, 0)) << "the first arrow moves as every arrow does";
  EXPECT_TRUE(RingShows());

  const GridPos tapped(1, 0, 2, 3);
  ASSERT_TRUE(TapCell(tapped));
  EXPECT_EQ(game.CursorPos(), tapped) << "the cursor follows the tap";
  EXPECT_FALSE(RingShows()) << "a tap hides it";
  Press('x');
  EXPECT_EQ(game.logicGrid->GetCellState(tapped), CellState::None) << "x takes the tap's exclusion off";
  EXPECT_TRUE(RingShows()) << "a marking key shows it where the tap left the cursor";

  ASSERT_TRUE(Orvek::Platform::EventSystem::Current()->SecondaryTapAt(Centre(GridPos(2, 0, 0, 0))));
  EXPECT_FALSE(RingShows()) << "a right-click is the mouse too";

  Press(Key::Tab);
  GameObject* clueRing = game.CEntry->Parent()->Find("CL0/ClueCursor");
  ASSERT_NE(clueRing, nullptr);
  EXPECT_TRUE(clueRing->ActiveInHierarchy()) << "Tab shows the clue list's ring";
  EXPECT_FALSE(RingShows());
  ASSERT_TRUE(Orvek::Platform::EventSystem::Current()->TapObject(*game.CEntry->Parent()->Find("CL2")));
  Settle(1);
  EXPECT_EQ(game.logicGrid->GetClueState(2), ClueState::Used);
  EXPECT_FALSE(clueRing->ActiveInHierarchy()) << "a tap on a clue hides it";
  Press(Key::Down);
  EXPECT_TRUE(clueRing->ActiveInHierarchy());
  EXPECT_EQ(game.ClueCursor(), 1);
}

TEST_F(InputTest, TheHoverFollowsTheBoardScrollingUnderAStillPointer) {
  StartLevel(3);  // too big for the upright board view: it scrolls both ways
  InGameViewController& game = *Game();
  const Vec2 still = *Orvek::Platform::EventSystem::ScreenCenterOf(*game.Object()->Find("Board/Viewport"));
  Orvek::Platform::Pointer::SetPosition(still);
  Settle(1);
  const std::optional<GridPos> first = game.HoverPos();
  ASSERT_TRUE(first.has_value());
  ASSERT_EQ(first, CellAt(still));

  // The lit cells of the sub-grids the pointer was and is over are exactly the row and
  // column of the cell now under it.
  auto followed = [&](const char* how, GridPos before) {
    const std::optional<GridPos> now = CellAt(still);
    ASSERT_TRUE(now.has_value()) << how;
    ASSERT_NE(*now, before) << how << " scrolled another cell under the pointer";
    EXPECT_EQ(game.HoverPos(), now) << how;
    for (const GridPos& grid : {before, *now})
      for (int r = 0; r < game.itemCount; ++r)
        for (int c = 0; c < game.itemCount; ++c) {
          const GridPos p(grid.hcat, grid.vcat, c, r);
          const bool inNow = p.hcat == now->hcat && p.vcat == now->vcat && (r == now->vidx || c == now->hidx);
          EXPECT_EQ(Lit(Cell(p)), inNow) << how << ": cell " << c << "," << r << " of MT" << p.vcat << p.hcat;
        }
  };
  ASSERT_TRUE(Orvek::Platform::EventSystem::Current()->Wheel(still, {0, -1}));
  Settle(2);
  followed("the wheel", *first);
  const GridPos afterWheel = *game.HoverPos();

  // The cursor walked far right and down scrolls the board the other ways.
  for (int i = 0; i < 20; ++i) Press(Key::Right);
  for (int i = 0; i < 4; ++i) Press(Key::Down);
  Settle(2);
  followed("the keys", afterWheel);
}

TEST_F(InputTest, ShiftHAsksForAHintAndEnterAppliesIt) {
  StartPlaying();
  InGameViewController& game = *Game();
  // Taken before any key, so the final check sees the moves that applying the hint adds.
  const auto history = game.logicGrid->History().size();
  Press('h');
  EXPECT_EQ(StackNames(), std::vector<std::string>{"InGame"}) << "a plain h moves the cursor";
  Press('h' | Key::Shift);
  Settle();
  ASSERT_EQ(StackNames(), (std::vector<std::string>{"InGame", "Hint"}));
  Press(Key::Return);
  Settle();
  EXPECT_EQ(StackNames(), std::vector<std::string>{"InGame"});
  EXPECT_FALSE(game.openHint);
  EXPECT_GT(game.logicGrid->History().size(), history);
}

TEST_F(InputTest, RightClickTogglesAnExclusionAndHoverLightsTheLines) {
  StartPlaying();
  InGameViewController& game = *Game();
  auto* es = Orvek::Platform::EventSystem::Current();
  const GridPos p(1, 0, 2, 1);
  ASSERT_TRUE(es->SecondaryTapAt(Centre(p)));
  EXPECT_EQ(game.logicGrid->GetCellState(p), CellState::XCheck);
  EXPECT_EQ(game.CursorPos(), p) << "the cursor follows the mouse";
  game.SetCell(p, CellState::VCheck);
  ASSERT_TRUE(es->SecondaryTapAt(Centre(p)));
  EXPECT_EQ(game.logicGrid->GetCellState(p), CellState::XCheck);
  ASSERT_TRUE(es->SecondaryTapAt(Centre(p)));
  EXPECT_EQ(game.logicGrid->GetCellState(p), CellState::None);
  EXPECT_FALSE(es->SecondaryTapAt(*Orvek::Platform::EventSystem::ScreenCenterOf(*game.Object()->Find("Footer/Undo"))))
      << "controls without a right-click handler ignore it";

  Orvek::Platform::Pointer::SetPosition(Centre(p));
  Settle(1);
  ASSERT_EQ(game.HoverPos(), p);
  auto lit = [&](GameObject* o) {
    GameObject* h = o ? o->Find("Hover") : nullptr;
    return h && h->ActiveSelf();
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(lit(Cell(GridPos(1, 0, i, 1)))) << "row " << i;
    EXPECT_TRUE(lit(Cell(GridPos(1, 0, 2, i)))) << "column " << i;
  }
  EXPECT_FALSE(lit(Cell(GridPos(1, 0, 0, 0))));
  EXPECT_TRUE(lit(game.VEntry->Parent()->Find("VT0/C1")));
  EXPECT_TRUE(lit(game.HEntry->Parent()->Find("HT1/C2")));
  Orvek::Platform::Pointer::SetPosition(std::nullopt);
  Settle(1);
  EXPECT_FALSE(game.HoverPos().has_value());
  EXPECT_FALSE(lit(Cell(GridPos(1, 0, 0, 1))));

  // A clue line under the mouse, its number included, gets a wash under its text and
  // number.
  GameObject* line = game.CEntry->Parent()->Find("CL1");
  ASSERT_NE(line, nullptr);
  Orvek::Platform::Pointer::SetPosition(*Orvek::Platform::EventSystem::ScreenCenterOf(*line->Find("No")));
  Settle(1);
  ASSERT_TRUE(lit(line));
  GameObject* wash = line->Find("Hover");
  EXPECT_TRUE(wash->GetComponent<Orvek::Platform::Image>()->BehindParent());
  auto corners = [](const GameObject* o) {
    return o->GetComponent<Orvek::Platform::RectTransform>()->GetWorldCorners();
  };
  EXPECT_NEAR(corners(wash)[0].x, corners(line->Find("No"))[0].x, 0.01f) << "from the number's left";
  EXPECT_NEAR(corners(wash)[2].x, corners(line)[2].x, 0.01f) << "to the line's right";
  EXPECT_NEAR(corners(wash)[0].y, corners(line)[0].y, 0.01f);
  EXPECT_NEAR(corners(wash)[2].y, corners(line)[2].y, 0.01f);
  EXPECT_FALSE(lit(game.CEntry->Parent()->Find("CL0")));
  Orvek::Platform::Pointer::SetPosition(std::nullopt);
  Settle(1);
  EXPECT_FALSE(lit(line));
}

// The right button held and dragged does to every cell it crosses what its click did
// to the first one, when that cell is as the first was, even across a frame's jump; a
// match is never touched, and the stroke undoes and redoes as one step of the board's
// history.
TEST_F(InputTest, ARightButtonStrokePaintsAndClearsExclusions) {
  StartPlaying();
  InGameViewController& game = *Game();
  auto* es = Orvek::Platform::EventSystem::Current();
  namespace Pointer = Orvek::Platform::Pointer;
  const GridPos a(1, 0, 0, 1), b(1, 0, 1, 1), c(1, 0, 2, 1), d(1, 0, 3, 1);
  game.SetCell(c, CellState::VCheck);
  auto row = [&] {
    std::vector<CellState> states;
    for (GridPos p : {a, b, c, d}) states.push_back(game.logicGrid->GetCellState(p));
    return states;
  };
  auto stroke = [&](GridPos from, GridPos to) {
    Pointer::SetPosition(Centre(from));
    Pointer::SetSecondaryHeld(true);
    ASSERT_TRUE(es->SecondaryTapAt(Centre(from)));
    Settle(1);
    Pointer::SetPosition(Centre(to));  // the whole row in one frame
    Settle(1);
    Pointer::SetSecondaryHeld(false);
    Settle(1);
  };
  using S = CellState;
  stroke(a, d);
  EXPECT_EQ(row(), (std::vector<S>{S::XCheck, S::XCheck, S::VCheck, S::XCheck}));
  Pointer::SetPosition(Centre(a));  // released: moving does nothing
  Settle(1);
  EXPECT_EQ(row(), (std::vector<S>{S::XCheck, S::XCheck, S::VCheck, S::XCheck}));

  // The stroke undoes and redoes as one.
  game.OnUndo();
  EXPECT_EQ(row(), (std::vector<S>{S::None, S::None, S::VCheck, S::None}));
  game.OnRedo();
  EXPECT_EQ(row(), (std::vector<S>{S::XCheck, S::XCheck, S::VCheck, S::XCheck}));

  game.SetCell(b, S::None);  // a move of its own: undone alone, and the stroke by cells
  stroke(d, a);              // starts on an exclusion: clears the ones it crosses
  EXPECT_EQ(row(), (std::vector<S>{S::None, S::None, S::VCheck, S::None}));
  game.OnUndo();
  EXPECT_EQ(row(), (std::vector<S>{S::XCheck, S::None, S::VCheck, S::XCheck}));
  game.OnUndo();
  EXPECT_EQ(row(), (std::vector<S>{S::XCheck, S::XCheck, S::VCheck, S::XCheck}));
  game.OnUndo();
  EXPECT_EQ(row(), (std::vector<S>{S::None, S::None, S::VCheck, S::None})) << "the first stroke, still as one";
  // The stroke's last cell marked again is a step of its own: the stroke stays whole.
  stroke(a, b);
  game.SetCell(b, S::VCheck);
  game.OnUndo();
  EXPECT_EQ(row(), (std::vector<S>{S::XCheck, S::XCheck, S::VCheck, S::None}));
  game.OnUndo();
  EXPECT_EQ(row(), (std::vector<S>{S::None, S::None, S::VCheck, S::None}));
  // A click while the button is not held is a single move, and moves after a stroke
  // never join it.
  ASSERT_TRUE(es->SecondaryTapAt(Centre(d)));
  game.SetCell(a, S::XCheck);
  game.OnUndo();
  EXPECT_EQ(row(), (std::vector<S>{S::None, S::None, S::VCheck, S::XCheck}));
  game.OnUndo();
  EXPECT_EQ(row(), (std::vector<S>{S::None, S::None, S::VCheck, S::None}));
  Pointer::SetPosition(std::nullopt);
}

// Ctrl+C over the board copies the puzzle's code; Ctrl+V opens "Enter a code" with the
// clipboard's code typed in, which Enter plays (here the same puzzle again).
TEST_F(InputTest, CtrlCCopiesTheCodeAndCtrlVOpensItReadyToPlay) {
  StartPlaying();
  Orvek::Platform::Clipboard::SetText({});
  const GridPos marked(1, 0, 0, 0);
  Game()->SetCell(marked, CellState::XCheck);
  Press('c' | Key::Ctrl);
  const std::string code = Orvek::Platform::Clipboard::LastText();
  ASSERT_EQ(code.size(), 10u) << code;
  Press('v' | Key::Ctrl);
  Settle(40);
  ASSERT_EQ(StackNames(), (std::vector<std::string>{"InGame", "EnterCode"}));
  auto* dialog = dynamic_cast<LogicPuzzle::EnterCodeViewController*>(root->GetStackTopViewController());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Typed(), code.substr(0, 1) + code.substr(2));
  Press(Key::Return);
  Settle(60);
  ASSERT_EQ(StackNames(), std::vector<std::string>{"InGame"});
  EXPECT_EQ(Game()->logicGrid->GetCellState(marked), CellState::None) << "the code's puzzle, started afresh";
  Orvek::Platform::Clipboard::SetText({});
}

// Redo makes undone moves again, in order, as moves of their own; a new move after an
// undo drops what was undone.
TEST_F(InputTest, RedoMakesUndoneMovesAgainUntilANewMove) {
  StartPlaying();
  InGameViewController& game = *Game();
  const GridPos a(1, 0, 0, 0), b(1, 0, 1, 1), c(1, 0, 2, 2);
  game.SetCell(a, CellState::XCheck);
  game.SetCell(b, CellState::VCheck);
  Press(Key::Tab);  // the clue list: the first clue marked used
  Press(Key::Space);
  Press(Key::Tab);
  auto board = [&] {
    return std::vector<int>{static_cast<int>(game.logicGrid->GetCellState(a)),
                            static_cast<int>(game.logicGrid->GetCellState(b)),
                            static_cast<int>(game.logicGrid->GetClueState(0))};
  };
  const std::vector<int> played = board();
  for (int i = 0; i < 3; ++i) Press('z' | Key::Ctrl);
  EXPECT_EQ(board(), (std::vector<int>{0, 0, 0}));
  Press('y' | Key::Ctrl);
  Press('z' | Key::Ctrl | Key::Shift);
  Press('y' | Key::Ctrl);
  EXPECT_EQ(board(), played);
  EXPECT_EQ(game.logicGrid->History().size(), 3u);
  Press('y' | Key::Ctrl);  // nothing left to redo
  EXPECT_EQ(game.logicGrid->History().size(), 3u);

  Press('u');
  Press('u');
  game.SetCell(c, CellState::XCheck);  // a new move: the two undone ones are gone
  Press('y' | Key::Ctrl);
  EXPECT_EQ(board(), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(game.logicGrid->GetCellState(c), CellState::XCheck);
  Press('u');
  Press('y' | Key::Ctrl);  // only the move just undone comes back
  EXPECT_EQ(game.logicGrid->GetCellState(c), CellState::XCheck);
  EXPECT_EQ(board(), (std::vector<int>{1, 0, 0}));

  // Any new move drops the undone ones: the same cell marked again, and a clue toggled
  // and back (which leaves the history as it was).
  struct Case {
    const char* name;
    std::function<void()> move;
  };
  for (const Case& m :
       {Case{"the same cell again", [&] { game.SetCell(a, CellState::VCheck); }}, Case{"a clue toggled twice", [&] {
                                                                                         Press(Key::Tab);
                                                                                         Press(Key::Space);
                                                                                         Press(Key::Space);
                                                                                         Press(Key::Tab);
                                                                                       }}}) {
    SCOPED_TRACE(m.name);
    game.SetCell(b, CellState::XCheck);
    Press('u');  // b undone, ready to redo
    m.move();
    Press('y' | Key::Ctrl);
    EXPECT_EQ(game.logicGrid->GetCellState(b), CellState::None);
    game.SetCell(a, CellState::XCheck);
  }
}

// An icon button the mouse rests on names itself and its key after half a second, in
// the window and clear of the button; leaving it takes the label away.
TEST_F(InputTest, ARestingMouseGetsTheButtonsNameAndKey) {
  StartPlaying();
  InGameViewController& game = *Game();
  namespace Pointer = Orvek::Platform::Pointer;
  for (const char* path : {"Footer/Undo", "Corner/Theme"}) {
    SCOPED_TRACE(path);
    GameObject* button = game.Object()->Find(path);
    ASSERT_NE(button, nullptr);
    auto* tip = button->GetComponent<LogicPuzzle::Tooltip>();
    ASSERT_NE(tip, nullptr);
    Pointer::SetPosition(*Orvek::Platform::EventSystem::ScreenCenterOf(*button));
    Settle(12);  // a fifth of a second
    EXPECT_FALSE(tip->Shown());
    Settle(30);
    ASSERT_TRUE(tip->Shown());
    GameObject* label = tip->Label();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Find("Label")->GetComponent<Orvek::Platform::TextLabel>()->Text(),
              Orvek::TextData::Text(tip->text));
    const auto* canvas = button->GetComponent<Orvek::Platform::RectTransform>()->GetCanvas();
    const auto b = canvas->ScreenRectOf(*button->GetComponent<Orvek::Platform::RectTransform>());
    const auto t = canvas->ScreenRectOf(*label->GetComponent<Orvek::Platform::RectTransform>());
    const auto c = canvas->ScreenRectOf(*canvas->GetComponent<Orvek::Platform::RectTransform>());
    EXPECT_TRUE(t.y >= b.YMax() || t.YMax() <= b.y) << "clear of the button";
    EXPECT_TRUE(t.x >= c.x && t.XMax() <= c.XMax() && t.y >= c.y && t.YMax() <= c.YMax()) << "inside the window";
    Pointer::SetPosition(std::nullopt);
    Settle(2);
    EXPECT_FALSE(tip->Shown());
  }
  // A click takes it away until the mouse has left and come back.
  GameObject* undo = game.Object()->Find("Footer/Undo");
  auto* tip = undo->GetComponent<LogicPuzzle::Tooltip>();
  Pointer::SetPosition(*Orvek::Platform::EventSystem::ScreenCenterOf(*undo));
  Settle(40);
  ASSERT_TRUE(tip->Shown());
  ASSERT_TRUE(Orvek::Platform::EventSystem::Current()->TapObject(*undo));
  Settle(40);
  EXPECT_FALSE(tip->Shown());
  Pointer::SetPosition(std::nullopt);
  Settle(2);
}

// Every label a template names exists in both languages.
TEST(TooltipTextsTest, EveryTooltipHasEnglishAndJapanese) {
  Orvek::Platform::ResourceStore::SetResourceRoot(LOGICGRID_RESOURCES_DIR);
  Orvek::Platform::Headless::HeadlessEngine engine;
  int tips = 0;
  for (const char* lang : {"en", "jp"}) {
    Orvek::TextData::Reset();
    Orvek::TextData::SetLanguage(lang);
    for (const char* name : {"Prefabs/Menu/InGame", "Scenes/Main"}) {
      auto t = Orvek::Platform::Templates::Load(name);
      ASSERT_NE(t, nullptr) << name;
      GameObject* copy = t->Instantiate();
      for (auto* tip : copy->GetComponentsInChildren<LogicPuzzle::Tooltip>(true)) {
        EXPECT_NE(Orvek::TextData::Text(tip->text), tip->text) << name << ": " << tip->text << " (" << lang << ")";
        ++tips;
      }
      GameObject::Destroy(copy);
    }
  }
  EXPECT_EQ(tips, 2 * 2 * 7) << "the seven icon buttons of both copies of the game screen";
  Orvek::TextData::Reset();
  Orvek::Platform::ResourceStore::SetResourceRoot({});
}

TEST_F(InputTest, AWheelNotchScrollsAboutThreeCells) {
  StartLevel(3);  // too big for the upright board view
  auto* scroll = Game()->Object()->Find("Board")->GetComponent<Orvek::Platform::ScrollView>();
  const float cell = Game()->MEntry->GetComponent<Orvek::Platform::GridLayout>()->CellSize().y;
  // Kept as a copy, since the content moves with each notch and both directions are measured from
  // here.
  const Orvek::Platform::Rect before = scroll->ContentBounds();
  const Vec2 over = *Orvek::Platform::EventSystem::ScreenCenterOf(*Game()->Object()->Find("Board/Viewport"));
  ASSERT_TRUE(Orvek::Platform::EventSystem::Current()->Wheel(over, {0, -1}));
  Settle(1);
  const Orvek::Platform::Rect after = scroll->ContentBounds();
  // The content moves up as the view goes down, so y grows. With cells of 64 units, a notch may
  // move it by 192 give or take 19.2.
  EXPECT_NEAR(after.y - before.y, 3 * cell, cell * 0.3f) << "one notch toward the player";
  ASSERT_TRUE(Orvek::Platform::EventSystem::Current()->Wheel(over, {1, 0}));
  Settle(1);
  // Scrolling right moves the content left, hence the reversed subtraction. The first notch was
  // vertical, so the starting x still serves as the reference.
  EXPECT_NEAR(before.x - scroll->ContentBounds().x, 3 * cell, cell * 0.3f) << "sideways";
}

}  // namespace
}  // namespace InGameTest
