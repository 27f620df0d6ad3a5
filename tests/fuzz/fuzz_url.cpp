// URL parsing and dispatch on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "base/log.h"
#include "commands/url_scheme.h"
#include "engine/services.h"

using namespace Orvek::Utility;

namespace {

struct NullOpener : Orvek::Platform::IUrlOpener {
  void Open(const std::string&) override {}
};

// Aborts instead of using assert, which NDEBUG would compile out, so a broken rule ends the run as
// a crash the fuzzer records.
void Check(bool ok) {
  if (!ok) std::abort();
}

// Replaces process-wide hooks, so the static in the entry point runs it once: log text is dropped,
// the opener does nothing, and a "menu" handler gives dispatch a callback to reach.
void Setup() {
  SetLogSink([](LogLevel, const std::string&) {});
  Orvek::Platform::Url::SetOpener(std::make_shared<NullOpener>());
  UrlScheme::AddScheme("menu", [](const std::string& url, const JsonValue&, ContextRef) {
    std::string scheme, host, option;
    Check(UrlScheme::SplitUrl(url, scheme, host, option));
    (void)UrlScheme::GetArgs(url);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (Setup(), true);
  (void)ready;
  const std::string_view url(reinterpret_cast<const char*>(data), size);

  std::string scheme, host, option;
  if (UrlScheme::SplitUrl(url, scheme, host, option)) {
    // Joined in order, the three pieces must give back the input, so a split may not drop, add or
    // rewrite a character.
    Check(!scheme.empty() && scheme + host + option == url);
    Check(option.empty() || option[0] == '?');
  } else {
    Check(scheme.empty() && host.empty() && option.empty());
  }

  if (auto args = UrlScheme::GetArgs(url)) {
    for (const auto& [key, value] : *args) Check(!key.empty() && value.IsString());
  }

  const std::string path = UrlScheme::ProcRelativePath(url);
  Check(path.empty() || (path.front() != '/' && path.back() != '/'));
  // Cleaning a path that is already clean must change nothing.
  Check(UrlScheme::ProcRelativePath(path) == path);

  (void)UrlScheme::IsUrlScheme(url);
  (void)UrlScheme::Open(url);
  return 0;
}
