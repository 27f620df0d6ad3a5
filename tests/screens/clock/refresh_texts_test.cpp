// A clock's second without a step: the draw list's items of labels whose text alone
// changed are laid out again in place, to exactly what a whole rebuild gives, and the
// cases where the new text could move anything else are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_fixture.h"
#include "engine/ui_draw_list.h"
#include "engine/ui_layout.h"

namespace Orvek::Platform::Testing {
namespace {

struct RefreshTextsTest : UiFixture {
  TextLabel* clock = nullptr;
  void SetUp() override {
    UiFixture::SetUp();
    Widget("Panel", root, {600, 200})->AddComponent<Image>();
    clock = Widget("Time", root, {180, 60}, {100, 300})->AddComponent<TextLabel>();
    clock->SetText("00:00:01");
    clock->minFontSize = 10;
    clock->SetFontSize(40);
    Widget("Title", root, {300, 60}, {-100, 300})->AddComponent<TextLabel>()->SetText("Expert (6 × 5)");
  }
  static std::vector<std::uint64_t> Looks(const std::vector<DrawItem>& items) {
    std::vector<std::uint64_t> out;
    for (const auto& i : items) out.push_back(DrawItemFingerprint(i));
    return out;
  }
};

TEST_F(RefreshTextsTest, ChangedTextsAreWhatAWholeRebuildDraws) {
  std::vector<DrawItem> items = BuildDrawList(scene);
  const auto before = Looks(items);
  EXPECT_TRUE(RefreshTexts(items));  // nothing changed: nothing moves
  EXPECT_EQ(Looks(items), before);
  // A longer text that must shrink to fit, and one that wraps to two lines elsewhere.
  for (const char* text : {"00:00:02", "1000:00:00 and more", "00:59:59"}) {
    clock->SetText(text);
    ASSERT_TRUE(RefreshTexts(items)) << text;
    EXPECT_EQ(Looks(items), Looks(BuildDrawList(scene))) << text;
    EXPECT_EQ(DrawListFingerprint(items), DrawListFingerprint(BuildDrawList(scene))) << text;
  }
  EXPECT_NE(Looks(items), before);
}

TEST_F(RefreshTextsTest, TextsThatCouldMoveOthersNeedTheWholePass) {
  struct Case {
    const char* what;
    void (*setUp)(TextLabel& label);
    const char* text;
  } cases[] = {
      {"no text left", [](TextLabel&) {}, ""},
      {"a shared fit size", [](TextLabel& l) { l.fitGroup = "header"; }, "00:00:09"},
      {"sized by a layout above", [](TextLabel& l) { l.Object()->Parent()->AddComponent<HorizontalLayout>(); },
       "00:00:09"},
      {"sized by its own fitter", [](TextLabel& l) { l.Object()->AddComponent<ContentSizeFitter>(); }, "00:00:09"},
  };
  for (const auto& c : cases) {
    GameObject* holder = Widget("Holder", root, {400, 100});
    auto* label = Widget("Label", holder, {200, 60})->AddComponent<TextLabel>();
    label->SetText("00:00:01");
    c.setUp(*label);
    std::vector<DrawItem> items = BuildDrawList(scene);
    label->SetText(c.text);
    EXPECT_FALSE(RefreshTexts(items)) << c.what;
    GameObject::Destroy(holder);
    scene.FlushDestroyed();
  }
}

}  // namespace
}  // namespace Orvek::Platform::Testing
