/*
 * Turns pointer and key input on the game screen into moves, clue toggles, zooming and commands,
 * and shows the cursor rings and hover tints. Build must run before keys can work on cells, since
 * it makes the cursor and the rings. Taps come in through Tap, SecondaryTap and ClueTap, while
 * OnFrame polls keys, the running stroke and the pointer. Both ways of marking end in the screen's
 * PlayCell, and TappedCell is the shared test of which cell an object stands for. A stroke holds a
 * step open on the board, so it has to be ended through EndStroke, which closes that step.
 */
#include "screens/board_input.h"

#include <algorithm>
#include <cmath>

#include "engine/gesture_input.h"
#include "engine/services.h"
#include "engine/ui_event_system.h"
#include "engine/ui_graphics.h"
#include "framework/view_controller_manager.h"
#include "platform/ads.h"
#include "screens/binding_color.h"
#include "screens/board_view.h"
#include "screens/in_game_layout.h"
#include "screens/in_game_view_controller.h"
#include "screens/key_focus.h"
#include "screens/mute_button.h"
#include "screens/stretched_image.h"
#include "screens/theme_button.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

namespace Platform = Orvek::Platform;
using Orvek::TextData;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonValue;
using Orvek::Utility::Rgba;
using Platform::GameObject;
using Platform::Image;
using CellState = LogicGrid::CellState;

// Build does the rest, as it needs the screen's category and item counts.
BoardInput::BoardInput(InGameViewController& screen) : screen_(screen) {}

// The handler captures this, so it must be gone before the object is.
BoardInput::~BoardInput() { Platform::PointerInput::RemoveDoubleTapHandler(this); }

void BoardInput::Build() {
  Platform::PointerInput::AddDoubleTapHandler(this, [this](Platform::Vec2 p) { return DoubleTap(p); });
  cursor_.emplace(screen_.categoryCount, screen_.itemCount);
  cellRing_ = Platform::Ref<GameObject>(MakeRing("Cursor"));
  clueRing_ = Platform::Ref<GameObject>(MakeRing("ClueCursor"));
  GameObject* cell = screen_.View() ? screen_.View()->Cell(CursorPos()) : nullptr;
  if (GameObject* ring = cellRing_.Get(); ring && cell) ring->SetParent(cell, false);
  // Both rings start hidden; a player who uses the pointer alone does not see them.
  ShowCursor(false);
}

void BoardInput::OnFrame() {
  // Keys go first: if one opens another screen, FollowStroke and UpdateHover already see that in
  // the same frame and end the stroke and the hover.
  HandleKeys();
  FollowStroke();
  UpdateHover();
}

// ---------------------------------------------------------------- taps

std::optional<GridPos> BoardInput::TappedCell(GameObject* btn) const {
  const BoardView* view = screen_.View();
  const std::optional<GridPos> pos = view ? view->CellPos(btn) : std::nullopt;
  // A cell scrolled out of view does not count, even if its object was hit.
  if (!pos || !screen_.logicGrid || !view->CellInView(*pos)) return std::nullopt;
  return pos;
}

void BoardInput::MarkTapped(GameObject* btn, CellState (*next)(CellState)) {
  // With a hint card open a tap only sends the card back; the cell under it keeps its mark.
  if (screen_.openHint) {
    screen_.SendBack();
    return;
  }
  const std::optional<GridPos> pos = TappedCell(btn);
  if (!pos) return;
  ShowCursor(false);
  // The hidden cursor moves along, so the next arrow key starts from the tapped cell.
  MoveCursor(*pos);
  screen_.PlayCell(*pos, next(screen_.logicGrid->GetCellState(*pos)));
}

// Cycles a cell from empty to excluded to match and back to empty.
void BoardInput::Tap(GameObject* btn) {
  MarkTapped(btn, [](CellState now) {
    switch (now) {
      case CellState::None: return CellState::XCheck;
      case CellState::XCheck: return CellState::VCheck;
      case CellState::VCheck: break;
    }
    return CellState::None;
  });
}

