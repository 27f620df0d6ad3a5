#pragma once
// The screen a puzzle is played on. On entering its stack it continues the saved game
// ("continue"), plays a board record handed to it ({"data": record}) or starts a new
// puzzle of a level ({"lv": level}); it then builds the board view and shows each move
// the board makes: only the sub-grid of a changed cell is redrawn. It offers undo, redo
// (both whole steps of the board's history) and hints, opens the result screen when
// the board is solved and saves the game when the application pauses or quits.
//
// It is the component the template names, and holds the parts that do the work: the
// board view (BoardView: which object is which cell, label or clue line, and drawing
// the marks), the input (BoardInput: taps, keys, strokes, hover), the hint's
// presentation (HintPresenter), the clock and the saved game (GameClock), the aids
// (InGameAids) and the arrangement for the window (InGameLayout, a component beside it).
//
// Ownership: owned by its scene object; owns its parts. The board is shared with the
// result and new-game screens it is handed to; the template references are borrowed
// from the screen's own tree. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/ui_graphics.h"
#include "framework/tween/tween_color.h"
#include "framework/tween/tween_scale.h"
#include "framework/tween_view_controller.h"
#include "puzzle/logic_grid.h"
#include "screens/ad_flow.h"
#include "screens/binding_color_asset.h"
#include "screens/board_view.h"
#include "screens/hint_presenter.h"

namespace LogicPuzzle {

class BoardInput;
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
  // A hint card is open: a cell tap closes it, the hint keys and the bulb work on it.
  bool openHint = false;
  std::int32_t itemCount = 5;
  std::int32_t categoryCount = 5;
  std::int32_t hintCount = 0;
  // Empty: the build's video-ad game id.
  std::string videoAdsGameId;
  std::string videoAdsPlacementId = AdFlow::kRewardedVideoPlacement;
  std::shared_ptr<LogicGrid> logicGrid;

  // Ad requests of the process (kept by the ad flow).
  static std::int32_t adCount() noexcept { return AdFlow::AdCount(); }

  // ---- screen hooks
  void NotificationStackEntry() override;
  void NotificationStackRemove() override;
  // Opens the new-game menu.
  BackResult OnBack() override;
  // "Restart" (asking first when the board has marks), "Next" and the three ad results;
  // false for anything else.
  bool OnResult(Orvek::ViewController* from, const Orvek::Utility::JsonValue& value) override;

  // ---- controls
  void OnMCell(GameObject* btn);
  // Right-click on a cell, and a right-button stroke (BoardInput::SecondaryTap).
  void OnMCellSecondary(GameObject* btn);
  void OnClue(GameObject* btn);
  // Takes back the board's last step (a move, a stroke, a hint) and fades its cells.
  void OnUndo();
  // Makes the last undone step again (Ctrl+Y, Ctrl+Shift+Z); any other move since the
  // undo drops what was undone.
  void OnRedo();
  // The bulb: a hint, or the open card's cell (the input is the pointer's).
  void OnHint();
  // A hint asked for by input; while a card is open, its cell instead.
  void AskHint(HintPresenter::Input input);
  void OnMenu();
  void OnNewGame();
  // The puzzle's code to the clipboard (a tap on the code under the title).
  void OnCopyCode();

