// One game per private folder, and a crashed game never leaves the lock behind.
#include "platform/folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace {

using Orvek::Platform::FolderLock;

// The lock lives as long as the object Acquire returns; null means refusal, with the reason in
// error. A second try is refused even within one process, which POSIX record locks, owned by the
// process as a whole, would not do.
TEST(FolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  storage_test::TempDir tmp;
  std::string error;
  auto first = FolderLock::Acquire(tmp.path(), error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(FolderLock::Acquire(tmp.path(), error), nullptr);
  EXPECT_EQ(error, "another game is using the data folder " + tmp.path().string());
  first.reset();
  EXPECT_NE(FolderLock::Acquire(tmp.path(), error), nullptr) << error;
}

TEST(FolderLockTest, AKilledHolderLeavesNoLockBehind) {
  storage_test::TempDir tmp;
  // The child writes its byte only after Acquire has returned, so the parent's own attempt cannot
  // come before the lock is held.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string error;
    auto lock = FolderLock::Acquire(tmp.path(), error);
    const char ok = lock ? 'y' : 'n';
    if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
    ::pause();  // holds the lock until killed
    ::_exit(0);
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  std::string error;
  EXPECT_EQ(FolderLock::Acquire(tmp.path(), error), nullptr) << "held by another process";
  ::kill(child, SIGKILL);
  // Reaping the child makes sure that it is gone and its descriptors are closed before the folder
  // is tried again.
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  EXPECT_NE(FolderLock::Acquire(tmp.path(), error), nullptr) << error;
  ::close(ready[0]);
  ::close(ready[1]);
}

// Opening a FIFO for reading or writing alone normally waits for the other end, so a plain open of
// this lock file could hang the start of the game.
TEST(FolderLockTest, ALockFileThatIsNotAFileIsAnErrorNotAHang) {
  storage_test::TempDir tmp;
  ASSERT_EQ(::mkfifo((tmp.path() / FolderLock::kLockFile).c_str(), 0600), 0);
  std::string error;
  EXPECT_EQ(FolderLock::Acquire(tmp.path(), error), nullptr);
  EXPECT_EQ(error, "cannot lock the data folder " + tmp.path().string() + ": " +
                       (tmp.path() / FolderLock::kLockFile).string() + " is not a regular file");
  EXPECT_EQ(FolderLock::Acquire(tmp.path() / "missing", error), nullptr);
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

}  // namespace
