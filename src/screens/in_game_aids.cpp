/*
 * Draws play aids on the game screen's cells and clue lines, and keeps the puzzle's code, stars
 * and statistics. Enter comes first: it loads the statistics that RecordHint and Solved update and
 * save, and settles the code and stars that the info line, CopyCode and Solved read. Refresh and
 * ShowCitedClue mark clue lines through MarkClue and Overlay, which make a named child on first
 * use and then switch it on and off; their child names differ, so one line can be flagged and
 * highlighted at once.
 */
#include "screens/in_game_aids.h"

#include <algorithm>
#include <exception>
#include <set>
#include <utility>

#include "base/json/json_operation.h"
#include "engine/services.h"
#include "engine/ui_element.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"
#include "engine/ui_layout_math.h"
#include "engine/ui_scroll_view.h"
#include "platform/settings.h"
#include "puzzle/conflict_check.h"
#include "puzzle/difficulty.h"
#include "puzzle/puzzle_code.h"
#include "screens/binding_color.h"
#include "screens/board_view.h"
#include "screens/in_game_view_controller.h"
#include "screens/scroll_cue.h"
#include "screens/stretched_image.h"
#include "storage/asset_manager.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

namespace Platform = Orvek::Platform;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonValue;
using Platform::GameObject;

namespace {

constexpr const char* kOutline = "Conflict";
constexpr const char* kWarningColor = "Data/Themes/Warning";
constexpr const char* kHighlightColor = "Data/Themes/Highlight";
// The blank row at the end of the clue list; it has no Button, so InGameLayout's passes over the
// clue lines skip it.
constexpr const char* kSpacer = "CitedRoom";

// A child image stretched over parent (made on first use), in a theme colour; a wash
// (no sprite) is drawn under the parent's text.
Platform::Image* Overlay(GameObject* parent, const char* name, const char* sprite, const char* colorAsset) {
  GameObject* obj = parent->Find(name);
  if (obj == nullptr) {
    // A wash lies under the line's text and number, which stay crisp; a sprite is a
    // sign on top.
    auto* img = sprite == nullptr ? AddLineWash(parent, name) : AddStretchedImage(parent, name);
    obj = img->Object();
    if (sprite != nullptr) img->SetSprite({Orvek::Utility::AssetManager::Load<Platform::Sprite>(sprite)});
    auto asset = Orvek::BindingColorAsset::Load(colorAsset);
    // Only a sign is bound to the colour asset; a wash is coloured by hand below on each call,
    // with its own alpha.
    if (sprite != nullptr) {
      Orvek::BindingColor::Attach(obj, {asset});
    }
  }
  auto* img = obj->GetComponent<Platform::Image>();
  if (sprite == nullptr && img != nullptr) {
    // The theme may have changed since the wash was made.
    auto asset = Orvek::BindingColorAsset::Load(colorAsset);
    Orvek::Utility::Rgba c = asset ? asset->color : Orvek::Utility::Rgba{1, 0.9f, 0.5f, 1};
    c.a = 0.45f;
    img->SetColor(c);
  }
  return img;
}

void Show(GameObject* parent, const char* name, bool on) {
  if (GameObject* obj = parent ? parent->Find(name) : nullptr) obj->SetActive(on);
}

}  // namespace

std::string InGameAids::StarText(int stars) {
  std::string s;
  for (int i = 1; i <= 5; ++i) s += i <= stars ? "\u2605" : "\u2606";
  return s;
}

bool InGameAids::ConflictsShown() { return Platform::Settings::GetInt(kConflictOption, 0) != 0; }
void InGameAids::SetConflictsShown(bool on) { Platform::Settings::SetInt(kConflictOption, on ? 1 : 0); }

InGameAids::InGameAids(InGameViewController& screen) : screen_(screen) {}

// The first reason entry with "o" equal to "c" and a whole "n" decides. "n" counts from 1, so 3
// gives index 2, and a 0 comes out as -1, the same as no clue.
int InGameAids::CitedClue(const LogicGrid::Hint& hint) {
  for (const JsonObject& r : hint.reason) {
    const JsonValue* o = r.Find("o");
    const JsonValue* n = r.Find("n");
    if (o && o->IsString() && o->AsString() == "c" && n && n->IsInteger())
      return Orvek::Utility::JsonOperation::objectToInt(*n, 0) - 1;
  }
  return -1;
}

