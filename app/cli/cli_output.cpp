#include "cli_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "platform/atomic_file.h"
#include "platform/resource_store.h"

namespace LogicGridCli {

void UseResourceFolder(const std::string& dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) throw std::runtime_error("--resources " + dir + ": no such folder");
  Orvek::Platform::ResourceStore::SetResourceRoot(dir);
  if (!Orvek::Platform::ResourceStore::Exists("Data/text", {".json"}))
    throw std::runtime_error("--resources " + dir + ": no text table (Data/text.json) in it");
}

void WriteOutputFile(const std::string& path, std::span<const unsigned char> data) {
  const auto result = Orvek::Platform::WriteOutputFile(path, data);
  if (!result.ok()) throw CannotWrite("cannot write " + path + ": " + result.reason);
}

void GuardStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Standard output is opened for reading only: every write to it then fails, and the
    // failure is reported at exit instead of going nowhere.
    const int opened = ::open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

void FinishStandardOutput() {
  // The stream flushes through stdio; its reason is in errno just after, and a second
  // flush finds the buffer gone.
  errno = 0;
  std::cout.flush();
  bool failed = std::cout.fail();
  int err = failed ? errno : 0;
  errno = 0;
  if (std::fflush(stdout) != 0) {
    failed = true;
    if (err == 0) err = errno;
  }
  if (std::ferror(stdout) != 0) failed = true;
  errno = 0;
  if (std::fclose(stdout) != 0) {
    failed = true;
    if (err == 0) err = errno;
  }
  // A write that failed earlier may have left no reason behind.
  if (failed)
    throw CannotWrite(std::string("cannot write standard output: ") + (err != 0 ? std::strerror(err) : "write error"));
}

}  // namespace LogicGridCli
