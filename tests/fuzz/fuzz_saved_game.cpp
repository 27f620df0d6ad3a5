// Arbitrary bytes as the saved game, continued by the game's real starting scene run
// headless, as at every start. Whatever the bytes, the game must come up with a whole
// board on screen (a restored one or a new puzzle), within the memory limit the CI run
// gives this target (tests/fuzz/fuzz_saved_game.flags): a record that made the screen
// grow without bound fails the run.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "base/json/json_reader.h"
#include "base/log.h"
#include "engine/headless/headless_engine.h"
#include "engine/templates.h"
#include "framework/root_view_controller_manager.h"
#include "platform/android.h"
#include "platform/resource_store.h"
#include "platform/settings.h"
#include "screens/in_game_view_controller.h"
#include "screens/saved_game.h"
#include "storage/text_data.h"

namespace {

namespace fs = std::filesystem;

fs::path& Folder() {
  static fs::path dir;
  return dir;
}

// The board view holds a line per clue and a cell per pair of items in every sub-grid.
bool WholeBoard(const LogicPuzzle::InGameViewController& game) {
  const auto& board = game.logicGrid;
  if (!board || !game.CEntry || !game.MEntry) return false;
  const Orvek::Platform::GameObject* clues = game.CEntry->Parent();
  const Orvek::Platform::GameObject* outer = game.OuterGrid();
  const int n = board->CountCategory() - 1, m = board->CountItem();
  return clues && outer && static_cast<int>(clues->ChildCount()) == board->CountClue() &&
         static_cast<int>(outer->ChildCount()) == n * n && static_cast<int>(game.MEntry->ChildCount()) >= m * m;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  Folder() = fs::temp_directory_path() / ("fuzz_saved_game_" + std::to_string(::getpid()));
  fs::create_directories(Folder());
  Orvek::Platform::Android::SetFilesDir(Folder().string());
  Orvek::Platform::ResourceStore::SetResourceRoot(LOGICGRID_RESOURCES_DIR);
  Orvek::TextData::SetLanguage("en");
  // Every unusable input says so once; thousands of lines would only slow the run.
  Orvek::Utility::SetLogSink([](Orvek::Utility::LogLevel, const std::string&) {});
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(Folder(), ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::error_code ec;
  fs::remove(Folder() / "continue.bad", ec);
  std::ofstream(Folder() / "continue", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Orvek::Platform::Settings::Reload();
  {
    Orvek::Platform::Headless::HeadlessEngine engine;
    engine.SetScreenSize({1080, 1920});
    if (!engine.LoadRoot("Scenes/Main")) __builtin_trap();
    engine.Steps(3);
    Orvek::RootViewControllerManager* root = Orvek::RootViewControllerManager::instance();
    auto* game = root ? dynamic_cast<LogicPuzzle::InGameViewController*>(root->GetStackViewController(0)) : nullptr;
    if (!game || !WholeBoard(*game)) __builtin_trap();
    // The game it saves on pause is one the next start can read.
    engine.Pause();
    std::ifstream in(Folder() / "continue", std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Orvek::Utility::JsonValue tree = Orvek::Platform::ReadJson(saved);
    if (!tree.IsObject() || !LogicPuzzle::SavedGame::FromRecord(tree.AsObject(), nullptr)) __builtin_trap();
  }
  Orvek::ViewControllerManager::inputModule.Reset();
  Orvek::ViewControllerManager::ForceTransitionInputUnlock();
  return 0;
}
