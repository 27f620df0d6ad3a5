#include "screens/in_game_view_controller.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "base/format.h"
#include "base/json/json_operation.h"
#include "base/json/json_reader.h"
#include "base/log.h"
#include "commands/url_scheme.h"
#include "engine/services.h"
#include "engine/ui_element.h"
#include "engine/ui_event_system.h"
#include "engine/ui_layout.h"
#include "engine/ui_scroll_view.h"
#include "framework/root_view_controller_manager.h"
#include "framework/tween/tween_alpha.h"
#include "framework/view_controller_manager.h"
#include "platform/ads.h"
#include "platform/random_clock.h"
#include "puzzle/puzzle_code.h"
#include "puzzle/puzzle_data.h"
#include "puzzle/randomizer_xorshift.h"
#include "screens/binding_color.h"
#include "screens/build_settings.h"
#include "screens/in_game_aids.h"
#include "screens/in_game_layout.h"
#include "screens/key_focus.h"
#include "screens/mute_button.h"
#include "screens/saved_game.h"
#include "screens/scroll_cue.h"
#include "screens/stretched_image.h"
#include "screens/theme_button.h"
#include "storage/asset_manager.h"
#include "storage/local_file.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

namespace Platform = Orvek::Platform;
using Orvek::LocalFile;
using Orvek::TextData;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonOperation;
using Orvek::Utility::JsonValue;
using Orvek::Utility::Rgba;
using Orvek::Utility::UrlScheme;
using Platform::GameObject;
using Platform::Image;
using Platform::TextLabel;
using CellState = LogicGrid::CellState;
using ClueState = LogicGrid::ClueState;
using StepAction = LogicGrid::StepAction;

namespace {

const Platform::ComponentRegistrar<InGameViewController> kInGameType(
    "InGameViewController", [](Platform::ComponentTypeBuilder<InGameViewController>& t) {
      t.Base<Orvek::TweenViewController>();
      t.Method("OnMCell", &InGameViewController::OnMCell);
      t.Method("OnMCellSecondary", &InGameViewController::OnMCellSecondary);
      t.Method("OnClue", &InGameViewController::OnClue);
      t.Method("OnUndo", &InGameViewController::OnUndo);
      t.Method("OnHint", &InGameViewController::OnHint);
      t.Method("OnMenu", &InGameViewController::OnMenu);
      t.Method("OnNewGame", &InGameViewController::OnNewGame);
      t.Method("OnCopyCode", &InGameViewController::OnCopyCode);
    });

constexpr Rgba kMatchColor{0, 0.8f, 0, 1};
constexpr Rgba kExcludeColor{1, 0, 0, 1};
constexpr Rgba kAutoExcludeColor{0.5f, 0.5f, 0.5f, 0.5f};

void Click() { UrlScheme::Open("audio:click"); }

std::string Str(int i) { return std::to_string(i); }

TextLabel* FirstText(GameObject* obj, const std::string& child) {
  GameObject* c = obj ? obj->Find(child) : nullptr;
  return c ? c->GetComponentInChildren<TextLabel>(true) : nullptr;
}

// The digit at position i of a view name, or -1.
int DigitAt(const std::string& name, std::size_t i) {
  return i < name.size() && name[i] >= '0' && name[i] <= '9' ? name[i] - '0' : -1;
}

// The clock's low 32 bits, as RandomizerXorshift() takes them, kept so the puzzle has a code.
std::uint32_t ClockSeed() { return static_cast<std::uint32_t>(Platform::LocalTicks()); }

std::string StringArg(const std::optional<JsonObject>& args, std::string_view key) {
  const JsonValue* v = args ? args->Find(key) : nullptr;
  return v && v->IsString() ? v->AsString() : std::string();
}

}  // namespace

InGameViewController::InGameViewController() = default;
InGameViewController::~InGameViewController() = default;

void InGameViewController::VisitFields(Platform::FieldVisitor& v) {
  TweenViewController::VisitFields(v);
  v.Field("TitleText", TitleText);
  v.Field("TimeText", TimeText);
  v.Field("HintText", HintText);
  v.Field("VEntry", VEntry);
  v.Field("HEntry", HEntry);
  v.Field("MEntry", MEntry);
  v.Field("CEntry", CEntry);
  v.Field("VCheck", VCheck);
  v.Field("XCheck", XCheck);
  v.Field("hintBrink", hintBrink);
  v.Field("normalTextColor", normalTextColor);
  v.Field("halfTextColor", halfTextColor);
  v.Field("iconColor", iconColor);
  v.Field("cursorColor", cursorColor);
  v.Field("matchMarkColor", matchMarkColor);
  v.Field("exclusionMarkColor", exclusionMarkColor);
  v.Field("autoExclusionMarkColor", autoExclusionMarkColor);
  v.Field("videoAdsGameId", videoAdsGameId);
  v.Field("videoAdsPlacementId", videoAdsPlacementId);
}

// ---------------------------------------------------------------- entering the stack

std::shared_ptr<LogicGrid> InGameViewController::RestoreSaved(bool& firstStart) const {
  return SavedGame::Restore(kContinueFile, firstStart);
}

