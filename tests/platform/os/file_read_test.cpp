// Bounded reads of regular files only, and checked writes of files a person names.
#include "platform/file_read.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "platform/atomic_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace Orvek::Platform;
using Status = FileReadResult::Status;

// Views the characters of s as bytes without copying them, so s must outlive the span. String
// literals do, and so does the writer thread's local string further down, because WriteAll returns
// before it goes.
std::span<const std::uint8_t> Span(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Every case goes through both overloads, into a string and into a vector, and they must agree on
// status and content. The limit is inclusive: ten bytes pass with a limit of 10 and are refused
// with 9. A link is judged by what it leads to, so one to a file is read and one to a device is
// refused.
TEST(FileReadTest, OnlyRegularFilesWithinTheLimitAreRead) {
  storage_test::TempDir tmp;
  tmp.Write("ten", "0123456789");
  tmp.Write("empty", "");
  fs::create_directories(tmp.path() / "folder");
  ASSERT_EQ(::mkfifo((tmp.path() / "fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", tmp.path() / "zero-link");
  fs::create_symlink(tmp.path() / "ten", tmp.path() / "ten-link");
  const struct {
    const char* name;
    std::size_t limit;
    Status status;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"ten", 10, Status::Ok, "0123456789", ""},
      {"ten-link", 10, Status::Ok, "0123456789", ""},
      {"empty", 0, Status::Ok, "", ""},
      {"ten", 9, Status::TooLarge, "", "10 bytes, more than the limit of 9 bytes"},
      // Opening a FIFO with no writer must not wait for one.
      {"fifo", 10, Status::NotRegular, "", "not a regular file"},
      {"zero-link", 10, Status::NotRegular, "", "not a regular file"},
      {"folder", 10, Status::NotRegular, "", "a folder, not a file"},
      {"missing", 10, Status::Missing, "", "no such file"},
      {"ten/below-a-file", 10, Status::Missing, "", "no such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both buffers start out filled, which shows that a read replaces what was there and that a
    // refused one leaves nothing of it behind.
    std::string text = "left over";
    const FileReadResult r = ReadRegularFile(tmp.path() / c.name, c.limit, text);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(text, c.bytes);
    EXPECT_EQ(r.message, c.message);
    std::vector<std::uint8_t> bytes{1, 2, 3};
    EXPECT_EQ(ReadRegularFile(tmp.path() / c.name, c.limit, bytes).status, c.status);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);
  }
  std::string text;
  // The type decides, not the size: this device never ends, so reading it up to the limit of 1 MiB
  // would have given TooLarge instead.
  EXPECT_EQ(ReadRegularFile("/dev/zero", 1 << 20, text).status, Status::NotRegular);
}

// The child cannot report through gtest, whose failures would stay in its own process, so it
// answers with its exit code: 0 for the expected refusal, 1 for any other result, 3 when it could
// not give up root.
TEST(FileReadTest, AFileItsReaderMayNotOpenIsUnreadable) {
  storage_test::TempDir tmp;
  tmp.Write("locked", "x");
  ::chmod((tmp.path() / "locked").c_str(), 0);
  // Permissions do not bind root: the check runs as an ordinary user in a child.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit, which runs no destructors, so its copy of tmp does not clean
  // up the folder that the parent still uses.
  if (child == 0) {
    // The folder is handed over first so that the ordinary user can enter it; the locked file
    // keeps its owner. The group has to change before the user, because after setuid the process
    // no longer has the right to change its group.
    if (::geteuid() == 0) {
      ::chown(tmp.path().c_str(), 65534, 65534);
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    }
    std::string text;
    const FileReadResult r = ReadRegularFile(tmp.path() / "locked", 10, text);
    ::_exit(r.status == Status::Unreadable && r.message == "Permission denied" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // WEXITSTATUS has a meaning only after a normal exit, so a child ended by a signal has to fail
  // here first.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot become an ordinary user here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// SIGPIPE is ignored because the writer may still be writing when the reading end closes. By
// default the signal would end the whole test program; ignored, it turns into a failed write that
// the thread survives.
TEST(FileReadTest, AStreamIsReadToItsEndOrRefusedPastTheLimit) {
  ::signal(SIGPIPE, SIG_IGN);
  // The lengths cover a stream that ends at once, one within the limit of 100000, and one past it
  // that is also larger than the usual 64 KiB pipe buffer on Linux.
  for (const std::size_t length : {std::size_t{0}, std::size_t{5000}, std::size_t{200000}}) {
    SCOPED_TRACE(length);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Writing needs its own thread: a pipe holds only so much, and a single thread that filled it
    // would block before it ever came to read. Closing the writing end is what gives the reader
    // its end of stream; without it the accepted lengths would never finish.
    std::thread writer([&] {
      const std::string data(length, 'x');
      WriteAll(fds[1], Span(data));
      ::close(fds[1]);
    });
    std::string text;
    const FileReadResult r = ReadDescriptor(fds[0], "standard input", 100000, text);
    // A refused stream is not drained: closing the reading end ends the writer.
    ::close(fds[0]);
    // Joined only after the reading end is closed. With 200000 bytes the writer can be blocked on
    // a full pipe, and joining it earlier would wait for ever.
    writer.join();
    if (length <= 100000) {
      EXPECT_TRUE(r.ok()) << r.message;
      EXPECT_EQ(text.size(), length);
    } else {
      EXPECT_EQ(r.status, Status::TooLarge);
      // 100000 / 1024 is 97.66, shown as 97.7 KiB. Unlike the message for a file, this one gives
      // no actual size, since the length of a stream is not known when it is refused.
      EXPECT_EQ(r.message, "more than the limit of 97.7 KiB");
      EXPECT_TRUE(text.empty());
    }
  }
}

// A whole number of units is written without decimals, so 1536 KiB gives 1.5 MiB but 64 MiB stays
// plain. Passing 1024 is not enough to change the unit: 9000 is still counted in bytes.
TEST(FileReadTest, SizesReadAsAPersonWould) {
  EXPECT_EQ(ReadableSize(1), "1 byte");
  EXPECT_EQ(ReadableSize(9000), "9000 bytes");
  EXPECT_EQ(ReadableSize(std::size_t{64} << 20), "64 MiB");
  EXPECT_EQ(ReadableSize(1536 * 1024), "1.5 MiB");
  EXPECT_EQ(ReadableSize(std::uint64_t{3} << 30), "3 GiB");
}

// A replaced file normally hands its permissions to the new one. Mode 0 is the exception: carried
// over, it would leave saved data that its owner could not read back, so the result is 0600
// instead.
TEST(AtomicFileTest, AFileItsOwnerCouldNotReadIsReplacedByAReadableOne) {
  storage_test::TempDir tmp;
  const auto target = tmp.path() / "statistics";
  tmp.Write("statistics", "old");
  ::chmod(target.c_str(), 0);
  ASSERT_TRUE(WriteFileAtomically(target, Span("new")).ok());
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(OutputFileTest, ReplacesFilesFollowsLinksAndWritesDevicesInPlace) {
  storage_test::TempDir tmp;
  const auto file = tmp.path() / "out.pdf";
  // The old content is longer than the new, so a write that failed to drop the old bytes would
  // show a leftover tail in the comparison.
  tmp.Write("out.pdf", "an old, longer document");
  ::chmod(file.c_str(), 0644);
  ASSERT_TRUE(WriteOutputFile(file, Span("new")).ok());
  EXPECT_EQ(storage_test::ReadFile(file), "new");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

  const auto link = tmp.path() / "link.pdf";
  fs::create_symlink(file, link);
  ASSERT_TRUE(WriteOutputFile(link, Span("through the link")).ok());
  // The write has to land in the file the link leads to. Renaming a new file onto the link's own
  // path would replace the link and leave out.pdf with its old content.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(storage_test::ReadFile(file), "through the link");

  // A new file takes the usual permissions, not the private ones of saved data.
  const mode_t mask = ::umask(022);
  // The umask belongs to the whole process, so it is pinned to 022 for this one write and then put
  // back. The usual 0666 less 022 gives the 0644 expected below, whatever the environment had set.
  ASSERT_TRUE(WriteOutputFile(tmp.path() / "fresh.svg", Span("x")).ok());
  ::umask(mask);
  EXPECT_EQ(fs::status(tmp.path() / "fresh.svg").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

  // A device is written, never replaced by a file of its name.
  ASSERT_TRUE(WriteOutputFile("/dev/null", Span("gone")).ok());
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  // The three entries are out.pdf, link.pdf and fresh.svg, so no write has left a temporary file
  // beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 3);
}

TEST(OutputFileTest, AFailedWriteSaysWhyAndLeavesTheOldFileWhole) {
  storage_test::TempDir tmp;
  // On Linux this device accepts an open and fails each write as if the disk were full, which
  // reaches the write stage without filling a real disk.
  const auto full = WriteOutputFile("/dev/full", Span("x"));
  EXPECT_EQ(full.status, AtomicWriteResult::Status::WriteFailed);
  EXPECT_EQ(full.reason, "No space left on device");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));

  const auto folder = WriteOutputFile(tmp.path(), Span("x"));
  EXPECT_EQ(folder.status, AtomicWriteResult::Status::OpenFailed);
  EXPECT_EQ(folder.reason, "it is a folder");

  const auto missing = WriteOutputFile(tmp.path() / "none/x.pdf", Span("x"));
  EXPECT_EQ(missing.reason, "No such file or directory");

  // A read-only file stays read-only and whole (checked as an ordinary user: root may
  // write anything).
  tmp.Write("readonly.pdf", "protected");
  ::chmod((tmp.path() / "readonly.pdf").c_str(), 0444);
  // Same exit codes as in the unreadable file test. Here the ordinary user is given both the
  // folder and the file, so only the file's mode 0444 stands in the way. Write access to a folder
  // is enough to rename a new file over a read-only one, so the refusal has to come from a check
  // of the target itself.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0) {
      ::chown(tmp.path().c_str(), 65534, 65534);
      ::chown((tmp.path() / "readonly.pdf").c_str(), 65534, 65534);
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    }
    const auto r = WriteOutputFile(tmp.path() / "readonly.pdf", Span("x"));
    ::_exit(r.status == AtomicWriteResult::Status::OpenFailed && r.reason == "Permission denied" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // Code 3 only passes over this check instead of skipping the test, because the steps below do
  // not depend on the child.
  if (WEXITSTATUS(status) != 3) {
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  EXPECT_EQ(storage_test::ReadFile(tmp.path() / "readonly.pdf"), "protected");
  // Removed so that the count at the end of the test sees only keep.pdf and whatever the failed
  // write might have left.
  fs::remove(tmp.path() / "readonly.pdf");

  const auto file = tmp.path() / "keep.pdf";
  tmp.Write("keep.pdf", "old, whole");
  // The hook throws once the new bytes are written but before they take the target's place. The
  // exception passes through to the caller, the old content has to survive, and the temporary has
  // to be gone. The hook is shared by the whole program, so it is cleared straight after.
  SetAtomicWriteHook([](AtomicWriteStage stage, const fs::path&) {
    if (stage == AtomicWriteStage::Written) throw std::runtime_error("disk full");
  });
  EXPECT_THROW(WriteOutputFile(file, Span("new")), std::runtime_error);
  SetAtomicWriteHook({});
  EXPECT_EQ(storage_test::ReadFile(file), "old, whole");
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);
}

}  // namespace
