#pragma once
// Bounded reading of a whole file named by a path. Only a regular file is read: a FIFO,
// a device or a folder is refused without blocking (a FIFO is opened without waiting
// for a writer), and so is a file larger than the caller's limit, which is checked
// before anything is allocated and again while reading (a file that grows). Running
// out of memory is an answer, not an exception, so a caller can treat the file as
// missing. Safe from any thread; keeps nothing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Orvek::Platform {

// Limits that fit the kinds of file read by name. Saved data is a few KB; the largest
// shipped resource is a sound of about 100 KB.
inline constexpr std::size_t kMaxPrivateFileBytes = std::size_t{1} << 20;  // settings, statistics, saved game
inline constexpr std::size_t kMaxTextResourceBytes = std::size_t{16} << 20;   // JSON resources
inline constexpr std::size_t kMaxImageResourceBytes = std::size_t{4} << 20;   // SVG and PNG sprites
inline constexpr std::size_t kMaxSoundResourceBytes = std::size_t{32} << 20;  // WAV and OGG clips

struct FileReadResult {
  enum class Status {
    Ok,
    Missing,      // no such file
    NotRegular,   // a folder, FIFO, socket or device
    TooLarge,     // more bytes than the limit
    Unreadable,   // the system refused to open or read it (permissions, I/O error)
    OutOfMemory,  // the buffer could not be had
  };
  Status status = Status::Ok;
  std::string message;  // what is wrong, in plain words; empty on success
  bool ok() const noexcept { return status == Status::Ok; }
};

// Reads the whole file at path into out (replacing its contents) when it is a regular
// file of at most maxBytes bytes. On failure out is empty.
FileReadResult ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out);
FileReadResult ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                               std::vector<std::uint8_t>& out);

// Reads the first count bytes of the regular file at path (all of it when shorter),
// whatever its size.
FileReadResult ReadFileHead(const std::filesystem::path& path, std::size_t count, std::vector<std::uint8_t>& out);

// Reads an open descriptor (standard input, which may be a pipe) to its end, at most
// maxBytes bytes. name is used in the message only.
FileReadResult ReadDescriptor(int fd, const std::string& name, std::size_t maxBytes, std::string& out);

// "1.5 MiB", "64 MiB", "900 bytes": a size in the units a person reads.
std::string ReadableSize(std::uint64_t bytes);

}  // namespace Orvek::Platform
