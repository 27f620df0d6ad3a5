#pragma once
// The game's real menu templates over a stand-in game screen, driven frame by frame in a
// headless 1080 x 1920 scene with a root manager. One journal records, in order, the
// sounds played through the "audio" scheme, the results the stand-in game receives and
// what the stand-in does; the stand-in notes whether the sender was still open or already
// closing when its result arrived.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/headless/headless_engine.h"
#include "engine/ui.h"
#include "framework/root_view_controller_manager.h"
#include "framework/tween_view_controller.h"
#include "puzzle/logic_grid.h"

namespace MenusTest {

using Orvek::ViewArgs;
using Orvek::ViewController;
using Orvek::Platform::GameObject;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonValue;

std::vector<std::string>& Journal();

// Stands in for the game screen: accepts the game's five results and, like the game,
// swaps itself for a fresh game on "Restart". Its "Cell" control closes an open hint
// dialog through the root's back handling, as the game's cells do.
class StandInGame : public Orvek::TweenViewController {
 public:
  bool openHint = false;
  bool OnResult(ViewController* from, const JsonValue& value) override;
  BackResult OnBack() override;
  void OnCell();
};

class MenusFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Pushes a screen over the game and plays its transition out.
  ViewController* Open(const std::string& name, ViewArgs args = std::nullopt);
  void Settle() { engine->Steps(40); }
  void Back() {
    engine->PressKey(27);
    Settle();
  }
  // A tap on an object of the top screen, by its path below the screen's root.
  bool TapOn(const std::string& path);
  std::vector<std::string> Take();
  std::vector<std::string> StackNames() const;
  StandInGame* Game() const;

  // A solved-looking board of the given level: a generated puzzle, fixed seed.
  static std::shared_ptr<LogicPuzzle::LogicGrid> Board(int level, int categories, int items);

  std::unique_ptr<Orvek::Platform::Headless::HeadlessEngine> engine;
  GameObject* canvas = nullptr;
  Orvek::RootViewControllerManager* root = nullptr;
  Orvek::Utility::CapturingLogSink log;
};

}  // namespace MenusTest