  // ---- the board view
  void Setup(std::shared_ptr<LogicGrid> lg);
  // Null before Setup.
  BoardView* View() const noexcept { return view_.get(); }
  // The mark image of a cell (made on first use when the cell has none); null when the
  // cell is not on the board view.
  Image* GetCellImage(GridPos mpos);
  // Redraws the sub-grid of pos; the cell pos fades over time seconds when time > 0.
  void ChangeCell(GridPos pos, float time);
  void SetCell(GridPos pos, LogicGrid::CellState stat);
  // One move on a cell, as a tap makes it: the click, then the board.
  void PlayCell(GridPos pos, LogicGrid::CellState stat);
  // Marks clue no used, or unused when it is, with the click.
  void ToggleClue(int no);
  void SetClueStateDisp(int no, LogicGrid::ClueState stat);
  void DoStep(const std::optional<LogicGrid::StepAction>& act, float time);
  // Shows the entries an undo, a redo or a hint returned: cells fade over time seconds
  // (scrolled to first when scroll), then the checks run once.
  void ShowSteps(const std::vector<LogicGrid::StepAction>& steps, float time, bool scroll);
  // Opens the result screen for a solved board; pulses the hint button while the
  // board is full but not solved.
  void ClearCheck();
  // Scrolls the board to the cell pos (with its sub-grid where it fits) when it is not
  // wholly in view already.
  void ShowGrid(GridPos pos);
  TweenColor* BrinkCell(GridPos pos);
  void SetHintCount(std::int32_t count) override;
  static Orvek::Platform::Rect RectRransformToScreenRect(const Orvek::Platform::RectTransform& rt);
  void SaveData();
  // The hint card's action: the board applies the hint and the view shows it.
  void ApplyHint(const std::optional<LogicGrid::Hint>& hint);
  // The open card closed without its move (the game without ads).
  void DeclineHint();
  // Enter while a card is open: the card closes with its move.
  void ApplyOpenHint();
  // The open card's second look: its cell pulses and its whole sentence shows.
  void ShowHintCell(HintPresenter::Input input);
  // Whether a hint card can be closed without its move: where hints are not paid for.
  static bool HintsDeclinable();
  // Hints shown in this game (a hint shown again unchanged counts once); kept through
  // pause and continue, and through a restart, which does not unlearn them.
  std::int32_t HintsUsed() const noexcept { return hintsUsed_; }
  // Any cell marked or clue marked used: what a restart would take away.
  bool HasMarks() const;
  static void Click();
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

  // ---- keyboard and pointer (BoardInput)
  // The cell the keys work on; it starts at the top-left cell and follows taps and
  // clicks. Tab moves the keys to the clue list, where a clue is selected.
  GridPos CursorPos() const noexcept;
  bool ClueFocus() const noexcept;
  int ClueCursor() const noexcept;
  // Whether the cursor's ring shows: from the first key the board takes until the next
  // tap or click, so a finger or a mouse alone never sees it.
  bool CursorShown() const noexcept;
  // The cell the pointer is over, whose row and column are highlighted; none when off
  // the board. It follows the board when the board scrolls under a still pointer.
  std::optional<GridPos> HoverPos() const noexcept;

  void VisitFields(Orvek::Platform::FieldVisitor& v) override;

  // The saved game's file name in the private folder.
  static constexpr const char* kContinueFile = "continue";
  // The side file's keys for HintsUsed and the hints it counted (restart arguments too).
  static constexpr const char* kHintsKey = "hints";
  static constexpr const char* kSeenHintsKey = "seenHints";

 protected:
  void OnFrame() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

 private:
  std::unique_ptr<AdFlow> adFlow_;
  std::unique_ptr<InGameAids> aids_;
  std::unique_ptr<BoardView> view_;
  std::unique_ptr<BoardInput> input_;
  std::unique_ptr<HintPresenter> hints_;
  std::int32_t hintsUsed_ = 0;
  // The hints this game has shown (by their moves), so one shown again counts once.
  std::vector<std::string> seenHints_;

  std::shared_ptr<LogicGrid> RestoreSaved(bool& firstStart) const;
  // The marks' sprites and colours from the template's fields.
  BoardView::MarkStyle MarkStyle() const;
  // code: the puzzle's code, passed on; fresh: a new puzzle rather than a restart.
  void SwapForRecord(Orvek::Utility::JsonObject record, const std::string& code = {}, bool fresh = false);
  // The same puzzle from no marks and a clock at zero, keeping the hints used.
  void Restart();
  // What the game adds beside its record in the saved game's side file: the hints used
  // and which they were; TakeHintsUsed reads them back (from there or a restart's arguments).
  Orvek::Utility::JsonObject SideRecord() const;
  void TakeHintsUsed(const Orvek::Utility::JsonObject& from);
};

}  // namespace LogicPuzzle