void InGameAids::Enter(const LogicGrid& board, std::string code, bool newGame, std::optional<std::int32_t> daily) {
  stats_ = PlayStatistics::Load();
  const PuzzleData puzzle(board.SerializeDictionary());
  if (newGame) {
    stats_.RecordStart(board.GetLevel(), code, daily);
    stats_.Save();
  } else if (code.empty() || code == stats_.CurrentGame().code) {
    // A continued or restarted game: the kept code counts only if it still makes this puzzle.
    if (auto kept = PuzzleCode::Parse(stats_.CurrentGame().code)) {
      // Rebuilds the puzzle from the kept code and compares level, answer and clues; on any
      // difference the code and day passed in stay, so an empty code stays empty.
      const PuzzleData made = kept->MakePuzzle();
      if (kept->Level() == board.GetLevel() && made.answer() == puzzle.answer() && made.clues() == puzzle.clues()) {
        code = stats_.CurrentGame().code;
        daily = stats_.CurrentGame().daily;
      }
    }
  }
  code_ = std::move(code);
  daily_ = daily;
  stars_ = Difficulty::Rate(puzzle, board.GetLevel()).stars;
}

void InGameAids::ShowInfo() { ShowInfoLine(""); }

// Writes the whole line anew each time, so a note such as CODE_COPIED lasts until the next call.
// With all parts it reads stars, code, the TODAY text and note, two spaces apart.
void InGameAids::ShowInfoLine(const std::string& note) {
  GameObject* info = screen_.Object()->Find("Header/Info");
  auto* label = info ? info->GetComponent<Platform::TextLabel>() : nullptr;
  if (label == nullptr) return;
  std::string text = StarText(stars_);
  if (!code_.empty()) text += "  " + code_;
  if (daily_) text += "  " + Orvek::TextData::Text("TODAY");
  if (!note.empty()) text += "  " + note;
  label->SetText(text);
}

void InGameAids::CopyCode() {
  if (code_.empty()) return;
  Platform::Clipboard::SetText(code_);
  ShowInfoLine(Orvek::TextData::Text("CODE_COPIED"));
}

// With the setting off both sets stay empty, and the same walk over cells and clues switches old
// marks off.
void InGameAids::Refresh() {
  LogicGrid* board = screen_.logicGrid.get();
  const BoardView* view = screen_.View();
  if (board == nullptr || view == nullptr) return;
  // Cells are matched by hash code alone, so it must differ between any two positions on the
  // board.
  std::set<int> cells;  // hash codes
  std::set<int> flagged;
  if (ConflictsShown()) {
    for (const auto& c : ConflictCheck::Find(*board)) {
      for (const GridPos& p : c.cells) cells.insert(p.GetHashCode());
      if (c.clue >= 0) flagged.insert(c.clue);
    }
  }
  const int C = board->CountCategory();
  const int n = board->CountItem();
  // Each pair of categories is met once, with vcat below hcat: 4 categories give 3 + 2 + 1 = 6
  // sub-grids, which with 5 items make 150 cells. GridPos takes hcat before vcat.
  for (int vcat = 0; vcat < C - 1; ++vcat) {
    for (int hcat = vcat + 1; hcat < C; ++hcat) {
      for (int vidx = 0; vidx < n; ++vidx) {
        for (int hidx = 0; hidx < n; ++hidx) {
          const GridPos pos(hcat, vcat, hidx, vidx);
          GameObject* cell = view->Cell(pos);
          if (cell == nullptr) continue;
          const bool on = cells.count(pos.GetHashCode()) > 0;
          if (on) Overlay(cell, kOutline, "Sprites/conflict_frame", kWarningColor);
          Show(cell, kOutline, on);
        }
      }
    }
  }
  for (int no = 0; no < board->CountClue(); ++no) MarkClue(no, kOutline, kWarningColor, flagged.count(no) > 0, true);
}

void InGameAids::MarkClue(int no, const char* child, const char* colorAsset, bool on, bool sign) {
  GameObject* line = screen_.View() ? screen_.View()->ClueLine(no) : nullptr;
  if (line == nullptr) return;
  if (on) {
    // A flag is a warning sign at the line's right edge; a highlight fills the line.
    Platform::Image* img = Overlay(line, child, sign ? "Sprites/conflict_clue" : nullptr, colorAsset);
    if (sign && img != nullptr) {
      // Overlay leaves a new image stretched over the line, so it is pinned here: anchors and
      // pivot at the middle of the right edge hold a 44-unit square inside the line.
      auto* rt = img->Object()->GetComponent<Platform::RectTransform>();
      rt->SetAnchorMin({1, 0.5f});
      rt->SetAnchorMax({1, 0.5f});
      rt->SetPivot({1, 0.5f});
      rt->SetSizeDelta({44, 44});
    }
  }
  // Comes after Overlay, since Show only finds a child that exists; it also brings back one that
  // was switched off earlier.
  Show(line, child, on);
}

