/*
 * Builds two app store links for the platform's URL opener: a replaceable one for more games, and
 * one rebuilt from the package name on each call.
 */
#include "screens/app_share.h"

#include "engine/services.h"
#include "platform/system_info.h"

#ifndef LOGICGRID_MORE_GAMES_URL
#define LOGICGRID_MORE_GAMES_URL "market://search?q=pub:Orvek"
#endif

namespace LogicPuzzle {

std::string AppShare::moreGamesUrl = LOGICGRID_MORE_GAMES_URL;

std::string AppShare::appUrl() { return "market://details?id=" + Orvek::Platform::PackageName(); }

void AppShare::OpenMoreGame() { Orvek::Platform::Url::Open(moreGamesUrl); }

void AppShare::OpenAppPage() { Orvek::Platform::Url::Open(appUrl()); }

}  // namespace LogicPuzzle
