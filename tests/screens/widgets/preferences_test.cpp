/*
 * Exercises the mute and theme controls, the palette data behind the themes, and the links to the
 * store pages. A press, tapped or called directly, reaches the control's handler, which moves its
 * flag or index, stores it in Settings and updates shared state: the master volume for mute, the
 * colour assets for themes. The tests read that state back through images, stored keys and the log
 * of plays. Controls are built inactive and then switched on, because activation is when they read
 * the stored choice. Volume, settings and the store link are static state that outlives a control,
 * so several tests reset them by hand.
 */
#include <cmath>
#include <map>

#include "commands/url_scheme.h"
#include "platform/system_info.h"
#include "screens/app_share.h"
#include "screens/binding_color.h"
#include "screens/mute_button.h"
#include "screens/resident_audio_source.h"
#include "screens/theme_button.h"
#include "widgets_fixture.h"

namespace WidgetsTest {
namespace {

using LogicPuzzle::AppShare;
using LogicPuzzle::MuteButton;
using LogicPuzzle::ResidentAudioSource;
using LogicPuzzle::ThemeButton;
using LogicPuzzle::ThemeEntry;
using Orvek::BindingColor;
using Orvek::BindingColorAsset;
using Orvek::Utility::UrlScheme;

// A sound player with the click, and a control row.
class PreferencesTest : public WidgetsFixture {
 protected:
  void SetUp() override {
    // The base set-up has to come first: it creates the engine stepped below and installs the
    // sound output whose log the tests read.
    WidgetsFixture::SetUp();
    auto* player = GameObject::Create("Sound")->AddComponent<ResidentAudioSource>();
    LogicPuzzle::ClipEntry click;
    click.name = "click";
    click.value.asset = Clip("Sounds/click");
    player->clipEntries = {click};
    // A frame passes here so that tests can send "audio:click" straight away, without stepping the
    // engine themselves.
    engine->Step();
  }
};

// ---------------------------------------------------------------- mute

class MuteTest : public PreferencesTest {
 protected:
  MuteButton* MakeMute() {
    GameObject* o = Widget("Mute", canvas, {80, 80});
    auto* image = o->AddComponent<Image>();
    auto* control = o->AddComponent<Button>();
    // Fields first, then switched on, as a template copy is.
    o->SetActive(false);
    auto* mute = o->AddComponent<MuteButton>();
    mute->buttonImage = Ref<Image>(image);
    mute->muteOnImage.asset = SpriteAt("Sprites/icon_sound_off");
    mute->muteOffImage.asset = SpriteAt("Sprites/icon_sound_on");
    // The handler is bound by its name as text, so renaming OnMute breaks the tap at run time and
    // not at compile time.
    control->onClick.calls.push_back({Ref<Component>(mute), "OnMute", {}});
    // Activation applies the stored choice at once. Callers check isMute, the sprite and the
    // volume right after this returns, with no step between.
    o->SetActive(true);
    return mute;
  }
  static std::string Shown(MuteButton* m) { return m->buttonImage->GetSprite()->path; }
};

TEST_F(MuteTest, MutingSilencesEverySoundAndSurvivesARestart) {
  MuteButton* mute = MakeMute();
  EXPECT_FALSE(mute->isMute);
  EXPECT_EQ(Shown(mute), "Sprites/icon_sound_on");
  // The default must stay out of the store, so that a missing key keeps meaning "never chosen".
  EXPECT_FALSE(Settings::HasKey("MuteOption")) << "reading the choice stores nothing";

  mute->OnMute();
  EXPECT_TRUE(mute->isMute);
  EXPECT_EQ(Shown(mute), "Sprites/icon_sound_off");
  EXPECT_EQ(Sound::MasterVolume(), 0.0f);
  // The fallback of -1 differs from both stored values, 0 and 1, so a missing key cannot pass for
  // either of them.
  EXPECT_EQ(Settings::GetInt("MuteOption", -1), 1);
  UrlScheme::Open("audio:click");
  // The control's own click sounds at the volume before the change; later ones are silent.
  ASSERT_EQ(sound->plays.size(), 2u);
  EXPECT_EQ(sound->plays[0].master, 1.0f);
  EXPECT_EQ(sound->plays[1].master, 0.0f);

  // A restart: the volume starts loud again until the control reads its setting.
  GameObject::Destroy(mute->Object());
  // The old widget has to be gone before another "Mute" is made, since the tap further down finds
  // its target by the path Canvas/Mute.
  engine->Step();
  Restart();
  // Restart only reloads the settings, while the master volume is still 0 from the first control.
  // Without this reset the volume check below would pass even if the new control did nothing.
  Sound::SetMasterVolume(1);
  MuteButton* again = MakeMute();
  EXPECT_TRUE(again->isMute);
  EXPECT_EQ(Shown(again), "Sprites/icon_sound_off");
  EXPECT_EQ(Sound::MasterVolume(), 0.0f);

  engine->Step();
  ASSERT_TRUE(engine->Tap("Canvas/Mute"));
  EXPECT_FALSE(again->isMute);
  EXPECT_EQ(Sound::MasterVolume(), 1.0f);
  // Unmuting writes 0 and keeps the key, so from now on the choice counts as made.
  EXPECT_EQ(Settings::GetInt("MuteOption", -1), 0);
  EXPECT_EQ(Shown(again), "Sprites/icon_sound_on");
}

// ---------------------------------------------------------------- themes

class ThemeTest : public PreferencesTest {
 protected:
  // The theme list and the bound widgets hold these same two objects. That sharing is what lets a
  // press on the control reach widgets it has no pointer to.
  std::shared_ptr<BindingColorAsset> background = std::make_shared<BindingColorAsset>();
  std::shared_ptr<BindingColorAsset> text = std::make_shared<BindingColorAsset>();
  // Position is the theme number in both lists: backgrounds[1] and texts[1] belong together. A
  // theme added to one needs a partner in the other.
  const std::vector<Rgba> backgrounds{{1, 1, 1, 1}, {0.1f, 0.1f, 0.1f, 1}, {0, 0, 0, 1}};
  const std::vector<Rgba> texts{{0.1f, 0.1f, 0.2f, 1}, {0.9f, 0.9f, 0.9f, 1}, {1, 1, 0, 1}};

