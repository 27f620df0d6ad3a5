/*
 * Checks how text and colour bindings copy a source into the component beside them, and how
 * colours are parsed and colour assets shared. A binding copies on a frame and then disables
 * itself, so the tests step the engine and read both the widget and Enabled(). Later edits to the
 * source or the widget must go unnoticed until SourceChanged arms the binding again or OnBinding
 * is called directly.
 */
#include "screens/binding_color.h"
#include "screens/binding_color_asset.h"
#include "screens/binding_text_data.h"
#include "widgets_fixture.h"

namespace WidgetsTest {
namespace {

using Orvek::Binding;
using Orvek::BindingColor;
using Orvek::BindingColorAsset;
using Orvek::BindingTextData;
using Orvek::Utility::JsonArray;
using Orvek::Utility::JsonValue;

// ---------------------------------------------------------------- text bindings

class TextBindingTest : public WidgetsFixture {
 protected:
  // The authored text doubles as the text id. It is set before the test adds the binding, whose
  // first copy reads it from the label.
  GameObject* Label(const char* name, const char* authored) {
    GameObject* o = Widget(name, canvas, {200, 40});
    o->AddComponent<TextLabel>()->SetText(authored);
    return o;
  }
};

TEST_F(TextBindingTest, TheAuthoredIdShowsItsTextAfterTheFirstFrameAndIsNotReadAgain) {
  GameObject* title = Label("Title", "HINT");
  GameObject* missing = Label("Missing", "NO_SUCH_TEXT_ID");
  auto* binding = title->AddComponent<BindingTextData>();
  missing->AddComponent<BindingTextData>();
  engine->Step();
  EXPECT_EQ(title->GetComponent<TextLabel>()->Text(), "Hint");
  // The binding keeps the id while the label now shows the translation, so the text can be looked
  // up again later.
  EXPECT_EQ(binding->labelText, "HINT");
  EXPECT_FALSE(binding->Enabled());
  // An unknown id stays on the label as it was written.
  EXPECT_EQ(missing->GetComponent<TextLabel>()->Text(), "NO_SUCH_TEXT_ID");

  // This text differs from both the id and its translation, so a second copy in the next frames
  // would be visible.
  title->GetComponent<TextLabel>()->SetText("changed by the screen");
  engine->Steps(3);
  EXPECT_EQ(title->GetComponent<TextLabel>()->Text(), "changed by the screen");
}

// A binding counts as done only once it has found its label. Until then it stays enabled, so a
// label added three frames later is still picked up by the next step.
TEST_F(TextBindingTest, WithoutALabelItRetriesEveryFrameUntilOneAppears) {
  GameObject* o = Widget("Late", canvas, {200, 40});
  auto* binding = o->AddComponent<BindingTextData>();
  engine->Steps(3);
  EXPECT_TRUE(binding->Enabled());
  EXPECT_EQ(binding->uitext.Get(), nullptr);
  o->AddComponent<TextLabel>()->SetText("HINT");
  engine->Step();
  EXPECT_EQ(o->GetComponent<TextLabel>()->Text(), "Hint");
  EXPECT_FALSE(binding->Enabled());
}

TEST_F(TextBindingTest, SourceChangedRearmsOnlyTheModesThatFollowTheirSource) {
  struct Case {
    Binding::Mode mode;
    bool rearmed;
  };
  const Case cases[] = {{Binding::Mode::OneTime, false},
                        {Binding::Mode::OneWay, true},
                        {Binding::Mode::OneWayToSource, false},
                        {Binding::Mode::TwoWay, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    GameObject* o = Label("Clue", "HINT");
    auto* binding = o->AddComponent<BindingTextData>();
    // Set before the first frame, so the first copy already runs under the mode being checked.
    binding->SetMode(c.mode);
    engine->Step();
    auto* label = o->GetComponent<TextLabel>();
    // Neither an id nor its translation: if it survives the next frame, no copy ran.
    label->SetText("stale");
    binding->SourceChanged();
    EXPECT_EQ(binding->Enabled(), c.rearmed);
    engine->Step();
    // The id taken at the first copy is translated again, not the label's new text.
    EXPECT_EQ(label->Text(), c.rearmed ? "Hint" : "stale");
    // Off in both cases: the armed binding has finished its second copy, and the other was never
    // switched on again.
    EXPECT_FALSE(binding->Enabled());
    // Removed so that the next mode starts with a fresh label and binding.
    GameObject::Destroy(o);
  }
}

// ---------------------------------------------------------------- colour bindings

TEST(ParseColorTest, AcceptsHexAndUnitArraysOnly) {
  struct Case {
    JsonValue value;
    std::optional<Rgba> expected;
  };
  // Hex needs the leading # and six or eight digits, where a fourth pair is the alpha and is 1
  // when left out: 80 is 128, hence 128 / 255. Arrays take three or four numbers from 0 to 1,
  // whole numbers included, so 2.0 is refused, as are two entries or a string among them.
  const Case cases[] = {
      {JsonValue("#FF8000"), Rgba{1, 128 / 255.0f, 0, 1}},
      {JsonValue("#00000080"), Rgba{0, 0, 0, 128 / 255.0f}},
      {JsonValue("#ffffff"), Rgba{1, 1, 1, 1}},
      {JsonValue(JsonArray{0.5, 0.25, 1LL}), Rgba{0.5f, 0.25f, 1, 1}},
      {JsonValue(JsonArray{0.0, 0.0, 0.0, 0.5}), Rgba{0, 0, 0, 0.5f}},
      {JsonValue("FF8000"), std::nullopt},
      {JsonValue("#FF80"), std::nullopt},
      {JsonValue("#GG8000"), std::nullopt},
      {JsonValue(JsonArray{1.0, 2.0, 0.0}), std::nullopt},
      {JsonValue(JsonArray{1.0, 1.0}), std::nullopt},
      {JsonValue(JsonArray{"#FFFFFF", 1.0, 1.0}), std::nullopt},
      {JsonValue(7LL), std::nullopt},
  };
  for (const Case& c : cases) {
    auto got = Orvek::ParseColor(c.value);
    // Fatal, because the comparison below reads the expected value whenever a colour was parsed.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_TRUE(SameColor(*got, *c.expected));
    }
  }
}

TEST_F(WidgetsFixture, ColourAssetsAreSharedByPathAcrossTemplates) {
  auto text = BindingColorAsset::Load("Data/Themes/Text");
  ASSERT_NE(text, nullptr);
  // Compares pointers: loading a path twice must give one shared object, not two equal ones.
  EXPECT_EQ(BindingColorAsset::Load("Data/Themes/Text"), text);
  // A path without a file gives null instead of an empty asset.
  EXPECT_EQ(BindingColorAsset::Load("Data/Themes/Nothing"), nullptr);
  // The palette file is no colour asset.
  EXPECT_EQ(BindingColorAsset::Load("Data/Themes/Palette"), nullptr);

  auto t = Templates::FromText(R"({"name": "Clue", "components": [
      {"type": "RectTransform"}, {"type": "TextLabel"},
      {"type": "BindingColor", "mode": "OneWay", "color": "Data/Themes/Text"}]})",
                               "clue.json");
  // Two instances of one template, whose bindings must both point at the asset loaded above, so a
  // change to it would be seen by both.
  GameObject* a = t->Instantiate(canvas);
  GameObject* b = t->Instantiate(canvas);
  auto* ba = a->GetComponent<BindingColor>();
  ASSERT_NE(ba, nullptr);
  EXPECT_EQ(ba->GetMode(), Binding::Mode::OneWay);
  EXPECT_EQ(ba->color.asset, text);
  EXPECT_EQ(b->GetComponent<BindingColor>()->color.asset, text);
}

