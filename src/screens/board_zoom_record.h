#pragma once
// The board's zoom and scroll position kept with the saved game, as three values of the
// saved game's side file (SavedGame::SideFile), so the saved game's own record keeps
// its keys. They are optional: missing or unusable ones leave the board fitted; the
// side file is set aside with the saved game by SavedGame.
//
// Stateless; main thread.
#include "base/json/json_value.h"

namespace LogicPuzzle {

class InGameLayout;

class BoardZoomRecord {
 public:
  BoardZoomRecord() = delete;

  // The side file's keys.
  static constexpr const char* kZoom = "zoom";
  static constexpr const char* kScrollX = "zoomX";
  static constexpr const char* kScrollY = "zoomY";

  // Adds the layout's zoom and scroll to a side record; a fitted board adds nothing.
  static void AddTo(const InGameLayout& layout, Orvek::Utility::JsonObject& side);
  // Gives the layout the zoom and scroll of a side record; false (the layout untouched)
  // when it holds none that can be used.
  static bool Apply(InGameLayout& layout, const Orvek::Utility::JsonObject& side);
};

}  // namespace LogicPuzzle
