#pragma once
// Opens app store pages (the maker's other games, this game's own page) and shares a
// link to a puzzle. All leave the game through the platform's URL opener.
#include <string>

namespace LogicPuzzle {

class AppShare {
 public:
  AppShare() = delete;

  // The maker's developer page in the app store: the build setting
  // LOGICGRID_MORE_GAMES_URL, replaceable at run time.
  static std::string moreGamesUrl;
  // Whether the platform can share a link to a puzzle: the browser build can (its page
  // has an address to link to: the Web Share API, else the clipboard); a desktop
  // program has none, and copies the code itself instead. Replaceable (tests).
  static bool sharesLinks;

  // This game's own store page, formed on each use from the package name.
  static std::string appUrl();

  // Whether "More games" leads anywhere: a browser opens only a web address (http or
  // https; the store's market: placeholder opens nothing there).
  static bool MoreGamesShown();
  static void OpenMoreGame();
  // Nothing in the game calls it yet; kept for a "rate this game" control.
  static void OpenAppPage();

  // The address the browser's host takes as "share the page with this query": the page
  // forms <its address>?code=<code> and shares or copies it.
  static std::string ShareAddress(const std::string& code);
  // Shares the link to the puzzle of code; nothing when the platform cannot or the code
  // is empty.
  static void SharePuzzle(const std::string& code);
};

}  // namespace LogicPuzzle
