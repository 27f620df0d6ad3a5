// Renders one menu screen over a stand-in board offscreen and writes a PNG.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "backends/sdl/sdl_host.h"
#include "commands/url_scheme.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "engine/ui_scroll_view.h"
#include "framework/root_view_controller_manager.h"
#include "platform/resource_store.h"
#include "puzzle/logic_grid.h"
#include "puzzle/puzzle_data.h"
#include "puzzle/randomizer_xorshift.h"
#include "screens/theme_button.h"
#include "storage/text_data.h"

using namespace Orvek;
using Orvek::Platform::GameObject;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonValue;

// Arguments are positional, so a later option needs the earlier ones: "Result out.png en 0 1 90"
// scrolls to the end, picks theme 1 and runs 90 frames. Both a short command line and an exception
// end with status 2.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: menus_preview <screen> <out.png> [en|jp] [scroll 0..1] [theme] [frames]\n");
    return 2;
  }
  const std::string screen = argv[1], out = argv[2], lang = argc > 3 ? argv[3] : "en";
  // 1 is the top of the list and 0 its end, so the default leaves a screen as it opens.
  const float scroll = argc > 4 ? std::strtof(argv[4], nullptr) : 1.0f;
  const int theme = argc > 5 ? std::atoi(argv[5]) : 0;
  const int frames = argc > 6 ? std::atoi(argv[6]) : 60;
  // Has to be set before the host is created, since SDL reads it when video starts. The last
  // argument overrides a value already in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Platform::ResourceStore::SetResourceRoot(LOGICGRID_RESOURCES_DIR);
  TextData::SetLanguage(lang);
  // Swallows the screens' sound requests, which would otherwise have no handler.
  Utility::UrlScheme::AddScheme("audio", [](const std::string&, const JsonValue&, Utility::ContextRef) {});

  try {
    Platform::Sdl::HostOptions options;
    // Two thirds of the 1080 x 1920 reference in both directions, so the layout keeps its
    // proportions: 300 canvas units come out as 200 pixels.
    options.width = 720;
    options.height = 1280;
    options.offscreen = true;
    Platform::Sdl::Host host(options);

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Platform::RectTransform>();
    canvas->AddComponent<Platform::Canvas>()->SetReferenceResolution({1080, 1920});
    canvas->AddComponent<Platform::EventSystem>();
    canvas->AddComponent<Platform::InputModule>();
    GameObject* rootObject = GameObject::Create("Root", canvas);
    auto* rt = rootObject->AddComponent<Platform::RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    auto* root = rootObject->AddComponent<RootViewControllerManager>();
    // The palette and the index must be in place before ChangeTheme, and the theme before the
    // first screen is pushed. Zero or less keeps the default look.
    if (theme > 0) {
      auto* themes = GameObject::Create("Themes")->AddComponent<LogicPuzzle::ThemeButton>();
      themes->themeList = LogicPuzzle::ThemeButton::LoadPalette("Data/Themes/Palette");
      themes->theme = theme;
      themes->ChangeTheme();
    }
    host.Frame(1.0f / 60);

    std::ifstream in(PREVIEW_GAME);
    std::stringstream text;
    text << in.rdbuf();
    // The backdrop goes in as a template object, not by name, and gets half a second to finish its
    // transition before the menu covers it.
    root->PushChildViewController(Platform::Templates::FromText(text.str(), "PreviewGame"));
    for (int i = 0; i < 30; ++i) host.Frame(1.0f / 60);

    // "Result6" is a name of this tool only: it selects the six-category board of level 3 and is
    // turned back into "Result" below. Other screens get five categories.
    const int level = screen == "Result6" ? 3 : 2;
    auto board = std::make_shared<LogicPuzzle::LogicGrid>(
        level, LogicPuzzle::PuzzleData(level == 3 ? 6 : 5, 5, LogicPuzzle::RandomizerXorshift(77)));
    // 754 seconds is 12 minutes 34 seconds, which gives each part of the clock its own digits.
    board->UpdateTime(754.0f);
    JsonObject args;
    std::string name = screen;
    if (screen == "Result" || screen == "Result6" || screen == "NewGame") {
      args.Add("grid", JsonValue::Opaque(board));
      if (screen == "Result6") name = "Result";
    } else if (screen == "Hint") {
      // A board may have no hint to give, so the dialog then shows a placeholder.
      auto hint = board->GetHint();
      args.Add("hint", hint ? hint->ToReadableString() : std::string("(no hint)"));
    } else if (screen == "CommonDialog") {
      args.Add("title", TextData::Text("SUCCESS"));
      args.Add("message", TextData::Text("SHOWADEARN"));
    } else if (screen == "HowToPlay") {
      args.Add("moreGame", true);
    }
    root->PushChildViewController(name, args);
    // At 60 frames a second the default is one second. A small count catches the screen in the
    // middle of its transition.
    for (int i = 0; i < frames; ++i) host.Frame(1.0f / 60);
    if (auto* view = root->GetStackTopViewController())
      if (auto* sv = view->Object()->GetComponentInChildren<Platform::ScrollView>()) {
        // Set only after the frames above, when the content has been laid out. The five extra
        // frames let the new position reach the picture. Screens without a scroll view skip this.
        sv->SetVerticalNormalizedPosition(scroll);
        for (int i = 0; i < 5; ++i) host.Frame(1.0f / 60);
      }
    host.SaveScreenshot(out);
    host.Quit();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "menus_preview: %s\n", e.what());
    return 2;
  }
  return 0;
}
