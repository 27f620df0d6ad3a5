#pragma once
// The process-wide registry and dispatcher of command URLs ("audio:click",
// "menu://push/Result?lv=2"): one handler per scheme name; a URL whose scheme has no
// handler goes to the platform's URL opener. Also the parsing that handlers share.
//
// Main thread only; nothing here is locked. The registry owns its handlers for the life
// of the process.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/json_value.h"
#include "commands/rich_text_extension.h"

namespace Orvek::Utility {

// Called with the URL after markup expansion (scheme and separator included), the
// caller's option (null unless the caller gives one) and the caller's context.
using SchemeHandler = std::function<void(const std::string& url, const JsonValue& option, ContextRef context)>;

class UrlScheme {
 public:
  // While set, Open refuses every URL.
  static inline bool fatalAbort = false;
  // The last URL Open accepted, as the caller passed it (before markup expansion).
  static inline std::string LatestUrl;

  // Registers handler under the bare scheme name ("menu", not "menu:"), silently
  // replacing an earlier one.
  static void AddScheme(std::string scheme, SchemeHandler handler);
  static bool IsExistScheme(std::string_view scheme);
  // True when url, markup-expanded without context, begins with a registered scheme
  // name and ":". Opens nothing.
  static bool IsUrlScheme(std::string_view url);

  // Expands markup, then calls the handler of the URL's scheme, or hands the URL to the
  // platform's URL opener. False only when the URL was refused (fatalAbort, or empty),
  // which is logged as a warning. A handler's exception propagates.
  static bool Open(std::string_view url, const JsonValue& option = {}, ContextRef context = {});
  // A null pointer is refused like an empty URL.
  static bool Open(const char* url, const JsonValue& option = {}, ContextRef context = {});
  // A string is opened; the strings of an array are opened in order until one is
  // refused (false). Other elements are skipped; null and other kinds give false.
  static bool OpenList(const JsonValue& urls, const JsonValue& option = {}, ContextRef context = {});

  // "menu://push/A?x=1" -> "menu://", "push/A", "?x=1"; "audio:click" -> "audio:",
  // "click", "". False, with all three empty, when the URL has no scheme.
  static bool SplitUrl(std::string_view url, std::string& scheme, std::string& host, std::string& option);
  // The query after the first "?" as percent-decoded strings; nullopt when there is no
  // query or it is empty. A repeated key keeps its first place and takes the last value.
  static std::optional<JsonObject> GetArgs(std::string_view url);
  // Resolves "." and ".." segments; the result never begins or ends with "/", and ".."
  // above the first segment vanishes.
  static std::string ProcRelativePath(std::string_view path);
};

}  // namespace Orvek::Utility
