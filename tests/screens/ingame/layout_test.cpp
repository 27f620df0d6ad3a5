// The screen's arrangement for the window's shape: upright windows keep the template's,
// wide ones put the board on the left at full height beside the clue column; cells and
// lines keep usable sizes in screen pixels, and a resize re-arranges at once.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "base/json/json_operation.h"
#include "engine/ui_layout.h"
#include "engine/ui_scroll_view.h"
#include "ingame_fixture.h"
#include "screens/board_view.h"
#include "screens/board_zoom_record.h"
#include "screens/in_game_layout.h"
#include "screens/saved_game.h"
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
    float minCell;  // screen pixels
  };
  for (const Case& c : {Case{{1280, 720}, 0, 36}, Case{{1280, 720}, 1, 36}, Case{{1280, 720}, 2, 22},
                        Case{{1280, 720}, 3, 22}, Case{{1366, 768}, 3, 22}, Case{{1920, 1080}, 2, 32},
                        Case{{1920, 1080}, 3, 32}, Case{{1920, 1080}, 1, 36}, Case{{3840, 2160}, 3, 64}}) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " level " << c.level);
    StartLevel(c.level);
    Resize(c.screen);
    ASSERT_TRUE(Layout().Landscape());
    const Rect board = ScreenRect("Board"), clues = ScreenRect("Clues"), rows = ScreenRect("Rows");
    EXPECT_LE(board.XMax(), clues.x) << "the clues sit right of the board";
    EXPECT_NEAR(board.y, 0, 1) << "the board reaches the bottom";
    EXPECT_NEAR(rows.x, 0, 1);
    EXPECT_GT(clues.width, c.screen.x * 0.25f);
    // Every cell in the board's view: nothing scrolls, nothing is cut.
    const Rect view = ScreenRect("Board/Viewport");
    const int n = Game()->categoryCount, m = Game()->itemCount;
    for (int v = 0; v < n - 1; ++v)
      for (int h = v + 1; h < n; ++h)
        for (GridPos corner : {GridPos(h, v, 0, 0), GridPos(h, v, m - 1, m - 1)}) {
          const Rect cell = CellRect(corner);
          EXPECT_GE(cell.x, view.x - 0.5f);
          EXPECT_GE(cell.y, view.y - 0.5f);
          EXPECT_LE(cell.XMax(), view.XMax() + 0.5f);
          EXPECT_LE(cell.YMax(), view.YMax() + 0.5f);
        }
    // Cells a mouse can hit and read, and lines of at least a pixel between them.
    const Rect a = CellRect(GridPos(1, 0, 0, 0)), b = CellRect(GridPos(1, 0, 1, 0)),
               below = CellRect(GridPos(1, 0, 0, 1));
    EXPECT_GE(a.width, c.minCell);
    EXPECT_GE(b.x - a.XMax(), 0.99f);
    EXPECT_GE(a.y - below.YMax(), 0.99f);
    // Item labels of at least 11 pixels, clue text of at least 14.
    const float scale = Game()->CEntry->GetComponent<RectTransform>()->GetCanvas()->ScaleFactor();
    EXPECT_GE(SmallestLabel() * scale, 11.0f);
    auto* clue = Game()->CEntry->GetComponent<Orvek::Platform::TextLabel>();
    EXPECT_GE(clue->FontSize() * scale, 14.0f);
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

TEST_F(LayoutTest, UprightWindowsGiveEveryClueLineAFingersHeightAndWideOnesTheirText) {
  StartLevel(3);
  const int clues = Game()->logicGrid->CountClue();
  auto lineHeights = [&](float& smallest, float& largest) {
    smallest = 1e9f;
    largest = 0;
    for (int no = 0; no < clues; ++no) {
      const Rect r =
          InGameViewController::RectRransformToScreenRect(*Game()->View()->ClueLine(no)->GetComponent<RectTransform>());
      smallest = std::min(smallest, r.height);
      largest = std::max(largest, r.height);
    }
  };
  float smallest = 0, largest = 0;
  for (Vec2 phone : {Vec2{360, 740}, Vec2{540, 960}, Vec2{720, 1600}}) {
    SCOPED_TRACE(phone.x);
    Resize(phone);
    lineHeights(smallest, largest);
    EXPECT_GE(smallest, 40 - 0.01f);
  }
  // A desktop window keeps the lines as tall as their text: more of the list in view.
  Resize({1280, 720});
  lineHeights(smallest, largest);
  EXPECT_LT(smallest, 40.0f);
  EXPECT_GT(largest, smallest) << "two-line clues are taller than one-line ones";
}

