#pragma once
// Stored settings: string keys to integers, kept in one small JSON file
// ("settings.json") in the private files folder. Read on first use; every change
// rewrites the file atomically, so a crash leaves the old file or the new one whole.
// A file that cannot be used (not a regular file, over 1 MiB, unreadable, not a JSON
// object) counts as empty: it is moved aside as "settings.json.bad" with one warning,
// and the next change writes a fresh private file. Main thread; the lock only guards against misuse.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Orvek::Platform::Settings {

std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
// Writes the file when the value changed. False when the write failed (the value is
// kept in memory and the failure logged).
bool SetInt(std::string_view key, std::int32_t value);
bool HasKey(std::string_view key);
bool DeleteKey(std::string_view key);

// The file the settings live in.
std::filesystem::path FilePath();
// Forgets what was read, so the next access reads the file again (tests, or after the
// private folder changed).
void Reload();

}  // namespace Orvek::Platform::Settings
