#pragma once
// Facts about the device the game asks for: system language, package name, screen
// height. Every value can be overridden (by the backend, by options, by tests); all
// accessors are safe from any thread.
#include <string>

namespace Orvek::Platform {

// The system language as an ISO 639-1 code in lower case ("en", "ja", ...). Unless
// overridden, taken from the environment: the first non-empty of LC_ALL,
// LC_MESSAGES and LANG, language part only ("ja_JP.UTF-8" -> "ja"); "C", "POSIX" or
// nothing give "en".
std::string SystemLanguage();
// An empty code drops the override and reads the environment again.
void SetSystemLanguage(std::string code);
bool IsSystemLanguageJapanese();

// The application's package name: the build setting LOGICGRID_PACKAGE_NAME, else
// "com.example.logicgrid", unless overridden (an empty name drops the override).
std::string PackageName();
void SetPackageName(std::string name);

// The screen height in pixels as the backend reports it (1920 until it does).
int ScreenHeight();
void SetScreenHeight(int pixels);

}  // namespace Orvek::Platform
