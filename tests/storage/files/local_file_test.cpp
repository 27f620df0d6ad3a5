/*
 * Exercises LocalFile against a real temporary folder, checking return codes, thrown errors, log
 * texts and the bytes left on disk together. A global environment points the platform at that
 * folder before the first test, and each test names its files under a subfolder of its own. Tests
 * of interrupted saves install a process-wide hook that runs inside the atomic write, after the
 * new bytes are written and before the rename. The asynchronous tests follow a fixed order: start
 * the operation, wait for the worker tasks, then run the post queue, since callbacks run only in
 * that last step.
 */
#include "storage/local_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/errors.h"
#include "base/log.h"
#include "platform/android.h"
#include "platform/atomic_file.h"
#include "platform/tasks.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Orvek::Bytes;
using Orvek::LocalFile;
using Mode = Orvek::LocalFile::FileOpenMode;
using Orvek::Utility::CapturingLogSink;
using Orvek::Utility::LogLevel;

// The base path is cached for the life of the process, so the whole program shares one
// private folder; every test works under its own subfolder.
storage_test::TempDir& PrivateDir() {
  // Built on first use, so it exists whenever the environment or a test asks for it, whatever the
  // order of static initialisation.
  static storage_test::TempDir dir;
  return dir;
}

class PrivateFolderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { Orvek::Platform::Android::SetFilesDir(PrivateDir().path().string()); }
};
// Registered during static initialisation, before the tests run. GoogleTest owns the object and
// deletes it, so nothing here may do so.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PrivateFolderEnvironment);

// A bare literal ends at its first zero byte here; data holding zeros must be passed as a
// std::string with an explicit length.
Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }
std::string S(const Bytes& b) { return std::string(b.begin(), b.end()); }

class LocalFileTest : public ::testing::Test {
 protected:
  // The hook is global and some tests capture their locals in it by reference, so it must not
  // outlive the test, even one that stopped at a failed ASSERT.
  void TearDown() override { Orvek::Platform::SetAtomicWriteHook(nullptr); }
  // A name unique to the running test.
  static std::string Name(std::string_view leaf) {
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/" + std::string(leaf);
  }
  // Goes to the folder directly instead of through LocalFile, so the disk can be prepared and
  // inspected independently of the code under test.
  static fs::path Path(const std::string& name) { return PrivateDir().path() / name; }
  // Lists the whole folder, so a leftover temporary shows up as an extra entry. Sorted because
  // directory iteration has no set order; throws if the folder does not exist.
  static std::vector<std::string> FilesBeside(const std::string& name) {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(Path(name).parent_path()))
      files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
  }
};

TEST_F(LocalFileTest, PathsAreJoinedToTheCachedBase) {
  EXPECT_EQ(LocalFile::BasePath(), PrivateDir().path().string() + "/");
  EXPECT_EQ(LocalFile::GetLocalDataPath(), LocalFile::BasePath());
  // The base already ends in a slash and joining adds another, hence the double one, which POSIX
  // paths treat as a single separator.
  EXPECT_EQ(LocalFile::GetFullPath("a/continue"), PrivateDir().path().string() + "//a/continue");
}

TEST_F(LocalFileTest, MissingFileIsQuietlyAbsent) {
  CapturingLogSink log;
  const auto name = Name("nothing");
  EXPECT_FALSE(LocalFile::Exists(name));
  EXPECT_EQ(LocalFile::Load(name), std::nullopt);
  EXPECT_EQ(LocalFile::Length(name), 0);
  LocalFile::Delete(name);
  LocalFile::Delete("");
  EXPECT_TRUE(log.Texts().empty());
}

TEST_F(LocalFileTest, SaveCreatesFoldersAndLoadReadsItBack) {
  const auto name = Name("deep/er/continue");
  // The 14 bytes are 11 of JSON, the embedded zero, 0xFF and the literal's own terminator, so both
  // text-unfriendly values must survive the round trip.
  const Bytes data = B(std::string("{\"level\":1}\0\xff", 14));
  EXPECT_EQ(LocalFile::Save(name, data), LocalFile::SaveOk);
  EXPECT_TRUE(LocalFile::Exists(name));
  EXPECT_EQ(LocalFile::Load(name), data);
  EXPECT_EQ(LocalFile::Length(name), 14);
  // Empty data is a valid save: it loads as a present but empty value, not as nullopt.
  EXPECT_EQ(LocalFile::Save(name, Bytes{}), LocalFile::SaveOk);
  EXPECT_EQ(LocalFile::Load(name), Bytes{});
  LocalFile::Delete(name);
  EXPECT_FALSE(LocalFile::Exists(name));
}