void BoardInput::SecondaryTap(GameObject* btn) {
  // Closes a stroke that is still open before a new step may begin below, so BeginStep and EndStep
  // stay paired.
  EndStroke();
  // With a hint open there is no position, hence no stroke; MarkTapped then just sends the card
  // back.
  const std::optional<GridPos> pos = screen_.openHint ? std::nullopt : TappedCell(btn);
  const CellState before = pos ? screen_.logicGrid->GetCellState(*pos) : CellState::None;
  // The stroke runs from the clicked cell, wherever the pointer was last reported.
  const std::optional<Platform::Vec2> p = btn ? Platform::EventSystem::ScreenCenterOf(*btn) : std::nullopt;
  // A matched cell starts no stroke: the click changes that one cell, and dragging on from it does
  // not spread the change. Neither does a click whose button is already up.
  const bool stroke = pos && p && before != CellState::VCheck && Platform::Pointer::SecondaryHeld();
  // The click's own move is the stroke's first.
  if (stroke) screen_.logicGrid->BeginStep();
  MarkTapped(btn, [](CellState now) { return now == CellState::XCheck ? CellState::None : CellState::XCheck; });
  // The target mark is read back from the board after the move. A click on an empty cell gives a
  // stroke from empty to excluded; one on an excluded cell gives a stroke that erases exclusions.
  if (stroke) stroke_ = Stroke{before, screen_.logicGrid->GetCellState(*pos), *pos, *p};
}

void BoardInput::ClueTap(GameObject* btn) {
  if (screen_.openHint || !screen_.logicGrid || !screen_.View()) return;
  const int no = screen_.View()->ClueNo(btn);
  // A negative number means the object belongs to no clue.
  if (no < 0) return;
  ShowCursor(false);
  screen_.ToggleClue(no);
}

// Returns true when the double tap was used for zooming, false when it is left alone. It zooms
// only on the board or its labels, outside the cells, because two quick taps on a cell are two
// moves.
bool BoardInput::DoubleTap(Platform::Vec2 p) {
  Orvek::ViewControllerManager* manager = screen_.manager.Get();
  auto* layout = screen_.Object()->GetComponent<InGameLayout>();
  const BoardView* view = screen_.View();
  if (!manager || !layout || !view || manager->GetStackTopViewController() != &screen_ || screen_.openHint ||
      !Orvek::ViewControllerManager::IsEventSystemEnabled() || Platform::Ads::FullScreenAdShowing())
    return false;
  auto holds = [&p](const Platform::RectTransform* rt) { return rt && BoardView::ScreenRectOf(*rt).Contains(p); };
  // The corner's sound and theme buttons are no part of it.
  if (!holds(layout->board.Get()) && !holds(layout->rows.Get()) && !holds(layout->columns.Get())) return false;
  // A sub-grid's lines between cells count as its cells: a finger that meant a cell
  // and landed on a line must not zoom.
  auto* scroll = layout->board ? layout->board->GetComponent<Platform::ScrollView>() : nullptr;
  // The viewport is tested as well, since a zoomed sub-grid can reach beyond it, under the labels,
  // where a double tap should still zoom.
  if (GameObject* outer = view->OuterGrid(); outer && holds(scroll ? scroll->Viewport() : nullptr))
    for (std::size_t i = 0; i < outer->ChildCount(); ++i) {
      GameObject* sub = outer->Child(i);
      if (sub->ActiveInHierarchy() && sub->GetComponent<Platform::GridLayout>() &&
          holds(sub->GetComponent<Platform::RectTransform>()))
        return false;
    }
  // Zooming shifts the cells under the pointer, and a stroke carried on would mark cells the
  // player never drew over.
  EndStroke();
  // Any magnified view goes back to 1; from 1 it goes to the maximum around the tapped point.
  if (layout->Zoom() > 1)
    layout->SetZoom(1);
  else
    layout->SetZoom(layout->MaxZoom(), p);
  return true;
}

// ---------------------------------------------------------------- strokes

void BoardInput::EndStroke() {
  // May be called at any time; without a stroke it leaves the board's step alone, so each
  // BeginStep gets one EndStep.
  if (!stroke_) return;
  stroke_.reset();
  if (screen_.logicGrid) screen_.logicGrid->EndStep();
}

std::optional<GridPos> BoardInput::CellAt(Platform::Vec2 screenPoint) const {
  Platform::EventSystem* es = Platform::EventSystem::Current();
  Platform::Graphic* hit = es ? es->HitTest(screenPoint) : nullptr;
  return hit ? TappedCell(hit->Object()) : std::nullopt;
}

