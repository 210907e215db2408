/*
 * Stores each entry in memory and, when echo is on, also prints it to stderr. The echo level
 * filters the printing only, so counts and searches see quieter entries too.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace nuko {

void Log::add(LogLevel level, std::string text) {
  if (echo_ && level >= echoMinimum_) {
    const char* tag = level == LogLevel::Error     ? "error:"
                      : level == LogLevel::Warning ? "warning:"
                                                   : "info: ";
    std::fprintf(stderr, "%s %s\n", tag, text.c_str());
  }
  // The text is moved away here, so the printing above has to come first.
  entries_.push_back({level, std::move(text)});
}

size_t Log::count(LogLevel level) const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                           [&](const LogEntry& e) { return e.level == level; }));
}

bool Log::contains(std::string_view text) const {
  return countContaining(text) > 0;
}

size_t Log::countContaining(std::string_view text) const {
  // Counts entries, not occurrences: a text found twice in one entry adds one.
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(),
                    [&](const LogEntry& e) { return e.text.find(text) != std::string::npos; }));
}

}  // namespace nuko
