#pragma once
// Crash-safe replacement of a whole file: the bytes go to a temporary file in the same
// folder ("<name>.logicgrid-tmp-<pid>-<n>"), which is synced to disk, renamed over the target and
// followed by a sync of the folder. At every instant the target is either the old file
// whole or the new file whole. A new file is readable by its owner only (0600) unless
// the caller asks otherwise; a replaced one keeps its permissions, with reading and
// writing by its owner added (a file its owner could not read was of no use, and the
// copy would be as useless).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace Orvek::Platform {

enum class AtomicWriteStage {
  TempCreated,  // the temporary file is open, nothing written yet
  Written,      // all bytes written and synced, target untouched
  Renamed,      // the target now holds the new bytes; the folder is not yet synced
};

struct AtomicWriteResult {
  enum class Status { Ok, OpenFailed, WriteFailed, RenameFailed };
  Status status = Status::Ok;
  std::string message;  // what failed, with the system's reason; empty on success
  std::string reason;   // the system's reason alone ("No space left on device")
  bool ok() const noexcept { return status == Status::Ok; }
};

// Writes data to target atomically. The folder must exist. On failure the temporary
// file is removed and the target is left as it was.
// newFileMode: the permissions of a target that did not exist, less the umask.
AtomicWriteResult WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> data,
                                      unsigned newFileMode = 0600);

// Writes a file a person named (a tool's -o, a screenshot): a regular file, or a name
// not yet taken, is replaced atomically (new files 0666 less the umask); through a
// symbolic link, the file it leads to is replaced and the link kept; a device or FIFO
// (/dev/stdout, /dev/null) is written in place; a file the caller may not write is
// refused as an open would refuse it. Every write, the flush and the close
// are checked: a failure answers its reason and leaves a replaced file as it was.
AtomicWriteResult WriteOutputFile(const std::filesystem::path& target, std::span<const std::uint8_t> data);

// Removes, under folder and its subfolders (two levels down at most), the temporaries
// that writers of this game which are no longer running left behind (a process killed
// mid-save); a live writer's, and files of other programs, are kept.
// Answers how many went. Errors (a folder that cannot be read) are skipped.
std::size_t RemoveStaleTemporaries(const std::filesystem::path& folder);

// Test seam: called at each stage of every atomic write on the writing thread. A hook
// that throws makes the write fail there (the temporary is removed, the error
// propagates); a hook may also end the process to model a crash. Empty: no hook.
void SetAtomicWriteHook(std::function<void(AtomicWriteStage, const std::filesystem::path& temp)> hook);

// Owns a POSIX file descriptor (negative: none) and closes it when it goes.
class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int get() const noexcept { return fd_; }
  // Closes now and returns close's result, so a late write error is not lost.
  int Close();
  // Gives up ownership without closing.
  int Release() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes the one held (if any) and takes fd.
  void Reset(int fd) noexcept;

 private:
  int fd_;
};

// Writes every byte, retrying after interruptions. False on a write error (errno set).
bool WriteAll(int fd, std::span<const std::uint8_t> data);

}  // namespace Orvek::Platform
