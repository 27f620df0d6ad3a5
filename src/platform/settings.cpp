/*
 * Keeps a sorted map of integers in memory, fills it from the JSON file at the first access and
 * writes it back whole after a change. The key functions lock the store and then call Loaded for
 * the live map; the changing ones pass it to Save while still holding the lock. An unset optional
 * means "not read yet", unlike an empty map, and Reload goes back to that state.
 */
#include "platform/settings.h"

#include <map>
#include <mutex>
#include <optional>

#include "base/json/json_reader.h"
#include "base/log.h"
#include "platform/android.h"
#include "platform/atomic_file.h"

namespace Orvek::Platform::Settings {

namespace {

struct Store {
  std::mutex mutex;
  // The transparent std::less<> lets find and count take a string_view without building a string.
  std::optional<std::map<std::string, std::int32_t, std::less<>>> values;
};
Store& TheStore() {
  static Store s;
  return s;
}

std::string Quote(std::string_view s) {
  std::string out = "\"";
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      static const char* hex = "0123456789abcdef";
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

// The caller must hold the store's mutex, also while it uses the returned reference.
auto& Loaded(Store& s) {
  if (s.values) return *s.values;
  // Created before reading, so a missing or broken file counts as loaded and is not tried again at
  // each access.
  s.values.emplace();
  std::error_code ec;
  const auto path = FilePath();
  if (!std::filesystem::exists(path, ec)) return *s.values;
  try {
    std::string text;
    {
      std::FILE* f = std::fopen(path.c_str(), "rb");
      if (!f) throw std::runtime_error("cannot open the file");
      char buf[4096];
      std::size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
      std::fclose(f);
    }
    const Utility::JsonValue tree = ReadJson(text);
    if (!tree.IsObject()) throw std::runtime_error("not a JSON object");
    for (const auto& [k, v] : tree.AsObject()) {
      // An entry of another type is skipped without rejecting the rest of the file.
      if (!v.IsInteger()) continue;
      const auto i = std::visit(
          [](const auto& x) -> std::int64_t {
            using T = std::decay_t<decltype(x)>;
            // The visitor must compile for every alternative of the variant, hence the fallback of
            // 0. Since bool is an integral type in C++, it is excluded by name.
            if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) return static_cast<std::int64_t>(x);
            return 0;
          },
          v.Raw());
      // A value such as 2147483648 is dropped rather than cut down to 32 bits.
      if (i >= INT32_MIN && i <= INT32_MAX) (*s.values)[k] = static_cast<std::int32_t>(i);
    }
  } catch (const std::exception& e) {
    // Drops whatever was taken in before the error, so a bad file never counts in part.
    s.values->clear();
    Utility::Log::Warning("Settings file {0} ignored: {1}", path.string(), std::string(e.what()));
  }
  return *s.values;
}

bool Save(const std::map<std::string, std::int32_t, std::less<>>& values) {
  std::string text = "{";
  bool first = true;
  for (const auto& [k, v] : values) {
    if (!first) text += ",";
    first = false;
    text += Quote(k) + ":" + std::to_string(v);
  }
  text += "}";
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  try {
    const auto r = WriteFileAtomically(FilePath(), {bytes, text.size()});
    if (r.ok()) return true;
    Utility::Log::Error("Settings not saved: {0}", r.message);
  } catch (const std::exception& e) {
    Utility::Log::Error("Settings not saved: {0}", std::string(e.what()));
  }
  return false;
}

}  // namespace

std::filesystem::path FilePath() { return std::filesystem::path(Android::GetFilesDir()) / "settings.json"; }

std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  auto& values = Loaded(s);
  auto it = values.find(key);
  return it == values.end() ? defaultValue : it->second;
}

bool SetInt(std::string_view key, std::int32_t value) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  auto& values = Loaded(s);
  auto it = values.find(key);
  if (it != values.end() && it->second == value) return true;
  values[std::string(key)] = value;
  return Save(values);
}

bool HasKey(std::string_view key) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  return Loaded(s).count(key) != 0;
}

bool DeleteKey(std::string_view key) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  auto& values = Loaded(s);
  auto it = values.find(key);
  if (it == values.end()) return false;
  values.erase(it);
  // The result tells whether the key existed; a failed write is only logged.
  Save(values);
  return true;
}

void Reload() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  // Changes that Save could not write are lost here.
  s.values.reset();
}

}  // namespace Orvek::Platform::Settings