  ThemeButton* MakeTheme(std::vector<ThemeEntry> list) {
    GameObject* o = Widget("Theme", canvas, {80, 80});
    o->AddComponent<Image>();
    o->SetActive(false);
    auto* button = o->AddComponent<ThemeButton>();
    // The list must be in place before the object is switched on, because the stored index is
    // checked against it and applied during activation.
    button->themeList = std::move(list);
    auto* control = o->AddComponent<Button>();
    control->onClick.calls.push_back({Ref<Component>(button), "OnTheme", {}});
    o->SetActive(true);
    return button;
  }
  // One entry stands for one colour asset and holds its colour in each theme, so two entries of
  // three colours make three themes, not two.
  std::vector<ThemeEntry> ThreeThemes() {
    ThemeEntry bg, tx;
    bg.bindColor.asset = background;
    bg.color = backgrounds;
    tx.bindColor.asset = text;
    tx.color = texts;
    return {bg, tx};
  }
  // A widget coloured by an asset.
  Graphic* Bound(const char* name, GameObject* parent, std::shared_ptr<BindingColorAsset> asset) {
    GameObject* o = Widget(name, parent, {10, 10});
    auto* g = o->AddComponent<Image>();
    // The image keeps its initial white until the binding runs, so callers step the engine before
    // expecting the asset's colour.
    o->AddComponent<BindingColor>()->color.asset = std::move(asset);
    return g;
  }
};

TEST_F(ThemeTest, EachPressSelectsTheNextThemeRecoloursEveryBindingAndStoresIt) {
  Graphic* panel = Bound("Panel", canvas, background);
  Graphic* label = Bound("Label", canvas, text);
  GameObject* hidden = Widget("Hidden", canvas, {10, 10});
  Graphic* hiddenLabel = Bound("Label", hidden, text);
  // Switched off before the first step, so this binding never gets to copy. Its label is still
  // white at the end, which differs from texts[0] and shows that not even the first copy took
  // place.
  hidden->SetActive(false);
  ThemeButton* theme = MakeTheme(ThreeThemes());
  engine->Step();
  EXPECT_TRUE(SameColor(panel->Color(), backgrounds[0]));
  // With the binding disabled after its first copy, the new colours seen in the loop must be
  // brought by the press itself.
  EXPECT_FALSE(panel->GetComponent<BindingColor>()->Enabled()) << "bindings copy once";

  // The index starts at 0 and wraps after the last theme: 0 to 1, 1 to 2, then 2 back to 0.
  const int expected[] = {1, 2, 0};
  for (int next : expected) {
    SCOPED_TRACE(next);
    ASSERT_TRUE(engine->Tap("Canvas/Theme"));
    EXPECT_EQ(theme->theme, next);
    EXPECT_EQ(Settings::GetInt("ThemeOption", -1), next);
    EXPECT_TRUE(SameColor(background->color, backgrounds[next]));
    EXPECT_TRUE(SameColor(panel->Color(), backgrounds[next]));
    EXPECT_TRUE(SameColor(label->Color(), texts[next]));
  }
  EXPECT_EQ(sound->plays.size(), 3u) << "every press clicks";
  // Inactive objects keep their colour until they copy again on their own.
  EXPECT_TRUE(SameColor(hiddenLabel->Color(), Rgba{1, 1, 1, 1}));
}

TEST_F(ThemeTest, TheStoredThemeIsAppliedWhenTheControlIsEnabled) {
  struct Case {
    int stored;
    int applied;
  };
  // An index beyond the themes (a later version with fewer) falls back to the first.
  for (Case c : {Case{2, 2}, Case{1, 1}, Case{3, 0}, Case{-4, 0}}) {
    SCOPED_TRACE(c.stored);
    Settings::SetInt("ThemeOption", c.stored);
    Restart();
    Graphic* label = Bound("Label", canvas, text);
    engine->Step();
    // The label is already bound and has copied its colour by now, and no step follows, so
    // activating the control must recolour existing widgets by itself.
    ThemeButton* theme = MakeTheme(ThreeThemes());
    EXPECT_EQ(theme->theme, c.applied);
    EXPECT_TRUE(SameColor(label->Color(), texts[c.applied]));
    theme->OnTheme();
    EXPECT_EQ(theme->theme, (c.applied + 1) % 3);
    GameObject::Destroy(theme->Object());
    GameObject::Destroy(label->Object());
    engine->Step();
  }
}

TEST_F(ThemeTest, AControlWithoutThemesIgnoresPresses) {
  ThemeEntry empty;
  empty.bindColor.asset = background;
  // Two ways to have no themes: no entries at all, and an entry whose colour list is empty. Either
  // way there is no next index to move to.
  for (auto list : {std::vector<ThemeEntry>{}, std::vector<ThemeEntry>{empty}}) {
    ThemeButton* theme = MakeTheme(list);
    engine->Step();
    ASSERT_TRUE(engine->Tap("Canvas/Theme"));
    EXPECT_EQ(theme->theme, 0);
    GameObject::Destroy(theme->Object());
    engine->Step();
  }
  // An ignored press leaves no trace: no click is heard and no index is stored.
  EXPECT_TRUE(sound->plays.empty());
  EXPECT_FALSE(Settings::HasKey("ThemeOption"));
}

// ---------------------------------------------------------------- the game's palette

const char* const kRoles[] = {"Background", "Panel",      "GridLine",   "Cell",          "CellAlternate",
                              "Text",       "SubtleText", "MatchMark",  "ExclusionMark", "AutoExclusionMark",
                              "Accent",     "Button",     "ButtonText", "Highlight",     "Warning"};

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted. The
// weights add up to 1, so white gives 1 and black 0. Channels are expected in 0 to 1, and alpha
// plays no part.
double Luminance(Rgba c) {
  auto lin = [](float v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
// The swap puts the lighter colour on top, so the order of the arguments does not matter. White on
// black gives 1.05 / 0.05 = 21, and equal colours give 1, the lowest possible result.
double Contrast(Rgba a, Rgba b) {
  double x = Luminance(a), y = Luminance(b);
  if (x < y) std::swap(x, y);
  return (x + 0.05) / (y + 0.05);
}

TEST_F(WidgetsFixture, ThePaletteGivesEveryRoleOneReadableColourPerTheme) {
  const auto entries = ThemeButton::LoadPalette("Data/Themes/Palette");
  EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
  std::map<std::string, const ThemeEntry*> byRole;
  // Keys are paths without their folder: "Data/Themes/Text" becomes "Text". The map points into
  // entries, which therefore must stay unchanged while the map is in use.
  for (const auto& e : entries) byRole[e.bindColor->path.substr(std::string("Data/Themes/").size())] = &e;
  for (const char* role : kRoles) {
    SCOPED_TRACE(role);
    ASSERT_EQ(byRole.count(role), 1u);
    // Checked with ASSERT because the contrast loop below indexes the colours 0 to 2 without
    // looking at the size.
    ASSERT_EQ(byRole[role]->color.size(), 3u);
    // The asset as authored is the first theme, so screens look right before any control runs.
    EXPECT_TRUE(SameColor(byRole[role]->bindColor->color, byRole[role]->color[0]));
  }
  // Catches what the map hides: an entry for an unlisted role, or a second entry for a listed one,
  // which would simply overwrite the first under the same key.
  ASSERT_EQ(entries.size(), std::size(kRoles));

  // Text needs 4.5:1 against what it sits on, marks and lines 3:1 (the high-contrast
  // theme 7:1 and 4.5:1).
  struct Pair {
    const char* fore;
    const char* back;
    bool text;
  };
  const Pair pairs[] = {
      {"Text", "Background", true},
      {"Text", "Panel", true},
      {"Text", "Cell", true},
      {"Text", "CellAlternate", true},
      {"Text", "Highlight", true},
      {"SubtleText", "Background", true},
      {"SubtleText", "Panel", true},
      {"ButtonText", "Button", true},
      {"MatchMark", "Cell", false},
      {"MatchMark", "CellAlternate", false},
      {"MatchMark", "Highlight", false},
      {"ExclusionMark", "Cell", false},
      {"ExclusionMark", "CellAlternate", false},
      {"ExclusionMark", "Highlight", false},
      {"Warning", "Cell", false},
      {"Warning", "Panel", false},
      {"AutoExclusionMark", "Cell", false},
      {"AutoExclusionMark", "CellAlternate", false},
      {"GridLine", "Cell", false},
      {"GridLine", "Background", false},
      {"Accent", "Background", false},
      {"Accent", "Panel", false},
      {"Button", "Background", false},
  };
  for (std::size_t theme = 0; theme < 3; ++theme) {
    // The palette's order matters here: the third colour of each role is held to the stricter
    // limits.
    const bool high = theme == 2;
    for (const Pair& p : pairs) {
      SCOPED_TRACE(std::string(p.fore) + " on " + p.back + " in theme " + std::to_string(theme));
      const double need = p.text ? (high ? 7.0 : 4.5) : (high ? 4.5 : 3.0);
      EXPECT_GE(Contrast(byRole[p.fore]->color[theme], byRole[p.back]->color[theme]), need);
    }
  }
}

TEST_F(PreferencesTest, AControlNamingThePaletteDrivesTheSharedColourAssets) {
  auto t = Templates::FromText(R"({"name": "Menu", "components": [{"type": "RectTransform"}],
    "children": [
      {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "TextLabel"},
        {"type": "BindingColor", "color": "Data/Themes/Text"}]},
      {"name": "Theme", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "ThemeButton", "palette": "Data/Themes/Palette"},
        {"type": "Button", "onClick": [{"target": "Theme#ThemeButton", "method": "OnTheme"}]}]}]})",
                               "menu.json");
  GameObject* menu = t->Instantiate(canvas);
  auto* theme = menu->Find("Theme")->GetComponent<ThemeButton>();
  // Themes are counted by colours per entry, while themeList holds one entry per role, hence 3
  // here and the number of roles on the next line.
  ASSERT_EQ(theme->ThemeCount(), 3u);
  ASSERT_EQ(theme->themeList.size(), std::size(kRoles));
  engine->Step();
  ASSERT_TRUE(engine->Tap("Canvas/Menu/Theme"));
  // The expected colour is taken from the palette's own list at index 1, the theme reached by one
  // tap from 0. The asset's current colour would be no independent proof, as the tap has just
  // changed it.
  const auto dark = ThemeButton::LoadPalette("Data/Themes/Palette");
  Rgba darkText{};
  for (const auto& e : dark)
    if (e.bindColor->path == "Data/Themes/Text") darkText = e.color[1];
  EXPECT_TRUE(SameColor(menu->Find("Title")->GetComponent<TextLabel>()->Color(), darkText));
  // Loading by path must hand back the shared asset with its changed colour, so that a screen
  // opened later starts in the chosen theme.
  EXPECT_TRUE(SameColor(BindingColorAsset::Load("Data/Themes/Text")->color, darkText));
}

// ---------------------------------------------------------------- store pages

TEST_F(WidgetsFixture, StoreLinksOpenTheDeveloperPageAndTheGamesOwnPage) {
  // The link is a static that other tests would see changed, so it is kept here and put back at
  // the end. The checks in between are all EXPECT, which lets the test run on to that point after
  // a failure.
  const std::string saved = AppShare::moreGamesUrl;
  EXPECT_FALSE(saved.empty());
  SetPackageName("com.example.zebra");
  EXPECT_EQ(AppShare::appUrl(), "market://details?id=com.example.zebra");
  AppShare::OpenAppPage();
  SetPackageName("org.example.other");  // formed on each use
  AppShare::OpenAppPage();
  AppShare::moreGamesUrl = "market://dev?id=42";
  AppShare::OpenMoreGame();
  EXPECT_EQ(engine->OpenedUrls(),
            (std::vector<std::string>{"market://details?id=com.example.zebra", "market://details?id=org.example.other",
                                      "market://dev?id=42"}));
  AppShare::moreGamesUrl = saved;
  SetPackageName("");
}

}  // namespace
}  // namespace WidgetsTest
