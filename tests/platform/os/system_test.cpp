// System info, the private folder bridge and atomic file replacement.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "base/errors.h"
#include "platform/android.h"
#include "platform/atomic_file.h"
#include "platform/system_info.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace Orvek::Platform;

// Sets environment variables for one scope and restores them after.
class EnvGuard {
 public:
  void Set(const char* name, const char* value) {
    const char* old = ::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvGuard() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(SystemInfoTest, LanguageComesFromTheFirstSetLocaleVariable) {
  const struct {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  } cases[] = {
      {nullptr, nullptr, "ja_JP.UTF-8", "ja"}, {"", "ja_JP", "en_US.UTF-8", "ja"}, {"en_GB", "ja_JP", "ja_JP", "en"},
      {nullptr, nullptr, "C", "en"},           {nullptr, nullptr, nullptr, "en"},  {"POSIX", nullptr, "ja_JP", "en"},
      {nullptr, "fr_FR@euro", nullptr, "fr"},  {"JA", nullptr, nullptr, "ja"},
  };
  SetSystemLanguage("");
  for (const auto& c : cases) {
    EnvGuard env;
    env.Set("LC_ALL", c.lcAll);
    env.Set("LC_MESSAGES", c.lcMessages);
    env.Set("LANG", c.lang);
    EXPECT_EQ(SystemLanguage(), c.expected) << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-");
  }
  EnvGuard env;
  env.Set("LANG", "en_US");
  SetSystemLanguage("JA");
  EXPECT_TRUE(IsSystemLanguageJapanese());
  SetSystemLanguage("");
  EXPECT_FALSE(IsSystemLanguageJapanese());
}

TEST(SystemInfoTest, PackageNameAndScreenHeightCanBeOverridden) {
  EXPECT_EQ(PackageName(), "com.example.logicgrid");
  SetPackageName("org.test.game");
  EXPECT_EQ(PackageName(), "org.test.game");
  SetPackageName("");
  EXPECT_EQ(PackageName(), "com.example.logicgrid");

  const int before = ScreenHeight();
  SetScreenHeight(2400);
  EXPECT_EQ(ScreenHeight(), 2400);
  SetScreenHeight(before);
}

TEST(PrivateFolderTest, OverrideThenEnvironmentThenXdgThenHome) {
  storage_test::TempDir tmp;
  const std::string base = tmp.path().string();
  EnvGuard env;
  env.Set("LOGICGRID_DATA_DIR", nullptr);
  env.Set("XDG_DATA_HOME", nullptr);
  env.Set("HOME", (base + "/home").c_str());

  EXPECT_EQ(Android::GetFilesDir(), base + "/home/.local/share/logicgrid");
  EXPECT_TRUE(fs::is_directory(base + "/home/.local/share/logicgrid")) << "created on demand";
  env.Set("XDG_DATA_HOME", "relative/ignored");
  EXPECT_EQ(Android::GetFilesDir(), base + "/home/.local/share/logicgrid");
  env.Set("XDG_DATA_HOME", (base + "/xdg").c_str());
  EXPECT_EQ(Android::GetFilesDir(), base + "/xdg/logicgrid");
  env.Set("LOGICGRID_DATA_DIR", (base + "/data/").c_str());
  EXPECT_EQ(Android::GetFilesDir(), base + "/data");
  Android::SetFilesDir(base + "/set");
  EXPECT_EQ(Android::GetFilesDir(), base + "/set");
  Android::SetFilesDir("");

  env.Set("LOGICGRID_DATA_DIR", nullptr);
  env.Set("XDG_DATA_HOME", nullptr);
  env.Set("HOME", nullptr);
  EXPECT_THROW(Android::GetFilesDir(), Orvek::Utility::IOError);
  tmp.Write("file", "x");
  Android::SetFilesDir(base + "/file");
  EXPECT_THROW(Android::GetFilesDir(), Orvek::Utility::IOError) << "a file is in the way";
  Android::SetFilesDir("");
}

std::span<const std::uint8_t> Span(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(AtomicFileTest, ReplacesWholeKeepingPermissions) {
  storage_test::TempDir tmp;
  const auto target = tmp.path() / "settings.json";
  ASSERT_TRUE(WriteFileAtomically(target, Span("first, longer text")).ok());
  ::chmod(target.c_str(), 0600);
  ASSERT_TRUE(WriteFileAtomically(target, Span("second")).ok());
  EXPECT_EQ(storage_test::ReadFile(target), "second");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);
}

TEST(AtomicFileTest, FailuresNameTheirStageAndLeaveTheTargetAlone) {
  storage_test::TempDir tmp;
  const auto missing = WriteFileAtomically(tmp.path() / "no/folder/file", Span("x"));
  EXPECT_EQ(missing.status, AtomicWriteResult::Status::OpenFailed);
  EXPECT_NE(missing.message.find("No such file"), std::string::npos) << missing.message;

  fs::create_directories(tmp.path() / "dir/child");
  const auto onFolder = WriteFileAtomically(tmp.path() / "dir", Span("x"));
  EXPECT_EQ(onFolder.status, AtomicWriteResult::Status::RenameFailed);
  EXPECT_TRUE(fs::is_directory(tmp.path() / "dir/child"));

  const auto target = tmp.path() / "f";
  ASSERT_TRUE(WriteFileAtomically(target, Span("old")).ok());
  for (const auto stage : {AtomicWriteStage::TempCreated, AtomicWriteStage::Written}) {
    SetAtomicWriteHook([stage](AtomicWriteStage s, const fs::path&) {
      if (s == stage) throw std::runtime_error("injected");
    });
    EXPECT_THROW(WriteFileAtomically(target, Span("new")), std::runtime_error);
    EXPECT_EQ(storage_test::ReadFile(target), "old");
  }
  SetAtomicWriteHook(nullptr);
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 2) << "dir and f only";
}

}  // namespace
