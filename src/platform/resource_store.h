#pragma once
// The resource store: read-only files under one root folder (resources/), addressed
// by a relative path with "/" separators and usually without extension, as templates
// and assets name them ("Data/text" finds "Data/text.json").
//
// A path that could leave the root is refused: absolute paths, "." or ".." segments,
// empty segments, backslashes, ":" and control characters including NUL, and a path
// that symbolic links lead out of the root (a link inside it to a file or a folder
// outside). A refused
// path answers nullopt and logs a warning; a path that is merely missing answers
// nullopt silently. Safe from any thread.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvek::Platform {

class ResourceStore {
 public:
  // The root: the one set by SetResourceRoot, else $LOGICGRID_RESOURCES, else the
  // first folder that exists of ResourceLocations::Candidates (the build tree, the
  // installed data folder, places relative to the executable), else ./resources.
  static std::filesystem::path ResourceRoot();
  // An empty path drops the override.
  static void SetResourceRoot(std::filesystem::path dir);

  // True when path is acceptable as a resource path (see above).
  static bool IsSafePath(std::string_view path);

  // The file a resource path names: the exact file when it exists, else the file in
  // the same folder whose name is the last segment plus one of extensions (tried in
  // order), or, when extensions is empty, plus any "." extension (the alphabetically
  // first of them). Nullopt when refused or not found.
  static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                      std::initializer_list<std::string_view> extensions = {});

  static bool Exists(std::string_view path, std::initializer_list<std::string_view> extensions = {});
  static std::optional<std::string> LoadText(std::string_view path,
                                             std::initializer_list<std::string_view> extensions = {});
  static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path,
                                                            std::initializer_list<std::string_view> extensions = {});
  // The first count bytes (fewer when the file is shorter) of the file a path names,
  // whatever its size: enough to tell a format and an image's size from its header
  // without reading a file that may be refused as too large.
  static std::optional<std::vector<std::uint8_t>> LoadHead(std::string_view path,
                                                           std::initializer_list<std::string_view> extensions,
                                                           std::size_t count);

 private:
  // The file a safe path names under root, links not yet checked.
  static std::optional<std::filesystem::path> Find(const std::filesystem::path& root, std::string_view path,
                                                   std::initializer_list<std::string_view> extensions);
};

}  // namespace Orvek::Platform
