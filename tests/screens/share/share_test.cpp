// "Share" in the new-game menu: offered where the platform shares links and the puzzle
// has a code, it hands the platform a link to that very puzzle and closes the menu.
#include <string>
#include <vector>

#include "ingame_fixture.h"
#include "screens/app_share.h"
#include "screens/in_game_aids.h"

namespace InGameTest {
namespace {

using LogicPuzzle::AppShare;
using Strings = std::vector<std::string>;

struct ShareTest : InGameFixture {
  bool sharedBefore = AppShare::sharesLinks;
  void TearDown() override {
    AppShare::sharesLinks = sharedBefore;
    InGameFixture::TearDown();
  }
  // The menu opened by back over the board; whether its Share is offered.
  bool MenuOffersShare() {
    engine->PressKey(27);
    Settle();
    EXPECT_EQ(StackNames(), (Strings{"InGame", "NewGame"}));
    GameObject* share = root->GetStackTopViewController()->Object()->Find("Panel/Daily/Share");
    return share && share->ActiveInHierarchy();
  }
};

TEST_F(ShareTest, ASharedLinkNamesThePuzzleAndTheMenuCloses) {
  AppShare::sharesLinks = true;
  StartPlaying();
  const std::string code = Game()->Aids()->Code();
  ASSERT_FALSE(code.empty()) << "a new puzzle has a code";
  ASSERT_TRUE(MenuOffersShare());
  ASSERT_TRUE(engine->Tap(root->GetStackTopViewController()->Object()->Path() + "/Panel/Daily/Share"));
  Settle();
  EXPECT_EQ(engine->OpenedUrls(), Strings{AppShare::ShareAddress(code)});
  EXPECT_EQ(AppShare::ShareAddress(code), "share:?code=" + code);
  EXPECT_EQ(StackNames(), Strings{"InGame"});
}

TEST_F(ShareTest, NotOfferedWithoutLinksOrWithoutACode) {
  // A desktop program has no address to link to.
  AppShare::sharesLinks = false;
  StartPlaying();
  EXPECT_FALSE(MenuOffersShare());
  Stop();
  // A game continued from a record that kept no code has nothing to link to.
  AppShare::sharesLinks = true;
  StartLevel(1);
  ASSERT_TRUE(Game()->Aids()->Code().empty());
  EXPECT_FALSE(MenuOffersShare());
  // Nor does sharing an empty code open anything.
  AppShare::SharePuzzle("");
  EXPECT_TRUE(engine->OpenedUrls().empty());
}

}  // namespace
}  // namespace InGameTest
