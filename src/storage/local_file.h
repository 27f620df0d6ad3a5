#pragma once
// Whole-file storage in the application's private files folder (see
// platform/android.h). Names are relative to that folder and may hold "/" to reach
// subfolders. Static utility; its only state is the cached folder.
//
// Saving with the mode Create (the default) replaces the file atomically: a crash or a
// power loss during the save leaves the previous file whole. The other modes write in
// place as their names say.
//
// Failures of the write itself are logged ("Save IO Error : {0} ({1})" with the
// system's reason, ...) and answered with a result code; failing to open a file, or to
// locate the folder, raises IOError. The first use in a process removes the
// temporaries that saves of killed processes left in the folder.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvek {

using Bytes = std::vector<std::uint8_t>;

class LocalFile {
 public:
  LocalFile() = delete;

  enum class FileOpenMode {
    CreateNew,     // create; fail if the file exists
    Create,        // create, or replace an existing file (atomic)
    Open,          // open an existing file (fail if missing) and write from its start
    OpenOrCreate,  // open or create, without emptying, and write from its start
    Truncate,      // open an existing file (fail if missing) and empty it
    Append,        // open or create and write after the existing contents
  };

  // Result codes of Save.
  static constexpr std::int32_t SaveOk = 0;
  static constexpr std::int32_t SaveIOFailure = -1;
  static constexpr std::int32_t SaveOtherFailure = -2;

  // The private files folder followed by "/", located once and cached.
  static std::string BasePath();
  // The cached base path, or the folder asked from the platform followed by "/"
  // (without filling the cache).
  static std::string GetLocalDataPath();
  // BasePath() + "/" + path, joined as given.
  static std::string GetFullPath(std::string_view path);

  static bool Exists(std::string_view filename);
  // Private files are small records: a file larger than this is refused unread.
  static constexpr std::size_t kMaxLoadBytes = std::size_t{1} << 20;

  // The whole file, or nullopt when it is missing, not a regular file, larger than
  // maxBytes or cannot be had in memory (the last three log "Load Failed : {0} ({1})"
  // with the reason). A file the system refuses to open raises IOError.
  static std::optional<Bytes> Load(std::string_view filename, std::size_t maxBytes = kMaxLoadBytes);
  // Writes data (nullptr counts as no data: -2). Returns SaveOk, SaveIOFailure or
  // SaveOtherFailure. nobackup has no effect.
  static std::int32_t Save(std::string_view filename, const Bytes* data, bool nobackup = false,
                           FileOpenMode mode = FileOpenMode::Create);
  static std::int32_t Save(std::string_view filename, const Bytes& data, bool nobackup = false,
                           FileOpenMode mode = FileOpenMode::Create) {
    return Save(filename, &data, nobackup, mode);
  }

  // Load on a worker thread; action receives the result through the calling thread's
  // posting context (platform/tasks.h), so it runs on this thread at its next drain.
  // Raises InvalidOperationError when the calling thread has no posting context.
  static void LoadAsync(std::string_view filename, std::function<void(std::optional<Bytes>)> action);
  // Save on a worker thread; action, when given, receives the result code through the
  // calling thread's posting context. data is copied before this returns.
  static void SaveAsync(std::string_view filename, const Bytes* data,
                        std::function<void(std::int32_t)> action = nullptr, bool nobackup = false,
                        FileOpenMode mode = FileOpenMode::Create);
  static void SaveAsync(std::string_view filename, const Bytes& data,
                        std::function<void(std::int32_t)> action = nullptr, bool nobackup = false,
                        FileOpenMode mode = FileOpenMode::Create) {
    SaveAsync(filename, &data, std::move(action), nobackup, mode);
  }

  // Removes the file; an empty name or a missing file does nothing.
  static void Delete(std::string_view filename);
  // Renames a file, replacing any file of the new name. False (with "Rename Exception :
  // {0}" and the system's reason logged) when it cannot; a missing file is false too.
  static bool Rename(std::string_view from, std::string_view to);
  // Size in bytes, 0 when missing or unreadable.
  static std::int64_t Length(std::string_view filename);

  // Symmetric scrambler: XOR with a keystream from Orvek::Platform::Random seeded with
  // the sum of the key's UTF-8 bytes (one byte per draw of Next(0, 256)). That generator
  // is fixed (see platform/random_clock.h), so scrambled data restores on every build.
  // A null data or an empty key leaves data unchanged.
  static void SimpleCrypto(Bytes* data, std::string_view key);
  static void SimpleCrypto(Bytes& data, std::string_view key) { SimpleCrypto(&data, key); }
};

}  // namespace Orvek
