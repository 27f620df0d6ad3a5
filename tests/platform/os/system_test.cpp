// System info, the private folder bridge and atomic file replacement.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
  // Remembers the old value as a copy before changing it, since setenv may invalidate the pointer
  // from getenv. A null value removes the variable, and nullopt records that it was not set.
  void Set(const char* name, const char* value) {
    const char* old = ::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // Restores in reverse, so that for a name set more than once the value from before the guard is
  // written last. In the private folder test LOGICGRID_DATA_DIR is removed, set and removed again:
  // the destructor puts back base/data, then unsets it, then restores the original.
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
  // LC_ALL is asked before LC_MESSAGES and LANG, and the first one set decides alone: POSIX means
  // English even though LANG names Japanese. Only the language part counts, in lower case, so
  // fr_FR@euro gives fr and JA gives ja.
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
    // One guard per case, so each case starts from the real environment again.
    EnvGuard env;
    env.Set("LC_ALL", c.lcAll);
    env.Set("LC_MESSAGES", c.lcMessages);
    env.Set("LANG", c.lang);
    EXPECT_EQ(SystemLanguage(), c.expected) << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-");
  }
  EnvGuard env;
  env.Set("LANG", "en_US");
  // The override wins over LANG, and its upper case makes no difference.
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

  // The height is kept for the whole program, so the earlier value is saved here and put back at
  // the end.
  const int before = ScreenHeight();
  SetScreenHeight(2400);
  EXPECT_EQ(ScreenHeight(), 2400);
  SetScreenHeight(before);
}

// The sources are added from the weakest to the strongest while the weaker ones stay set, so each
// step shows that the new one takes precedence.
TEST(PrivateFolderTest, OverrideThenEnvironmentThenXdgThenHome) {
  storage_test::TempDir tmp;
  const std::string base = tmp.path().string();
  EnvGuard env;
  env.Set("LOGICGRID_DATA_DIR", nullptr);
  env.Set("XDG_DATA_HOME", nullptr);
  env.Set("HOME", (base + "/home").c_str());

  EXPECT_EQ(Android::GetFilesDir(), base + "/home/.local/share/logicgrid");
  EXPECT_TRUE(fs::is_directory(base + "/home/.local/share/logicgrid")) << "created on demand";
  // A relative XDG_DATA_HOME is passed over, as the XDG rules ask, and HOME still decides.
  env.Set("XDG_DATA_HOME", "relative/ignored");
  EXPECT_EQ(Android::GetFilesDir(), base + "/home/.local/share/logicgrid");
  env.Set("XDG_DATA_HOME", (base + "/xdg").c_str());
  EXPECT_EQ(Android::GetFilesDir(), base + "/xdg/logicgrid");
  // This folder is used as given, without logicgrid added below it; only the trailing slash is
  // dropped.
  env.Set("LOGICGRID_DATA_DIR", (base + "/data/").c_str());
  EXPECT_EQ(Android::GetFilesDir(), base + "/data");
  Android::SetFilesDir(base + "/set");
  EXPECT_EQ(Android::GetFilesDir(), base + "/set");
  Android::SetFilesDir("");

  env.Set("LOGICGRID_DATA_DIR", nullptr);
  env.Set("XDG_DATA_HOME", nullptr);
  env.Set("HOME", nullptr);
  // With none of the sources set there is nowhere to save, and that is an exception rather than a
  // guess such as the current folder.
  EXPECT_THROW(Android::GetFilesDir(), Orvek::Utility::IOError);
  tmp.Write("file", "x");
  // Setting the folder does not fail by itself; GetFilesDir is what finds or creates it, so the
  // error appears there.
  Android::SetFilesDir(base + "/file");
  EXPECT_THROW(Android::GetFilesDir(), Orvek::Utility::IOError) << "a file is in the way";
  Android::SetFilesDir("");
}

// The span borrows the characters; the literals passed in this file live as long as the program.
std::span<const std::uint8_t> Span(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Atomic replacement puts a new file in the old one's place, so the mode has to be carried over on
// purpose. A first write gives 0600, and after the change to 0640 the second write keeps 0640.
TEST(AtomicFileTest, NewFilesArePrivateAndReplacedOnesKeepTheirPermissions) {
  storage_test::TempDir tmp;
  const auto target = tmp.path() / "settings.json";
  ASSERT_TRUE(WriteFileAtomically(target, Span("first, longer text")).ok());
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  ::chmod(target.c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomically(target, Span("second")).ok());
  EXPECT_EQ(storage_test::ReadFile(target), "second");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);
}

