#pragma once
// The board's zoom and scroll position kept with the saved game, in a small side file
// beside it ("continue.view" beside "continue"), so the saved game's own record keeps
// its keys. The side file is optional: a missing or unreadable one leaves the board
// fitted, and when the saved game itself cannot be used its side file is set aside
// with it ("<name>.bad").
//
// Stateless; main thread (it reads and writes the private folder).
#include <string>
#include <string_view>

namespace LogicPuzzle {

class InGameLayout;

class BoardZoomRecord {
 public:
  BoardZoomRecord() = delete;

  // The side file of a saved game.
  static std::string FileFor(std::string_view savedGame) { return std::string(savedGame) + ".view"; }
  // Writes the layout's zoom and scroll; a failure is logged, never thrown.
  static void Save(const InGameLayout& layout, std::string_view savedGame);
  // Gives the layout the kept zoom and scroll; false (the layout untouched) when there
  // is no usable side file.
  static bool Restore(InGameLayout& layout, std::string_view savedGame);
  // The saved game was not used: its side file goes aside with it, or away when there
  // is no saved game at all.
  static void SetAside(std::string_view savedGame, bool savedGameExists);
};

}  // namespace LogicPuzzle
