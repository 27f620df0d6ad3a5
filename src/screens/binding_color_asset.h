#pragma once
// A shared colour: one asset per named colour role ("Data/Themes/Background"), copied
// into widgets by BindingColor and rewritten at run time by the theme control.
//
// Ownership: loaded assets are cached by resource path for the life of the process, so
// every template field naming the same path shares one object and a colour written to
// it reaches every binding that reads it.
//
// Stored form: a JSON resource {"color": "#RRGGBB"} (also "#RRGGBBAA", or an array of
// 3 or 4 numbers from 0 to 1).
#include <memory>
#include <optional>
#include <string_view>

#include "base/json/json_value.h"
#include "engine/fields.h"

namespace Orvek {

struct BindingColorAsset : Platform::AssetBase {
  Utility::Rgba color{1, 1, 1, 1};

  // The cached asset of a resource path, loading it on first use. Null when there is no
  // such resource or it holds no valid colour (logged as a warning).
  static std::shared_ptr<BindingColorAsset> Load(std::string_view path);
  // Forgets every loaded asset (tests); objects already handed out stay valid.
  static void ClearCache();
};

// "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a]; nullopt for anything else
// (components outside 0..1 included).
std::optional<Utility::Rgba> ParseColor(const Utility::JsonValue& value);

}  // namespace Orvek
