/*
 * Checks layout and input widgets in a headless scene: a fitter that turns a child to fill its
 * parent, a synchroniser that keeps two scroll views level, an invisible tap area, and the
 * template loading of these and other widgets. Most tests build objects by hand, set the widget's
 * fields, step a frame and compare the resulting geometry. The fitter and the synchroniser act
 * during a frame, so a change made by a test shows only after the next step.
 */
#include <cmath>

#include "engine/ui_draw_list.h"
#include "screens/binding_text_data.h"
#include "screens/force_raycaster.h"
#include "screens/layout_rotation_fitter.h"
#include "screens/mute_button.h"
#include "screens/scroll_rect_sync.h"
#include "widgets_fixture.h"

namespace WidgetsTest {
namespace {

using Orvek::ForceRaycaster;
using Orvek::LayoutRotationFitter;
using Orvek::ScrollRectSync;
using Rot = LayoutRotationFitter::RotetionZ;

// ---------------------------------------------------------------- rotation fitter

struct FitCase {
  // Names the case in failure messages.
  const char* name;
  Rot rotation;
  // In the order left, right, top, bottom.
  Padding padding;
  Vec2 size;      // the child's size
  Vec2 anchored;  // the child's anchored position
  float screenX;  // where the axis +x of the child points on the screen (x, y)
  float screenY;
};

class RotationFitterTest : public WidgetsFixture {
 protected:
  GameObject* parent = nullptr;
  GameObject* child = nullptr;
  LayoutRotationFitter* fitter = nullptr;

