#pragma once
// Ad services for the desktop, where there is no ad network: every ad loads at once
// and shows as a clearly labelled full-screen placeholder with a visible countdown.
// When the countdown ends the placeholder closes; a rewarded ad then reports the
// reward, an interstitial reports closed, and a video placement reports finished.
// The banner is a labelled strip at the top or bottom of the screen.
//
// The views are widgets on root canvases of their own whose sort order puts them
// above the game, created in the current scene when an ad shows and destroyed when it
// closes; the full-screen view takes every tap, so the game beneath cannot be touched
// meanwhile. Every report reaches the game through the main-thread queue.
//
// Main thread only (the views are scene objects).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads.h"

namespace Orvek::Platform::Ads {

struct PlaceholderOptions {
  // Real seconds the full-screen placeholder stays up (the time scale does not apply).
  float countdownSeconds = 5;
  // The text of a text-table id; unset shows the id itself. Ids asked for:
  // "ADPLACEHOLDER" (the label), "ADPLACEHOLDERCOUNT" (the countdown, "{0}" the
  // seconds left), "ADPLACEHOLDERBANNER" (the banner strip).
  std::function<std::string(std::string_view id)> text;
  // Above every canvas of the game.
  int sortOrder = 30000;
};

// Names of the views' root objects, for tools and tests.
inline constexpr const char* kPlaceholderViewName = "AdPlaceholder";
inline constexpr const char* kPlaceholderBannerName = "AdPlaceholderBanner";

std::shared_ptr<IAdService> MakePlaceholderAdService(PlaceholderOptions options = {});
// Every placement is ready whenever no placeholder is showing.
std::shared_ptr<IVideoAdService> MakePlaceholderVideoAdService(PlaceholderOptions options = {});

}  // namespace Orvek::Platform::Ads
