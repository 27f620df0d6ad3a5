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
#include "engine/templates.h"
#include "platform/android.h"
#include "platform/resource_store.h"
#include "platform/system_info.h"
#include "screens/build_settings.h"
#include "script.h"

namespace {

bool ParseWindowSize(const std::string& text, int& w, int& h) {
  char x = 0;
  std::istringstream in(text);
  return (in >> w >> x >> h) && (x == 'x' || x == 'X') && in.peek() == EOF && w >= 64 && h >= 64 && w <= 8192 &&
         h <= 8192;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Orvek::Utility::IOError("cannot open '" + path + "'");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"logicgrid: logic-grid puzzles"};
  app.set_version_flag("--version", std::string("logicgrid ") + LOGICGRID_VERSION);
  std::string ads, lang, dataDir, window = "540x960", resources, screenshot, scriptPath, scene = "Scenes/Main", font;
  int frames = -1;
  app.add_option("--lang", lang, "Text language")->check(CLI::IsMember({"en", "jp"}));
  app.add_option("--data-dir", dataDir, "Folder for the saved game and settings");
  app.add_option("--window", window, "Window size WxH (offscreen: the image size)");
  app.add_option("--resources", resources, "Resource folder")->check(CLI::ExistingDirectory);
  app.add_option("--frames", frames, "Run N frames offscreen, then stop")->check(CLI::NonNegativeNumber);
  app.add_option("--screenshot", screenshot, "With --frames: write the last frame as PNG");
  app.add_option("--script", scriptPath, "Run an automation script offscreen");
  app.add_option("--scene", scene, "Starting scene (a resource path)");
  app.add_option("--font", font, "Font file to draw with");
  app.add_option("--ads", ads, "Ad services: off, none or placeholder (default: the build's setting)")
      ->check(CLI::IsMember({"off", "none", "placeholder"}));
  CLI11_PARSE(app, argc, argv);

  try {
    int w = 0, h = 0;
    if (!ParseWindowSize(window, w, h)) throw std::invalid_argument("--window wants WxH, e.g. 540x960");
    if (!screenshot.empty() && frames < 0) throw std::invalid_argument("--screenshot needs --frames N");
    std::vector<LogicGridGame::ScriptCommand> script;
    if (!scriptPath.empty()) script = LogicGridGame::ParseScript(ReadFile(scriptPath));

    if (!resources.empty()) Orvek::Platform::ResourceStore::SetResourceRoot(resources);
    if (!dataDir.empty()) {
      std::filesystem::create_directories(dataDir);
      Orvek::Platform::Android::SetFilesDir(dataDir);
    }
    if (!lang.empty()) {
      Orvek::Platform::SetSystemLanguage(lang == "jp" ? "ja" : "en");
    } else if (std::string preferred = Orvek::Platform::Sdl::PreferredLanguage(); !preferred.empty()) {
      Orvek::Platform::SetSystemLanguage(preferred);
    }

    const bool offscreen = frames >= 0 || !scriptPath.empty();
    if (!offscreen && !Orvek::Platform::Sdl::DisplayAvailable()) {
      std::fprintf(stderr,
                   "logicgrid: no display to open a window on. To run offscreen, use e.g. "
                   "--frames 60 --screenshot shot.png, or --script FILE.\n");
      return 2;
    }
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");

    Orvek::Platform::Sdl::HostOptions options;
    options.width = w;
    options.height = h;
    options.offscreen = offscreen;
    options.fontPath = font;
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
      LogicGridGame::RunScript(host, script);
    } else if (frames >= 0) {
      for (int i = 0; i < frames; ++i) host.Frame(LogicGridGame::kFrameSeconds);
      if (!screenshot.empty()) host.SaveScreenshot(screenshot);
    } else {
      host.Run();
    }
    if (!host.QuitRequested()) host.Quit();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "logicgrid: %s\n", e.what());
    return 2;
  }
  SDL_Quit();
  return 0;
}
