#pragma once
// The platform log: one process-wide sink, three levels, composite format strings.
// The default sink writes "[level] text" to standard error. Tests install a
// CapturingLogSink and assert the exact texts.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/format.h"

namespace Orvek::Utility {

enum class LogLevel { Information, Warning, Error };

const char* LogLevelName(LogLevel level) noexcept;

using LogSink = std::function<void(LogLevel, const std::string&)>;

// Replaces the sink and returns the previous one. An empty sink restores the default.
LogSink SetLogSink(LogSink sink);
// Writes one finished text to the sink. Safe to call from any thread.
void LogWrite(LogLevel level, const std::string& text);

namespace Log {
// With arguments the text is a composite format string ("Save IO Error : {0}"); a
// malformed one is logged as given. Without arguments the text is taken literally.
template <class... Args>
void Write(LogLevel level, std::string_view text, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    LogWrite(level, std::string(text));
  } else {
    std::string out;
    try {
      out = Format(text, args...);
    } catch (const std::exception&) {
      out = std::string(text);
    }
    LogWrite(level, out);
  }
}
template <class... Args>
void Info(std::string_view text, const Args&... args) {
  Write(LogLevel::Information, text, args...);
}
template <class... Args>
void Warning(std::string_view text, const Args&... args) {
  Write(LogLevel::Warning, text, args...);
}
template <class... Args>
void Error(std::string_view text, const Args&... args) {
  Write(LogLevel::Error, text, args...);
}
}  // namespace Log

// Installs itself for its lifetime and keeps every entry; restores the previous sink.
class CapturingLogSink {
 public:
  CapturingLogSink();
  ~CapturingLogSink();
  CapturingLogSink(const CapturingLogSink&) = delete;
  CapturingLogSink& operator=(const CapturingLogSink&) = delete;

  std::vector<std::pair<LogLevel, std::string>> Entries() const;
  // The texts only, in order.
  std::vector<std::string> Texts() const;
  // Texts of one level, in order.
  std::vector<std::string> Texts(LogLevel level) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<LogLevel, std::string>> entries_;
  LogSink previous_;
};

}  // namespace Orvek::Utility