TEST_F(LocalFileTest, AFolderThatCannotBeMadeIsLoggedAndTheOpenFails) {
  const auto blocker = Name("plain");
  ASSERT_EQ(LocalFile::Save(blocker, B("x")), 0);
  CapturingLogSink log;
  // The parent "plain" is a regular file, so no folder can be made below it. The failure to open
  // leaves Save as an exception, not as a result code.
  EXPECT_THROW(LocalFile::Save(blocker + "/inner/file", B("y")), Orvek::Utility::IOError);
  const auto folder = fs::path(LocalFile::GetFullPath(blocker + "/inner/file")).parent_path().string();
  EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Directory.CreateDirectory Error : " + folder});
  EXPECT_EQ(LocalFile::Load(blocker), B("x"));
}

TEST_F(LocalFileTest, AFolderIsNotAFile) {
  const auto name = Name("folder");
  fs::create_directories(Path(name) / "inside");
  EXPECT_FALSE(LocalFile::Exists(name));
  EXPECT_EQ(LocalFile::Load(name), std::nullopt);
  EXPECT_EQ(LocalFile::Length(name), 0);
  LocalFile::Delete(name);
  EXPECT_TRUE(fs::is_directory(Path(name)));
}

TEST_F(LocalFileTest, OnlyASmallRegularFileIsLoaded) {
  const auto fifo = Name("fifo"), big = Name("big"), endless = Name("endless"), fits = Name("fits");
  // mkfifo and symlink do not create parent folders as Save does.
  fs::create_directories(Path(fifo).parent_path());
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
  ASSERT_EQ(::mkfifo(Path(fifo).c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", Path(endless));
  // One byte over the limit, against a file exactly at it: the limit itself is still allowed.
  LocalFile::Save(big, Bytes(LocalFile::kMaxLoadBytes + 1, 'x'));
  LocalFile::Save(fits, Bytes(LocalFile::kMaxLoadBytes, 'x'));
  CapturingLogSink log;
  // Neither blocks nor reads without end.
  EXPECT_EQ(LocalFile::Load(fifo), std::nullopt);
  EXPECT_EQ(LocalFile::Load(endless), std::nullopt);
  EXPECT_TRUE(log.Texts().empty()) << "not a file of the game: absent, as a missing one";
  EXPECT_EQ(LocalFile::Load(big), std::nullopt);
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"Load Failed : " + big +
                                                  " (1048577 bytes, more than the limit of 1 MiB)"});
  EXPECT_EQ(LocalFile::Load(fits)->size(), LocalFile::kMaxLoadBytes);
  // The second argument raises the limit for this call, so the same file that was refused above
  // now loads.
  EXPECT_EQ(LocalFile::Load(big, LocalFile::kMaxLoadBytes + 1)->size(), LocalFile::kMaxLoadBytes + 1);
}

