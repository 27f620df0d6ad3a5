#pragma once
// The game's starting scene with its real templates, run headless at 1080 x 1920: a root
// manager holding the in-game screen, the sound player, the canvas and the event
// dispatcher. Every test starts with an empty private folder (no saved game, no
// settings), English texts and no ad services.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless/headless_engine.h"
#include "engine/ui.h"
#include "framework/root_view_controller_manager.h"
#include "puzzle/logic_grid.h"
#include "screens/build_settings.h"
#include "screens/in_game_view_controller.h"

namespace InGameTest {

using LogicPuzzle::GridPos;
using LogicPuzzle::InGameViewController;
using LogicPuzzle::LogicGrid;
using CellState = LogicPuzzle::LogicGrid::CellState;
using Orvek::Platform::GameObject;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonValue;
using Orvek::Utility::Rgba;

class InGameFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the scene (a new process as far as the game is concerned).
  void Start();
  // Starts and closes the how-to-play page of a first start.
  void StartPlaying();
  // Starts continuing a fresh game of this level (a fixed puzzle).
  void StartLevel(int level);
  void Stop();
  void Settle(int frames = 40) { engine->Steps(frames); }

  // The in-game screen at the bottom of the root's stack.
  InGameViewController* Game() const;
  std::vector<std::string> StackNames() const;
  // The cell object of a board position, found on the current game screen.
  GameObject* Cell(GridPos pos) const;
  // A finger tap on a cell, then one frame.
  bool TapCell(GridPos pos);
  // A tap on an object below the current game screen's root ("Footer/Undo").
  bool TapGame(const std::string& path);
  int Clicks() const;
  // The game's ad setting from now on (the build's, as a test wants it).
  static void UseAds(LogicPuzzle::BuildSettings::AdServices services);
  // The size the smallest item label is drawn at (labels of a group share one), in
  // layout units; Scale() turns layout units into screen pixels.
  float SmallestLabel() const;
  float Scale() const;
  // F1, then frames until the keys dialog shows: its panel, or null when it never does.
  GameObject* OpenKeysDialog();
  // How opaque an object is drawn: the product of the enabled widget groups above it.
  static float DrawnAlpha(const GameObject* o);

  static std::filesystem::path Dir();
  static void WriteContinue(const std::string& bytes);
  static bool ContinueExists();
  static std::string ReadContinue();

  std::unique_ptr<Orvek::Platform::Headless::HeadlessEngine> engine;
  Orvek::RootViewControllerManager* root = nullptr;
};

// The mark image of a cell: whether it shows, its sprite path and colour.
struct Mark {
  bool shown = false;
  std::string sprite;
  Rgba color{};
};
Mark MarkOf(InGameViewController& game, GridPos pos);

}  // namespace InGameTest
