/*
 * Keeps device facts in one mutex-guarded state and hands them out by value, so no caller holds a
 * reference past the lock. Language and package name are optional overrides; while one is unset,
 * its getter falls back to the environment or the build-time name at each call, without storing
 * the result.
 */
#include "platform/system_info.h"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>

#ifndef LOGICGRID_PACKAGE_NAME
#define LOGICGRID_PACKAGE_NAME "com.example.logicgrid"
#endif

namespace Orvek::Platform {
namespace {

struct State {
  std::mutex mutex;
  std::optional<std::string> language;
  std::optional<std::string> packageName;
  int screenHeight = 1920;
};

State& TheState() {
  static State state;
  return state;
}

std::string LanguageFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string code;
    // Stops at the first non-letter, so "pt_BR.UTF-8" gives "pt". The unsigned cast is needed
    // because isalpha is undefined for negative values.
    for (const char* p = value; *p && std::isalpha(static_cast<unsigned char>(*p)); ++p) {
      code += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
    // "C" and "POSIX" name no language; the first set variable still decides.
    if (code.empty() || code == "c" || code == "posix") return "en";
    return code;
  }
  return "en";
}

}  // namespace

std::string SystemLanguage() {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  if (!s.language) return LanguageFromEnvironment();
  return *s.language;
}

void SetSystemLanguage(std::string code) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  if (code.empty()) {
    s.language.reset();
  } else {
    // Only the case is changed: "JA" becomes "ja", but "ja_JP" becomes "ja_jp", which
    // IsSystemLanguageJapanese does not match. Pass the bare language code.
    for (auto& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    s.language = std::move(code);
  }
}

bool IsSystemLanguageJapanese() { return SystemLanguage() == "ja"; }

std::string PackageName() {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  return s.packageName ? *s.packageName : std::string(LOGICGRID_PACKAGE_NAME);
}

void SetPackageName(std::string name) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  if (name.empty()) {
    s.packageName.reset();
  } else {
    s.packageName = std::move(name);
  }
}

int ScreenHeight() {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  return s.screenHeight;
}

void SetScreenHeight(int pixels) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  s.screenHeight = pixels;
}

}  // namespace Orvek::Platform
