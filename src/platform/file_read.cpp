#include "platform/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/atomic_file.h"

namespace Orvek::Platform {
namespace {

using Status = FileReadResult::Status;

FileReadResult Fail(Status status, std::string message) { return {status, std::move(message)}; }

// Exact bytes for the file, so that one just over the limit does not read as the limit.
std::string TooLargeText(std::uint64_t size, std::size_t maxBytes) {
  return std::to_string(size) + " bytes, more than the limit of " + ReadableSize(maxBytes);
}
std::string TooLargeText(std::size_t maxBytes) { return "more than the limit of " + ReadableSize(maxBytes); }

// Reads into out from done on until out is full or the file ends (ended); done says
// how far it got.
template <class Container>
FileReadResult Fill(int fd, Container& out, std::size_t& done, bool& ended) {
  ended = false;
  while (done < out.size()) {
    const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      out.clear();
      return Fail(Status::Unreadable, std::strerror(err));
    }
    if (n == 0) {
      ended = true;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  return {};
}

// Reads fd to its end into out, refusing more than maxBytes. sizeHint is what fstat
// said (0 for a pipe), so a regular file is read into one buffer of the right size.
template <class Container>
FileReadResult ReadToEnd(int fd, std::size_t maxBytes, std::size_t sizeHint, Container& out) {
  out.clear();
  try {
    // One byte past the size: a file that stopped growing answers end of file there.
    out.resize(std::min(sizeHint, maxBytes) + 1);
    std::size_t done = 0;
    for (bool ended = false;;) {
      if (FileReadResult r = Fill(fd, out, done, ended); !r.ok()) return r;
      if (ended) break;
      if (done > maxBytes) {
        out.clear();
        return Fail(Status::TooLarge, TooLargeText(maxBytes));
      }
      out.resize(std::min(maxBytes + 1, std::max<std::size_t>(out.size() * 2, 64 * 1024)));
    }
    out.resize(done);
    return {};
  } catch (const std::bad_alloc&) {
    out.clear();
    out.shrink_to_fit();
    return Fail(Status::OutOfMemory, "not enough memory to read it");
  } catch (const std::length_error&) {
    out.clear();
    return Fail(Status::OutOfMemory, "not enough memory to read it");
  }
}

// Opens path for reading if it is a regular file: the descriptor, or a failure.
FileReadResult OpenRegular(const std::filesystem::path& path, UniqueFd& fd, std::uint64_t& size) {
  // Non-blocking so that opening a FIFO does not wait for a writer; no controlling
  // terminal is taken from a terminal device.
  UniqueFd opened(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (opened.get() < 0) {
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) return Fail(Status::Missing, "no such file");
    if (err == ENXIO) return Fail(Status::NotRegular, "not a regular file");
    return Fail(Status::Unreadable, std::strerror(err));
  }
  struct stat st {};
  if (::fstat(opened.get(), &st) != 0) return Fail(Status::Unreadable, std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return Fail(Status::NotRegular, "a folder, not a file");
  if (!S_ISREG(st.st_mode)) return Fail(Status::NotRegular, "not a regular file");
  // Regular files never block; reads go on in the ordinary way.
  ::fcntl(opened.get(), F_SETFL, ::fcntl(opened.get(), F_GETFL) & ~O_NONBLOCK);
  size = static_cast<std::uint64_t>(st.st_size);
  fd.Reset(opened.Release());
  return {};
}

template <class Container>
FileReadResult ReadFile(const std::filesystem::path& path, std::size_t maxBytes, Container& out) {
  out.clear();
  UniqueFd fd(-1);
  std::uint64_t size = 0;
  if (FileReadResult opened = OpenRegular(path, fd, size); !opened.ok()) return opened;
  if (size > maxBytes) return Fail(Status::TooLarge, TooLargeText(size, maxBytes));
  return ReadToEnd(fd.get(), maxBytes, static_cast<std::size_t>(size), out);
}

}  // namespace

FileReadResult ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out) {
  return ReadFile(path, maxBytes, out);
}

FileReadResult ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                               std::vector<std::uint8_t>& out) {
  return ReadFile(path, maxBytes, out);
}

FileReadResult ReadFileHead(const std::filesystem::path& path, std::size_t count, std::vector<std::uint8_t>& out) {
  out.clear();
  UniqueFd fd(-1);
  std::uint64_t size = 0;
  if (FileReadResult opened = OpenRegular(path, fd, size); !opened.ok()) return opened;
  out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size, count)));
  std::size_t done = 0;
  bool ended = false;
  if (FileReadResult r = Fill(fd.get(), out, done, ended); !r.ok()) return r;
  out.resize(done);
  return {};
}

FileReadResult ReadDescriptor(int fd, const std::string& name, std::size_t maxBytes, std::string& out) {
  struct stat st {};
  // Some runtimes cannot describe a redirected standard input (the browser build's tool
  // under node says ENOENT) though it reads: read it to the end, still within the limit.
  if (::fstat(fd, &st) != 0) {
    FileReadResult r = ReadToEnd(fd, maxBytes, 0, out);
    if (r.status == Status::Unreadable) r.message = name + ": " + r.message;
    return r;
  }
  if (S_ISDIR(st.st_mode)) return Fail(Status::NotRegular, "a folder, not a file");
  std::size_t hint = 0;
  if (S_ISREG(st.st_mode)) {
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > maxBytes) return Fail(Status::TooLarge, TooLargeText(size, maxBytes));
    hint = static_cast<std::size_t>(size);
  }
  return ReadToEnd(fd, maxBytes, hint, out);
}

std::string ReadableSize(std::uint64_t bytes) {
  constexpr std::uint64_t kKiB = 1024, kMiB = kKiB * 1024, kGiB = kMiB * 1024;
  auto scaled = [](std::uint64_t n, std::uint64_t unit, const char* name) {
    char buf[32];
    if (n % unit == 0)
      std::snprintf(buf, sizeof buf, "%llu %s", static_cast<unsigned long long>(n / unit), name);
    else
      std::snprintf(buf, sizeof buf, "%.1f %s", static_cast<double>(n) / static_cast<double>(unit), name);
    return std::string(buf);
  };
  if (bytes >= kGiB) return scaled(bytes, kGiB, "GiB");
  if (bytes >= kMiB) return scaled(bytes, kMiB, "MiB");
  if (bytes >= 10 * kKiB) return scaled(bytes, kKiB, "KiB");
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace Orvek::Platform
