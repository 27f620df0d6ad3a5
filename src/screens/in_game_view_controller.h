#pragma once
// The screen a puzzle is played on. On entering its stack it continues the saved game
// ("continue"), plays a board record handed to it ({"data": record}) or starts a new
// puzzle of a level ({"lv": level}); it then builds the board view from the first row
// title, column title, sub-grid and clue line of its template, which serve as the
// originals of all the others. Taps on cells and clues go to the board, and only the
// sub-grid of the changed cell is redrawn. It keeps the play clock, offers undo and
// hints, opens the result screen when the board is solved and saves the game when the
// application pauses or quits.
//
// Board view names (n = categories - 1, m = items): row titles "VT0".."VT{n-1}", column
// titles "HT{n}".."HT1" from left to right, sub-grids "MT{v}{h}" (v < h) and
// placeholders "E{v}{h}" in the outer grid, cells "C{r}{c}" with the mark image
// "Check", clue lines "CL{no}" with the number label "No". Every index is one digit.
//
// Ownership: owned by its scene object. The board is shared with the result and
// new-game screens it is handed to; the template references are borrowed from the
// screen's own tree. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/fields.h"
#include "engine/ui_graphics.h"
#include "framework/tween/tween_color.h"
#include "framework/tween/tween_scale.h"
#include "framework/tween_view_controller.h"
#include "puzzle/logic_grid.h"
#include "screens/ad_flow.h"
#include "screens/binding_color_asset.h"
#include "screens/board_cursor.h"

namespace LogicPuzzle {

class InGameAids;

class InGameViewController : public Orvek::TweenViewController, public AdFlowScreen {
 public:
  using Image = Orvek::Platform::Image;
  using GameObject = Orvek::Platform::GameObject;
  using TweenColor = Orvek::TweenColor;

  InGameViewController();
  ~InGameViewController() override;

  // ---- set in the template
  Orvek::Platform::Ref<Orvek::Platform::TextLabel> TitleText;
  Orvek::Platform::Ref<Orvek::Platform::TextLabel> TimeText;
  Orvek::Platform::Ref<Orvek::Platform::TextLabel> HintText;
  Orvek::Platform::Ref<GameObject> VEntry;
  Orvek::Platform::Ref<GameObject> HEntry;
  Orvek::Platform::Ref<GameObject> MEntry;
  Orvek::Platform::Ref<GameObject> CEntry;
  Orvek::Platform::AssetRef<Orvek::Platform::Sprite> VCheck;
  Orvek::Platform::AssetRef<Orvek::Platform::Sprite> XCheck;
  Orvek::Platform::Ref<Orvek::TweenScale> hintBrink;
  Orvek::Platform::AssetRef<Orvek::BindingColorAsset> normalTextColor;
  Orvek::Platform::AssetRef<Orvek::BindingColorAsset> halfTextColor;
  Orvek::Platform::AssetRef<Orvek::BindingColorAsset> iconColor;
  // The keyboard cursor's ring and the pointer's row and column tint (iconColor when unset).
  Orvek::Platform::AssetRef<Orvek::BindingColorAsset> cursorColor;
  // The marks' colours, the same theme roles the how-to-play legend uses (fixed
  // colours when unset).
  Orvek::Platform::AssetRef<Orvek::BindingColorAsset> matchMarkColor;
  Orvek::Platform::AssetRef<Orvek::BindingColorAsset> exclusionMarkColor;
  Orvek::Platform::AssetRef<Orvek::BindingColorAsset> autoExclusionMarkColor;

  // ---- state
  // A hint dialog is open: only a cell tap (which closes it) is taken.
  bool openHint = false;
  std::int32_t itemCount = 5;
  std::int32_t categoryCount = 5;
  std::int32_t hintCount = 0;
  // Empty: the build's video-ad game id.
  std::string videoAdsGameId;
  std::string videoAdsPlacementId = AdFlow::kRewardedVideoPlacement;
  std::unordered_map<GridPos, Orvek::Platform::Ref<Image>> cellImage;
  std::shared_ptr<LogicGrid> logicGrid;

  // Ad requests of the process (kept by the ad flow).
  static std::int32_t adCount() noexcept { return AdFlow::AdCount(); }

  // ---- screen hooks
  void NotificationStackEntry() override;
  void NotificationStackRemove() override;
  // Opens the new-game menu.
  BackResult OnBack() override;
  // "Restart", "Next" and the three ad results; false for anything else.
  bool OnResult(Orvek::ViewController* from, const Orvek::Utility::JsonValue& value) override;

  // ---- controls
  void OnMCell(GameObject* btn);
  // Right-click on a cell: an exclusion mark, or none when it has one. Held and dragged,
  // the button does the same to every cell it crosses that is as the first one was
  // (a row of exclusions painted, or cleared), never touching a match; the stroke undoes
  // as one.
  void OnMCellSecondary(GameObject* btn);
  void OnClue(GameObject* btn);
  void OnUndo();
  // Makes the last undone move again (Ctrl+Y, Ctrl+Shift+Z); any other move since the
  // undo drops what was undone.
  void OnRedo();
  void OnHint();
  void OnMenu();
  void OnNewGame();
  // The puzzle's code to the clipboard (a tap on the code under the title).
  void OnCopyCode();