void InGameViewController::NotificationStackEntry() {
  TweenViewController::NotificationStackEntry();
  const auto& args = Args();
  const JsonValue* data = args ? args->Find("data") : nullptr;
  const JsonValue* lv = args ? args->Find("lv") : nullptr;

  std::shared_ptr<LogicGrid> board;
  std::string code = StringArg(args, "code");
  bool fresh = args && args->Find("new") != nullptr;
  if (!args || (!lv && !data)) {
    bool firstStart = false;
    board = RestoreSaved(firstStart);
    if (firstStart && manager) manager->PushChildViewController("HowToPlay");
  } else if (data && data->IsObject()) {
    board = SavedGame::FromRecord(data->AsObject(), nullptr);
  }
  if (!board) {
    const int level = lv ? JsonOperation::objectToInt(*lv, 0) : 0;
    const JsonValue* seedArg = args ? args->Find("seed") : nullptr;
    const std::uint32_t seed =
        seedArg ? static_cast<std::uint32_t>(JsonOperation::objectToInt(*seedArg, 0)) : ClockSeed();
    const LevelSize size = PuzzleSizeOfLevel(level);
    RandomizerXorshift rnd(static_cast<int>(seed));
    board = std::make_shared<LogicGrid>(level, PuzzleData(size.categories, size.items, rnd));
    code = PuzzleCode(level, seed).ToString();
    fresh = true;
  }
  std::optional<std::int32_t> daily;
  if (const JsonValue* d = args ? args->Find("daily") : nullptr) daily = JsonOperation::objectToInt(*d, 0);
  aids_ = std::make_unique<InGameAids>(*this);
  aids_->Enter(*board, code, fresh, daily);
  Setup(board);
  aids_->ShowInfo();

  hintCount = HintAllowance::Read();
  if (HintText) {
    HintText->SetText("x" + Str(hintCount));
    // Unlimited hints have no count to show, and no icon beside it.
    const bool limited = AdFlow::LimitsHints();
    HintText->Object()->SetActive(limited);
    if (GameObject* icon = HintText->Object()->Parent() ? HintText->Object()->Parent()->Find("HintIcon") : nullptr)
      icon->SetActive(limited);
  }

  const BuildSettings& build = BuildSettings::Current();
  adFlow_ = std::make_unique<AdFlow>(*this, videoAdsGameId.empty() ? build.videoAdsGameId : videoAdsGameId,
                                     videoAdsPlacementId);
  adFlow_->Enter(build.interstitialAdUnitId, build.rewardedAdUnitId);
}

void InGameViewController::NotificationStackRemove() {
  if (adFlow_) adFlow_->Leave();
  TweenViewController::NotificationStackRemove();
}

// ---------------------------------------------------------------- building the view

GameObject* InGameViewController::OuterGrid() const { return MEntry ? MEntry->Parent() : nullptr; }

void InGameViewController::Setup(std::shared_ptr<LogicGrid> lg) {
  logicGrid = std::move(lg);
  if (TitleText) TitleText->SetText(TextData::Text("LV" + Str(logicGrid->GetLevel())));
  categoryCount = logicGrid->CountCategory();
  itemCount = logicGrid->CountItem();
  cellImage.clear();
  const int n = categoryCount - 1;
  const int m = itemCount;
  GameObject* vEntry = VEntry.Get();
  GameObject* hEntry = HEntry.Get();
  GameObject* mEntry = MEntry.Get();
  GameObject* cEntry = CEntry.Get();
  if (!vEntry || !hEntry || !mEntry || !cEntry)
    throw Orvek::Utility::InvalidOperationError("The game screen's template lacks a board entry.");

  GameObject* vCell = vEntry->Find("Cell");
  GameObject* hCell = hEntry->Find("Cell");
  GameObject* mCell = mEntry->Find("Cell");
  for (int i = 1; i < m; ++i) {
    if (vCell) GameObject::Instantiate(*vCell, vCell->Parent())->SetName("C" + Str(i));
    if (hCell) GameObject::Instantiate(*hCell, hCell->Parent())->SetName("C" + Str(i));
  }

  GameObject* outer = OuterGrid();
  Platform::GridLayout* outerGrid = outer ? outer->GetComponentInParent<Platform::GridLayout>(true) : nullptr;
  if (outerGrid) outerGrid->SetColumnCount(n);
  if (auto* grid = mEntry->GetComponent<Platform::GridLayout>()) {
    grid->SetColumnCount(m);
    if (outerGrid) {
      const Platform::Vec2 wh = outerGrid->CellSize();
      const float fm = static_cast<float>(m);
      // Lines between cells are 2 units, so they stay at least a pixel wide on a
      // half-size window; the sub-grid's padding is 2 on each side.
      const Platform::Vec2 gap = grid->Spacing();
      grid->SetCellSize({(wh.x - (fm - 1) * gap.x - 4) / fm, (wh.y - (fm - 1) * gap.y - 4) / fm});
    }
  }

  if (mCell) {
    for (int i = 1; i < m * m; ++i) GameObject::Instantiate(*mCell, mEntry)->SetName("C" + Str(i / m) + Str(i % m));
    mCell->SetName("C00");
  }
  if (vCell) vCell->SetName("C0");
  if (hCell) hCell->SetName("C0");

  for (int i = 1; i < n; ++i) {
    GameObject* copy = GameObject::Instantiate(*vEntry, vEntry->Parent());
    copy->SetName("VT" + Str(i));
    SetCategoryName(copy, i);
  }
  vEntry->SetName("VT0");
  SetCategoryName(vEntry, 0);

  for (int k = n - 1; k >= 1; --k) {
    GameObject* copy = GameObject::Instantiate(*hEntry, hEntry->Parent());
    copy->SetName("HT" + Str(k));
    SetCategoryName(copy, k);
  }
  hEntry->SetName("HT" + Str(n));
  SetCategoryName(hEntry, n);

  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (i == 0 && j == 0) continue;
      if (i + j < n) {
        GameObject::Instantiate(*mEntry, outer)->SetName("MT" + Str(i) + Str(n - j));
      } else {
        GameObject* e = GameObject::Create("E" + Str(i) + Str(n - j), outer);
        auto* le = e->AddComponent<Platform::LayoutElement>();
        le->SetPreferredWidth(150);
        le->SetPreferredHeight(150);
      }
    }
  }
  mEntry->SetName("MT0" + Str(n));

  for (int id = 1; id < logicGrid->CountClue(); ++id)
    SetClueText(GameObject::Instantiate(*cEntry, cEntry->Parent()), id);
  SetClueText(cEntry, 0);

  for (int no = 0; no < logicGrid->CountClue(); ++no)
    if (logicGrid->GetClueState(no) == ClueState::Used) SetClueStateDisp(no, ClueState::Used);
  // The arrangement for the window's shape depends on the board just built.
  if (auto* layout = GetComponent<InGameLayout>()) layout->Arrange();
  if (aids_) aids_->Refresh();

  // The clue count in the corner of the list, which shows when it scrolls and fades.
  if (auto* cue = cEntry->GetComponentInParent<ScrollCue>()) {
    if (cursorColor) cue->captionColor = cursorColor->color;
    cue->SetCaption(Orvek::Utility::Format(TextData::Text("CLUECOUNT"), logicGrid->CountClue()));
    // The theme's highlight, and with the theme when it changes.
    if (GameObject* caption = cue->Caption(); caption && cursorColor && !caption->GetComponent<Orvek::BindingColor>())
      Orvek::BindingColor::Attach(caption, cursorColor);
  }

  cursor_.emplace(categoryCount, itemCount);
  cellRing_ = Platform::Ref<GameObject>(MakeRing("Cursor"));
  clueRing_ = Platform::Ref<GameObject>(MakeRing("ClueCursor"));
  if (GameObject* ring = cellRing_.Get(); ring && FindCell(CursorPos())) ring->SetParent(FindCell(CursorPos()), false);
  ShowCursor(false);

  for (int vcat = 0; vcat <= categoryCount - 2; ++vcat) {
    for (int hcat = categoryCount - 1; hcat >= 1; --hcat) {
      if (vcat >= hcat) continue;
      bool found = false;
      for (int vidx = 0; vidx < m && !found; ++vidx) {
        for (int hidx = 0; hidx < m && !found; ++hidx) {
          const GridPos pos(hcat, vcat, hidx, vidx);
          if (logicGrid->GetCellState(pos) != CellState::None) {
            ChangeCell(pos, 0);
            found = true;
          }
        }
      }
    }
  }
  ClearCheck();
}

