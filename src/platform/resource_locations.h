#pragma once
// Where the resource folder lies for the running program: in the source tree when the
// program runs where the build put it, in the data folder the build was configured to
// install to, or, for an installed tree that was moved or unpacked under another root,
// at the same place relative to the executable.
#include <filesystem>
#include <vector>

namespace Orvek::Platform {

class ResourceLocations {
 public:
  struct Layout {
    std::filesystem::path buildBinDir;         // where the build writes its executables
    std::filesystem::path buildResources;      // the source tree's resources
    std::filesystem::path installedResources;  // the configured data folder, absolute
    std::filesystem::path fromBinDir;          // the data folder relative to the installed executables
  };

  // The layout this build was configured with (from the install directories).
  static Layout Configured();

  // The folders to try, best first, for an executable in exeDir: the build tree's
  // resources when exeDir is the build's own bin folder, then the installed data folder,
  // then, relative to exeDir, the configured data folder, the standard and the games
  // layout (share/logicgrid, share/games/logicgrid) and a resources folder beside or
  // above it.
  static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& exeDir, const Layout& layout);

  // The first candidate that is a folder, for the running executable; empty when none is.
  static std::filesystem::path Find();
};

}  // namespace Orvek::Platform
