#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nuko {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

// The runtime log. Entries are kept so tests can read them; echoing to the
// terminal is a setting of the host.
class Log {
 public:
  void info(std::string text) { add(LogLevel::Info, std::move(text)); }
  // Something is wrong but the app goes on (a missing picture shows nothing).
  void warning(std::string text) { add(LogLevel::Warning, std::move(text)); }
  void error(std::string text) { add(LogLevel::Error, std::move(text)); }

  const std::vector<LogEntry>& entries() const { return entries_; }
  size_t count(LogLevel level) const;
  bool contains(std::string_view text) const;
  size_t countContaining(std::string_view text) const;
  void clear() { entries_.clear(); }

  void setEcho(bool echo, LogLevel minimum = LogLevel::Info) {
    echo_ = echo;
    echoMinimum_ = minimum;
  }

 private:
  void add(LogLevel level, std::string text);

  std::vector<LogEntry> entries_;
  bool echo_ = false;
  LogLevel echoMinimum_ = LogLevel::Info;
};

}  // namespace nuko