  // ---- the board view
  void Setup(std::shared_ptr<LogicGrid> lg);
  void SetCategoryName(GameObject* obj, int n);
  void SetClueText(GameObject* obj, int id);
  // The mark image of a cell (made on first use when the cell has none); null when the
  // cell is not on the board view.
  Image* GetCellImage(GridPos mpos);
  // Redraws the sub-grid of pos; the cell pos fades over time seconds when time > 0.
  void ChangeCell(GridPos pos, float time);
  void SetCell(GridPos pos, LogicGrid::CellState stat);
  void SetClueStateDisp(int no, LogicGrid::ClueState stat);
  void DoStep(const std::optional<LogicGrid::StepAction>& act, float time);
  // Opens the result screen for a solved board; pulses the hint button while the
  // board is full but not solved.
  void ClearCheck();
  // Scrolls the board so the sub-grid of pos is in view, when the board scrolls.
  void ShowGrid(GridPos pos);
  TweenColor* BrinkCell(GridPos pos);
  void SetHintCount(std::int32_t count) override;
  static Orvek::Platform::Rect RectRransformToScreenRect(const Orvek::Platform::RectTransform& rt);
  void SaveData();
  // Replaces the board by the record in a text asset; the view is not rebuilt.
  void Load(const std::string& path);

  // ---- advertising (forwarded to the ad flow)
  void FinishReword();
  void FailedReword();
  bool ShowVideoInterstitial();
  bool ShowVideoReword();
  void PushScreen(const std::string& name, std::optional<Orvek::Utility::JsonObject> args) override;

  // The outer grid (the parent of the first sub-grid).
  GameObject* OuterGrid() const;
  // The code, difficulty, conflict check, cited clue and statistics; null before entry.
  InGameAids* Aids() const noexcept { return aids_.get(); }

  // ---- keyboard and pointer
  // The cell the keys work on; it starts at the top-left cell and follows taps and
  // clicks. Tab moves the keys to the clue list, where a clue is selected.
  GridPos CursorPos() const noexcept { return cursor_ ? cursor_->Pos() : GridPos(); }
  bool ClueFocus() const noexcept { return clueFocus_; }
  int ClueCursor() const noexcept { return clueCursor_; }
  // Whether the cursor's ring shows: from the first key the board takes until the next
  // tap or click, so a finger or a mouse alone never sees it.
  bool CursorShown() const noexcept { return cursorShown_; }
  // The cell the pointer is over, whose row and column are highlighted; none when off
  // the board. It follows the board when the board scrolls under a still pointer.
  std::optional<GridPos> HoverPos() const noexcept { return hoverPos_; }

  void VisitFields(Orvek::Platform::FieldVisitor& v) override;

  // The saved game's file name in the private folder.
  static constexpr const char* kContinueFile = "continue";

 protected:
  void OnFrame() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

 private:
  std::unique_ptr<AdFlow> adFlow_;
  std::unique_ptr<InGameAids> aids_;
  // The cell pulsed for the open hint and the colour it had before.
  Orvek::Platform::Ref<TweenColor> brinkTween_;
  Orvek::Platform::Ref<Orvek::Platform::Graphic> brinkGraphic_;
  Orvek::Utility::Rgba brinkColor_{1, 1, 1, 1};

  std::optional<BoardCursor> cursor_;
  bool clueFocus_ = false;
  bool cursorShown_ = false;
  int clueCursor_ = 0;
  Orvek::Platform::Ref<GameObject> cellRing_;
  Orvek::Platform::Ref<GameObject> clueRing_;
  std::optional<Orvek::Platform::Vec2> lastPointer_;
  // Where the outer grid was on screen when the hover was last worked out.
  std::optional<Orvek::Platform::Vec2> lastGridOrigin_;
  std::optional<GridPos> hoverPos_;
  std::vector<Orvek::Platform::Ref<GameObject>> hoverMarks_;
  Orvek::Platform::Ref<GameObject> clueHover_;
  // A right-button stroke: what it does to a cell (from its first), the last cell and
  // the pointer's last point.
  struct Stroke {
    LogicGrid::CellState from, to;
    GridPos last;
    Orvek::Platform::Vec2 point;
    int moves = 0;  // made so far, the first click's included
  };
  std::optional<Stroke> stroke_;
  // Moves that undo as one (a stroke's): the history's length after them, and how many.
  struct MoveGroup {
    std::size_t end;
    int moves;
  };
  std::vector<MoveGroup> groups_;
  // Undone actions (one move, or a stroke's moves last first), last undone last; any
  // other move clears them.
  std::vector<std::vector<LogicGrid::StepAction>> redo_;
  bool replaying_ = false;  // an undo or a redo is being shown
  void FollowStroke();
  void EndStroke();
  std::optional<GridPos> CellAt(Orvek::Platform::Vec2 screenPoint) const;

  std::shared_ptr<LogicGrid> RestoreSaved(bool& firstStart) const;
  // The board position of a tapped cell that is in view; none otherwise.
  std::optional<GridPos> TappedCell(GameObject* btn) const;
  // One move on a cell, as a tap makes it: the click, then the board.
  void PlayCell(GridPos pos, LogicGrid::CellState stat);
  // A tap or click on a cell: closes an open hint, or moves the cursor there and gives
  // the cell the next state.
  void MarkTapped(GameObject* btn, LogicGrid::CellState (*next)(LogicGrid::CellState));
  void HandleKeys();
  void MoveCursor(GridPos pos);
  void MoveClueCursor(int no);
  // Shows or hides the ring of whichever has the keys (the board or the clue list).
  void ShowCursor(bool shown);
  // Marks clue no used, or unused when it is.
  void ToggleClue(int no);
  void UpdateHover();
  void SetHover(std::optional<GridPos> pos);
  // A light wash under the clue line the mouse is over (null: none).
  void SetClueHover(GameObject* line);
  GameObject* MakeRing(const char* name);
  void ApplyHint(const std::optional<LogicGrid::Hint>& hint);
  // code: the puzzle's code, passed on; fresh: a new puzzle rather than a restart.
  void SwapForRecord(Orvek::Utility::JsonObject record, const std::string& code = {}, bool fresh = false);
  GameObject* FindCell(GridPos pos) const;
};

}  // namespace LogicPuzzle
