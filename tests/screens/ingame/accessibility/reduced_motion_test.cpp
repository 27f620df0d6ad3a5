// Reduced motion on the real screens: a dialog opens whole and in place.
#include <optional>

#include "engine/accessibility.h"
#include "engine/headless/headless_engine.h"
#include "engine/services.h"
#include "engine/ui.h"
#include "ingame_fixture.h"
#include "screens/board_view.h"

namespace InGameTest {
namespace {

namespace Key = Orvek::Platform::KeyCode;
namespace Accessibility = Orvek::Platform::Accessibility;
using Orvek::Platform::Rect;

// Opens the same dialog twice, with the player's reduced-motion choice on and then off, and
// compares its panel one step after opening with the panel once settled. The choice is set outside
// the engine object, so TearDown clears it before the next test.
class ReducedMotionScreenTest : public InGameFixture {
 protected:
  void TearDown() override {
    Accessibility::SetPlayerReducesMotion(std::nullopt);
    InGameFixture::TearDown();
  }
  static Rect Where(const GameObject& o) {
    return LogicPuzzle::BoardView::ScreenRectOf(*o.GetComponent<Orvek::Platform::RectTransform>());
  }
};

TEST_F(ReducedMotionScreenTest, ADialogIsWholeAndInPlaceOnTheFrameAfterItOpens) {
  for (const bool reduced : {true, false}) {
    SCOPED_TRACE(reduced ? "reduced" : "played");
    Accessibility::SetPlayerReducesMotion(reduced);
    StartPlaying();
    GameObject* panel = OpenKeysDialog();
    ASSERT_NE(panel, nullptr);
    // A single step, because a played transition must still be under way when alpha and place are
    // sampled.
    engine->Step();
    const float alpha = DrawnAlpha(panel);
    const Rect at = Where(*panel);
    Settle(60);
    // The settled rectangle is the reference, so no layout coordinates are written here.
    const Rect end = Where(*panel);
    const bool inPlace = at.x == end.x && at.y == end.y && at.width == end.width && at.height == end.height;
    EXPECT_FLOAT_EQ(DrawnAlpha(panel), 1.0f);
    if (reduced) {
      EXPECT_FLOAT_EQ(alpha, 1.0f);
      EXPECT_TRUE(inPlace) << at.x << "," << at.y << " " << at.width << "x" << at.height << " against " << end.x << ","
                           << end.y << " " << end.width << "x" << end.height;
    } else {
      // Either sign of motion is enough, a fade or a shift; without this pass, a dialog that never
      // animates would satisfy the test.
      EXPECT_TRUE(alpha < 1.0f || !inPlace) << "the transition plays";
    }
    Stop();
  }
}

}  // namespace
}  // namespace InGameTest