TEST_F(LocalFileTest, EveryOpenMode) {
  // Two bytes written over six tell the modes apart: a kept tail gives "XYcdef", an emptied file
  // "XY", and writing at the end "abcdefXY".
  const struct {
    Mode mode;
    bool existing;      // the file holds "abcdef" before the save
    const char* after;  // nullptr: opening fails with IOError
  } cases[] = {
      {Mode::Create, true, "XY"},           {Mode::Create, false, "XY"},       {Mode::CreateNew, true, nullptr},
      {Mode::CreateNew, false, "XY"},       {Mode::Open, true, "XYcdef"},      {Mode::Open, false, nullptr},
      {Mode::OpenOrCreate, true, "XYcdef"}, {Mode::OpenOrCreate, false, "XY"}, {Mode::Truncate, true, "XY"},
      {Mode::Truncate, false, nullptr},     {Mode::Append, true, "abcdefXY"},  {Mode::Append, false, "XY"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    // A fresh name per row, f0 to f11, so rows with no existing file really start without one. The
    // increment follows the trace, so both show the same index.
    const auto name = Name("f" + std::to_string(n++));
    if (c.existing) {
      ASSERT_EQ(LocalFile::Save(name, B("abcdef")), 0);
    }
    if (c.after) {
      EXPECT_EQ(LocalFile::Save(name, B("XY"), false, c.mode), LocalFile::SaveOk);
      EXPECT_EQ(S(*LocalFile::Load(name)), c.after);
    } else {
      EXPECT_THROW(LocalFile::Save(name, B("XY"), false, c.mode), Orvek::Utility::IOError);
      // A refused open changes nothing: CreateNew leaves "abcdef" in place, and Open or Truncate
      // on a missing file does not create it.
      EXPECT_EQ(LocalFile::Load(name), c.existing ? std::optional(B("abcdef")) : std::nullopt);
    }
  }
}

TEST_F(LocalFileTest, NoDataIsReportedAndKeepsThePreviousFile) {
  const auto name = Name("continue");
  ASSERT_EQ(LocalFile::Save(name, B("previous")), 0);
  CapturingLogSink log;
  // A null argument means no data at all, unlike empty Bytes, which save successfully.
  EXPECT_EQ(LocalFile::Save(name, nullptr), LocalFile::SaveOtherFailure);
  EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Save Exception : " + name});
  EXPECT_EQ(S(*LocalFile::Load(name)), "previous");
  EXPECT_EQ(FilesBeside(name), std::vector<std::string>{"continue"});
}

TEST_F(LocalFileTest, WriteFailuresAreIOErrors) {
  // Replacing a folder fails at the rename; appending to a full device fails at write.
  const auto folder = Name("busy");
  fs::create_directories(Path(folder) / "child");
  const auto full = Name("full");
  // Writes to /dev/full fail with ENOSPC although opening it succeeds. Append is used because it
  // writes to the target itself instead of replacing it.
  fs::create_symlink("/dev/full", Path(full));

  CapturingLogSink log;
  EXPECT_EQ(LocalFile::Save(folder, B("data")), LocalFile::SaveIOFailure);
  EXPECT_EQ(LocalFile::Save(full, B("data"), false, Mode::Append), LocalFile::SaveIOFailure);
  // Each with the system's reason.
  const auto errors = log.Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  // rfind with position 0 is a prefix test: only the start of the message is pinned, and the
  // system's reason is looked for separately.
  EXPECT_EQ(errors[0].rfind("Save IO Error : " + folder + " (cannot replace ", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find(std::strerror(EISDIR)), std::string::npos) << errors[0];
  EXPECT_EQ(errors[1], "Save IO Error : " + full + " (" + std::strerror(ENOSPC) + ")");
  // No third entry: the temporary of the failed rename has been removed.
  EXPECT_EQ(FilesBeside(folder), (std::vector<std::string>{"busy", "full"}));
}

TEST_F(LocalFileTest, SaveReplacesTheFileOnlyAfterTheNewBytesAreWritten) {
  const auto name = Name("continue");
  ASSERT_EQ(LocalFile::Save(name, B("old save")), 0);

  std::string targetWhileWritten, tempWhileWritten;
  // Reads both files at the moment between write and rename, when the target must still hold the
  // old bytes and the temporary already the full new ones.
  Orvek::Platform::SetAtomicWriteHook([&](Orvek::Platform::AtomicWriteStage stage, const fs::path& temp) {
    if (stage != Orvek::Platform::AtomicWriteStage::Written) return;
    targetWhileWritten = storage_test::ReadFile(Path(name));
    tempWhileWritten = storage_test::ReadFile(temp);
  });
  EXPECT_EQ(LocalFile::Save(name, B("new save")), 0);
  EXPECT_EQ(targetWhileWritten, "old save");
  EXPECT_EQ(tempWhileWritten, "new save");
  EXPECT_EQ(S(*LocalFile::Load(name)), "new save");
  EXPECT_EQ(FilesBeside(name), std::vector<std::string>{"continue"});
}

TEST_F(LocalFileTest, AFailureBeforeTheRenameKeepsTheOldFileAndNoTemporary) {
  const auto name = Name("continue");
  ASSERT_EQ(LocalFile::Save(name, B("old save")), 0);
  // The exception cuts the save off just before the rename. Not being an IOError, it ends as
  // SaveOtherFailure and is logged without a reason.
  Orvek::Platform::SetAtomicWriteHook([](Orvek::Platform::AtomicWriteStage stage, const fs::path&) {
    if (stage == Orvek::Platform::AtomicWriteStage::Written) throw std::runtime_error("power cut");
  });
  CapturingLogSink log;
  EXPECT_EQ(LocalFile::Save(name, B("new save")), LocalFile::SaveOtherFailure);
  EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Save Exception : " + name});
  EXPECT_EQ(S(*LocalFile::Load(name)), "old save");
  EXPECT_EQ(FilesBeside(name), std::vector<std::string>{"continue"});
}

TEST_F(LocalFileTest, AProcessKilledMidSaveLeavesTheOldFileWhole) {
  const auto name = Name("continue");
  ASSERT_EQ(LocalFile::Save(name, B("old save")), 0);
  const Bytes big(1 << 20, 'n');

  // The save runs in a child because SIGKILL cannot be caught: no destructor or handler gets to
  // tidy up, as in a real kill. The hook is set in the child only, so the parent's process is
  // unaffected.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Orvek::Platform::SetAtomicWriteHook([](Orvek::Platform::AtomicWriteStage stage, const fs::path&) {
      if (stage == Orvek::Platform::AtomicWriteStage::Written) ::raise(SIGKILL);
    });
    LocalFile::Save(name, big);
    ::_exit(0);  // not reached when the hook ran
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Had the hook not run, the child would have exited normally with 0 and this would fail, so the
  // checks below cannot pass by accident.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  EXPECT_EQ(S(*LocalFile::Load(name)), "old save");
  // The dead process left its finished temporary beside the file, never in its place.
  const auto files = FilesBeside(name);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], "continue");
  EXPECT_EQ(files[1].rfind("continue.logicgrid-tmp-", 0), 0u);
  // The temporary has its full 1048576 bytes, which shows that the kill came after the write and
  // that only the rename was missing.
  EXPECT_EQ(fs::file_size(Path(name).parent_path() / files[1]), big.size());
}