void BoardInput::FollowStroke() {
  if (!stroke_) return;
  const std::optional<Platform::Vec2> p = Platform::Pointer::Position();
  Orvek::ViewControllerManager* manager = screen_.manager.Get();
  // Releasing the button, losing the pointer, or another screen or hint coming on top all end the
  // stroke.
  if (!Platform::Pointer::SecondaryHeld() || !p || !screen_.logicGrid || !manager ||
      manager->GetStackTopViewController() != &screen_ || screen_.openHint) {
    EndStroke();
    return;
  }
  const Platform::Vec2 from = stroke_->point;
  // A still pointer adds no cells, which spares the hit tests.
  if (p->x == from.x && p->y == from.y) return;
  stroke_->point = *p;
  // The cells between two frames' points too, in steps of a third of a cell.
  float step = 4;
  // For cells of 30 by 30 the step is 10. The floor of 4 keeps the number of hit tests down when
  // cells are tiny.
  if (const auto r = screen_.View() ? screen_.View()->CellScreenRect(stroke_->last) : std::nullopt)
    step = std::max(step, std::min(r->width, r->height) / 3);
  // A move of 95 at step 10 gives 9 samples, the last exactly on the new point; a move shorter
  // than one step still gives 1.
  const int n = std::max(1, static_cast<int>(std::hypot(p->x - from.x, p->y - from.y) / step));
  // The stroke is tested on every pass because PlayCell hands control to the screen, and the body
  // reads stroke_ without a check.
  for (int i = 1; i <= n && stroke_; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const std::optional<GridPos> pos = CellAt({from.x + (p->x - from.x) * t, from.y + (p->y - from.y) * t});
    // Several samples fall in one cell; it is handled when the stroke enters it and not again
    // until it has left.
    if (!pos || *pos == stroke_->last) continue;
    stroke_->last = *pos;
    // Only cells that look as the first one did are changed, so a stroke of exclusions begun on an
    // empty cell passes over matches.
    if (screen_.logicGrid->GetCellState(*pos) == stroke_->from) screen_.PlayCell(*pos, stroke_->to);
  }
}

// ---------------------------------------------------------------- keys

GameObject* BoardInput::MakeRing(const char* name) {
  GameObject* ring = AddStretchedChild(screen_.Object(), name);
  struct Edge {
    Platform::Vec2 anchorMin, anchorMax, size;
  };
  constexpr float t = 6;  // layout units: 3 pixels on a half-size window
  // In order: top, bottom, left, right. The top strip is anchored from (0,1) to (1,1) with size
  // (0,6), so it spans the full width and is 6 thick.
  for (const Edge& e : {Edge{{0, 1}, {1, 1}, {0, t}}, Edge{{0, 0}, {1, 0}, {0, t}}, Edge{{0, 0}, {0, 1}, {t, 0}},
                        Edge{{1, 0}, {1, 1}, {t, 0}}}) {
    GameObject* edge = GameObject::Create("Edge", ring);
    auto* ert = edge->AddComponent<Platform::RectTransform>();
    ert->SetAnchorMin(e.anchorMin);
    ert->SetAnchorMax(e.anchorMax);
    // On the axis where both anchors meet, the pivot sits there too, which keeps the strip inside
    // the cell. The top strip gets pivot (0.5, 1) and grows downwards.
    ert->SetPivot(
        {e.anchorMin.x == e.anchorMax.x ? e.anchorMin.x : 0.5f, e.anchorMin.y == e.anchorMax.y ? e.anchorMin.y : 0.5f});
    ert->SetSizeDelta(e.size);
    auto* image = edge->AddComponent<Image>();
    // Otherwise the ring would catch the taps and hit tests meant for the cell below it.
    image->SetTapTarget(false);
    // The theme's highlight, and with the theme when it changes.
    Orvek::BindingColor::Attach(edge, screen_.cursorColor ? screen_.cursorColor : screen_.iconColor);
  }
  return ring;
}

void BoardInput::MoveCursor(GridPos pos) {
  // MoveTo refuses a position that is no cell of this board, and the ring then stays where it is.
  if (!cursor_ || !cursor_->MoveTo(pos)) return;
  GameObject* cell = screen_.View() ? screen_.View()->Cell(pos) : nullptr;
  GameObject* ring = cellRing_.Get();
  if (!cell || !ring) return;
  // The ring is stretched over its parent, so changing the parent both moves it and fits it to the
  // cell.
  ring->SetParent(cell, false);
  KeepInView(cell);
}

