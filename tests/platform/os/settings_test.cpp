/*
 * Checks that integer settings survive a reload, that a failed save leaves the old file intact,
 * and that a damaged file falls back to defaults. Settings keeps its values in memory, so the
 * tests call Reload to make it read the file again. The files folder, the write hook and the
 * cached values are shared by the process, and the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/log.h"
#include "platform/android.h"
#include "platform/atomic_file.h"
#include "platform/settings.h"

using namespace Orvek::Platform;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("settings_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Android::SetFilesDir(dir_.string());
    // Has to follow the folder change, or values cached by an earlier test would remain.
    Settings::Reload();
  }
  void TearDown() override {
    SetAtomicWriteHook({});
    Android::SetFilesDir("");
    Settings::Reload();
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

}  // namespace

TEST_F(SettingsTest, DefaultsPersistenceAndDeletion) {
  EXPECT_EQ(Settings::GetInt("HintCount", 10), 10);
  EXPECT_FALSE(fs::exists(Settings::FilePath())) << "reading never writes";
  EXPECT_TRUE(Settings::SetInt("HintCount", 3));
  // The quotes and the newline in the key must survive being written and read back.
  EXPECT_TRUE(Settings::SetInt("Odd \"key\"\n", -7));
  Settings::Reload();
  EXPECT_EQ(Settings::GetInt("HintCount", 10), 3);
  EXPECT_EQ(Settings::GetInt("Odd \"key\"\n"), -7);
  EXPECT_TRUE(Settings::DeleteKey("HintCount"));
  Settings::Reload();
  EXPECT_FALSE(Settings::HasKey("HintCount"));
  EXPECT_EQ(Settings::GetInt("HintCount", 10), 10);
}

TEST_F(SettingsTest, FailedWriteKeepsTheOldFileWhole) {
  ASSERT_TRUE(Settings::SetInt("MuteOption", 1));
  const std::string before = ReadAll(Settings::FilePath());
  // Throws once the temporary file is written but before it replaces the target.
  SetAtomicWriteHook([](AtomicWriteStage stage, const fs::path&) {
    if (stage == AtomicWriteStage::Written) throw std::runtime_error("disk full");
  });
  Orvek::Utility::CapturingLogSink log;
  EXPECT_FALSE(Settings::SetInt("MuteOption", 0));
  EXPECT_EQ(Settings::GetInt("MuteOption"), 0) << "the value is kept in memory";
  EXPECT_EQ(ReadAll(Settings::FilePath()), before);
  EXPECT_EQ(log.Texts().size(), 1u);
  // No temporary file is left behind.
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(SettingsTest, UnreadableFileCountsAsEmptyAndIsReplaced) {
  // Malformed text, a wrong top-level type, and an object whose values are a string and a number
  // too large for 32 bits.
  for (const char* bad : {"{ not json", "[1, 2]", "{\"ThemeOption\": \"x\", \"HintCount\": 99999999999}"}) {
    SCOPED_TRACE(bad);
    std::ofstream(Settings::FilePath(), std::ios::binary) << bad;
    Settings::Reload();
    Orvek::Utility::CapturingLogSink log;
    EXPECT_EQ(Settings::GetInt("ThemeOption", 0), 0);
    EXPECT_EQ(Settings::GetInt("HintCount", 10), 10);
  }
  EXPECT_TRUE(Settings::SetInt("ThemeOption", 2));
  Settings::Reload();
  EXPECT_EQ(Settings::GetInt("ThemeOption", 0), 2);
}
