/*
 * Turns names into paths below one private folder and reads, writes, renames, measures or removes
 * the files there. GetFullPath takes the folder from BasePath, which keeps it in a process-wide
 * string behind a mutex. Save picks atomic replacement or in-place writing by mode. The async
 * forms copy their arguments, run the plain Load or Save on a worker and post the outcome to a
 * queue taken from the calling thread.
 */
#include "storage/local_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "base/errors.h"
#include "base/log.h"
#include "platform/android.h"
#include "platform/atomic_file.h"
#include "platform/file_read.h"
#include "platform/random_clock.h"
#include "platform/tasks.h"

namespace Orvek {
namespace fs = std::filesystem;
namespace {

// A function-local static is built on first use, and C++ makes that safe across threads. It guards
// CachedBasePath.
std::mutex& CacheMutex() {
  static std::mutex m;
  return m;
}
// Empty means the folder is not located yet. The reference is to shared state, so callers hold
// CacheMutex while using it and hand out copies.
std::string& CachedBasePath() {
  static std::string path;
  return path;
}

// The error_code overload does not throw on a file system error, so a missing path, a directory
// and a failed query all read as false.
bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::string Errno(int err) { return std::strerror(err); }

int OpenFlags(LocalFile::FileOpenMode mode) {
  using M = LocalFile::FileOpenMode;
  switch (mode) {
    // O_EXCL makes the existence test and the creation one step, so of two racing creators only
    // one succeeds.
    case M::CreateNew: return O_WRONLY | O_CREAT | O_EXCL;
    case M::Create: return O_WRONLY | O_CREAT | O_TRUNC;
    // Without O_TRUNC the old tail survives: writing 3 bytes over a 10-byte file leaves it 10
    // bytes long. OpenOrCreate behaves the same.
    case M::Open: return O_WRONLY;
    case M::OpenOrCreate: return O_WRONLY | O_CREAT;
    case M::Truncate: return O_WRONLY | O_TRUNC;
    case M::Append: return O_WRONLY | O_CREAT | O_APPEND;
  }
  // Reached only by a value cast into the enum from outside its enumerators.
  throw Utility::ArgumentOutOfRangeError("Enum value was out of legal range.", "mode");
}

// Writes in place for every mode but Create.
std::int32_t SaveInPlace(const std::string& full, const std::string& name, const Bytes* data,
                         LocalFile::FileOpenMode mode) {
  // The 0600 permissions apply only when the open creates the file; an existing one keeps its own.
  Platform::UniqueFd fd(::open(full.c_str(), OpenFlags(mode) | O_CLOEXEC, 0600));
  if (fd.get() < 0) throw Utility::IOError("Cannot open " + full + ": " + Errno(errno));
  // The open has already taken effect here: with null data, Truncate has emptied the file and
  // CreateNew has made an empty one.
  if (!data) {
    Utility::Log::Error("Save Exception : {0}", name);
    return LocalFile::SaveOtherFailure;
  }
  // Some file systems report a delayed write error only at close, so the result of Close counts as
  // part of the save.
  if (!Platform::WriteAll(fd.get(), *data) || fd.Close() != 0) {
    Utility::Log::Error("Save IO Error : {0} ({1})", name, Errno(errno));
    return LocalFile::SaveIOFailure;
  }
  return LocalFile::SaveOk;
}

std::int32_t SaveReplacing(const std::string& full, const std::string& name, const Bytes* data) {
  if (!data) {
    // Nothing is opened, so the previous file stays as it was.
    Utility::Log::Error("Save Exception : {0}", name);
    return LocalFile::SaveOtherFailure;
  }
  Platform::AtomicWriteResult result;
  try {
    result = Platform::WriteFileAtomically(full, *data);
  } catch (const std::exception&) {
    Utility::Log::Error("Save Exception : {0}", name);
    return LocalFile::SaveOtherFailure;
  }
  using Status = Platform::AtomicWriteResult::Status;
  // A failed open throws, as in SaveInPlace, so both ways of saving report it alike; later
  // failures become a code.
  switch (result.status) {
    case Status::Ok: return LocalFile::SaveOk;
    case Status::OpenFailed: throw Utility::IOError(result.message);
    case Status::WriteFailed:
    case Status::RenameFailed: break;
  }
  Utility::Log::Error("Save IO Error : {0} ({1})", name, result.message);
  return LocalFile::SaveIOFailure;
}

}  // namespace

std::string LocalFile::BasePath() {
  {
    // The lock ends with this block because GetLocalDataPath takes the same non-recursive mutex.
    std::lock_guard lock(CacheMutex());
    if (!CachedBasePath().empty()) return CachedBasePath();
  }
  // Asked outside the lock: a failing lookup throws and leaves the cache empty.
  std::string path = GetLocalDataPath();
  std::lock_guard lock(CacheMutex());
  // Two threads may both have looked the folder up; the first to get here stores it and the other
  // uses that value. Cleaning under the lock holds back other callers, so no save of this process
  // can have a temporary there yet.
  if (CachedBasePath().empty()) {
    CachedBasePath() = path;
    // Once a process, before its first save: saves of processes that were killed
    // midway leave their temporaries, which would otherwise pile up.
    if (const std::size_t n = Platform::RemoveStaleTemporaries(path); n > 0)
      Utility::Log::Info("Removed {0} temporary files of interrupted saves", n);
  }
  return CachedBasePath();
}

std::string LocalFile::GetLocalDataPath() {
  {
    std::lock_guard lock(CacheMutex());
    if (!CachedBasePath().empty()) return CachedBasePath();
  }
  return Platform::Android::GetFilesDir() + "/";
}

// The base already ends in "/", so "/d/files/" and "a" give "/d/files//a", which POSIX resolves
// like a single slash.
std::string LocalFile::GetFullPath(std::string_view path) { return BasePath() + "/" + std::string(path); }

bool LocalFile::Exists(std::string_view filename) { return IsRegularFile(GetFullPath(filename)); }

std::optional<Bytes> LocalFile::Load(std::string_view filename, std::size_t maxBytes) {
  const std::string full = GetFullPath(filename);
  if (!IsRegularFile(full)) return std::nullopt;
  const std::string name(filename);
  Bytes data;
  // Opened without blocking and checked again once open: the name may have turned into
  // a FIFO or a device since the test above.
  const Platform::FileReadResult read = Platform::ReadRegularFile(full, maxBytes, data);
  using Status = Platform::FileReadResult::Status;
  switch (read.status) {
    case Status::Ok: return data;
    // The file can vanish after the first test; that still counts as plain absence and is not
    // logged.
    case Status::Missing: return std::nullopt;
    case Status::Unreadable: throw Utility::IOError("Cannot open " + full + ": " + read.message);
    case Status::NotRegular:
    case Status::TooLarge:
    case Status::OutOfMemory: break;
  }
  Utility::Log::Error("Load Failed : {0} ({1})", name, read.message);
  return std::nullopt;
}

std::int32_t LocalFile::Save(std::string_view filename, const Bytes* data, bool /*nobackup*/, FileOpenMode mode) {
  const std::string full = GetFullPath(filename);
  const std::string name(filename);
  const fs::path folder = fs::path(full).parent_path();
  std::error_code ec;
  if (!folder.empty() && !fs::exists(folder, ec)) {
    // A failure here is only logged; the save goes on and its own open decides the outcome.
    fs::create_directories(folder, ec);
    if (ec) Utility::Log::Error("Directory.CreateDirectory Error : {0}", folder.string());
  }
  if (mode == FileOpenMode::Create) return SaveReplacing(full, name, data);
  return SaveInPlace(full, name, data, mode);
}

void LocalFile::LoadAsync(std::string_view filename, std::function<void(std::optional<Bytes>)> action) {
  // Taken before the task starts, since on the worker the current queue would not be the caller's.
  auto queue = Platform::CurrentPostQueue();
  if (!queue) throw Utility::InvalidOperationError("LoadAsync needs a posting context on the calling thread");
  Platform::RunTask([name = std::string(filename), action = std::move(action), queue = std::move(queue)] {
    std::optional<Bytes> bytes;
    try {
      bytes = Load(name);
    } catch (const std::exception&) {
      // The caller is waiting for its callback; a failure to open reads as "no file".
      Utility::Log::Error("Load Failed : {0}", name);
    }
    if (action) queue->Post([action, bytes = std::move(bytes)]() mutable { action(std::move(bytes)); });
  });
}

void LocalFile::SaveAsync(std::string_view filename, const Bytes* data, std::function<void(std::int32_t)> action,
                          bool nobackup, FileOpenMode mode) {
  std::shared_ptr<Platform::PostQueue> queue;
  if (action) {
    queue = Platform::CurrentPostQueue();
    if (!queue) throw Utility::InvalidOperationError("SaveAsync needs a posting context on the calling thread");
  }
  // The optional keeps null apart from an empty vector: null ends as SaveOtherFailure, an empty
  // vector writes an empty file.
  std::optional<Bytes> copy;
  if (data) copy = *data;
  Platform::RunTask([name = std::string(filename), copy = std::move(copy), action = std::move(action),
                     queue = std::move(queue), nobackup, mode] {
    // Stays in force when Save throws, so a failed open, an exception in the direct call, reaches
    // the callback as -2.
    std::int32_t code = SaveOtherFailure;
    try {
      code = Save(name, copy ? &*copy : nullptr, nobackup, mode);
    } catch (const std::exception&) {
      Utility::Log::Error("Save Exception : {0}", name);
    }
    // A queue exists only when an action was given, so this test covers both.
    if (queue) queue->Post([action, code] { action(code); });
  });
}

void LocalFile::Delete(std::string_view filename) {
  if (filename.empty()) return;
  const std::string full = GetFullPath(filename);
  if (!IsRegularFile(full)) return;
  std::error_code ec;
  fs::remove(full, ec);
  if (ec) Utility::Log::Error("Delete Exception : {0}", std::string(filename));
}

bool LocalFile::Rename(std::string_view from, std::string_view to) {
  const std::string full = GetFullPath(from);
  if (!IsRegularFile(full)) return false;
  // The target's folder is not created, so a new name in a missing subfolder fails and returns
  // false.
  if (::rename(full.c_str(), GetFullPath(to).c_str()) != 0) {
    Utility::Log::Error("Rename Exception : {0} ({1})", std::string(from), Errno(errno));
    return false;
  }
  return true;
}

std::int64_t LocalFile::Length(std::string_view filename) {
  const std::string full = GetFullPath(filename);
  if (!IsRegularFile(full)) return 0;
  std::error_code ec;
  const auto size = fs::file_size(full, ec);
  if (ec) {
    Utility::Log::Error("Length Exception : {0}", std::string(filename));
    return 0;
  }
  return static_cast<std::int64_t>(size);
}

void LocalFile::SimpleCrypto(Bytes* data, std::string_view key) {
  if (!data || key.empty()) return;
  // string_view holds the UTF-8 bytes already; the sum wraps like a 32-bit signed add.
  std::uint32_t sum = 0;
  // The cast keeps the seed equal where char is signed: byte 0xC3 adds 195, not -61. The key "ab"
  // gives 97 + 98 = 195.
  for (const char c : key) sum += static_cast<unsigned char>(c);
  Platform::Random random(static_cast<std::int32_t>(sum));
  // One draw per byte in order, so a second pass with the same key restores the data only if it
  // starts at the same first byte.
  for (auto& b : *data) b = static_cast<std::uint8_t>(b ^ random.Next(0, 256));
}

}  // namespace Orvek
