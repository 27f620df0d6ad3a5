#pragma once
// Crash-safe replacement of a whole file: the bytes go to a temporary file in the same
// folder ("<name>.tmp-<pid>-<n>"), which is synced to disk, renamed over the target and
// followed by a sync of the folder. At every instant the target is either the old file
// whole or the new file whole.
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
  bool ok() const noexcept { return status == Status::Ok; }
};

// Writes data to target atomically. The folder must exist. On failure the temporary
// file is removed and the target is left as it was.
AtomicWriteResult WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> data);

// Test seam: called at each stage of every atomic write on the writing thread. A hook
// that throws makes the write fail there (the temporary is removed, the error
// propagates); a hook may also end the process to model a crash. Empty: no hook.
void SetAtomicWriteHook(std::function<void(AtomicWriteStage, const std::filesystem::path& temp)> hook);

}  // namespace Orvek::Platform