void InGameViewController::SetCategoryName(GameObject* obj, int n) {
  if (!obj || !logicGrid) return;
  if (TextLabel* title = FirstText(obj, "Title")) title->SetText(logicGrid->GetCategory(n).ToReadableString());
  for (int i = 0; i < itemCount; ++i)
    if (TextLabel* t = FirstText(obj, "C" + Str(i))) t->SetText(logicGrid->GetCategoryItem(n, i).ToReadableString());
}

void InGameViewController::SetClueText(GameObject* obj, int id) {
  if (!obj || !logicGrid) return;
  if (TextLabel* no = FirstText(obj, "No")) no->SetText(Orvek::Utility::Format("<b>{0}.</b>", id + 1));
  if (auto* text = obj->GetComponent<TextLabel>()) text->SetText(logicGrid->GetClue(id).ToReadableString());
  obj->SetName("CL" + Str(id));
}

// ---------------------------------------------------------------- drawing

GameObject* InGameViewController::FindCell(GridPos pos) const {
  GameObject* outer = OuterGrid();
  if (!outer) return nullptr;
  return outer->Find(Orvek::Utility::Format("MT{0}{1}/C{2}{3}", pos.vcat, pos.hcat, pos.vidx, pos.hidx));
}

Image* InGameViewController::GetCellImage(GridPos mpos) {
  if (auto it = cellImage.find(mpos); it != cellImage.end())
    if (Image* img = it->second.Get()) return img;
  GameObject* cell = FindCell(mpos);
  if (!cell) return nullptr;
  GameObject* check = cell->Find("Check");
  if (!check) {
    check = AddStretchedImage(cell, "Check")->Object();
  }
  Image* img = check->GetComponent<Image>();
  if (!img) {
    img = check->AddComponent<Image>();
    img->SetTapTarget(false);
  }
  cellImage[mpos] = Platform::Ref<Image>(img);
  return img;
}

void InGameViewController::ChangeCell(GridPos pos, float time) {
  if (!logicGrid) return;
  for (int vidx = 0; vidx < itemCount; ++vidx) {
    for (int hidx = 0; hidx < itemCount; ++hidx) {
      const GridPos cell(pos.hcat, pos.vcat, hidx, vidx);
      Image* img = GetCellImage(cell);
      if (!img) continue;
      const Platform::AssetRef<Platform::Sprite>* sprite = nullptr;
      Rgba color{1, 1, 1, 1};
      switch (logicGrid->GetCellState(cell)) {
        case CellState::VCheck:
          sprite = &VCheck;
          color = matchMarkColor ? matchMarkColor->color : kMatchColor;
          break;
        case CellState::XCheck:
          sprite = &XCheck;
          color = exclusionMarkColor ? exclusionMarkColor->color : kExcludeColor;
          break;
        case CellState::None:
          if (logicGrid->IsXAuto(cell)) {
            sprite = &XCheck;
            color = autoExclusionMarkColor ? autoExclusionMarkColor->color : kAutoExcludeColor;
          }
          break;
      }

      Orvek::TweenAlpha* fade = nullptr;
      if (cell != pos || time <= 0) {
        // A fade still running would undo this drawing when it ends.
        if (auto* running = img->Object()->GetComponent<Orvek::TweenAlpha>(); running && running->Enabled()) {
          running->onFinished.RemoveAllListeners();
          running->Stop();
        }
      } else {
        fade = img->Object()->GetComponent<Orvek::TweenAlpha>();
        if (!fade) {
          fade = img->Object()->AddComponent<Orvek::TweenAlpha>();
          fade->SetEnabled(false);
        }
        fade->duration = time;
        fade->onFinished.RemoveAllListeners();
      }
      if (sprite) {
        img->SetEnabled(true);
        img->SetSprite(*sprite);
        img->SetColor(color);
        if (fade) {
          fade->from = 0;
          fade->to = color.a;
          fade->GotoAndPlay(0);
        }
      } else if (fade) {
        fade->from = 1;
        fade->to = 0;
        Platform::Ref<Image> target(img);
        fade->onFinished.AddListener([target] {
          if (Image* i = target.Get()) i->SetEnabled(false);
        });
        fade->GotoAndPlay(0);
      } else {
        img->SetEnabled(false);
      }
    }
  }
}

