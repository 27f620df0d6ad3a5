/*
 * Checks a store of integer settings that keeps its values in memory and in one file of the
 * private folder. The fixture directs that folder to a temporary one and calls Reload, after which
 * the next access reads the file again. The tests use the same step to tell saved values from
 * remembered ones, or to bring in a file they wrote themselves. Folder, settings and write hook
 * are shared by the whole program, so each test's changes are undone when it ends.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "base/log.h"
#include "platform/android.h"
#include "platform/atomic_file.h"
#include "platform/settings.h"

using namespace Orvek::Platform;
namespace fs = std::filesystem;

namespace {

// Gives an empty string when the file cannot be opened, so a comparison with known content also
// shows that the file is there.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run side by side apart, and clearing the folder
    // first removes what an earlier run with the same id may have left.
    dir_ = fs::temp_directory_path() / ("settings_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Android::SetFilesDir(dir_.string());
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
  // The quotes and the line break in this key have to be escaped in the JSON file for the key to
  // survive the Reload.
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
  SetAtomicWriteHook([](AtomicWriteStage stage, const fs::path&) {
    if (stage == AtomicWriteStage::Written) throw std::runtime_error("disk full");
  });
  Orvek::Utility::CapturingLogSink log;
  EXPECT_FALSE(Settings::SetInt("MuteOption", 0));
  // After the failed save memory and disk differ: GetInt answers 0 while the file still holds 1.
  EXPECT_EQ(Settings::GetInt("MuteOption"), 0) << "the value is kept in memory";
  EXPECT_EQ(ReadAll(Settings::FilePath()), before);
  EXPECT_EQ(log.Texts().size(), 1u);
  // No temporary file is left behind.
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(SettingsTest, UnreadableFileCountsAsEmptyAndIsReplaced) {
  // The first text is no JSON and the second is JSON but no object. The third parses, yet holds a
  // string where a number belongs and a number too large for a 32-bit int, so each key falls back
  // to the default its caller gave.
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

TEST_F(SettingsTest, AFileThatCannotBeUsedIsKeptAsideAndAFreshOneWritten) {
  const fs::path bad = Settings::FilePath().string() + ".bad";
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::string reason;
  } cases[] = {
      // A FIFO would block a plain open for ever; a link to /dev/zero never ends.
      {"fifo", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }, "not a regular file"},
      {"endless", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
      {"folder", [](const fs::path& p) { fs::create_directories(p); }, "a folder, not a file"},
      {"huge", [](const fs::path& p) {
         std::ofstream(p) << "{}";
         // The stream above closes with its own statement, so the file is complete before it grows
         // to 1048577 bytes. It starts as valid JSON, which leaves its size as the ground for
         // refusal.
         fs::resize_file(p, (1 << 20) + 1);
       },
       "1048577 bytes, more than the limit of 1 MiB"},
      {"not json", [](const fs::path& p) { std::ofstream(p) << "{ not json"; }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // remove_all, because the folder case leaves a folder under this name.
    fs::remove_all(bad);
    c.make(Settings::FilePath());
    Settings::Reload();
    // Set up after Reload and still in time for the message, since the file is read only at the
    // first GetInt.
    Orvek::Utility::CapturingLogSink log;
    EXPECT_EQ(Settings::GetInt("ThemeOption", 4), 4);
    ASSERT_EQ(log.Texts().size(), 1u);
    const std::string line = log.Texts()[0];
    EXPECT_NE(line.find("kept as " + bad.string()), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    // symlink_status looks at the entry itself, so for the link case it is the link that has
    // moved, not the device behind it.
    EXPECT_TRUE(fs::exists(fs::symlink_status(bad)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Settings::FilePath())));
    ASSERT_TRUE(Settings::SetInt("ThemeOption", 1));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Settings::FilePath())));
    EXPECT_EQ(fs::status(Settings::FilePath()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    Settings::Reload();
    EXPECT_EQ(Settings::GetInt("ThemeOption", 4), 1);
    // The next case creates its own entry here, and mkfifo or create_symlink would fail if the
    // path were taken.
    fs::remove(Settings::FilePath());
  }
}

