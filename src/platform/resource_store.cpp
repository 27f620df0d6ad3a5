/*
 * Turns a relative resource name into a file under the root and reads it, whole or only its start.
 * Exists and the load methods all go through Resolve, which checks the path text, lets Find pick a
 * file and then confirms that its real location is inside the root. The root override is shared
 * between threads and guarded by a mutex. Nothing read is cached here, so each call looks at the
 * disk again.
 */
#include "platform/resource_store.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <utility>

#include "base/log.h"
#include "platform/file_read.h"
#include "platform/resource_locations.h"

namespace Orvek::Platform {
namespace fs = std::filesystem;
namespace {

std::mutex& RootMutex() {
  static std::mutex m;
  return m;
}
fs::path& RootOverride() {
  static fs::path root;
  return root;
}

// The error_code overload makes a failed lookup read as false instead of throwing. It follows
// symbolic links, so a true answer says nothing about where the file really lies; InsideRoot
// settles that.
bool IsRegularFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

fs::path DefaultRoot() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("LOGICGRID_RESOURCES"); env && *env) return fs::path(env);
  if (fs::path found = ResourceLocations::Find(); !found.empty()) return found;
  return fs::path("resources");
}

// The most a resource of this file's kind may hold; a larger one is refused unread.
std::size_t LimitFor(const fs::path& file) {
  std::string ext = file.extension().string();
  // Lower-cased so that "A.PNG" gets the image limit too. The unsigned char parameter matters:
  // tolower is undefined for negative values other than EOF.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".svg" || ext == ".png") return kMaxImageResourceBytes;
  if (ext == ".wav" || ext == ".ogg") return kMaxSoundResourceBytes;
  return kMaxTextResourceBytes;
}

template <class Container>
std::optional<Container> ReadWhole(const fs::path& file, std::string_view path) {
  Container out;
  const FileReadResult read = ReadRegularFile(file, LimitFor(file), out);
  if (read.ok()) return out;
  // A resource that cannot be had is missing, whatever the reason: one line says why.
  Utility::Log::Warning("Resource Read Error : {0} ({1})", std::string(path), read.message);
  return std::nullopt;
}

// Whether file, with every link in its path followed, is still under root. The path
// text is checked already; a link inside the root may still point anywhere.
bool InsideRoot(const fs::path& root, const fs::path& file) {
  std::error_code ec;
  // Both sides are made canonical because the root may itself be reached through a link; comparing
  // only one real path would then refuse every file. A path that cannot be resolved counts as
  // outside.
  const fs::path realRoot = fs::canonical(root, ec);
  if (ec) return false;
  const fs::path realFile = fs::canonical(file, ec);
  if (ec) return false;
  // Compared by path component, not by text prefix: with root /r, /r/Data/a.json gives
  // "Data/a.json" and passes, while /r2/a.json gives "../r2/a.json" and is refused.
  const fs::path rel = realFile.lexically_relative(realRoot);
  return !rel.empty() && *rel.begin() != ".." && rel != ".";
}

std::string Dotted(std::string_view ext) {
  if (!ext.empty() && ext.front() == '.') return std::string(ext);
  return "." + std::string(ext);
}

}  // namespace

fs::path ResourceStore::ResourceRoot() {
  {
    // The override is copied out under the lock, which is released before DefaultRoot goes to the
    // environment and the disk.
    std::lock_guard lock(RootMutex());
    if (!RootOverride().empty()) return RootOverride();
  }
  return DefaultRoot();
}

void ResourceStore::SetResourceRoot(fs::path dir) {
  std::lock_guard lock(RootMutex());
  RootOverride() = std::move(dir);
}

bool ResourceStore::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  for (const char c : path) {
    // Unsigned, so UTF-8 bytes from 0x80 up pass instead of comparing as negative and below 0x20.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '\\' || c == ':') return false;
  }
  // Only whole segments are compared, so "a..b" passes. "Data//text" has an empty middle segment
  // and "Data/" an empty last one, so both are refused.
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    const std::string_view segment =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

std::optional<fs::path> ResourceStore::Resolve(std::string_view path,
                                               std::initializer_list<std::string_view> extensions) {
  if (!IsSafePath(path)) {
    Utility::Log::Warning("Refused resource path : {0}", std::string(path));
    return std::nullopt;
  }
  // Taken once, so the search and the containment check use the same root even if SetResourceRoot
  // runs in between.
  const fs::path root = ResourceRoot();
  std::optional<fs::path> file = Find(root, path, extensions);
  if (file && !InsideRoot(root, *file)) {
    Utility::Log::Warning("Refused resource path : {0} (leads out of the resource root)", std::string(path));
    return std::nullopt;
  }
  return file;
}

std::optional<fs::path> ResourceStore::Find(const fs::path& root, std::string_view path,
                                            std::initializer_list<std::string_view> extensions) {
  const fs::path exact = root / fs::path(std::string(path));
  if (IsRegularFile(exact)) return exact;

  const fs::path folder = exact.parent_path();
  const std::string name = exact.filename().string();
  if (extensions.size() > 0) {
    for (const std::string_view ext : extensions) {
      // The extension is appended, never substituted: "icon.v2" with "png" looks for
      // "icon.v2.png".
      fs::path candidate = folder / (name + Dotted(ext));
      if (IsRegularFile(candidate)) return candidate;
    }
    return std::nullopt;
  }

  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return std::nullopt;
  std::optional<std::string> best;
  const std::string prefix = name + ".";
  for (const auto& entry : it) {
    const std::string file = entry.path().filename().string();
    if (file.size() <= prefix.size() || file.compare(0, prefix.size(), prefix) != 0) continue;
    // Just one extension may follow the name: for "text" the prefix "text." is 5 long, so
    // "text.json" passes but "text.en.json" has another dot from position 5 on and is skipped.
    if (file.find('.', prefix.size()) != std::string::npos) continue;
    if (!IsRegularFile(entry.path())) continue;
    // Directory order is unspecified; keeping the smallest name makes the choice the same on every
    // run.
    if (!best || file < *best) best = file;
  }
  if (!best) return std::nullopt;
  return folder / *best;
}

bool ResourceStore::Exists(std::string_view path, std::initializer_list<std::string_view> extensions) {
  return Resolve(path, extensions).has_value();
}

std::optional<std::string> ResourceStore::LoadText(std::string_view path,
                                                   std::initializer_list<std::string_view> extensions) {
  const auto file = Resolve(path, extensions);
  if (!file) return std::nullopt;
  return ReadWhole<std::string>(*file, path);
}

std::optional<std::vector<std::uint8_t>> ResourceStore::LoadBytes(std::string_view path,
                                                                  std::initializer_list<std::string_view> extensions) {
  const auto file = Resolve(path, extensions);
  if (!file) return std::nullopt;
  return ReadWhole<std::vector<std::uint8_t>>(*file, path);
}

std::optional<std::vector<std::uint8_t>> ResourceStore::LoadHead(std::string_view path,
                                                                 std::initializer_list<std::string_view> extensions,
                                                                 std::size_t count) {
  const auto file = Resolve(path, extensions);
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> out;
  // No LimitFor here: count alone bounds what is asked for, so large files still give their
  // header.
  const FileReadResult read = ReadFileHead(*file, count, out);
  if (read.ok()) return out;
  Utility::Log::Warning("Resource Read Error : {0} ({1})", std::string(path), read.message);
  return std::nullopt;
}

}  // namespace Orvek::Platform
