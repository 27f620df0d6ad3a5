/*
 * Loads colour assets from JSON resources and shares one object per path. Load looks in the cache,
 * then reads the text, parses its "color" member through ParseColor and stores the result.
 * Failures return null and are not cached, so a later call reads the resource again.
 */
#include "screens/binding_color_asset.h"

#include <map>
#include <string>

#include "base/json/json_reader.h"
#include "base/log.h"
#include "platform/resource_store.h"

namespace Orvek {

using Utility::JsonValue;
using Utility::Rgba;

namespace {

// Held inside a function so that it is constructed on first use, even during static
// initialisation.
std::map<std::string, std::shared_ptr<BindingColorAsset>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<BindingColorAsset>, std::less<>> cache;
  return cache;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Rgba> ParseHex(std::string_view s) {
  // The length is tested before s[0] is read, and both lengths are odd, so every digit after the #
  // has a partner.
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
  float part[4] = {0, 0, 0, 1};
  for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // Each pair becomes one channel: "#FF8000" gives 1, about 0.502 and 0, with alpha left at 1.
    part[k] = float(hi * 16 + lo) / 255.0f;
  }
  return Rgba{part[0], part[1], part[2], part[3]};
}

std::optional<float> Unit(const JsonValue& v) {
  double d;
  if (auto p = v.TryGet<double>())
    d = *p;
  else if (auto q = v.TryGet<std::int64_t>())
    d = double(*q);
  else
    return std::nullopt;
  // Written as a negated range test so that NaN is rejected too.
  if (!(d >= 0.0 && d <= 1.0)) return std::nullopt;
  return float(d);
}

}  // namespace

// Accepts a hex string or an array of three or four numbers from 0 to 1. An array such as [255, 0,
// 0] is refused, not scaled.
std::optional<Rgba> ParseColor(const JsonValue& value) {
  if (value.IsString()) return ParseHex(value.AsString());
  if (!value.IsArray()) return std::nullopt;
  const auto& a = value.AsArray();
  if (a.Count() != 3 && a.Count() != 4) return std::nullopt;
  float part[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i < a.Count(); ++i) {
    auto u = Unit(a[i]);
    if (!u) return std::nullopt;
    part[i] = *u;
  }
  return Rgba{part[0], part[1], part[2], part[3]};
}

std::shared_ptr<BindingColorAsset> BindingColorAsset::Load(std::string_view path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;

  auto text = Platform::ResourceStore::LoadText(path, {".json"});
  if (!text) return nullptr;
  std::optional<Rgba> color;
  try {
    JsonValue tree = Platform::ReadJson(*text);
    // A tree that is not an object, or has no "color", leaves color empty and ends in the second
    // warning below.
    if (tree.IsObject())
      if (const JsonValue* c = tree.AsObject().Find("color")) color = ParseColor(*c);
  } catch (const std::exception& e) {
    Utility::Log::Warning("Colour asset {0}: {1}", std::string(path), std::string(e.what()));
    return nullptr;
  }
  if (!color) {
    Utility::Log::Warning("Colour asset {0} has no valid \"color\"", std::string(path));
    return nullptr;
  }
  auto asset = std::make_shared<BindingColorAsset>();
  asset->path = std::string(path);
  asset->color = *color;
  cache.emplace(std::string(path), asset);
  return asset;
}

// Holders of a loaded asset keep their object; the next Load of that path creates a separate one.
void BindingColorAsset::ClearCache() { Cache().clear(); }

// The initialiser registers the loader during static initialisation, so assets of this type can be
// loaded by path; the bool only gives it a place to run.
static const bool kColorAssetKind = [] {
  Platform::AssetKinds::Register(
      typeid(BindingColorAsset), "BindingColorAsset",
      [](const std::string& p) -> std::shared_ptr<Platform::AssetBase> { return BindingColorAsset::Load(p); });
  return true;
}();

}  // namespace Orvek