TEST_F(LayoutTest, UprightWindowsWiderThanAPhoneGiveTheBoardTheirWidth) {
  StartLevel(3);
  for (Vec2 screen : {Vec2{820, 1180}, Vec2{540, 960}, Vec2{1080, 1920}}) {
    SCOPED_TRACE(screen.x);
    Resize(screen);
    ASSERT_FALSE(Layout().Landscape());
    const Rect board = ScreenRect("Board"), columns = ScreenRect("Columns"), clues = ScreenRect("Clues");
    EXPECT_GE(board.XMax(), clues.XMax() - 0.02f * screen.x) << "the board reaches as far right as the clues";
    EXPECT_FLOAT_EQ(columns.XMax(), board.XMax()) << "its column titles with it";
    EXPECT_LE(board.XMax(), screen.x);
  }
}

// Near-square and small wide windows: stacked, the template's fixed heights shrank a
// square window's scale to a phone's; beside the board the text is read at a size.
TEST_F(LayoutTest, NearSquareWindowsPutTheBoardBesideTheCluesAtALargerScale) {
  struct Case {
    Vec2 screen;
    float label, clue;  // screen pixels at least (stacked: 5.8 and 7.1 at 400x400)
  };
  for (const int level : {0, 3})
    for (const Case& c : {Case{{400, 400}, 7.4f, 9}, Case{{500, 500}, 9.3f, 11.3f}, Case{{600, 400}, 8.2f, 10}}) {
      SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " level " << level);
      StartLevel(level);
      Resize(c.screen);
      ASSERT_TRUE(Layout().Landscape());
      const Rect board = ScreenRect("Board"), clues = ScreenRect("Clues"), footer = ScreenRect("Footer");
      EXPECT_LE(board.XMax(), clues.x + 0.5f);
      EXPECT_LE(board.XMax(), footer.x + 0.5f);
      EXPECT_LE(footer.XMax(), c.screen.x + 0.5f);
      const float scale = Game()->CEntry->GetComponent<RectTransform>()->GetCanvas()->ScaleFactor();
      EXPECT_GE(SmallestLabel() * scale, c.label);
      EXPECT_GE(Game()->CEntry->GetComponent<Orvek::Platform::TextLabel>()->FontSize() * scale, c.clue);
      // A small board stays whole in its view.
      if (level == 0) {
        const Rect view = ScreenRect("Board/Viewport");
        const int n = Game()->categoryCount, m = Game()->itemCount;
        for (int v = 0; v < n - 1; ++v)
          for (int h = v + 1; h < n - v; ++h) {
            const Rect cell = CellRect(GridPos(h, v, m - 1, m - 1));
            EXPECT_LE(cell.XMax(), view.XMax() + 0.5f);
            EXPECT_GE(cell.y, view.y - 0.5f);
          }
      }
      Stop();
    }
}