  // Sets up one 300 x 100 parent with the fitter on it and the child as its target. The fields are
  // filled in before any frame runs, so the fitter's first pass already sees them.
  void Build(Rot rotation, Padding padding) {
    parent = Widget("Titles", canvas, {300, 100});
    // Authored stretched and offset: the fitter must take it over whole.
    child = Widget("Title", parent, {5, 5}, {0, 0}, {1, 1}, {0, 1});
    Rt(child).SetAnchoredPosition({40, -7});
    fitter = parent->AddComponent<LayoutRotationFitter>();
    fitter->targetChild = Ref<RectTransform>(&Rt(child));
    fitter->rotationZ = rotation;
    // Assigns only the Padding part of the fitter's field, whose own type derives from it.
    static_cast<Padding&>(fitter->padding) = padding;
  }
};

TEST_F(RotationFitterTest, TurnsAndSizesTheChildToFillTheParentLessItsMargins) {
  // Margins come off the parent's 300 x 100 first, then width and height change places for the
  // quarter turn. In the second case 300 - 20 = 280 and 100 - 10 - 10 = 80 give {80, 280}, and the
  // centre moves right by (20 - 0) / 2 = 10. In the third, 100 - 30 = 70 gives {70, 300}, and the
  // centre moves down by 15.
  const FitCase cases[] = {
      {"even margins", Rot::Rot90, {10, 10, 10, 10}, {80, 280}, {0, 0}, 0, 1},
      {"left margin only", Rot::Rot90, {20, 0, 10, 10}, {80, 280}, {10, 0}, 0, 1},
      {"top margin, turned back", Rot::Rot270, {0, 0, 30, 0}, {70, 300}, {0, -15}, 0, -1},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.rotation, c.padding);
    engine->Step();
    RectTransform& rt = Rt(child);
    EXPECT_EQ(rt.SizeDelta(), c.size);
    EXPECT_EQ(rt.AnchoredPosition(), c.anchored);
    EXPECT_EQ(rt.AnchorMin(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(rt.AnchorMax(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(rt.Pivot(), (Vec2{0.5f, 0.5f}));
    // The turned x axis tells the two rotations apart, which the size alone cannot: it points up
    // the screen for Rot90 and down for Rot270.
    const Vec3 x = QuatRotate(child->LocalRotation(), {1, 0, 0});
    EXPECT_NEAR(x.x, c.screenX, 1e-6);
    EXPECT_NEAR(x.y, c.screenY, 1e-6);
    // Turned, the child covers the parent's rectangle less the margins.
    const Rect p = ScreenRect(parent), r = ScreenRect(child);
    EXPECT_NEAR(r.x, p.x + float(c.padding.left), 1e-3);
    EXPECT_NEAR(r.XMax(), p.XMax() - float(c.padding.right), 1e-3);
    EXPECT_NEAR(r.y, p.y + float(c.padding.bottom), 1e-3);
    EXPECT_NEAR(r.YMax(), p.YMax() - float(c.padding.top), 1e-3);
    GameObject::Destroy(parent);
    // A frame passes after the removal, so the next case starts without the old pair.
    engine->Step();
  }
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(RotationFitterTest, FollowsLaterSizeChangesOfItsElement) {
  Build(Rot::Rot90, {10, 10, 10, 10});
  engine->Step();
  Rt(parent).SetSizeDelta({400, 160});
  engine->Step();
  // 160 - 20 = 140 and 400 - 20 = 380, with width and height swapped by the turn.
  EXPECT_EQ(Rt(child).SizeDelta(), (Vec2{140, 380}));
}

TEST_F(RotationFitterTest, SetsJapaneseUprightAndTurnsLatinText) {
  // One Japanese character is enough to set the whole label upright, even after "150cm"; digits
  // and Latin letters alone are turned. Upright labels keep the unswapped size, 300 - 20 by 100 -
  // 20. Their alignment follows where the left edge would have gone: a label turned by Rot90
  // starts at the bottom, so MiddleLeft becomes LowerCenter, and by Rot270 at the top, so
  // UpperCenter.
  struct Case {
    const char* text;
    Rot rotation;
    bool upright;
    Vec2 size;
    Alignment alignment;  // of the label once placed
  } cases[] = {
      {"猫", Rot::Rot90, true, {280, 80}, Alignment::LowerCenter},
      {"150cmの人", Rot::Rot270, true, {280, 80}, Alignment::UpperCenter},
      {"cat", Rot::Rot90, false, {80, 280}, Alignment::MiddleLeft},
      {"150cm", Rot::Rot90, false, {80, 280}, Alignment::MiddleLeft},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Build(c.rotation, {10, 10, 10, 10});
    fitter->uprightJapanese = true;
    auto* label = child->AddComponent<TextLabel>();
    // Text and alignment are set before the first frame, because the fitter picks the direction
    // from the text and converts the alignment it finds.
    label->SetText(c.text);
    label->SetAlignment(Alignment::MiddleLeft);
    engine->Step();
    EXPECT_EQ(label->Vertical(), c.upright);
    EXPECT_EQ(Rt(child).SizeDelta(), c.size);
    EXPECT_EQ(label->Alignment(), c.alignment);
    const Vec3 x = QuatRotate(child->LocalRotation(), {1, 0, 0});
    // 1 means not rotated at all; after a quarter turn the x component is 0.
    EXPECT_NEAR(x.x, c.upright ? 1 : 0, 1e-6);
    GameObject::Destroy(parent);
    engine->Step();
  }
}

TEST_F(RotationFitterTest, ATargetOutsideTheElementIsReportedAndLeftAlone) {
  Build(Rot::Rot90, {10, 10, 10, 10});
  GameObject* sibling = Widget("Elsewhere", canvas, {50, 20});
  // The sibling is a valid object in the wrong place and the other target is null; both must give
  // the same message.
  for (RectTransform* target : {&Rt(sibling), static_cast<RectTransform*>(nullptr)}) {
    SCOPED_TRACE(target ? "sibling" : "none");
    log.Clear();
    GameObject* host = Widget("Host", canvas, {300, 100});
    auto* f = host->AddComponent<LayoutRotationFitter>();
    f->targetChild = Ref<RectTransform>(target);
    engine->Step();
    // Exactly one message per pass. The first pass's host is still in the scene during the second,
    // so this also shows that it does not report again.
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"targetChild is not child!!"});
  }
  // Still the identity rotation and the original position, so the fitter changed nothing before it
  // gave up.
  EXPECT_EQ(sibling->LocalRotation(), (Quat{0, 0, 0, 1}));
  EXPECT_EQ(Rt(sibling).AnchoredPosition(), (Vec2{0, 0}));
}

// ---------------------------------------------------------------- scroll sync

// Two vertical lists of 200 x 1000 in 200 x 200 viewports, side by side: the board
// (which carries the synchroniser) and its row titles.
class ScrollSyncTest : public WidgetsFixture {
 protected:
  ScrollView* board = nullptr;
  ScrollView* titles = nullptr;
  ScrollRectSync* sync = nullptr;

  // The content is 1000 high in a 200 high viewport, which leaves 800 to scroll, so a normalized
  // position of 0.5 stands for 400 units. Anchors and pivot at the top left make the content hang
  // down from the viewport's top edge.
  ScrollView* List(const char* name, float x) {
    GameObject* o = Widget(name, canvas, {200, 200});
    Rt(o).SetAnchoredPosition({x, 0});
    auto* view = o->AddComponent<ScrollView>();
    view->SetHorizontal(false);
    GameObject* content = Widget("Content", o, {200, 1000}, {0, 1}, {0, 1}, {0, 1});
    view->SetContent(&Rt(content));
    return view;
  }
  void SetUp() override {
    // The base comes first, since the lists are created under its canvas.
    WidgetsFixture::SetUp();
    board = List("Board", 110);
    titles = List("Titles", -110);
    sync = board->Object()->AddComponent<ScrollRectSync>();
    // Only the other view is assigned; the synchroniser finds the one on its own object by itself.
    sync->syncScrollRect = Ref<ScrollView>(titles);
  }
  float BoardY() { return board->VerticalNormalizedPosition(); }
  float TitlesY() { return titles->VerticalNormalizedPosition(); }
};

// On the first frame there is no earlier position to compare with, so the synchroniser's own view
// gives way to the other one.
TEST_F(ScrollSyncTest, TheFirstFrameAdoptsTheOtherViewsPosition) {
  titles->SetVerticalNormalizedPosition(0.4f);
  engine->Step();
  EXPECT_FLOAT_EQ(BoardY(), 0.4f);
  EXPECT_EQ(sync->scrollRect.Get(), board);
  // Both remembered positions start equal. Later frames measure each view's movement from them.
  EXPECT_FLOAT_EQ(sync->normalizedPosition.y, 0.4f);
  EXPECT_FLOAT_EQ(sync->syncNormalizedPosition.y, 0.4f);
}

TEST_F(ScrollSyncTest, EitherViewLeadsAndTheFollowersFlingStops) {
  // Sets the remembered positions; without this frame the board would adopt the titles' position
  // instead of leading.
  engine->Step();
  // The board is dragged while the titles still coast from an earlier fling.
  board->SetVerticalNormalizedPosition(0.3f);
  titles->SetVelocity({0, 400});
  engine->Step();
  EXPECT_FLOAT_EQ(TitlesY(), 0.3f);
  // The leftover speed must be cleared, or the titles would drift off again on the following frame
  // and become the leader themselves.
  EXPECT_EQ(titles->Velocity(), (Vec2{0, 0}));

  // And the other way round.
  titles->SetVerticalNormalizedPosition(0.7f);
  board->SetVelocity({0, -400});
  engine->Step();
  EXPECT_FLOAT_EQ(BoardY(), 0.7f);
  EXPECT_EQ(board->Velocity(), (Vec2{0, 0}));
  EXPECT_FLOAT_EQ(TitlesY(), 0.7f);
}

TEST_F(ScrollSyncTest, TheViewThatMovedFurtherLeadsWhicheverWayItMoved) {
  titles->SetVerticalNormalizedPosition(0.5f);
  engine->Step();
  // Measured from the shared 0.5. The distances count without their sign, so the board's 0.3 beats
  // the titles' 0.1; a signed comparison would pick the titles.
  board->SetVerticalNormalizedPosition(0.2f);   // down by 0.3
  titles->SetVerticalNormalizedPosition(0.6f);  // up by 0.1
  engine->Step();
  EXPECT_FLOAT_EQ(BoardY(), 0.2f);
  EXPECT_FLOAT_EQ(TitlesY(), 0.2f);
}

TEST_F(ScrollSyncTest, NearlyEqualPositionsAreLeftAlone) {
  titles->SetVerticalNormalizedPosition(0.5f);
  engine->Step();
  // Only 0.00005 away from the board, too little to count as a move. Neither view may be adjusted,
  // or rounding noise could keep the two correcting each other.
  titles->SetVerticalNormalizedPosition(0.50005f);
  engine->Step();
  EXPECT_FLOAT_EQ(BoardY(), 0.5f);
  EXPECT_NEAR(TitlesY(), 0.50005f, 1e-6);
}

// ---------------------------------------------------------------- tap area

TEST_F(WidgetsFixture, AForceRaycasterTakesTapsAndDrawsNothing) {
  GameObject* control = Widget("More", canvas, {120, 120});
  // The control has no image, so this component is the only thing that can catch the tap for the
  // button.
  control->AddComponent<ForceRaycaster>();
  int clicks = 0;
  control->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  GameObject* icon = Widget("Icon", canvas, {40, 40});
  // Well clear of the control, which reaches 60 units from the centre while the icon starts at
  // 280, so the tap cannot land on it.
  Rt(icon).SetAnchoredPosition({0, 300});
  icon->AddComponent<Image>();
  engine->Step();
  EXPECT_TRUE(engine->Tap("Canvas/More"));
  EXPECT_EQ(clicks, 1);
  std::vector<const GameObject*> drawn;
  for (const DrawItem& item : BuildDrawList(engine->GetScene())) drawn.push_back(item.object);
  // The icon shows that the list is really filled; the control must be absent from it although it
  // took the tap.
  EXPECT_EQ(drawn, std::vector<const GameObject*>{icon});
}

// ---------------------------------------------------------------- templates

TEST_F(WidgetsFixture, TemplatesNameEveryWidgetWithItsFields) {
  // References are written as paths from the template's root. "Grid" is named by "Rows" before it
  // appears in the text, so references can be resolved only once the whole tree exists. A path may
  // name the component after #, or leave it to the field's type, as "Mute" does for an Image.
  auto t = Templates::FromText(R"({"name": "Board", "components": [{"type": "RectTransform"}],
    "children": [
      {"name": "Columns", "components": [{"type": "RectTransform"},
        {"type": "LayoutRotationFitter", "targetChild": "Columns/Title#RectTransform", "rotationZ": "Rot270",
         "padding": {"left": 1, "right": 2, "top": 3, "bottom": 4}}],
       "children": [{"name": "Title", "components": [{"type": "RectTransform"},
         {"type": "TextLabel", "text": "HINT"}, {"type": "BindingTextData", "mode": "TwoWay"}]}]},
      {"name": "Rows", "components": [{"type": "RectTransform"}, {"type": "ScrollView"},
        {"type": "ScrollRectSync", "syncScrollRect": "Grid"}]},
      {"name": "Grid", "components": [{"type": "RectTransform"}, {"type": "ScrollView"}]},
      {"name": "Mute", "components": [{"type": "RectTransform"}, {"type": "ForceRaycaster"}, {"type": "Image"},
        {"type": "MuteButton", "buttonImage": "Mute", "muteOnImage": "Sprites/icon_sound_off",
         "muteOffImage": "Sprites/icon_sound_on"}]}]})",
                               "board.json");
  GameObject* board = t->Instantiate(canvas);
  // Checked before any frame runs, so these links must come from instantiation itself and not from
  // a widget's first update.
  auto* fitter = board->Find("Columns")->GetComponent<LayoutRotationFitter>();
  EXPECT_EQ(fitter->targetChild.Get(), board->Find("Columns/Title")->GetComponent<RectTransform>());
  EXPECT_EQ(fitter->rotationZ, Rot::Rot270);
  // Four different numbers, so that swapped sides would show.
  EXPECT_EQ(static_cast<const Padding&>(fitter->padding), (Padding{1, 2, 3, 4}));
  EXPECT_EQ(board->Find("Columns/Title")->GetComponent<Orvek::BindingTextData>()->GetMode(),
            Orvek::Binding::Mode::TwoWay);
  EXPECT_EQ(board->Find("Rows")->GetComponent<ScrollRectSync>()->syncScrollRect.Get(),
            board->Find("Grid")->GetComponent<ScrollView>());
  EXPECT_NE(board->Find("Mute")->GetComponent<ForceRaycaster>(), nullptr);
  auto* mute = board->Find("Mute")->GetComponent<LogicPuzzle::MuteButton>();
  EXPECT_EQ(mute->buttonImage.Get(), board->Find("Mute")->GetComponent<Image>());
  EXPECT_EQ(mute->muteOnImage->path, "Sprites/icon_sound_off");
  // The first frame runs the widgets together: the label's id is translated, and none of them may
  // log an error.
  engine->Step();
  EXPECT_EQ(board->Find("Columns/Title")->GetComponent<TextLabel>()->Text(), "Hint");
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

}  // namespace
}  // namespace WidgetsTest
