#include "platform/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

namespace Orvek::Platform {
namespace fs = std::filesystem;
namespace {

std::mutex& HookMutex() {
  static std::mutex m;
  return m;
}
std::function<void(AtomicWriteStage, const fs::path&)>& Hook() {
  static std::function<void(AtomicWriteStage, const fs::path&)> hook;
  return hook;
}

// Copies the hook under the lock but calls it after the release, so a hook may itself call
// SetAtomicWriteHook without deadlocking.
void RunHook(AtomicWriteStage stage, const fs::path& temp) {
  std::function<void(AtomicWriteStage, const fs::path&)> hook;
  {
    std::lock_guard lock(HookMutex());
    hook = Hook();
  }
  if (hook) hook(stage, temp);
}

std::atomic<unsigned> g_counter{0};

AtomicWriteResult Failure(AtomicWriteResult::Status status, const std::string& what, const fs::path& p, int err) {
  return {status, what + " " + p.string() + ": " + std::strerror(err), std::strerror(err)};
}

// A mark no other program's temporaries carry, so the sweep removes only this game's.
constexpr std::string_view kTempMark = ".logicgrid-tmp-";

std::string TempSuffix(long pid, unsigned n) {
  return std::string(kTempMark) + std::to_string(pid) + "-" + std::to_string(n);
}

bool AllDigits(std::string_view s) {
  if (s.empty() || s.size() > 18) return false;
  for (const char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The writer's process id of a temporary's file name, or -1 for any other name.
long WriterOf(const std::string& name) {
  // The last mark counts, since the target's own name may contain one: "save.tmp-7-1.tmp-4242-0"
  // yields 4242. A mark at position 0 has no target name before it and is rejected.
  const std::size_t mark = name.rfind(kTempMark);
  if (mark == std::string::npos || mark == 0) return -1;
  const std::string_view rest = std::string_view(name).substr(mark + kTempMark.size());
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || !AllDigits(rest.substr(0, dash)) || !AllDigits(rest.substr(dash + 1)))
    return -1;
  return std::stol(std::string(rest.substr(0, dash)));
}

constexpr int kSweepDepth = 2;

// Signal 0 only checks that the process exists. ESRCH alone proves it gone, because EPERM means it
// runs but may not be signalled. Ids of 0 and below would address process groups, and -1 is
// WriterOf's answer for other names, so they are ruled out first.
bool ProcessGone(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

void SyncFolder(const fs::path& folder) {
  // Makes the rename itself durable; some file systems refuse fsync on folders, and
  // the data is already safe in either name then, so a failure here is not reported.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

void UniqueFd::Reset(int fd) noexcept {
  if (fd_ >= 0 && fd_ != fd) ::close(fd_);
  fd_ = fd;
}

int UniqueFd::Close() {
  // Clearing fd_ even when close fails keeps the destructor from closing the same number again,
  // when it may already belong to another file.
  const int r = ::close(fd_);
  fd_ = -1;
  return r;
}

bool WriteAll(int fd, std::span<const std::uint8_t> data) {
  std::size_t done = 0;
  while (done < data.size()) {
    // A write may take only part of the data: if 4 of 10 bytes are accepted, the next call starts
    // at offset 4 and asks for 6.
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::size_t RemoveStaleTemporaries(const fs::path& folder) {
  std::size_t removed = 0;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    // Saves go at most a folder or two deep; a data folder the player pointed at a large
    // tree is not walked whole.
    if (it.depth() >= kSweepDepth) it.disable_recursion_pending();
    std::error_code fileEc;
    if (!entry.is_regular_file(fileEc) || entry.is_symlink(fileEc)) continue;
    if (ProcessGone(WriterOf(entry.path().filename().string())) && fs::remove(entry.path(), fileEc)) ++removed;
  }
  return removed;
}

void SetAtomicWriteHook(std::function<void(AtomicWriteStage, const fs::path& temp)> hook) {
  std::lock_guard lock(HookMutex());
  Hook() = std::move(hook);
}

AtomicWriteResult WriteFileAtomically(const fs::path& target, std::span<const std::uint8_t> data,
                                      unsigned newFileMode) {
  using Status = AtomicWriteResult::Status;
  const fs::path folder = target.parent_path();
  fs::path temp = target;
  temp += TempSuffix(::getpid(), g_counter.fetch_add(1));

  // Keep the permissions of the file being replaced, readable and writable by its
  // owner; a new file has the caller's.
  auto mode = static_cast<mode_t>(newFileMode);
  struct stat st {};
  bool replacing = false;
  if (::stat(target.c_str(), &st) == 0) {
    mode = (st.st_mode & 07777) | S_IRUSR | S_IWUSR;
    replacing = true;
  }

  UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
  if (fd.get() < 0) return Failure(Status::OpenFailed, "cannot create", temp, errno);
  // open applies the umask; a replaced file keeps exactly its own permissions.
  if (replacing) ::fchmod(fd.get(), mode);

  bool keepTemp = false;
  auto fail = [&](AtomicWriteResult result) {
    if (fd.get() >= 0) fd.Close();
    if (!keepTemp) ::unlink(temp.c_str());
    return result;
  };

  try {
    RunHook(AtomicWriteStage::TempCreated, temp);
    if (!WriteAll(fd.get(), data)) return fail(Failure(Status::WriteFailed, "cannot write", temp, errno));
    if (::fsync(fd.get()) != 0) return fail(Failure(Status::WriteFailed, "cannot sync", temp, errno));
    if (fd.Close() != 0) return fail(Failure(Status::WriteFailed, "cannot close", temp, errno));
    RunHook(AtomicWriteStage::Written, temp);
    if (::rename(temp.c_str(), target.c_str()) != 0) {
      return fail(Failure(Status::RenameFailed, "cannot replace", target, errno));
    }
    keepTemp = true;  // the name now belongs to the target
    RunHook(AtomicWriteStage::Renamed, temp);
  } catch (...) {
    fail({});
    throw;
  }
  SyncFolder(folder);
  return {};
}

AtomicWriteResult WriteOutputFile(const fs::path& target, std::span<const std::uint8_t> data) {
  using Status = AtomicWriteResult::Status;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) return {Status::OpenFailed, target.string() + " is a folder", "it is a folder"};
    // A device or FIFO cannot be replaced (nor should it be: /dev/stdout is a request
    // to write there); it is written in place and every step checked.
    UniqueFd fd(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return Failure(Status::OpenFailed, "cannot open", target, errno);
    if (!WriteAll(fd.get(), data)) return Failure(Status::WriteFailed, "cannot write", target, errno);
    if (fd.Close() != 0) return Failure(Status::WriteFailed, "cannot close", target, errno);
    return {};
  }
  // A link stays a link: the file it leads to is the one replaced.
  std::error_code ec;
  fs::path real = target;
  if (fs::is_symlink(target, ec)) {
    real = fs::weakly_canonical(target, ec);
    if (ec) return {Status::OpenFailed, "cannot follow " + target.string() + ": " + ec.message(), ec.message()};
  }
  // A file its owner made read-only is not replaced behind their back, as an ordinary
  // open for writing would refuse it too.
  if (::access(real.c_str(), F_OK) == 0 && ::access(real.c_str(), W_OK) != 0)
    return Failure(Status::OpenFailed, "cannot write", real, errno);
  return WriteFileAtomically(real, data, 0666);
}

}  // namespace Orvek::Platform