// ---------------------------------------------------------------- taps

std::optional<GridPos> InGameViewController::TappedCell(GameObject* btn) const {
  if (!btn || !btn->Parent() || !logicGrid) return std::nullopt;
  GameObject* viewport = OuterGrid() ? OuterGrid()->Parent() : nullptr;
  auto* btnRect = btn->GetComponent<Platform::RectTransform>();
  auto* viewRect = viewport ? viewport->GetComponent<Platform::RectTransform>() : nullptr;
  if (btnRect && viewRect && !RectRransformToScreenRect(*btnRect).Overlaps(RectRransformToScreenRect(*viewRect)))
    return std::nullopt;
  const std::string& grid = btn->Parent()->Name();
  const std::string& cell = btn->Name();
  const int vcat = DigitAt(grid, 2), hcat = DigitAt(grid, 3), vidx = DigitAt(cell, 1), hidx = DigitAt(cell, 2);
  if (vcat < 0 || hcat < 0 || vidx < 0 || hidx < 0) return std::nullopt;
  return GridPos(hcat, vcat, hidx, vidx);
}

void InGameViewController::PlayCell(GridPos pos, CellState stat) {
  Click();
  SetCell(pos, stat);
}

void InGameViewController::MarkTapped(GameObject* btn, CellState (*next)(CellState)) {
  if (openHint) {
    SendBack();
    return;
  }
  const std::optional<GridPos> pos = TappedCell(btn);
  if (!pos) return;
  ShowCursor(false);
  MoveCursor(*pos);
  PlayCell(*pos, next(logicGrid->GetCellState(*pos)));
}

void InGameViewController::OnMCell(GameObject* btn) {
  MarkTapped(btn, [](CellState now) {
    switch (now) {
      case CellState::None: return CellState::XCheck;
      case CellState::XCheck: return CellState::VCheck;
      case CellState::VCheck: break;
    }
    return CellState::None;
  });
}

void InGameViewController::OnMCellSecondary(GameObject* btn) {
  const std::optional<GridPos> pos = openHint ? std::nullopt : TappedCell(btn);
  const CellState before = pos ? logicGrid->GetCellState(*pos) : CellState::None;
  MarkTapped(btn, [](CellState now) { return now == CellState::XCheck ? CellState::None : CellState::XCheck; });
  stroke_.reset();
  // The stroke runs from the clicked cell, wherever the pointer was last reported.
  const std::optional<Platform::Vec2> p = btn ? Platform::EventSystem::ScreenCenterOf(*btn) : std::nullopt;
  if (pos && p && before != CellState::VCheck && Platform::Pointer::SecondaryHeld())
    stroke_ = Stroke{before, logicGrid->GetCellState(*pos), *pos, *p, 1};
}

void InGameViewController::EndStroke() {
  // A stroke of several cells undoes and redoes as one.
  if (stroke_ && stroke_->moves >= 2 && logicGrid) groups_.push_back({logicGrid->History().size(), stroke_->moves});
  stroke_.reset();
}

std::optional<GridPos> InGameViewController::CellAt(Platform::Vec2 screenPoint) const {
  Platform::EventSystem* es = Platform::EventSystem::Current();
  Platform::Graphic* hit = es ? es->HitTest(screenPoint) : nullptr;
  GameObject* o = hit ? hit->Object() : nullptr;
  if (!o || !o->Parent() || o->Parent()->Parent() != OuterGrid()) return std::nullopt;
  return TappedCell(o);
}

void InGameViewController::FollowStroke() {
  if (!stroke_) return;
  const std::optional<Platform::Vec2> p = Platform::Pointer::Position();
  if (!Platform::Pointer::SecondaryHeld() || !p || !logicGrid || !manager ||
      manager->GetStackTopViewController() != this || openHint) {
    EndStroke();
    return;
  }
  const Platform::Vec2 from = stroke_->point;
  if (p->x == from.x && p->y == from.y) return;
  stroke_->point = *p;
  // The cells between two frames' points too, in steps of a third of a cell.
  float step = 4;
  if (GameObject* cell = FindCell(stroke_->last))
    if (auto* rt = cell->GetComponent<Platform::RectTransform>()) {
      const Platform::Rect r = RectRransformToScreenRect(*rt);
      step = std::max(step, std::min(r.width, r.height) / 3);
    }
  const int n = std::max(1, static_cast<int>(std::hypot(p->x - from.x, p->y - from.y) / step));
  for (int i = 1; i <= n && stroke_; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const std::optional<GridPos> pos = CellAt({from.x + (p->x - from.x) * t, from.y + (p->y - from.y) * t});
    if (!pos || *pos == stroke_->last) continue;
    stroke_->last = *pos;
    if (logicGrid->GetCellState(*pos) == stroke_->from) PlayCell(*pos, stroke_->to);
  }
}

void InGameViewController::SetCell(GridPos pos, CellState stat) {
  if (logicGrid->GetCellState(pos) != stat) DoStep(logicGrid->SetCellState(pos, stat), 0);
}

void InGameViewController::OnClue(GameObject* btn) {
  if (openHint || !btn || !logicGrid) return;
  const std::string& name = btn->Name();
  const int no = name.size() > 2 ? JsonOperation::objectToInt(JsonValue(name.substr(2)), -1) : -1;
  ShowCursor(false);
  ToggleClue(no);
}