TEST_F(LocalFileTest, SimpleCryptoIsASymmetricFixedScrambler) {
  const Bytes plain = B("{\"level\":3,\"time\":12.5}");
  Bytes data = plain;
  LocalFile::SimpleCrypto(data, "secret");
  EXPECT_NE(data, plain);
  // The same call with the same key undoes the first one; there is no separate decoding function.
  LocalFile::SimpleCrypto(data, "secret");
  EXPECT_EQ(data, plain);

  // Keys with equal byte sums scramble alike; others do not.
  Bytes a = plain, b = plain, c = plain;
  LocalFile::SimpleCrypto(a, "secret");
  // "terces" is "secret" reversed, so its byte sum is equal; "secreu" raises the last letter by
  // one and so changes the sum.
  LocalFile::SimpleCrypto(b, "terces");
  LocalFile::SimpleCrypto(c, "secreu");
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);

  // Non-ASCII keys count their UTF-8 bytes.
  Bytes d = plain, e = plain;
  LocalFile::SimpleCrypto(d, "é");                      // 0xC3 + 0xA9
  // 0xC3 + 0xA9 is 195 + 169 = 364, and 0x6D + 0xFF is 109 + 255 = 364.
  LocalFile::SimpleCrypto(e, std::string("\x6D\xFF"));  // same sum
  EXPECT_EQ(d, e);

  Bytes untouched = plain;
  LocalFile::SimpleCrypto(untouched, "");
  // Null data is accepted and ignored.
  LocalFile::SimpleCrypto(nullptr, "secret");
  EXPECT_EQ(untouched, plain);

  // The keystream is part of the stored format: it must never change between builds.
  Bytes zeros(8, 0);
  // Scrambling zero bytes brings out the keystream itself, so the expected bytes pin it. A change
  // here would make data already stored unreadable.
  LocalFile::SimpleCrypto(zeros, "key");
  EXPECT_EQ(zeros, (Bytes{0xEF, 0x0F, 0xB3, 0xD4, 0x2E, 0xCD, 0xBB, 0x27}));
}