void BoardInput::ShowCursor(bool shown) {
  cursorShown_ = shown;
  // At most one ring shows: the cell's or the clue's, depending on where the keys work.
  if (GameObject* ring = cellRing_.Get()) ring->SetActive(shown && !clueFocus_);
  if (GameObject* ring = clueRing_.Get()) ring->SetActive(shown && clueFocus_);
}

void BoardInput::MoveClueCursor(int no) {
  const LogicGrid* board = screen_.logicGrid.get();
  // Without clues the clamp below would get an upper bound of -1, under its lower bound, which
  // std::clamp does not allow.
  if (!board || board->CountClue() == 0) return;
  // With 12 clues, paging by 8 from index 10 stops at 11 instead of running off the list.
  clueCursor_ = std::clamp(no, 0, board->CountClue() - 1);
  GameObject* line = screen_.View() ? screen_.View()->ClueLine(clueCursor_) : nullptr;
  GameObject* ring = clueRing_.Get();
  if (!line || !ring) return;
  ring->SetParent(line, false);
  KeepInView(line);
}

void BoardInput::HandleKeys() {
  namespace Key = Platform::KeyCode;
  auto down = [](int code) { return Platform::Keys::WentDown(code); };
  LogicGrid* board = screen_.logicGrid.get();
  Orvek::ViewControllerManager* manager = screen_.manager.Get();
  // The keys belong to whatever covers the board: a dialog, a transition, an ad.
  if (!board || !manager || !Orvek::ViewControllerManager::IsEventSystemEnabled() ||
      Platform::Ads::FullScreenAdShowing())
    return;
  // This has to come before the test for the top screen, since the card lies over this one and its
  // keys would otherwise be lost. All other keys are swallowed here while it is open.
  if (screen_.openHint) {
    // Escape is the card's own back (declined without ads); these two are the game's.
    if (down(Key::Return))
      screen_.ApplyOpenHint();
    else if (down('h' | Key::Shift))
      screen_.AskHint(HintPresenter::Input::Keys);
    return;
  }
  if (manager->GetStackTopViewController() != &screen_) return;

  // There are just two places to go, the board and the clues, so Tab and Shift+Tab do the same.
  if (down(Key::Tab) || down(Key::Tab | Key::Shift)) {
    clueFocus_ = !clueFocus_;
    ShowCursor(true);
    if (clueFocus_) MoveClueCursor(clueCursor_);
    return;
  }
  // Each bracket is 0 or 1, so the result is -1, 0 or 1, and opposite keys pressed in the same
  // frame cancel out.
  const int dx = (down(Key::Right) || down('l')) - (down(Key::Left) || down('h'));
  const int dy = (down(Key::Down) || down('j')) - (down(Key::Up) || down('k'));
  // The ring shows from the first key that works on the board or the clues.
  if (dx != 0 || dy != 0 || down('x') || down('o') || down(Key::Space) || down(Key::Return) || down(Key::Delete) ||
      down(Key::Backspace) ||
      (clueFocus_ && (down(Key::PageDown) || down(Key::PageUp) || down(Key::Home) || down(Key::End))))
    ShowCursor(true);
  if (clueFocus_) {
    if (dy != 0) MoveClueCursor(clueCursor_ + dy);
    // A long list (an expert puzzle's forty clues) by pages and ends too.
    constexpr int kPage = 8;
    if (const int pages = down(Key::PageDown) - down(Key::PageUp); pages != 0)
      MoveClueCursor(clueCursor_ + pages * kPage);
    if (down(Key::Home)) MoveClueCursor(0);
    if (down(Key::End)) MoveClueCursor(board->CountClue() - 1);
    if (down(Key::Space) || down(Key::Return)) screen_.ToggleClue(clueCursor_);
  } else if (cursor_) {
    // At the board's edge Step fails and nothing moves. Otherwise the cursor has already moved,
    // and MoveCursor brings the ring and the scroll position after it.
    if ((dx != 0 || dy != 0) && cursor_->Step(dx, dy)) MoveCursor(cursor_->Pos());
    // Read after the step, so an arrow and a mark key in the same frame mark the new cell.
    const GridPos pos = cursor_->Pos();
    const CellState now = board->GetCellState(pos);
    // The key toggles its own mark: pressed on a match it makes the cell excluded, pressed again
    // it empties it. The match keys below work the same way round.
    if (down('x') || down(Key::Space))
      screen_.PlayCell(pos, now == CellState::XCheck ? CellState::None : CellState::XCheck);
    else if (down('o') || down(Key::Return))
      screen_.PlayCell(pos, now == CellState::VCheck ? CellState::None : CellState::VCheck);
    else if (down(Key::Delete) || down(Key::Backspace))
      screen_.PlayCell(pos, CellState::None);
  }
  // One chain, so at most one of these commands runs in a frame, the zoom keys first.
  if (const int zoom = ZoomKeys(); zoom != 0) {
    Zoom(zoom);
  } else if (down('z' | Key::Ctrl) || down('u')) {
    screen_.OnUndo();
  } else if (down('y' | Key::Ctrl) || down('z' | Key::Ctrl | Key::Shift)) {
    screen_.OnRedo();
  } else if (down('h' | Key::Shift)) {
    screen_.AskHint(HintPresenter::Input::Keys);
  } else if (down('n')) {
    screen_.OnNewGame();
  } else if (down('m')) {
    // Goes through the button's own component, so key and tap take the same path; without such a
    // button the key does nothing.
    if (auto* mute = screen_.Object()->GetComponentInChildren<MuteButton>()) mute->OnMute();
  } else if (down('t')) {
    if (auto* theme = screen_.Object()->GetComponentInChildren<ThemeButton>()) theme->OnTheme();
  } else if (down('c' | Key::Ctrl)) {
    screen_.OnCopyCode();
  } else if (down('v' | Key::Ctrl)) {
    // A pasted code opens "Enter a code" with it typed in: Enter then plays it.
    screen_.Click();
    // At most the first 4096 bytes of the clipboard are passed on, however much it holds.
    screen_.PushScreen("EnterCode", JsonObject{{"paste", JsonValue(Platform::Clipboard::Text().substr(0, 4096))}});
  } else if (down(Key::F1) || down(Key::Question)) {
    screen_.Click();
    screen_.PushScreen("CommonDialog", JsonObject{{"title", JsonValue(TextData::Text("KEYS_TITLE"))},
                                                  {"message", JsonValue(TextData::Text("KEYS_LIST"))}});
  }
}

