// The game: loads the starting scene and runs it in a window, or offscreen for a fixed
// number of frames or an automation script.
#include <SDL.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "backends/sdl/sdl_host.h"
#include "base/errors.h"
#include "base/log.h"
#include "command_line.h"
#include "engine/templates.h"
#include "platform/android.h"
#include "platform/folder_lock.h"
#include "platform/resource_store.h"
#include "platform/system_info.h"
#include "screens/build_settings.h"
#include "script.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Orvek::Utility::IOError("cannot open '" + path + "'");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace LogicGridGame;
  CLI::App app{"Logic-grid puzzles: read the clues and mark which items belong together."};
  app.name("logicgrid");
  app.set_version_flag("--version", std::string("logicgrid ") + LOGICGRID_VERSION);
  std::string ads, lang, dataDir, window = "540x960", resources, screenshot, scriptPath, scene = "Scenes/Main", font;
  int frames = -1;
  app.add_option("--lang", lang, "Text language: en or jp (default: the system's)")
      ->type_name("en|jp")
      ->check(OneOf({"en", "jp"}));
  app.add_option("--data-dir", dataDir, "Folder for the saved game and settings")->type_name("DIR");
  app.add_option("--window", window, "Window size (offscreen: the image size); default 540x960")
      ->type_name("WxH")
      ->check(WindowSizeValue());
  app.add_option("--resources", resources, "Resource folder (default: the installed one)")
      ->type_name("DIR")
      ->check(ExistingFolder());
  auto* framesOption = app.add_option("--frames", frames, "Run N frames offscreen, then stop")
                           ->type_name("N")
                           ->check(WholeNumber(0, 10'000'000));
  app.add_option("--screenshot", screenshot, "With --frames: write the last frame as PNG")->type_name("FILE");
  app.add_option("--script", scriptPath, "Run an automation script offscreen")
      ->type_name("FILE")
      ->check(ExistingFile())
      ->excludes(framesOption);
  bool show = false;
  app.add_flag("--show", show, "With --frames or --script: run them in a window on the display, not offscreen");
  app.add_option("--scene", scene, "Starting scene (a resource path); default Scenes/Main")->type_name("PATH");
  app.add_option("--font", font, "Font file to draw with")->type_name("FILE")->check(ExistingFile());
  app.add_option("--ads", ads, "Ad services: off, none or placeholder (default: the build's setting)")
      ->type_name("MODE")
      ->check(OneOf({"off", "none", "placeholder"}));
  if (auto stop = ParseCommandLine(app, argc, argv)) return *stop;
  const WindowSize size = *ParseWindowSize(window);
  if (!screenshot.empty() && frames < 0) {
    std::fprintf(stderr, "logicgrid: --screenshot needs --frames N (see --help)\n");
    return kExitUsage;
  }
  if (show && frames < 0 && scriptPath.empty()) {
    std::fprintf(stderr, "logicgrid: --show needs --frames N or --script FILE (see --help)\n");
    return kExitUsage;
  }
  std::vector<ScriptCommand> script;
  try {
    if (!scriptPath.empty()) script = ParseScript(ReadFile(scriptPath));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "logicgrid: --script %s: %s\n", scriptPath.c_str(), e.what());
    return kExitUsage;
  }

  try {
    if (!resources.empty()) Orvek::Platform::ResourceStore::SetResourceRoot(resources);
    // The private folder is made (0700) where it is first asked for.
    if (!dataDir.empty()) Orvek::Platform::Android::SetFilesDir(dataDir);
    // One game per private folder: a second would overwrite the first's saves unseen.
    // Held until main returns; the system drops it however the game ends.
    std::string lockError;
    const auto folderLock = Orvek::Platform::FolderLock::Acquire(Orvek::Platform::Android::GetFilesDir(), lockError);
    if (!folderLock) {
      std::fprintf(stderr, "logicgrid: %s\n", lockError.c_str());
      return kExitFailure;
    }
    if (!lang.empty()) {
      Orvek::Platform::SetSystemLanguage(lang == "jp" ? "ja" : "en");
    } else if (std::string preferred = Orvek::Platform::Sdl::PreferredLanguage(); !preferred.empty()) {
      Orvek::Platform::SetSystemLanguage(preferred);
    }

    // Frames and scripts run offscreen unless asked to show (a window's own behaviour,
    // such as what it remembers, is only there to test with a window).
    const bool offscreen = (frames >= 0 || !scriptPath.empty()) && !show;
    Orvek::Platform::Sdl::SetAppIdentity(LOGICGRID_APP_ID, "Logic Grid");
#if defined(__unix__)
    // The X input method's compose table (half a megabyte of text parsed into a tree,
    // some 4 of the display's 10 ms of set-up) serves only typed text, which the game
    // never takes: its keys arrive as key presses. None is read unless the player names
    // one, and the setting is gone before anything the game starts (a browser) inherits it.
    const bool noCompose = !offscreen && !std::getenv("XCOMPOSEFILE");
    if (noCompose) setenv("XCOMPOSEFILE", "/dev/null", 1);
#endif
    // Video stays started from here on: the display check alone would close the
    // connection to the display, which the window then makes again (the display's
    // set-up twice at every start). SDL_Quit ends it.
    if (!offscreen) SDL_InitSubSystem(SDL_INIT_VIDEO);
#if defined(__unix__)
    if (noCompose) unsetenv("XCOMPOSEFILE");
#endif
    if (!offscreen && !Orvek::Platform::Sdl::DisplayAvailable()) {
      std::fprintf(stderr, "%s",
                   show ? "logicgrid: no display to open a window on. Without --show it runs offscreen.\n"
                        : "logicgrid: no display to open a window on. To run offscreen, use e.g. "
                          "--frames 60 --screenshot shot.png, or --script FILE.\n");
      return kExitFailure;
    }
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");

    Orvek::Platform::Sdl::HostOptions options;
    options.width = size.width;
    options.height = size.height;
    options.offscreen = offscreen;
    options.fontPath = font;
    // A window of no asked-for size comes back as the player left it.
    options.rememberWindow = app.count("--window") == 0;
    options.iconPath = "Sprites/app_icon";
    Orvek::Platform::Sdl::Host host(options);
    // Package name, developer page and the ad services this build (or --ads) uses.
    if (!ads.empty()) {
      LogicPuzzle::BuildSettings settings = LogicPuzzle::BuildSettings::Current();
      settings.adServices = *LogicPuzzle::BuildSettings::AdServicesNamed(ads);
      LogicPuzzle::BuildSettings::SetCurrent(std::move(settings));
    }
    LogicPuzzle::BuildSettings::Current().Apply();

    auto root = Orvek::Platform::Templates::Load(scene);
    if (!root)
      throw Orvek::Utility::IOError("the scene '" + scene + "' was not found under " +
                                    Orvek::Platform::ResourceStore::ResourceRoot().string());
    root->Instantiate();

    if (!scriptPath.empty()) {
      RunScript(host, script);
    } else if (frames >= 0) {
      for (int i = 0; i < frames; ++i) host.Frame(kFrameSeconds);
      if (!screenshot.empty()) host.SaveScreenshot(screenshot);
    } else {
      host.Run();
    }
    if (!host.QuitRequested()) host.Quit();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "logicgrid: %s\n", e.what());
    return kExitFailure;
  }
  SDL_Quit();
  return 0;
}