TEST_F(WidgetsFixture, AColourBindingCopiesOnceAndAgainWhenAskedDirectly) {
  // Assets made by hand, outside the path lookup, so the test can change their colours without
  // touching the shared ones.
  auto used = std::make_shared<BindingColorAsset>();
  used->color = {0.5f, 0.5f, 0.5f, 1};
  auto plain = std::make_shared<BindingColorAsset>();
  plain->color = {0.1f, 0.2f, 0.3f, 1};

  GameObject* line = Widget("Line", canvas, {200, 40});
  auto* label = line->AddComponent<TextLabel>();
  auto* binding = line->AddComponent<BindingColor>();
  binding->color.asset = plain;
  GameObject* bare = Widget("Bare", canvas, {10, 10});
  // No component here can take a colour. Unlike a text binding without a label, this one must
  // finish at once and not retry.
  auto* noGraphic = bare->AddComponent<BindingColor>();
  noGraphic->color.asset = plain;
  engine->Step();
  EXPECT_TRUE(SameColor(label->Color(), plain->color));
  EXPECT_FALSE(binding->Enabled());
  EXPECT_FALSE(noGraphic->Enabled()) << "nothing to colour still counts as done";

  // Changes the asset behind a finished binding; the label must keep the colour it copied on the
  // first frame.
  plain->color = {1, 0, 0, 1};
  engine->Step();
  EXPECT_TRUE(SameColor(label->Color(), {0.1f, 0.2f, 0.3f, 1})) << "no copy after the first";

  // A clue marked used switches assets and recolours at once.
  binding->color.asset = used;
  // Works although the binding is disabled, and with no frame in between, so the label changes
  // within this call.
  EXPECT_TRUE(binding->OnBinding());
  EXPECT_TRUE(SameColor(label->Color(), used->color));
}

}  // namespace
}  // namespace WidgetsTest
