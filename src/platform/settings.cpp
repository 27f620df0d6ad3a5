/*
 * Keeps a map of integers in memory, backed by one JSON file. GetInt, SetInt, HasKey and DeleteKey
 * take the store's mutex and reach the map through Loaded, which reads the file on first access. A
 * change goes into the map first, then Save writes the whole map while the lock is still held.
 */
#include "platform/settings.h"

#include <map>
#include <mutex>
#include <optional>

#include "base/json/json_reader.h"
#include "base/log.h"
#include "platform/android.h"
#include "platform/atomic_file.h"
#include "platform/file_read.h"

namespace Orvek::Platform::Settings {

namespace {

struct Store {
  std::mutex mutex;
  // No value means the file has not been read yet; an empty map means it was read and gave
  // nothing. The transparent std::less<> lets find take a string_view without building a string.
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

// Moves an unusable settings file aside (as the saved game is), so that the next change
// writes a fresh private file in its place and the old bytes stay for a look.
void SetAside(const std::filesystem::path& path, const std::string& why) {
  std::filesystem::path bad = path;
  bad += ".bad";
  std::error_code ec;
  std::filesystem::rename(path, bad, ec);
  if (!ec) {
    Utility::Log::Warning("Settings file {0} unusable, kept as {1}: {2}", path.string(), bad.string(), why);
  } else {
    Utility::Log::Warning("Settings file {0} ignored: {1}", path.string(), why);
  }
}

// The caller must hold the mutex, and the reference is good only until Reload resets the store.
auto& Loaded(Store& s) {
  if (s.values) return *s.values;
  // Filled before reading, so a missing or unusable file is tried once and not again on every
  // access.
  s.values.emplace();
  const auto path = FilePath();
  std::string text;
  const FileReadResult read = ReadRegularFile(path, kMaxPrivateFileBytes, text);
  if (read.status == FileReadResult::Status::Missing) return *s.values;
  if (!read.ok()) {
    SetAside(path, read.message);
    return *s.values;
  }
  try {
    const Utility::JsonValue tree = ReadJson(text);
    if (!tree.IsObject()) throw std::runtime_error("not a JSON object");
    for (const auto& [k, v] : tree.AsObject()) {
      // Entries of other kinds are skipped without rejecting the file, but Save writes only the
      // map, so they are gone after the next change.
      if (!v.IsInteger()) continue;
      const auto i = std::visit(
          [](const auto& x) -> std::int64_t {
            using T = std::decay_t<decltype(x)>;
            // bool is an integral type in C++, so it has to be excluded by name. The return type
            // is spelled out because visit needs one type from every alternative.
            if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) return static_cast<std::int64_t>(x);
            return 0;
          },
          v.Raw());
      // Out-of-range numbers are dropped, not truncated: 2147483648 is one past INT32_MAX, so its
      // key stays absent and GetInt answers the default.
      if (i >= INT32_MIN && i <= INT32_MAX) (*s.values)[k] = static_cast<std::int32_t>(i);
    }
  } catch (const std::exception& e) {
    // Drops entries stored before the failure, so a file counts either in full or not at all.
    s.values->clear();
    SetAside(path, e.what());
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
  // The result only says whether the key existed; a failed write shows up in the log alone.
  Save(values);
  return true;
}

void Reload() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.values.reset();
}

}  // namespace Orvek::Platform::Settings
