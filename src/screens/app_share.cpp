/*
 * Forms store and puzzle-link addresses and passes them to the platform's URL opener, with a
 * compile-time browser check deciding which are offered.
 */
#include "screens/app_share.h"

#include <string_view>

#include "engine/services.h"
#include "platform/system_info.h"

#ifndef LOGICGRID_MORE_GAMES_URL
#define LOGICGRID_MORE_GAMES_URL "market://search?q=pub:Orvek"
#endif

namespace LogicPuzzle {

namespace {
#ifdef __EMSCRIPTEN__
constexpr bool kBrowser = true;
#else
constexpr bool kBrowser = false;
#endif

bool WebAddress(std::string_view url) { return url.starts_with("https://") || url.starts_with("http://"); }
}  // namespace

std::string AppShare::moreGamesUrl = LOGICGRID_MORE_GAMES_URL;
// Only the starting value; replacing it leaves MoreGamesShown unchanged, which tests kBrowser
// itself.
bool AppShare::sharesLinks = kBrowser;

std::string AppShare::appUrl() { return "market://details?id=" + Orvek::Platform::PackageName(); }

// Outside the browser any non-empty address passes, including the market: default.
bool AppShare::MoreGamesShown() { return !moreGamesUrl.empty() && (!kBrowser || WebAddress(moreGamesUrl)); }

void AppShare::OpenMoreGame() { Orvek::Platform::Url::Open(moreGamesUrl); }

void AppShare::OpenAppPage() { Orvek::Platform::Url::Open(appUrl()); }

std::string AppShare::ShareAddress(const std::string& code) { return "share:?code=" + code; }

void AppShare::SharePuzzle(const std::string& code) {
  // ShareAddress would turn an empty code into "share:?code=", so it is stopped here.
  if (!sharesLinks || code.empty()) return;
  Orvek::Platform::Url::Open(ShareAddress(code));
}

}  // namespace LogicPuzzle
