/*
 * Finds the game's resource folder by listing possible places in order of preference and taking
 * the first that is a directory. Find locates the running program, Configured supplies the paths
 * set at build time, and Candidates turns both into the list. Candidates takes its inputs as
 * arguments, so the order can be checked with any layout.
 */
#include "platform/resource_locations.h"

#include <system_error>

// The build passes these for this file only, so a change of install folders rebuilds
// one object.
#ifndef LOGICGRID_BUILD_BIN_DIR
#define LOGICGRID_BUILD_BIN_DIR ""
#endif
#ifndef LOGICGRID_BUILD_RESOURCES
#define LOGICGRID_BUILD_RESOURCES ""
#endif
#ifndef LOGICGRID_INSTALLED_RESOURCES
#define LOGICGRID_INSTALLED_RESOURCES ""
#endif
#ifndef LOGICGRID_RESOURCES_FROM_BINDIR
#define LOGICGRID_RESOURCES_FROM_BINDIR "../share/logicgrid"
#endif

namespace Orvek::Platform {
namespace fs = std::filesystem;
namespace {

// An empty path never matches, and a path that does not exist yields false through ec instead of
// an exception.
bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return !a.empty() && !b.empty() && fs::equivalent(a, b, ec);
}

bool IsDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

}  // namespace

ResourceLocations::Layout ResourceLocations::Configured() {
  return {LOGICGRID_BUILD_BIN_DIR, LOGICGRID_BUILD_RESOURCES, LOGICGRID_INSTALLED_RESOURCES,
          LOGICGRID_RESOURCES_FROM_BINDIR};
}

std::vector<fs::path> ResourceLocations::Candidates(const fs::path& exeDir, const Layout& layout) {
  std::vector<fs::path> out;
  const auto add = [&out](fs::path p) {
    if (p.empty()) return;
    // Normalising the text first lets duplicates be spotted: from /usr/bin, "../share/logicgrid"
    // becomes /usr/share/logicgrid, and a second spelling of it is skipped.
    p = p.lexically_normal();
    for (const fs::path& seen : out)
      if (seen == p) return;
    out.push_back(std::move(p));
  };
  // A freshly built program reads the source tree, even when an older copy of the game
  // is installed.
  if (SameFolder(exeDir, layout.buildBinDir)) add(layout.buildResources);
  add(layout.installedResources);
  if (!exeDir.empty()) {
    if (!layout.fromBinDir.empty()) add(exeDir / layout.fromBinDir);
    add(exeDir / ".." / "share" / "logicgrid");
    add(exeDir / ".." / "share" / "games" / "logicgrid");
    add(exeDir / ".." / "resources");
    add(exeDir / ".." / ".." / "resources");
  }
  return out;
}

fs::path ResourceLocations::Find() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // If the link cannot be read, exeDir stays empty and only the installed folder remains as a
  // candidate.
  const fs::path exeDir = ec ? fs::path() : exe.parent_path();
  for (const fs::path& candidate : Candidates(exeDir, Configured()))
    if (IsDirectory(candidate)) return candidate;
  return {};
}

}  // namespace Orvek::Platform
