/*
 * Routes a URL to a callable found by the text before its first colon, and falls back to the
 * platform's opener when that lookup finds none. Registration, queries and dispatch share one
 * function-local map. Opening keeps a fixed order: abort flag, empty check, recording the URL,
 * markup expansion, then lookup, so markup may itself produce the scheme. The list form sends its
 * strings down the same path, while the parsing helpers work on their text alone and touch no
 * shared state.
 */
#include "commands/url_scheme.h"

#include <map>
#include <vector>

#include "base/log.h"
#include "base/text_codec.h"
#include "engine/services.h"

namespace Orvek::Utility {

namespace {

// Built on first use, so a registration made during another source file's static initialisation
// finds a constructed map. std::less<> lets lookups take a string_view without building a string.
std::map<std::string, SchemeHandler, std::less<>>& Registry() {
  static std::map<std::string, SchemeHandler, std::less<>> schemeFuncs;
  return schemeFuncs;
}

// The handler for the scheme before the first ":" of url, or an empty function.
SchemeHandler FindHandler(std::string_view url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return {};
  auto& registry = Registry();
  auto it = registry.find(url.substr(0, colon));
  return it == registry.end() ? SchemeHandler() : it->second;
}

}  // namespace

void UrlScheme::AddScheme(std::string scheme, SchemeHandler handler) {
  Registry().insert_or_assign(std::move(scheme), std::move(handler));
}

bool UrlScheme::IsExistScheme(std::string_view scheme) {
  auto& registry = Registry();
  return registry.find(scheme) != registry.end();
}

bool UrlScheme::IsUrlScheme(std::string_view url) {
  if (url.empty()) return false;
  // Tests whether the found function has a target: a scheme registered with an empty handler
  // exists for IsExistScheme, but gives false here and goes to the platform in Open.
  return static_cast<bool>(FindHandler(RichTextExtension::ProcessMarkup(url)));
}

bool UrlScheme::Open(std::string_view url, const JsonValue& option, ContextRef context) {
  if (fatalAbort) {
    Log::Warning(std::string("fatalAbort url:").append(url));
    return false;
  }
  if (url.empty()) {
    Log::Warning("call url:empty!!");
    return false;
  }
  // Stored before dispatch, so a handler can already read it; a handler that opens another URL
  // overwrites it.
  LatestUrl = std::string(url);
  const std::string expanded = RichTextExtension::ProcessMarkup(url, context);
  // A copy, so that a handler may register schemes (even its own) while it runs.
  if (SchemeHandler handler = FindHandler(expanded)) {
    handler(expanded, option, context);
  } else {
    Platform::Url::Open(expanded);
  }
  return true;
}

bool UrlScheme::Open(const char* url, const JsonValue& option, ContextRef context) {
  // Building a string_view from a null pointer is undefined, hence the test.
  return Open(url ? std::string_view(url) : std::string_view(), option, context);
}

bool UrlScheme::OpenList(const JsonValue& urls, const JsonValue& option, ContextRef context) {
  if (const std::string* url = urls.TryGet<std::string>()) return Open(std::string_view(*url), option, context);
  const JsonArray* list = urls.TryGet<JsonArray>();
  if (!list) return false;
  // A snapshot: a handler may change the list it was opened from.
  const std::vector<JsonValue> items(list->begin(), list->end());
  for (const JsonValue& item : items) {
    const std::string* url = item.TryGet<std::string>();
    // Elements before the refused one stay opened. fatalAbort is read anew for each string, so a
    // handler that sets it stops the rest.
    if (url && !Open(std::string_view(*url), option, context)) return false;
  }
  return true;
}

bool UrlScheme::SplitUrl(std::string_view url, std::string& scheme, std::string& host, std::string& option) {
  scheme.clear();
  host.clear();
  option.clear();
  const std::size_t p = url.find("://");
  const std::size_t c = url.find(':');
  std::size_t body;
  if (p != std::string_view::npos && p > 0) {
    body = p + 3;
  } else if (c != std::string_view::npos && c > 0) {
    body = c + 1;
  } else {
    return false;
  }
  scheme = std::string(url.substr(0, body));
  if (body >= url.size()) return true;
  std::size_t q = url.find('?', body);
  if (q == std::string_view::npos) q = url.size();
  host = std::string(url.substr(body, q - body));
  if (q < url.size()) option = std::string(url.substr(q));
  return true;
}

std::optional<JsonObject> UrlScheme::GetArgs(std::string_view url) {
  const std::size_t q = url.find('?');
  if (q == std::string_view::npos) return std::nullopt;
  const std::string_view query = url.substr(q + 1);
  if (query.empty()) return std::nullopt;
  JsonObject args;
  std::size_t begin = 0;
  while (true) {
    const std::size_t amp = query.find('&', begin);
    const std::string_view piece = query.substr(begin, amp == std::string_view::npos ? query.npos : amp - begin);
    const std::size_t e = piece.find('=');
    // Pieces with no "=" or an empty key are skipped: "a=1&&=2&b" yields just a. Decoding follows
    // the splitting, so an encoded "&" or "=" stays inside its value.
    if (e != std::string_view::npos && e > 0) {
      args.Set(Platform::PercentDecode(piece.substr(0, e)), JsonValue(Platform::PercentDecode(piece.substr(e + 1))));
    }
    if (amp == std::string_view::npos) break;
    begin = amp + 1;
  }
  return args;
}

std::string UrlScheme::ProcRelativePath(std::string_view path) {
  std::vector<std::string_view> segments;
  std::size_t begin = 0;
  while (true) {
    const std::size_t slash = path.find('/', begin);
    segments.push_back(path.substr(begin, slash == std::string_view::npos ? path.npos : slash - begin));
    if (slash == std::string_view::npos) break;
    begin = slash + 1;
  }
  std::vector<std::string_view> kept;  // last segment first
  std::size_t pending = 0;
  // Going backwards, a count is enough to let ".." cancel the nearest real segment before it. For
  // "a/b/../c", c is kept, ".." raises pending to 1, b uses it up and a is kept: "a/c".
  for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
    if (it->empty() || *it == ".") continue;
    if (*it == "..") {
      ++pending;
    } else if (pending > 0) {
      --pending;
    } else {
      kept.push_back(*it);
    }
  }
  std::string result;
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    if (!result.empty()) result += '/';
    result.append(*it);
  }
  return result;
}

}  // namespace Orvek::Utility
