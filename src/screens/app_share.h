#pragma once
// Opens app store pages: the maker's other games, or this game's own page. Both leave
// the game through the platform's URL opener.
#include <string>

namespace LogicPuzzle {

class AppShare {
 public:
  AppShare() = delete;

  // The maker's developer page in the app store: the build setting
  // LOGICGRID_MORE_GAMES_URL, replaceable at run time.
  static std::string moreGamesUrl;

  // This game's own store page, formed on each use from the package name.
  static std::string appUrl();

  static void OpenMoreGame();
  // Nothing in the game calls it yet; kept for a "rate this game" control.
  static void OpenAppPage();
};

}  // namespace LogicPuzzle
