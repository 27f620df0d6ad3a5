#pragma once
// One game per private folder: an advisory lock (flock) on the file ".lock" in the
// folder, held while the FolderLock lives. The system drops it when the process ends,
// however it ends, so a crashed game never leaves it behind; the file itself stays
// and means nothing without the lock.
//
// Ownership: the caller owns the lock (and its descriptor) and keeps it for as long as
// the folder is used, typically the whole run. Where there is no such lock (the browser
// build, which has no second process on one folder), Acquire always succeeds.
#include <filesystem>
#include <memory>
#include <string>

namespace Orvek::Platform {

class FolderLock {
 public:
  static constexpr const char* kLockFile = ".lock";

  // The lock on folder (which must exist), or null with error set to one line saying
  // why: another process holds it ("another game is using the data folder F"), or the
  // lock file cannot be made. Never waits.
  static std::unique_ptr<FolderLock> Acquire(const std::filesystem::path& folder, std::string& error);

  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace Orvek::Platform