// ---------------------------------------------------------------- zoom

int BoardInput::ZoomKeys() {
  namespace Key = Platform::KeyCode;
  // The result is a direction, not a factor: 1 zooms in, -1 out, 2 goes back to zoom 1, and 0
  // means no zoom key went down.
  auto down = [](int code) { return Platform::Keys::WentDown(code); };
  // "+" is Shift+= on most layouts.
  if (down('=' | Key::Ctrl) || down('+' | Key::Ctrl) || down('+' | Key::Ctrl | Key::Shift)) return 1;
  if (down('-' | Key::Ctrl)) return -1;
  if (down('0' | Key::Ctrl)) return 2;
  return 0;
}

// Takes a non-zero result of ZoomKeys; a 0 would fall into the zoom-out branch.
void BoardInput::Zoom(int step) {
  auto* layout = screen_.Object()->GetComponent<InGameLayout>();
  if (!layout) return;
  // Zooming out uses the inverse, 0.8, so one step in and one step out cancel: 1.25 * 0.8 = 1.
  constexpr float kStep = 1.25f;
  if (step == 2)
    layout->SetZoom(1);
  else
    layout->ZoomBy(step > 0 ? kStep : 1 / kStep);
  // The cell the keys work on stays in view.
  if (cursorShown_ && !clueFocus_ && screen_.View()) KeepInView(screen_.View()->Cell(CursorPos()));
}

// ---------------------------------------------------------------- hover

Rgba BoardInput::HoverTint() const {
  // The same choice of colour as the rings, so hover and cursor match; the fixed blue serves when
  // neither asset is set.
  const auto& source = screen_.cursorColor ? screen_.cursorColor : screen_.iconColor;
  Rgba tint = source ? source->color : Rgba{0.2f, 0.4f, 0.8f, 1};
  // Replaces the asset's own alpha, so that even an opaque theme colour leaves the texts readable.
  tint.a = 0.12f;
  return tint;
}

