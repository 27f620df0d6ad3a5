// The screen's arrangement for the window's shape: upright windows keep the template's,
// wide ones put the board on the left at full height beside the clue column; cells and
// lines keep usable sizes in screen pixels, and a resize re-arranges at once.
#include <algorithm>
#include <cmath>

#include "base/json/json_operation.h"
#include "engine/ui_layout.h"
#include "ingame_fixture.h"
#include "screens/in_game_layout.h"
#include "screens/scroll_cue.h"

namespace InGameTest {
namespace {

using Orvek::Platform::Rect;
using Orvek::Platform::RectTransform;
using Orvek::Platform::Vec2;

class LayoutTest : public InGameFixture {
 protected:
  void Resize(Vec2 pixels) {
    engine->SetScreenSize(pixels);
    Settle(2);
  }
  // Screen rectangle (pixels, y upward) of an object below the game screen.
  Rect ScreenRect(const std::string& path) const {
    GameObject* o = Game()->Object()->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? InGameViewController::RectRransformToScreenRect(*o->GetComponent<RectTransform>()) : Rect{};
  }
  Rect CellRect(GridPos p) const {
    return InGameViewController::RectRransformToScreenRect(*Cell(p)->GetComponent<RectTransform>());
  }
  LogicPuzzle::InGameLayout& Layout() const { return *Game()->Object()->GetComponent<LogicPuzzle::InGameLayout>(); }
};

TEST_F(LayoutTest, WideWindowsPutTheWholeBoardBesideTheClues) {
  struct Case {
    Vec2 screen;
    int level;
  };
  for (const Case& c : {Case{{1280, 720}, 0}, Case{{1280, 720}, 1}, Case{{1280, 720}, 2}, Case{{1920, 1080}, 2},
                        Case{{1920, 1080}, 1}}) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " level " << c.level);
    StartLevel(c.level);
    Resize(c.screen);
    ASSERT_TRUE(Layout().Landscape());
    const Rect board = ScreenRect("Board"), clues = ScreenRect("Clues"), rows = ScreenRect("Rows");
    EXPECT_LE(board.XMax(), clues.x) << "the clues sit right of the board";
    EXPECT_NEAR(board.y, 0, 1) << "the board reaches the bottom";
    EXPECT_NEAR(rows.x, 0, 1);
    EXPECT_GT(clues.width, c.screen.x * 0.25f);
    // No sideways scrolling: the outer grid fits its viewport's width.
    const Rect grid =
        InGameViewController::RectRransformToScreenRect(*Game()->OuterGrid()->GetComponent<RectTransform>());
    EXPECT_LE(grid.width, ScreenRect("Board/Viewport").width + 0.5f);
    // Cells a mouse can hit, and lines of at least a pixel between them.
    const Rect a = CellRect(GridPos(1, 0, 0, 0)), b = CellRect(GridPos(1, 0, 1, 0)),
               below = CellRect(GridPos(1, 0, 0, 1));
    EXPECT_GE(a.width, 36.0f);
    EXPECT_GE(b.x - a.XMax(), 0.99f);
    EXPECT_GE(a.y - below.YMax(), 0.99f);
    // Clue text of at least 14 pixels.
    auto* clue = Game()->CEntry->GetComponent<Orvek::Platform::TextLabel>();
    EXPECT_GE(clue->FontSize() * Game()->CEntry->GetComponent<RectTransform>()->GetCanvas()->ScaleFactor(), 14.0f);
    Stop();
  }
}

