// The game in a browser: the page (web/main.js) calls main once the resources, the
// fonts and the sprites are ready; main sets up the host and the scene and hands the
// frame loop to the browser.
#include <cstdio>
#include <exception>

#include "backends/web/web_host.h"
#include "base/errors.h"
#include "engine/templates.h"
#include "platform/android.h"
#include "platform/resource_store.h"
#include "platform/system_info.h"
#include "screens/build_settings.h"

int main() {
  try {
    Orvek::Platform::ResourceStore::SetResourceRoot("/resources");
    Orvek::Platform::Web::RestoreFiles("/data");
    Orvek::Platform::Android::SetFilesDir("/data");
    if (std::string lang = Orvek::Platform::Web::PreferredLanguage(); !lang.empty())
      Orvek::Platform::SetSystemLanguage(lang);

    // The host lives as long as the page: the browser keeps calling its frames.
    static Orvek::Platform::Web::Host host;
    // No ad network in a browser: no banner, no interstitial, hints without a count.
    auto settings = LogicPuzzle::BuildSettings::Load();
    settings.adServices = LogicPuzzle::BuildSettings::AdServices::Off;
    LogicPuzzle::BuildSettings::SetCurrent(settings);
    LogicPuzzle::BuildSettings::Current().Apply();

    auto root = Orvek::Platform::Templates::Load("Scenes/Main");
    if (!root) throw Orvek::Utility::IOError("the scene 'Scenes/Main' is missing");
    root->Instantiate();
    host.Start();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "logicgrid: %s\n", e.what());
    return 2;
  }
  return 0;
}
