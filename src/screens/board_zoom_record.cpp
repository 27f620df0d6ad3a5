/*
 * Saves the zoom and scroll of an enlarged board into a JSON object and restores them; a fitted
 * board is not recorded.
 */
#include "screens/board_zoom_record.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "base/json/json_operation.h"
#include "screens/in_game_layout.h"

namespace LogicPuzzle {

using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonOperation;
using Orvek::Utility::JsonValue;

namespace {
// A missing key, a non-number and a value that is not finite as a float all count as absent.
std::optional<float> Number(const JsonObject& o, std::string_view key) {
  const JsonValue* v = o.Find(key);
  if (!v || !v->IsNumber()) return std::nullopt;
  const float f = JsonOperation::objectToFloat(*v, NAN);
  if (!std::isfinite(f)) return std::nullopt;
  return f;
}
}  // namespace

void BoardZoomRecord::AddTo(const InGameLayout& layout, JsonObject& side) {
  // Leaves side untouched, including keys already in it.
  if (layout.Zoom() <= 1) return;
  const Orvek::Platform::Vec2 scroll = layout.BoardScroll();
  side.Set(kZoom, JsonValue(static_cast<double>(layout.Zoom())));
  side.Set(kScrollX, JsonValue(static_cast<double>(scroll.x)));
  side.Set(kScrollY, JsonValue(static_cast<double>(scroll.y)));
}

bool BoardZoomRecord::Apply(InGameLayout& layout, const JsonObject& side) {
  const std::optional<float> zoom = Number(side, kZoom);
  const std::optional<float> x = Number(side, kScrollX);
  const std::optional<float> y = Number(side, kScrollY);
  // All three values are checked before the layout is touched, so a partial record changes
  // nothing.
  if (!zoom || !x || !y || *zoom <= 1) return false;
  layout.RestoreView(*zoom, {*x, *y});
  return true;
}

}  // namespace LogicPuzzle