void InGameViewController::ToggleClue(int no) {
  if (no < 0 || no >= logicGrid->CountClue()) return;
  Click();
  const ClueState next = logicGrid->GetClueState(no) == ClueState::None ? ClueState::Used : ClueState::None;
  DoStep(logicGrid->SetClueState(next, no), 0);
}

Platform::Rect InGameViewController::RectRransformToScreenRect(const Platform::RectTransform& rt) {
  if (const Platform::Canvas* canvas = rt.GetCanvas()) return canvas->ScreenRectOf(rt);
  auto corners = rt.GetWorldCorners();
  float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
  for (const auto& c : corners) {
    x0 = std::min(x0, c.x);
    y0 = std::min(y0, c.y);
    x1 = std::max(x1, c.x);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// ---------------------------------------------------------------- steps

void InGameViewController::DoStep(const std::optional<StepAction>& act, float time) {
  if (!act || !logicGrid) return;
  // Any move but an undo or a redo makes the undone moves history. A move during a
  // stroke is part of it; any other leaves the strokes below it whole, but one that
  // changed the history's top in place (a cell marked again, a clue toggled back) may
  // have changed a stroke's last move: those groups end.
  if (!replaying_) {
    redo_.clear();
    if (stroke_) {
      ++stroke_->moves;
    } else {
      const std::size_t n = logicGrid->History().size();
      std::erase_if(groups_, [n](const MoveGroup& g) { return g.end >= n; });
    }
  }
  if (act->IsCheck()) {
    ChangeCell(act->GetCheckPos(), time);
    if (aids_) aids_->Refresh();
    ClearCheck();
  } else if (act->IsClue()) {
    SetClueStateDisp(act->GetClueNo(), logicGrid->GetClueState(act->GetClueNo()));
  }
}

void InGameViewController::SetClueStateDisp(int no, ClueState stat) {
  GameObject* parent = CEntry ? CEntry->Parent() : nullptr;
  GameObject* line = parent ? parent->Find("CL" + Str(no)) : nullptr;
  auto* binding = line ? line->GetComponent<Orvek::BindingColor>() : nullptr;
  if (!binding) return;
  binding->color = stat == ClueState::Used ? halfTextColor : normalTextColor;
  binding->OnBinding();
}

void InGameViewController::ClearCheck() {
  if (!logicGrid) return;
  bool prompt = false;
  if (logicGrid->IsClear() && logicGrid->IsFillGridLine()) {
    JsonObject args{{"grid", JsonValue::Opaque(logicGrid)}};
    if (aids_)
      for (const auto& [key, value] : aids_->Solved()) args.Add(key, value);
    if (manager) manager->PushChildViewController("Result", std::move(args));
  } else {
    prompt = logicGrid->IsFill();
  }
  Orvek::TweenScale* brink = hintBrink.Get();
  if (!brink || prompt == brink->Enabled()) return;
  brink->SetEnabled(prompt);
  if (!prompt) brink->Object()->SetLocalScale({1, 1, 1});
}

// ---------------------------------------------------------------- undo, hints, menus

void InGameViewController::OnUndo() {
  if (openHint || !logicGrid) return;
  Click();
  EndStroke();
  int count = 1;
  if (!groups_.empty() && groups_.back().end == logicGrid->History().size()) {
    count = groups_.back().moves;
    groups_.pop_back();
  }
  std::vector<StepAction> undone;
  replaying_ = true;
  for (int i = 0; i < count && !logicGrid->History().empty(); ++i) {
    const StepAction top = logicGrid->History().back();
    std::optional<StepAction> step = logicGrid->Undo();
    if (!step) break;
    undone.push_back(top);
    if (step->IsCheck()) ShowGrid(step->GetCheckPos());
    DoStep(step, 0.2f);
  }
  replaying_ = false;
  if (!undone.empty()) redo_.push_back(std::move(undone));
}

void InGameViewController::OnRedo() {
  if (openHint || !logicGrid || redo_.empty()) return;
  Click();
  EndStroke();
  const std::vector<StepAction> again = std::move(redo_.back());
  redo_.pop_back();
  // Made again as new moves, as the player first made them, first made first.
  replaying_ = true;
  for (auto it = again.rbegin(); it != again.rend(); ++it) {
    if (it->IsCheck()) {
      ShowGrid(it->GetCheckPos());
      SetCell(it->GetCheckPos(), it->GetCheckState());
    } else if (it->IsClue()) {
      DoStep(logicGrid->SetClueState(it->GetClueState(), it->GetClueNo()), 0);
    }
  }
  replaying_ = false;
  if (again.size() >= 2) groups_.push_back({logicGrid->History().size(), static_cast<int>(again.size())});
}

void InGameViewController::ShowGrid(GridPos pos) {
  GameObject* viewport = OuterGrid() ? OuterGrid()->Parent() : nullptr;
  GameObject* holder = viewport ? viewport->Parent() : nullptr;
  auto* scroll = holder ? holder->GetComponent<Platform::ScrollView>() : nullptr;
  if (!scroll || categoryCount <= 2) return;
  const Platform::Rect content = scroll->ContentBounds();
  const Platform::Rect view = scroll->ViewBounds();
  if (content.width <= view.width && content.height <= view.height) return;
  const float span = static_cast<float>(categoryCount - 2);
  scroll->SetNormalizedPosition(
      {1.0f - static_cast<float>(pos.hcat - 1) / span, 1.0f - static_cast<float>(pos.vcat) / span});
}

Orvek::TweenColor* InGameViewController::BrinkCell(GridPos pos) {
  ShowGrid(pos);
  GameObject* cell = FindCell(pos);
  if (!cell) return nullptr;
  auto* graphic = cell->GetComponent<Platform::Graphic>();
  auto* tween = cell->AddComponent<Orvek::TweenColor>();
  tween->duration = 0.5f;
  tween->easing = Orvek::Tween::Easing::CubicInOut;
  tween->style = Orvek::Tween::Style::SyncPingPongLoop;
  tween->from = graphic ? graphic->Color() : Rgba{1, 1, 1, 1};
  tween->to = iconColor ? iconColor->color : Rgba{1, 1, 1, 1};
  tween->isOverride = true;
  tween->isRecusive = false;
  brinkTween_ = Platform::Ref<Orvek::TweenColor>(tween);
  brinkGraphic_ = Platform::Ref<Platform::Graphic>(graphic);
  brinkColor_ = tween->from;
  return tween;
}

void InGameViewController::OnHint() {
  if (openHint || !logicGrid) return;
  Click();
  if (adFlow_ ? adFlow_->OfferRefill(hintCount) : hintCount <= 0) return;
  std::optional<LogicGrid::Hint> hint = logicGrid->GetHint();
  if (!hint) return;
  if (AdFlow::LimitsHints()) SetHintCount(hintCount - 1);
  openHint = true;
  BrinkCell(logicGrid->GetCrossPosition(hint->ci1, hint->ci2));
  Platform::Ref<InGameViewController> self(this);
  JsonObject args{{"hint", JsonValue(hint->ToReadableString())}, {"act", JsonValue::Action([self, hint] {
                                                                    if (InGameViewController* screen = self.Get())
                                                                      screen->ApplyHint(hint);
                                                                  })}};
  PushScreen("Hint", std::move(args));
  if (aids_) {
    aids_->ShowCitedClue(*hint);
    aids_->RecordHint();
  }
}

void InGameViewController::ApplyHint(const std::optional<LogicGrid::Hint>& hint) {
  if (logicGrid)
    for (const StepAction& step : logicGrid->DoHint(hint)) DoStep(step, 0);
  if (Orvek::TweenColor* tween = brinkTween_.Get()) {
    tween->SetEnabled(false);
    GameObject::Destroy(tween);
  }
  if (Platform::Graphic* g = brinkGraphic_.Get()) g->SetColor(brinkColor_);
  brinkTween_.Reset();
  brinkGraphic_.Reset();
  openHint = false;
  if (aids_) aids_->ClearCitedClue();
}

void InGameViewController::SetHintCount(std::int32_t count) {
  hintCount = count;
  if (HintText) HintText->SetText("x" + Str(count));
  HintAllowance::Store(count);
}

void InGameViewController::OnMenu() {
  if (openHint) return;
  Click();
  PushScreen("HowToPlay", JsonObject{{"moreGame", JsonValue(true)}});
}

void InGameViewController::OnNewGame() {
  if (openHint) return;
  Click();
  PushScreen("NewGame", JsonObject{{"grid", JsonValue::Opaque(logicGrid)}});
}

void InGameViewController::OnCopyCode() {
  if (openHint || !aids_) return;
  Click();
  aids_->CopyCode();
}

Orvek::ViewController::BackResult InGameViewController::OnBack() {
  OnNewGame();
  return BackResult::Done;
}

void InGameViewController::PushScreen(const std::string& name, std::optional<JsonObject> args) {
  if (manager) manager->PushChildViewController(name, std::move(args));
}

// ---------------------------------------------------------------- results

void InGameViewController::SwapForRecord(JsonObject record, const std::string& code, bool fresh) {
  JsonObject args{{"data", JsonValue(std::move(record))}};
  if (!code.empty()) args.Add("code", JsonValue(code));
  if (fresh) args.Add("new", JsonValue(true));
  if (manager) manager->SwapChildViewController(this, "InGame", std::move(args));
}

bool InGameViewController::OnResult(Orvek::ViewController* /*from*/, const JsonValue& value) {
  if (!value.IsString()) return false;
  const std::string& s = value.AsString();
  if (s == "Restart") {
    if (logicGrid) {
      JsonObject record = logicGrid->SerializeDictionary();
      record.Remove("undo");
      record.Remove("time");
      SwapForRecord(std::move(record), aids_ ? aids_->Code() : std::string());
    }
    return true;
  }
  if (s == "Conflicts") {
    if (aids_) aids_->Refresh();
    return true;
  }
  if (s == "Next") {
    if (logicGrid) {
      const std::uint32_t seed = ClockSeed();
      RandomizerXorshift rnd(static_cast<int>(seed));
      LogicGrid next(logicGrid->GetLevel(), PuzzleData(logicGrid->CountCategory(), logicGrid->CountItem(), rnd));
      // The level table's sizes: a code names the puzzle only for them.
      const LevelSize size = PuzzleSizeOfLevel(std::clamp(logicGrid->GetLevel(), 0, 3));
      const bool named = size.categories == logicGrid->CountCategory() && size.items == logicGrid->CountItem();
      SwapForRecord(next.SerializeDictionary(), named ? PuzzleCode(logicGrid->GetLevel(), seed).ToString() : "", true);
    }
    return true;
  }
  return adFlow_ && adFlow_->OnResult(value);
}

void InGameViewController::FinishReword() {
  if (adFlow_) adFlow_->FinishReword();
}
void InGameViewController::FailedReword() {
  if (adFlow_) adFlow_->FailedReword();
}
bool InGameViewController::ShowVideoInterstitial() { return adFlow_ && adFlow_->ShowVideoInterstitial(); }
bool InGameViewController::ShowVideoReword() { return adFlow_ && adFlow_->ShowVideoReword(); }

// ---------------------------------------------------------------- keyboard and pointer

GameObject* InGameViewController::MakeRing(const char* name) {
  GameObject* ring = AddStretchedChild(Object(), name);
  struct Edge {
    Platform::Vec2 anchorMin, anchorMax, size;
  };
  constexpr float t = 6;  // layout units: 3 pixels on a half-size window
  for (const Edge& e : {Edge{{0, 1}, {1, 1}, {0, t}}, Edge{{0, 0}, {1, 0}, {0, t}}, Edge{{0, 0}, {0, 1}, {t, 0}},
                        Edge{{1, 0}, {1, 1}, {t, 0}}}) {
    GameObject* edge = GameObject::Create("Edge", ring);
    auto* ert = edge->AddComponent<Platform::RectTransform>();
    ert->SetAnchorMin(e.anchorMin);
    ert->SetAnchorMax(e.anchorMax);
    ert->SetPivot(
        {e.anchorMin.x == e.anchorMax.x ? e.anchorMin.x : 0.5f, e.anchorMin.y == e.anchorMax.y ? e.anchorMin.y : 0.5f});
    ert->SetSizeDelta(e.size);
    auto* image = edge->AddComponent<Image>();
    image->SetTapTarget(false);
    // The theme's highlight, and with the theme when it changes.
    Orvek::BindingColor::Attach(edge, cursorColor ? cursorColor : iconColor);
  }
  return ring;
}

void InGameViewController::MoveCursor(GridPos pos) {
  if (!cursor_ || !cursor_->MoveTo(pos)) return;
  GameObject* cell = FindCell(pos);
  GameObject* ring = cellRing_.Get();
  if (!cell || !ring) return;
  ring->SetParent(cell, false);
  KeepInView(cell);
}

void InGameViewController::ShowCursor(bool shown) {
  cursorShown_ = shown;
  if (GameObject* ring = cellRing_.Get()) ring->SetActive(shown && !clueFocus_);
  if (GameObject* ring = clueRing_.Get()) ring->SetActive(shown && clueFocus_);
}

void InGameViewController::MoveClueCursor(int no) {
  if (!logicGrid || logicGrid->CountClue() == 0) return;
  clueCursor_ = std::clamp(no, 0, logicGrid->CountClue() - 1);
  GameObject* parent = CEntry ? CEntry->Parent() : nullptr;
  GameObject* line = parent ? parent->Find("CL" + Str(clueCursor_)) : nullptr;
  GameObject* ring = clueRing_.Get();
  if (!line || !ring) return;
  ring->SetParent(line, false);
  KeepInView(line);
}

void InGameViewController::HandleKeys() {
  namespace Key = Platform::KeyCode;
  auto down = [](int code) { return Platform::Keys::WentDown(code); };
  // The keys belong to whatever covers the board: a dialog, a transition, an ad.
  if (!logicGrid || !manager || !Orvek::ViewControllerManager::IsEventSystemEnabled() ||
      Platform::Ads::FullScreenAdShowing())
    return;
  if (openHint) {
    if (down(Key::Return)) SendBack();  // applies the hint the card shows
    return;
  }
  if (manager->GetStackTopViewController() != this) return;

  if (down(Key::Tab) || down(Key::Tab | Key::Shift)) {
    clueFocus_ = !clueFocus_;
    ShowCursor(true);
    if (clueFocus_) MoveClueCursor(clueCursor_);
    return;
  }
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
    if (down(Key::End)) MoveClueCursor(logicGrid->CountClue() - 1);
    if (down(Key::Space) || down(Key::Return)) ToggleClue(clueCursor_);
  } else if (cursor_) {
    if ((dx != 0 || dy != 0) && cursor_->Step(dx, dy)) MoveCursor(cursor_->Pos());
    const GridPos pos = cursor_->Pos();
    const CellState now = logicGrid->GetCellState(pos);
    if (down('x') || down(Key::Space))
      PlayCell(pos, now == CellState::XCheck ? CellState::None : CellState::XCheck);
    else if (down('o') || down(Key::Return))
      PlayCell(pos, now == CellState::VCheck ? CellState::None : CellState::VCheck);
    else if (down(Key::Delete) || down(Key::Backspace))
      PlayCell(pos, CellState::None);
  }
  if (down('z' | Key::Ctrl) || down('u')) {
    OnUndo();
  } else if (down('y' | Key::Ctrl) || down('z' | Key::Ctrl | Key::Shift)) {
    OnRedo();
  } else if (down('h' | Key::Shift)) {
    OnHint();
  } else if (down('n')) {
    OnNewGame();
  } else if (down('m')) {
    if (auto* mute = Object()->GetComponentInChildren<MuteButton>()) mute->OnMute();
  } else if (down('t')) {
    if (auto* theme = Object()->GetComponentInChildren<ThemeButton>()) theme->OnTheme();
  } else if (down('c' | Key::Ctrl)) {
    OnCopyCode();
  } else if (down('v' | Key::Ctrl)) {
    // A pasted code opens "Enter a code" with it typed in: Enter then plays it.
    Click();
    PushScreen("EnterCode", JsonObject{{"paste", JsonValue(Platform::Clipboard::Text().substr(0, 4096))}});
  } else if (down(Key::F1) || down(Key::Question)) {
    Click();
    PushScreen("CommonDialog", JsonObject{{"title", JsonValue(TextData::Text("KEYS_TITLE"))},
                                          {"message", JsonValue(TextData::Text("KEYS_LIST"))}});
  }
}

void InGameViewController::UpdateHover() {
  const bool live =
      manager && manager->GetStackTopViewController() == this && !openHint && !Platform::Ads::FullScreenAdShowing();
  const std::optional<Platform::Vec2> p = live ? Platform::Pointer::Position() : std::nullopt;
  // A still pointer is over another cell once the board scrolls (wheel, keys, drag) or
  // is laid out anew.
  std::optional<Platform::Vec2> origin;
  if (auto* rt = OuterGrid() ? OuterGrid()->GetComponent<Platform::RectTransform>() : nullptr) {
    const Platform::Rect r = RectRransformToScreenRect(*rt);
    origin = Platform::Vec2{r.x, r.y};
  }
  auto equal = [](const std::optional<Platform::Vec2>& a, const std::optional<Platform::Vec2>& b) {
    return a.has_value() == b.has_value() && (!a || (a->x == b->x && a->y == b->y));
  };
  const bool same = equal(p, lastPointer_) && equal(origin, lastGridOrigin_);
  if (same && (live || !hoverPos_)) return;
  lastPointer_ = p;
  lastGridOrigin_ = origin;
  std::optional<GridPos> pos;
  GameObject* clueLine = nullptr;
  Platform::EventSystem* es = p ? Platform::EventSystem::Current() : nullptr;
  if (Platform::Graphic* hit = es ? es->HitTest(*p) : nullptr) {
    GameObject* o = hit->Object();
    if (o->Parent() && o->Parent()->Parent() == OuterGrid()) pos = TappedCell(o);
    const GameObject* list = CEntry ? CEntry->Parent() : nullptr;
    for (GameObject* q = o; q && list && !clueLine; q = q->Parent())
      if (q->Parent() == list) clueLine = q;
  }
  SetHover(pos);
  SetClueHover(clueLine);
}

void InGameViewController::SetClueHover(GameObject* line) {
  GameObject* wash = clueHover_.Get();
  if (wash && line && wash->Parent() == line && wash->ActiveSelf()) return;
  if (wash) wash->SetActive(false);
  if (!line) return;
  if (!wash) {
    // Under the line's text and number, as the cited clue's wash is.
    wash = AddLineWash(line, "Hover")->Object();
    clueHover_ = Platform::Ref<GameObject>(wash);
  } else {
    wash->SetParent(line, false);
  }
  const auto& source = cursorColor ? cursorColor : iconColor;
  Rgba tint = source ? source->color : Rgba{0.2f, 0.4f, 0.8f, 1};
  tint.a = 0.12f;
  wash->GetComponent<Image>()->SetColor(tint);
  wash->SetActive(true);
}

void InGameViewController::SetHover(std::optional<GridPos> pos) {
  if (pos == hoverPos_) return;
  for (auto& mark : hoverMarks_)
    if (GameObject* o = mark.Get()) o->SetActive(false);
  hoverMarks_.clear();
  hoverPos_ = pos;
  if (!pos) return;
  const auto& source = cursorColor ? cursorColor : iconColor;
  Rgba tint = source ? source->color : Rgba{0.2f, 0.4f, 0.8f, 1};
  tint.a = 0.12f;
  // A tint under the marks and texts of a cell or an item label.
  auto mark = [this, tint](GameObject* target) {
    if (!target) return;
    GameObject* hover = target->Find("Hover");
    if (!hover) {
      hover = AddStretchedImage(target, "Hover")->Object();
      hover->SetAsFirstSibling();
    }
    hover->GetComponent<Image>()->SetColor(tint);
    hover->SetActive(true);
    hoverMarks_.emplace_back(hover);
  };
  for (int i = 0; i < itemCount; ++i) {
    mark(FindCell(GridPos(pos->hcat, pos->vcat, i, pos->vidx)));
    if (i != pos->vidx) mark(FindCell(GridPos(pos->hcat, pos->vcat, pos->hidx, i)));
  }
  GameObject* rows = VEntry ? VEntry->Parent() : nullptr;
  GameObject* columns = HEntry ? HEntry->Parent() : nullptr;
  if (rows) mark(rows->Find(Orvek::Utility::Format("VT{0}/C{1}", pos->vcat, pos->vidx)));
  if (columns) mark(columns->Find(Orvek::Utility::Format("HT{0}/C{1}", pos->hcat, pos->hidx)));
}

// ---------------------------------------------------------------- clock and saving

void InGameViewController::OnFrame() {
  TweenViewController::OnFrame();
  HandleKeys();
  FollowStroke();
  UpdateHover();
  if (!logicGrid || !manager || manager->GetStackTopViewController() != this) return;
  // The time a full-screen ad covers the board is not play time.
  if (Platform::Ads::FullScreenAdShowing()) return;
  logicGrid->UpdateTime(Platform::FrameTime::Delta());
  // The shown clock changes at the next whole second; an idle window need not wake before.
  const float seconds = logicGrid->PlaySeconds();
  Platform::Wake::Within(std::floor(seconds) + 1.0f - seconds + 0.002f);
  if (!TimeText) return;
  std::string shown = logicGrid->GetPlayTime();
  if (shown != TimeText->Text()) TimeText->SetText(std::move(shown));
}

void InGameViewController::SaveData() {
  // A screen on its way out (swapped for a restart or the next puzzle) no longer holds
  // the game: the one that replaces it saves.
  if (!logicGrid || (manager && manager->GetStackIndex(this) < 0)) return;
  const std::string text = JsonOperation::objectToJson(JsonValue(logicGrid->SerializeDictionary()));
  try {
    LocalFile::Save(kContinueFile, Orvek::Bytes(text.begin(), text.end()));
  } catch (const std::exception& e) {
    // A missing private folder must not take the application down on pause.
    Orvek::Utility::Log::Error("Save IO Error : {0}", std::string(e.what()));
  }
}

void InGameViewController::OnAppPause(bool paused) {
  if (paused) SaveData();
}

void InGameViewController::OnAppQuit() { SaveData(); }

void InGameViewController::Load(const std::string& path) {
  auto asset = Orvek::Utility::AssetManager::Load<Platform::TextAsset>(path);
  if (!asset) return;
  const JsonValue tree = Platform::ReadJson(asset->text);
  if (tree.IsObject()) logicGrid = std::make_shared<LogicGrid>(tree.AsObject());
}

}  // namespace LogicPuzzle
