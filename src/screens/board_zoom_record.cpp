#include "screens/board_zoom_record.h"

#include <cmath>
#include <exception>
#include <optional>

#include "base/json/json_operation.h"
#include "base/json/json_reader.h"
#include "base/log.h"
#include "screens/in_game_layout.h"
#include "storage/local_file.h"

namespace LogicPuzzle {

using Orvek::LocalFile;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonOperation;
using Orvek::Utility::JsonValue;

namespace {
constexpr std::size_t kMaxBytes = 4096;

std::optional<float> Number(const JsonObject& o, std::string_view key) {
  const JsonValue* v = o.Find(key);
  if (!v || !v->IsNumber()) return std::nullopt;
  const float f = JsonOperation::objectToFloat(*v, NAN);
  if (!std::isfinite(f)) return std::nullopt;
  return f;
}
}  // namespace

void BoardZoomRecord::Save(const InGameLayout& layout, std::string_view savedGame) {
  const Orvek::Platform::Vec2 scroll = layout.BoardScroll();
  const JsonObject record{{"zoom", JsonValue(static_cast<double>(layout.Zoom()))},
                          {"x", JsonValue(static_cast<double>(scroll.x))},
                          {"y", JsonValue(static_cast<double>(scroll.y))}};
  const std::string text = JsonOperation::objectToJson(JsonValue(record));
  try {
    LocalFile::Save(FileFor(savedGame), Orvek::Bytes(text.begin(), text.end()));
  } catch (const std::exception& e) {
    Orvek::Utility::Log::Error("Save IO Error : {0}", std::string(e.what()));
  }
}

bool BoardZoomRecord::Restore(InGameLayout& layout, std::string_view savedGame) {
  const std::string file = FileFor(savedGame);
  if (!LocalFile::Exists(file)) return false;
  const std::optional<Orvek::Bytes> bytes = LocalFile::Load(file, kMaxBytes);
  if (!bytes) return false;
  JsonValue tree;
  try {
    tree = Orvek::Platform::ReadJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  } catch (const std::exception&) {
    return false;  // optional: the board opens fitted
  }
  if (!tree.IsObject()) return false;
  const std::optional<float> zoom = Number(tree.AsObject(), "zoom");
  const std::optional<float> x = Number(tree.AsObject(), "x");
  const std::optional<float> y = Number(tree.AsObject(), "y");
  if (!zoom || !x || !y) return false;
  layout.RestoreView(*zoom, {*x, *y});
  return true;
}

void BoardZoomRecord::SetAside(std::string_view savedGame, bool savedGameExists) {
  const std::string file = FileFor(savedGame);
  if (!LocalFile::Exists(file)) return;
  if (!savedGameExists || !LocalFile::Rename(file, file + ".bad")) LocalFile::Delete(file);
}

}  // namespace LogicPuzzle