void BoardInput::UpdateHover() {
  Orvek::ViewControllerManager* manager = screen_.manager.Get();
  const BoardView* view = screen_.View();
  // Under another screen, a hint or a full-screen ad the pointer counts as absent, which clears
  // the hover through the normal path below.
  const bool live = manager && manager->GetStackTopViewController() == &screen_ && !screen_.openHint &&
                    !Platform::Ads::FullScreenAdShowing();
  const std::optional<Platform::Vec2> p = live ? Platform::Pointer::Position() : std::nullopt;
  // A still pointer is over another cell once the board scrolls (wheel, keys, drag) or
  // is laid out anew.
  std::optional<Platform::Vec2> origin;
  GameObject* outer = view ? view->OuterGrid() : nullptr;
  if (auto* rt = outer ? outer->GetComponent<Platform::RectTransform>() : nullptr) {
    const Platform::Rect r = BoardView::ScreenRectOf(*rt);
    // The grid's corner on screen stands for scroll position and layout: if it moves, the cell
    // under a still pointer may have changed.
    origin = Platform::Vec2{r.x, r.y};
  }
  auto equal = [](const std::optional<Platform::Vec2>& a, const std::optional<Platform::Vec2>& b) {
    return a.has_value() == b.has_value() && (!a || (a->x == b->x && a->y == b->y));
  };
  const bool same = equal(p, lastPointer_) && equal(origin, lastGridOrigin_);
  // Nothing moved, so the hit test is skipped. The second half lets the update go on when the
  // screen is covered but a cell is still tinted.
  if (same && (live || !hoverPos_)) return;
  lastPointer_ = p;
  lastGridOrigin_ = origin;
  std::optional<GridPos> pos;
  GameObject* clueLine = nullptr;
  Platform::EventSystem* es = p ? Platform::EventSystem::Current() : nullptr;
  if (Platform::Graphic* hit = es && view ? es->HitTest(*p) : nullptr) {
    pos = TappedCell(hit->Object());
    clueLine = view->ClueLine(view->ClueNoAt(hit->Object()));
  }
  SetHover(pos);
  SetClueHover(clueLine);
}

void BoardInput::SetClueHover(GameObject* line) {
  GameObject* wash = clueHover_.Get();
  // Already on this line and showing, so there is nothing to do.
  if (wash && line && wash->Parent() == line && wash->ActiveSelf()) return;
  if (wash) wash->SetActive(false);
  if (!line) return;
  if (!wash) {
    // Under the line's text and number, as the cited clue's wash is.
    wash = AddLineWash(line, "Hover")->Object();
    clueHover_ = Platform::Ref<GameObject>(wash);
  } else {
    // One wash serves the whole list: it moves from line to line instead of each line getting its
    // own.
    wash->SetParent(line, false);
  }
  // The tint is set on every move, as the theme's colour may have changed since the last one.
  wash->GetComponent<Image>()->SetColor(HoverTint());
  wash->SetActive(true);
}

void BoardInput::SetHover(std::optional<GridPos> pos) {
  if (pos == hoverPos_) return;
  // The old tints are only hidden. They stay in their cells and labels, where the Find below picks
  // them up again instead of adding another.
  for (auto& mark : hoverMarks_)
    if (GameObject* o = mark.Get()) o->SetActive(false);
  hoverMarks_.clear();
  hoverPos_ = pos;
  const BoardView* view = screen_.View();
  if (!pos || !view) return;
  const Rgba tint = HoverTint();
  // A tint under the marks and texts of a cell or an item label.
  auto mark = [this, tint](GameObject* target) {
    if (!target) return;
    GameObject* hover = target->Find("Hover");
    if (!hover) {
      hover = AddStretchedImage(target, "Hover")->Object();
      // The first sibling is drawn before the others, so the tint lies beneath them.
      hover->SetAsFirstSibling();
    }
    hover->GetComponent<Image>()->SetColor(tint);
    hover->SetActive(true);
    hoverMarks_.emplace_back(hover);
  };
  for (int i = 0; i < view->Items(); ++i) {
    // Varying hidx tints the row within the sub-grid, varying vidx its column. With 5 items that
    // is 5 + 4 = 9 cells, plus the two labels.
    mark(view->Cell(GridPos(pos->hcat, pos->vcat, i, pos->vidx)));
    // The hovered cell was tinted by the line above, so it is left out here and enters hoverMarks_
    // once.
    if (i != pos->vidx) mark(view->Cell(GridPos(pos->hcat, pos->vcat, pos->hidx, i)));
  }
  mark(view->RowLabel(pos->vcat, pos->vidx));
  mark(view->ColumnLabel(pos->hcat, pos->hidx));
}

}  // namespace LogicPuzzle