TEST(PrivateFolderTest, AFolderItCreatesIsTheUsersOnly) {
  storage_test::TempDir tmp;
  Android::SetFilesDir((tmp.path() / "new/private").string());
  const fs::path dir = Android::GetFilesDir();
  EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
  // One that exists already is the user's choice and stays as it is.
  fs::create_directories(tmp.path() / "chosen");
  fs::permissions(tmp.path() / "chosen", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  Android::SetFilesDir((tmp.path() / "chosen").string());
  // Called for its effect, since this is the step that could have changed the folder's
  // permissions.
  Android::GetFilesDir();
  EXPECT_EQ(fs::status(tmp.path() / "chosen").permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  Android::SetFilesDir("");
}

TEST(AtomicFileTest, TemporariesOfWritersThatAreGoneAreRemoved) {
  storage_test::TempDir tmp;
  // A process id that is surely free: a child that has ended and been reaped.
  const pid_t dead = ::fork();
  ASSERT_GE(dead, 0);
  if (dead == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
  const std::string d = std::to_string(dead), me = std::to_string(::getpid());
  const std::string mark = ".logicgrid-tmp-";
  // A temporary is named after its target, then the mark, the writer's process id, a dash and a
  // number. Only the first two names qualify: the others have a live writer, no mark, no proper
  // number, no target name before the mark, another program's mark, or lie too deep.
  for (const std::string& name : std::vector<std::string>{
           "continue" + mark + d + "-0", "sub/stats.json" + mark + d + "-12", "continue" + mark + me + "-3",
           "continue", "notes" + mark + d + "-x", "notes" + mark + d, mark + d + "-1",
           // Another program's temporaries look alike but are not this game's to remove.
           "notes.tmp-" + d + "-1", "a/b/c/deep" + mark + d + "-1"})
    tmp.Write(name, "x");
  // The name fits a dead writer's temporary, but links are left alone; the check below uses
  // symlink_status so that it sees the link itself.
  fs::create_symlink(tmp.path() / "continue", tmp.path() / ("link" + mark + d + "-2"));

  EXPECT_EQ(RemoveStaleTemporaries(tmp.path()), 2u);
  EXPECT_FALSE(fs::exists(tmp.path() / ("continue" + mark + d + "-0")));
  EXPECT_FALSE(fs::exists(tmp.path() / ("sub/stats.json" + mark + d + "-12")));
  // A live writer's temporary, other names, links and folders below the saves' depth stay.
  for (const std::string& name :
       std::vector<std::string>{"continue" + mark + me + "-3", "continue", "notes" + mark + d + "-x",
                                "notes" + mark + d, mark + d + "-1", "link" + mark + d + "-2", "notes.tmp-" + d + "-1",
                                "a/b/c/deep" + mark + d + "-1"})
    EXPECT_TRUE(fs::exists(fs::symlink_status(tmp.path() / name))) << name;
  // A folder that does not exist counts as nothing to remove, not as an error.
  EXPECT_EQ(RemoveStaleTemporaries(tmp.path() / "missing"), 0u);
}

TEST(AtomicFileTest, FailuresNameTheirStageAndLeaveTheTargetAlone) {
  storage_test::TempDir tmp;
  // Missing parent folders are not created, so already the temporary file cannot be opened.
  const auto missing = WriteFileAtomically(tmp.path() / "no/folder/file", Span("x"));
  EXPECT_EQ(missing.status, AtomicWriteResult::Status::OpenFailed);
  EXPECT_NE(missing.message.find("No such file"), std::string::npos) << missing.message;

  fs::create_directories(tmp.path() / "dir/child");
  // The folder in the way is noticed only at the last step, when the finished temporary cannot be
  // renamed over it. Its content has to stay.
  const auto onFolder = WriteFileAtomically(tmp.path() / "dir", Span("x"));
  EXPECT_EQ(onFolder.status, AtomicWriteResult::Status::RenameFailed);
  EXPECT_TRUE(fs::is_directory(tmp.path() / "dir/child"));

  const auto target = tmp.path() / "f";
  ASSERT_TRUE(WriteFileAtomically(target, Span("old")).ok());
  // Both stages come before the rename, so a failure at either one must leave the old content in
  // place.
  for (const auto stage : {AtomicWriteStage::TempCreated, AtomicWriteStage::Written}) {
    SetAtomicWriteHook([stage](AtomicWriteStage s, const fs::path&) {
      if (s == stage) throw std::runtime_error("injected");
    });
    EXPECT_THROW(WriteFileAtomically(target, Span("new")), std::runtime_error);
    EXPECT_EQ(storage_test::ReadFile(target), "old");
  }
  SetAtomicWriteHook(nullptr);
  // Counts the temporaries of the failed rename and of both injected failures too: none may
  // remain.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 2) << "dir and f only";
}

}  // namespace