class LocalFileAsyncTest : public LocalFileTest {
 protected:
  // Drops callbacks left by earlier tests, which would otherwise upset the exact counts that
  // RunPending and PendingCount are checked against.
  void SetUp() override { Orvek::Platform::MainQueue()->RunPending(); }
};

TEST_F(LocalFileAsyncTest, CallbacksArriveOnlyThroughTheQueue) {
  const auto name = Name("continue");
  std::optional<Bytes> loaded;
  int loads = 0;
  // 99 is no expected result, so a callback that never ran cannot be mistaken for success, which
  // is 0.
  std::int32_t saved = 99;
  int saves = 0;

  LocalFile::SaveAsync(name, B("async"), [&](std::int32_t code) {
    saved = code;
    ++saves;
  });
  // Once the worker is done the callback is queued but has not run. It captures locals by
  // reference, so the queue must be run before the test returns.
  Orvek::Platform::WaitForTasks();
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(Orvek::Platform::MainQueue()->RunPending(), 1u);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(saved, 0);

  LocalFile::LoadAsync(name, [&](std::optional<Bytes> bytes) {
    loaded = std::move(bytes);
    ++loads;
  });
  // A missing file still answers its callback, with nullopt, so two loads post two callbacks.
  LocalFile::LoadAsync(Name("missing"), [&](std::optional<Bytes> bytes) {
    EXPECT_EQ(bytes, std::nullopt);
    ++loads;
  });
  Orvek::Platform::WaitForTasks();
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(Orvek::Platform::MainQueue()->RunPending(), 2u);
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(loaded, B("async"));
}

TEST_F(LocalFileAsyncTest, SaveWithoutCallbackPostsNothing) {
  const auto name = Name("quiet");
  LocalFile::SaveAsync(name, B("x"));
  Orvek::Platform::WaitForTasks();
  EXPECT_EQ(Orvek::Platform::MainQueue()->PendingCount(), 0u);
  EXPECT_EQ(LocalFile::Load(name), B("x"));
}

TEST_F(LocalFileAsyncTest, ResultsGoBackToTheCallersOwnContext) {
  const auto own = std::make_shared<Orvek::Platform::PostQueue>();
  Orvek::Platform::SetCurrentPostQueue(own);
  std::int32_t code = 99;
  LocalFile::SaveAsync(Name("x"), nullptr, [&](std::int32_t c) { code = c; });
  // Reset before waiting: the result still reaches the queue that was current when SaveAsync was
  // called, and the main queue gets nothing.
  Orvek::Platform::SetCurrentPostQueue(nullptr);
  Orvek::Platform::WaitForTasks();
  EXPECT_EQ(Orvek::Platform::MainQueue()->PendingCount(), 0u);
  EXPECT_EQ(own->RunPending(), 1u);
  EXPECT_EQ(code, LocalFile::SaveOtherFailure);
}

TEST_F(LocalFileAsyncTest, AFailureToOpenStillAnswersTheCallback) {
  const auto name = Name("exists");
  ASSERT_EQ(LocalFile::Save(name, B("x")), 0);
  std::int32_t code = 99;
  // The synchronous Save throws IOError for this case. Here no caller is left to catch it, so the
  // callback receives SaveOtherFailure, not SaveIOFailure.
  LocalFile::SaveAsync(
      name, B("y"), [&](std::int32_t c) { code = c; }, false, Mode::CreateNew);
  Orvek::Platform::WaitForTasks();
  Orvek::Platform::MainQueue()->RunPending();
  EXPECT_EQ(code, LocalFile::SaveOtherFailure);
}

TEST_F(LocalFileAsyncTest, AWorkerWithoutContextCannotLoadAsync) {
  CapturingLogSink log;
  // The worker thread has no post queue to answer to, so LoadAsync throws inside the task. The
  // error is logged and also travels through the future, where get() rethrows it.
  auto done = Orvek::Platform::RunTask([] { LocalFile::LoadAsync("x", [](std::optional<Bytes>) {}); });
  EXPECT_THROW(done.get(), Orvek::Utility::InvalidOperationError);
  ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  EXPECT_EQ(log.Texts(LogLevel::Error)[0].rfind("Task Exception : ", 0), 0u);
}

}  // namespace
