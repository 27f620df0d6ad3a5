// The game screen under each choice of ad services: with ads off there is no count and
// no limit on hints; with the placeholders a full-screen ad keeps the game beneath still.
#include "base/json/json_operation.h"
#include "engine/ads_placeholder.h"
#include "ingame_fixture.h"
#include "platform/settings.h"
#include "screens/build_settings.h"

namespace InGameTest {
namespace {

using LogicPuzzle::BuildSettings;
namespace Ads = Orvek::Platform::Ads;

class AdModesTest : public InGameFixture {
 protected:
  GameObject* Placeholder() const { return engine->GetScene().Find(Ads::kPlaceholderViewName); }
  float PlayTime() const {
    return Orvek::Utility::JsonOperation::getFloat(Game()->logicGrid->SerializeDictionary(), "time", 0.0f);
  }
  GameObject* HeaderChild(const char* name) const { return Game()->Object()->Find(std::string("Header/") + name); }
};

TEST_F(AdModesTest, WithAdsOffHintsAreUnlimitedAndNoCountShows) {
  UseAds(BuildSettings::AdServices::Off);
  Orvek::Platform::Settings::SetInt("HintCount", 0);
  StartPlaying();
  InGameViewController& game = *Game();
  EXPECT_FALSE(HeaderChild("HintCount")->ActiveInHierarchy());
  EXPECT_FALSE(HeaderChild("HintIcon")->ActiveInHierarchy());
  EXPECT_EQ(engine->GetScene().Find(Ads::kPlaceholderBannerName), nullptr);

  // Hint after hint, the board answers and the stored allowance is never touched (the
  // card's apply button makes the move; declining is the hint card test's).
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto history = game.logicGrid->History().size();
    ASSERT_TRUE(TapGame("Footer/Hint"));
    Settle();
    ASSERT_EQ(StackNames(), (std::vector<std::string>{"InGame", "Hint"}));
    ASSERT_TRUE(engine->Tap(root->GetStackTopViewController()->Object()->Path() + "/Panel/Actions/Apply"));
    Settle();
    ASSERT_EQ(StackNames(), std::vector<std::string>{"InGame"});
    EXPECT_GT(game.logicGrid->History().size(), history);
  }
  EXPECT_EQ(Orvek::Platform::Settings::GetInt("HintCount", -1), 0);

  // A solved puzzle's interstitial request shows nothing.
  EXPECT_TRUE(game.OnResult(nullptr, JsonValue("InterstitialAd")));
  Settle(2);
  EXPECT_EQ(Placeholder(), nullptr);
}

TEST_F(AdModesTest, AFullScreenPlaceholderTakesTheBackKeyTapsAndTheClock) {
  UseAds(BuildSettings::AdServices::Placeholder);
  StartPlaying();
  InGameViewController& game = *Game();
  EXPECT_TRUE(HeaderChild("HintCount")->ActiveInHierarchy());
  Settle(60);
  ASSERT_TRUE(game.OnResult(nullptr, JsonValue("InterstitialAd")));
  Settle(1);
  ASSERT_NE(Placeholder(), nullptr);
  const float clock = PlayTime();

  engine->PressKey(27);
  Settle(10);
  EXPECT_EQ(StackNames(), std::vector<std::string>{"InGame"}) << "the back key reached the game";
  const GridPos pos(2, 1, 1, 2);
  TapCell(pos);
  EXPECT_EQ(game.logicGrid->GetCellState(pos), CellState::None) << "a tap reached the board";
  Settle(120);
  ASSERT_NE(Placeholder(), nullptr);
  EXPECT_EQ(PlayTime(), clock) << "the clock ran under the ad";

  Settle(6 * 60);
  ASSERT_EQ(Placeholder(), nullptr);
  Settle(60);
  EXPECT_GT(PlayTime(), clock + 0.5f);
  engine->PressKey(27);
  Settle();
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"InGame", "NewGame"}));
}

}  // namespace
}  // namespace InGameTest
