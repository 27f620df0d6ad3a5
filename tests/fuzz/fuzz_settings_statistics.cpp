// Arbitrary bytes as the settings file and as the statistics file, read as at every
// start. Whatever the bytes, reading ends (no hang, no crash, within the memory limit)
// and what was read survives a save and a second read unchanged: a value read is a
// value kept, never a different number.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/json/json_operation.h"
#include "base/log.h"
#include "platform/android.h"
#include "platform/settings.h"
#include "screens/play_statistics.h"

namespace {

namespace fs = std::filesystem;

fs::path& Folder() {
  static fs::path dir;
  return dir;
}

void Put(const fs::path& file, const std::uint8_t* data, std::size_t size) {
  std::error_code ec;
  fs::remove_all(file, ec);
  fs::remove_all(file.string() + ".bad", ec);
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string Text(const LogicPuzzle::PlayStatistics& stats) {
  return Orvek::Utility::JsonOperation::objectToJson(Orvek::Utility::JsonValue(stats.ToJson()));
}

constexpr const char* kKeys[] = {"MuteOption", "ThemeOption", "HintCount", "LanguageOption", ""};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  Folder() = fs::temp_directory_path() / ("fuzz_settings_statistics_" + std::to_string(::getpid()));
  fs::create_directories(Folder());
  Orvek::Platform::Android::SetFilesDir(Folder().string());
  // Every unusable input says so once; thousands of lines would only slow the run.
  Orvek::Utility::SetLogSink([](Orvek::Utility::LogLevel, const std::string&) {});
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(Folder(), ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace Settings = Orvek::Platform::Settings;
  Put(Settings::FilePath(), data, size);
  Settings::Reload();
  std::int32_t before[std::size(kKeys)];
  bool had[std::size(kKeys)];
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    had[i] = Settings::HasKey(kKeys[i]);
    before[i] = Settings::GetInt(kKeys[i], -12345);
  }
  if (!Settings::SetInt("FuzzWritten", 7)) __builtin_trap();
  Settings::Reload();
  for (std::size_t i = 0; i < std::size(kKeys); ++i)
    if (Settings::HasKey(kKeys[i]) != had[i] || Settings::GetInt(kKeys[i], -12345) != before[i]) __builtin_trap();
  if (Settings::GetInt("FuzzWritten") != 7) __builtin_trap();

  Put(Folder() / LogicPuzzle::PlayStatistics::kFile, data, size);
  const LogicPuzzle::PlayStatistics first = LogicPuzzle::PlayStatistics::Load();
  const std::string text = Text(first);
  if (!first.Save()) __builtin_trap();
  if (Text(LogicPuzzle::PlayStatistics::Load()) != text) __builtin_trap();
  return 0;
}
