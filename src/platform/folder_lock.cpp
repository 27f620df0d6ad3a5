/*
 * Opens or creates the lock file, checks that it is a regular file and takes an exclusive flock on
 * its descriptor. The FolderLock returned owns that descriptor, and closing it in the destructor
 * releases the lock.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Orvek::Platform {

std::unique_ptr<FolderLock> FolderLock::Acquire(const std::filesystem::path& folder, std::string& error) {
#ifdef __EMSCRIPTEN__
  (void)folder;
  error.clear();
  return std::unique_ptr<FolderLock>(new FolderLock(-1));
#else
  const std::filesystem::path file = folder / kLockFile;
  // Non-blocking open: a FIFO in the lock's place must not stop the game.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
  if (fd < 0) {
    error = "cannot lock the data folder " + folder.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  // Checked on the open descriptor, not on the path, so the file examined is the very one that
  // gets locked.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "cannot lock the data folder " + folder.string() + ": " + file.string() + " is not a regular file";
    return nullptr;
  }
  int r;
  do {
    r = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    // Saved first because close may overwrite errno, which the message below depends on.
    const int err = errno;
    ::close(fd);
    error = err == EWOULDBLOCK ? "another game is using the data folder " + folder.string()
                               : "cannot lock the data folder " + folder.string() + ": " + std::strerror(err);
    return nullptr;
  }
  error.clear();
  return std::unique_ptr<FolderLock>(new FolderLock(fd));
#endif
}

FolderLock::~FolderLock() {
  // A browser-build lock holds -1 and has nothing to close.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace Orvek::Platform