TEST_F(LayoutTest, TheTitleAndTheClockShrinkToTheirBoxesBeforeTheyMeet) {
  StartLevel(3);
  for (Vec2 screen : {Vec2{800, 600}, Vec2{1024, 768}, Vec2{1280, 720}}) {
    SCOPED_TRACE(screen.x);
    Resize(screen);
    const Rect title = ScreenRect("Header/Title"), time = ScreenRect("Header/Time");
    EXPECT_LE(title.XMax(), time.x + 0.5f);
    // Each text at the size it is drawn at fits its box, so neither runs into the other.
    for (auto* label : {Game()->TitleText.Get(), Game()->TimeText.Get()}) {
      const Rect box = label->GetComponent<RectTransform>()->GetRect();
      const float size = label->FitFontSize(box.width, box.height);
      std::string plain = label->Text();
      for (const char* tag : {"<b>", "</b>"})
        for (std::size_t at; (at = plain.find(tag)) != std::string::npos;) plain.erase(at, std::string(tag).size());
      EXPECT_LE(Orvek::Platform::TextMetrics::Current().RunWidth(plain, false, size), box.width + 0.5f)
          << label->Object()->Name();
    }
  }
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

namespace InGameTest {
namespace {

using Orvek::Platform::ScrollView;
namespace Key = Orvek::Platform::KeyCode;

Vec2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// The board zooms from fitted to large cells about a point, the labels and titles in
// step, by the keys, a pinch and back.
class ZoomTest : public LayoutTest {};

TEST_F(ZoomTest, APinchOnAPhoneZoomsAboutTheFingersAndTheTitlesFollow) {
  StartLevel(3);
  Resize({360, 740});
  ASSERT_FALSE(Layout().Landscape());
  // A cell in the phone's view of the board, which shows two sub-grids across.
  const GridPos pos(4, 1, 2, 2);
  const float fitted = CellRect(pos).width;
  ASSERT_TRUE(ScreenRect("Board/Viewport").Contains(Centre(CellRect(pos))));
  const float fittedLabel = SmallestLabel();
  const Vec2 fingers = Centre(CellRect(pos));

  ASSERT_TRUE(ScrollView::PinchBegin(fingers));
  for (float scale : {1.25f, 1.6f, 2.0f}) {
    ASSERT_TRUE(ScrollView::PinchMove(fingers, scale));
    Settle(1);
  }
  ScrollView::PinchEnd();
  Settle(2);
  const Rect zoomed = CellRect(pos);
  EXPECT_NEAR(zoomed.width, 2 * fitted, 1.5f);
  EXPECT_GE(zoomed.width, 44.0f) << "a finger's width at a phone's size";
  EXPECT_TRUE(zoomed.Contains(fingers)) << "the cell under the fingers stays under them";
  EXPECT_NEAR(Layout().Zoom(), 2, 0.05f);
  // The row and column titles scroll and grow with the board.
  const Rect row = InGameViewController::RectRransformToScreenRect(
      *Game()->View()->RowLabel(pos.vcat, pos.vidx)->GetComponent<RectTransform>());
  const Rect column = InGameViewController::RectRransformToScreenRect(
      *Game()->View()->ColumnLabel(pos.hcat, pos.hidx)->GetComponent<RectTransform>());
  EXPECT_NEAR(row.y, zoomed.y, 1);
  EXPECT_NEAR(row.height, zoomed.height, 1);
  EXPECT_NEAR(column.x, zoomed.x, 1);
  EXPECT_NEAR(column.width, zoomed.width, 1);
  EXPECT_GT(SmallestLabel(), fittedLabel);

  // Fingers moving apart off the board zoom nothing; closing them returns to fitted.
  EXPECT_FALSE(ScrollView::PinchBegin({1, 1}));
  ASSERT_TRUE(ScrollView::PinchBegin(fingers));
  ASSERT_TRUE(ScrollView::PinchMove(fingers, 0.2f));
  ScrollView::PinchEnd();
  Settle(2);
  EXPECT_FLOAT_EQ(Layout().Zoom(), 1);
  EXPECT_NEAR(CellRect(pos).width, fitted, 0.01f);
}

TEST_F(ZoomTest, KeysZoomInOutAndBackToTheFittedBoardWithinItsLimits) {
  StartLevel(3);
  Resize({1280, 720});
  const GridPos pos(1, 0, 0, 0);
  const float fitted = CellRect(pos).width;
  ASSERT_GT(Layout().MaxZoom(), 2) << "22-pixel cells zoom to 60";
  engine->PressKey('=' | Key::Ctrl);
  Settle(1);
  EXPECT_NEAR(CellRect(pos).width / fitted, 1.25f, 0.03f);
  engine->PressKey('-' | Key::Ctrl);
  Settle(1);
  EXPECT_NEAR(CellRect(pos).width, fitted, 0.01f);
  engine->PressKey('-' | Key::Ctrl);
  Settle(1);
  EXPECT_NEAR(CellRect(pos).width, fitted, 0.01f) << "never smaller than fitted";
  for (int i = 0; i < 12; ++i) {
    engine->PressKey('+' | Key::Ctrl | Key::Shift);
    Settle(1);
  }
  EXPECT_FLOAT_EQ(Layout().Zoom(), Layout().MaxZoom());
  EXPECT_NEAR(CellRect(pos).width, 60, 1) << "the largest cells";
  // The zoomed board pans: it is larger than its view both ways.
  auto* scroll = Game()->Object()->Find("Board")->GetComponent<ScrollView>();
  EXPECT_GT(scroll->ContentBounds().width, scroll->ViewBounds().width);
  EXPECT_GT(scroll->ContentBounds().height, scroll->ViewBounds().height);
  engine->PressKey('0' | Key::Ctrl);
  Settle(1);
  EXPECT_FLOAT_EQ(Layout().Zoom(), 1);
  EXPECT_NEAR(CellRect(pos).width, fitted, 0.01f);
  // A wheel turned with Ctrl reaches the board through its scroll view.
  EXPECT_TRUE(ScrollView::ZoomAt(Centre(CellRect(pos)), 1.5f));
  EXPECT_NEAR(CellRect(pos).width / fitted, 1.5f, 0.05f);
  EXPECT_FALSE(ScrollView::ZoomAt(Centre(ScreenRect("Clues")), 1.5f)) << "the clue list does not zoom";
}

TEST_F(ZoomTest, AnUndoOrTheKeysScrollOnlyWhenTheCellIsOutOfView) {
  StartLevel(3);
  Resize({1280, 720});
  Layout().SetZoom(Layout().MaxZoom());
  Settle(2);
  Layout().SetBoardScroll({0, 1});
  Settle(2);
  auto* scroll = Game()->Object()->Find("Board")->GetComponent<ScrollView>();
  // The top-left cell, and the last of the lowest sub-grid.
  const GridPos near(5, 0, 0, 0), far(5, 4, 4, 4);
  // In view: an undo leaves the board where it is.
  Game()->SetCell(near, CellState::XCheck);
  const Vec2 before = scroll->NormalizedPosition();
  Game()->OnUndo();
  Settle(2);
  EXPECT_FLOAT_EQ(scroll->NormalizedPosition().x, before.x);
  EXPECT_FLOAT_EQ(scroll->NormalizedPosition().y, before.y);
  // Out of view: it comes into view.
  Game()->SetCell(far, CellState::XCheck);
  ASSERT_FALSE(ScreenRect("Board/Viewport").Contains(Centre(CellRect(far))));
  Game()->OnUndo();
  Settle(2);
  const Rect cell = CellRect(far), view = ScreenRect("Board/Viewport");
  EXPECT_GE(cell.x, view.x - 0.5f);
  EXPECT_LE(cell.XMax(), view.XMax() + 0.5f);
  EXPECT_GE(cell.y, view.y - 0.5f);
  EXPECT_LE(cell.YMax(), view.YMax() + 0.5f);
}

TEST_F(ZoomTest, TheZoomIsKeptWithTheGameInItsSideFileAndSetAsideWithIt) {
  StartLevel(3);
  Resize({1280, 720});
  Layout().SetZoom(2);
  Settle(2);
  engine->Pause();
  const std::string side = LogicPuzzle::SavedGame::SideFile("continue");
  ASSERT_TRUE(std::filesystem::exists(Dir() / side));
  const std::string record = ReadContinue();
  EXPECT_EQ(record.find("zoom"), std::string::npos) << "the saved game keeps its own keys";

  Stop();
  Start();
  Resize({1280, 720});
  EXPECT_NEAR(Layout().Zoom(), 2, 0.01f);

  // An unreadable side file is no reason to lose the game: the board opens fitted.
  Stop();
  std::ofstream(Dir() / side) << "{zoom";
  Start();
  EXPECT_FLOAT_EQ(Layout().Zoom(), 1);
  EXPECT_EQ(Game()->logicGrid->CountCategory(), 6);

  // A saved game that cannot be used takes its side file aside with it.
  Stop();
  std::ofstream(Dir() / side) << R"({"zoom":2,"zoomX":0,"zoomY":1})";
  WriteContinue("{not a game");
  Start();
  EXPECT_FALSE(std::filesystem::exists(Dir() / side));
  EXPECT_TRUE(std::filesystem::exists(Dir() / (side + ".bad")));
  EXPECT_FLOAT_EQ(Layout().Zoom(), 1);
}

}  // namespace
}  // namespace InGameTest
