#pragma once
// The settings of a build, read from the resource "Data/build" (a JSON object): the
// add-hint unlock count, the ad unit ids, the video-ad game id, the developer page,
// the package name and which ad services the build uses. Ad unit ids and game ids are
// public identifiers; no keys belong in this file.
//
// Members (all optional; absent ones keep the defaults below):
//   "addHintUnlockCount"  positive integer
//   "bannerAdUnitId", "interstitialAdUnitId", "rewardedAdUnitId", "videoAdsGameId",
//   "moreGamesUrl", "packageName"  strings
//   "adServices"  "off" (no ads at all: no banner, no interstitial and no hint
//                 allowance, so hints are free), "placeholder" (labelled stand-ins)
//                 or "none" (the ad flow runs, but nothing ever loads)
//
// Process-wide, main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/json_value.h"

namespace LogicPuzzle {

struct BuildSettings {
  enum class AdServices { Off, None, Placeholder };

  std::int32_t addHintUnlockCount = 7;
  std::string bannerAdUnitId;
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  std::string videoAdsGameId;
  std::string moreGamesUrl;
  std::string packageName;
  AdServices adServices = AdServices::Off;

  // Whether the game shows ads and limits hints at all ("none" and "placeholder").
  bool AdsEnabled() const noexcept { return adServices != AdServices::Off; }
  // "off", "none" or "placeholder"; nullopt for any other name.
  static std::optional<AdServices> AdServicesNamed(std::string_view name);

  // Raises ArgumentError for a member of the wrong kind or an unknown ad service name,
  // ArgumentOutOfRangeError for an unlock count below 1; the parameter name is the member's.
  static BuildSettings FromJson(const Orvek::Utility::JsonValue& json);
  // The settings in a resource. A missing, unreadable or rejected file gives the
  // defaults (ads off) and logs an error.
  static BuildSettings Load(std::string_view resourcePath = "Data/build");

  // Loaded from "Data/build" on first use, unless SetCurrent came first.
  static const BuildSettings& Current();
  static void SetCurrent(BuildSettings settings);
  // Forgets the current settings, so the next Current reads the file again (tests).
  static void Reset();

  // Puts the settings to work: the package name and developer page (when given) and
  // the ad services. The placeholder services take their texts from the text table.
  void Apply() const;
};

}  // namespace LogicPuzzle