void InGameAids::ShowCitedClue(const LogicGrid::Hint& hint) {
  ClearCitedClue();
  citedClue_ = CitedClue(hint);
  if (citedClue_ < 0) return;
  MarkClue(citedClue_, "Cited", kHighlightColor, true, false);
  // Room below the last clue, so even the last one can rise to the top of the list.
  GameObject* content = screen_.View() ? screen_.View()->ClueList() : nullptr;
  GameObject* viewport = content ? content->Parent() : nullptr;
  auto* viewRect = viewport ? viewport->GetComponent<Platform::RectTransform>() : nullptr;
  if (content != nullptr && viewRect != nullptr) {
    GameObject* spacer = content->Find(kSpacer);
    if (spacer == nullptr) {
      spacer = GameObject::Create(kSpacer, content);
      spacer->AddComponent<Platform::RectTransform>();
      spacer->AddComponent<Platform::LayoutElement>();
    }
    // Clue lines added since the spacer was made would otherwise come after it.
    spacer->SetAsLastSibling();
    // One viewport of blank room: in a 600-unit view the last line can reach the top with 600
    // units below it. Measured on each call because the window may have changed size.
    spacer->GetComponent<Platform::LayoutElement>()->SetPreferredHeight(viewRect->GetRect().height);
    spacer->SetActive(true);
  }
  ScrollClueIntoView(citedClue_);
}

void InGameAids::ClearCitedClue() {
  if (citedClue_ >= 0) MarkClue(citedClue_, "Cited", kHighlightColor, false, false);
  GameObject* content = screen_.View() ? screen_.View()->ClueList() : nullptr;
  if (GameObject* spacer = content ? content->Find(kSpacer) : nullptr) spacer->SetActive(false);
  citedClue_ = -1;
}

void InGameAids::ScrollClueIntoView(int no) {
  GameObject* content = screen_.View() ? screen_.View()->ClueList() : nullptr;
  GameObject* line = screen_.View() ? screen_.View()->ClueLine(no) : nullptr;
  GameObject* viewport = content ? content->Parent() : nullptr;
  auto* scroll = viewport && viewport->Parent() ? viewport->Parent()->GetComponent<Platform::ScrollView>() : nullptr;
  auto* lineRect = line ? line->GetComponent<Platform::RectTransform>() : nullptr;
  if (scroll == nullptr || lineRect == nullptr || scroll->Viewport() == nullptr) return;
  const Platform::Rect cb = scroll->ContentBounds();
  const Platform::Rect vb = scroll->ViewBounds();
  if (cb.height <= vb.height) return;
  // The line's extent in the viewport's space (y up), where the bounds live.
  const auto toView = scroll->Viewport()->Object()->WorldMatrix().InverseAffine();
  float hi = 0;
  // hi cannot just start at 0: for a line below the viewport's origin all four y values are
  // negative, and 0 would win.
  bool first = true;
  for (const auto& corner : lineRect->GetWorldCorners()) {
    const float y = toView.TransformPoint(corner).y;
    hi = first ? y : std::max(hi, y);
    first = false;
  }
  // The hint card rises over the lower part of the screen, so the line goes to the top
  // of the list, where the card never reaches, just below the fade that shows lines
  // above it (the line above shows faded); the content moves by as much as the line.
  const auto* cue = scroll->GetComponent<ScrollCue>();
  // With the view's top at 300, a fade of 40 and the line's top at 100 the shift is 160, which
  // lifts the line's top to 260.
  const float shift = vb.YMax() - (cue ? cue->fadeDepth : 0.0f) - hi;
  // cb.y + shift is where the content's lower edge should end up, turned into the position the
  // scroll view takes.
  scroll->SetVerticalNormalizedPosition(Platform::ScrollNormalized(cb.y + shift, cb.height, vb.y, vb.height));
}

void InGameAids::RecordHint() {
  if (!screen_.logicGrid) return;
  stats_.RecordHint(screen_.logicGrid->GetLevel());
  stats_.Save();
}

// Keys are left out instead of set to a blank or false: no "code" without one, no "best" unless
// true, and nothing at all without a board. The caller must test for them.
JsonObject InGameAids::Solved() {
  JsonObject extra;
  if (!screen_.logicGrid) return extra;
  const bool best = stats_.RecordSolved(screen_.logicGrid->GetLevel(), screen_.logicGrid->PlayTimeSeconds());
  stats_.Save();
  if (!code_.empty()) extra.Add("code", JsonValue(code_));
  extra.Add("stars", JsonValue(stars_));
  if (best) extra.Add("best", JsonValue(true));
  return extra;
}

}  // namespace LogicPuzzle
