#include "platform/android.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "base/errors.h"

namespace Orvek::Platform::Android {
namespace fs = std::filesystem;
namespace {

std::mutex& OverrideMutex() {
  static std::mutex m;
  return m;
}
std::string& Override() {
  static std::string dir;
  return dir;
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string DesktopFilesDir() {
  {
    std::lock_guard lock(OverrideMutex());
    if (!Override().empty()) return Override();
  }
  if (auto dir = Env("LOGICGRID_DATA_DIR"); !dir.empty()) return dir;
  // XDG asks that a relative XDG_DATA_HOME be ignored.
  if (auto xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') return xdg + "/logicgrid";
  if (auto home = Env("HOME"); !home.empty()) return home + "/.local/share/logicgrid";
  throw Utility::IOError("No private files folder: neither XDG_DATA_HOME nor HOME is set");
}

}  // namespace

std::string GetFilesDir() {
  std::string dir = DesktopFilesDir();
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  std::error_code ec;
  const bool existed = fs::exists(dir, ec);
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec)) {
    throw Utility::IOError("Cannot create the private files folder " + dir + ": " + ec.message());
  }
  // The saved game and the settings are the player's alone. A folder that was there
  // already (chosen by the user) keeps the permissions it has.
  if (!existed) fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  return dir;
}

void SetFilesDir(std::string dir) {
  std::lock_guard lock(OverrideMutex());
  Override() = std::move(dir);
}

}  // namespace Orvek::Platform::Android