TEST_F(LayoutTest, AResizeRearrangesAndUprightRestoresTheTemplate) {
  StartLevel(1);
  const Rect uprightBoard = ScreenRect("Board"), uprightClues = ScreenRect("Clues");
  const float uprightCell = Game()->MEntry->GetComponent<Orvek::Platform::GridLayout>()->CellSize().x;
  EXPECT_FALSE(Layout().Landscape());
  EXPECT_GE(uprightBoard.y, uprightClues.YMax()) << "the clues sit below the board";

  Resize({1280, 720});
  EXPECT_TRUE(Layout().Landscape());
  EXPECT_LE(ScreenRect("Board").XMax(), ScreenRect("Clues").x);

  Resize({1080, 1920});
  EXPECT_FALSE(Layout().Landscape());
  const Rect board = ScreenRect("Board"), clues = ScreenRect("Clues");
  EXPECT_FLOAT_EQ(board.x, uprightBoard.x);
  EXPECT_FLOAT_EQ(board.y, uprightBoard.y);
  EXPECT_FLOAT_EQ(board.width, uprightBoard.width);
  EXPECT_FLOAT_EQ(clues.height, uprightClues.height);
  EXPECT_FLOAT_EQ(Game()->MEntry->GetComponent<Orvek::Platform::GridLayout>()->CellSize().x, uprightCell);
}

TEST_F(LayoutTest, LinesStayAPixelWideOnSmallUprightWindows) {
  StartLevel(0);
  for (Vec2 screen : {Vec2{540, 960}, Vec2{405, 720}, Vec2{360, 640}}) {
    SCOPED_TRACE(screen.x);
    Resize(screen);
    const Rect a = CellRect(GridPos(1, 0, 0, 0)), b = CellRect(GridPos(1, 0, 1, 0));
    const float gap = b.x - a.XMax();
    EXPECT_GE(gap, 0.99f);
    EXPECT_NEAR(gap, std::round(gap), 0.05f) << "a line of whole pixels draws evenly";
  }
}

}  // namespace
}  // namespace InGameTest

namespace InGameTest {
namespace {

TEST_F(LayoutTest, TheClueListShowsItsCountAndWhatItHides) {
  StartLevel(1);
  auto* cue = Game()->CEntry->GetComponentInParent<LogicPuzzle::ScrollCue>();
  ASSERT_NE(cue, nullptr);
  const int clues = Game()->logicGrid->CountClue();
  EXPECT_EQ(Game()->Object()->Find("Clues/Caption")->GetComponent<Orvek::Platform::TextLabel>()->Text(),
            std::to_string(clues) + " clues");
  ASSERT_TRUE(cue->Overflowing()) << "a level-1 list is longer than the upright panel";
  // No line runs under the count: the list stops above it.
  EXPECT_GE(ScreenRect("Clues/Viewport").y, ScreenRect("Clues/Caption").YMax() - 0.5f);
  // The count is in the theme's highlight, through every theme.
  auto* count = Game()->Object()->Find("Clues/Caption")->GetComponent<Orvek::Platform::TextLabel>();
  for (int press = 0; press < 3; ++press) {
    SCOPED_TRACE(press);
    EXPECT_EQ(count->Color(), Game()->cursorColor->color);
    engine->PressKey('t');
    Settle(2);
  }
  EXPECT_TRUE(Game()->Object()->Find("Clues/Thumb")->ActiveSelf());
  EXPECT_TRUE(cue->FadeBelow());
  EXPECT_FALSE(cue->FadeAbove());
  Game()->Object()->Find("Clues")->GetComponent<Orvek::Platform::ScrollView>()->SetNormalizedPosition({0, 0});
  Settle(1);
  EXPECT_TRUE(cue->FadeAbove());
  EXPECT_FALSE(cue->FadeBelow());

  // A wide full-HD window shows every clue of level 0 and 1 at once.
  for (int level : {1, 0}) {
    SCOPED_TRACE(level);
    Stop();
    StartLevel(level);
    Resize({1920, 1080});
    cue = Game()->CEntry->GetComponentInParent<LogicPuzzle::ScrollCue>();
    EXPECT_FALSE(cue->Overflowing());
    EXPECT_FALSE(Game()->Object()->Find("Clues/Thumb")->ActiveSelf());
  }
}

}  // namespace
}  // namespace InGameTest
