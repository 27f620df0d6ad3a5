#pragma once
// The "menu" command scheme: URLs that drive the screen managers.
//
//   menu://push/Result?lv=2   push onto the manager of the calling screen
//   menu://pop                close the calling screen
//   menu://clear.Main/Title   replace the whole stack of the manager named Main
//   menu://pop.*.-            pop the top screen of the manager around the caller
//   menu://result.Main.0?ok=1 send a result from the bottom screen of Main
//
// The host is command[.manager[.view]][/path]: manager is a registered manager name or
// "*" (the nearest manager around the context object); view is a screen's object name,
// "-" for the top or a stack index. Other commands reach the target screen's OnMessage.
//
// Process-wide, main thread only. The resolvers live for the process.
#include <memory>
#include <string>
#include <vector>

#include "base/json/json_value.h"
#include "commands/rich_text_extension.h"
#include "engine/templates.h"

namespace Orvek {

class ViewController;
class ViewControllerManager;
using ViewTemplate = std::shared_ptr<const Platform::Template>;

class MenuUrlScheme {
 public:
  // Asked in turn for a template that is not found at its path; null when it has none.
  using PathResolver = ViewTemplate (*)(const std::string& path);

  static inline const std::string NOTIFICATIONPATH = "Response.UrlScheme";

  // Runs once when the application loads.
  static void OnInitialize();
  // Registers the handler under "menu" unless that scheme already has one.
  static void AddUrlScheme();
  // Registering the same resolver again keeps one entry.
  static void SetFallbackPathToPrefab(PathResolver func);
  static ViewTemplate PathToPrefab(const std::string& path);

  // Parses the host part of a menu URL and finds the target; false for an empty
  // command or a view reference that finds nothing.
  static bool SplitMenuScheme(const std::string& host, Utility::ContextRef context, std::string& command,
                              std::string& path, ViewController*& vc, ViewControllerManager*& vcm);
  // "manager[.view]": the screen, or the manager itself when approveManager is set.
  static ViewController* SplitViewController(const std::string& host, Utility::ContextRef context, bool approveManager);
  // Opens a URL or each URL of a list, logging each.
  static void ResponseNotificator(const Utility::JsonValue& value);

  // The handler registered under "menu".
  static void MenuHandler(const std::string& url, const Utility::JsonValue& option, Utility::ContextRef context);

 private:
  static inline std::vector<PathResolver> fallbackPathToPrefab;
};

}  // namespace Orvek
