/*
 * Routes each log text to a single process-wide sink, or to standard error when none is set. The
 * sink is read and replaced under one mutex, and the capturing sink swaps itself in and out
 * through the same SetLogSink call.
 */
#include "base/log.h"

#include <cstdio>

namespace Orvek::Utility {

namespace {
std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}
// A local static is built on first use, so code that logs during static initialization finds it
// ready.
LogSink& Sink() {
  static LogSink sink;
  return sink;
}
void DefaultSink(LogLevel level, const std::string& text) {
  std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
}
}  // namespace

const char* LogLevelName(LogLevel level) noexcept {
  switch (level) {
    case LogLevel::Information: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

LogSink SetLogSink(LogSink sink) {
  std::lock_guard lock(SinkMutex());
  return std::exchange(Sink(), std::move(sink));
}

void LogWrite(LogLevel level, const std::string& text) {
  // The sink is copied under the lock but called outside it, so a sink may itself log or replace
  // the sink without deadlock.
  LogSink sink;
  {
    std::lock_guard lock(SinkMutex());
    sink = Sink();
  }
  if (sink) sink(level, text);
  else DefaultSink(level, text);
}

CapturingLogSink::CapturingLogSink() {
  previous_ = SetLogSink([this](LogLevel level, const std::string& text) {
    std::lock_guard lock(mutex_);
    entries_.emplace_back(level, text);
  });
}
// Nested captures must end in reverse order, or an outer sink is restored too early.
CapturingLogSink::~CapturingLogSink() { SetLogSink(std::move(previous_)); }

std::vector<std::pair<LogLevel, std::string>> CapturingLogSink::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}
std::vector<std::string> CapturingLogSink::Texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& e : entries_) out.push_back(e.second);
  return out;
}
std::vector<std::string> CapturingLogSink::Texts(LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& e : entries_)
    if (e.first == level) out.push_back(e.second);
  return out;
}
void CapturingLogSink::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace Orvek::Utility
