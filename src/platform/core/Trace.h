#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace nuko {

// What a person would see and hear, as one JSON object per line:
// {"t": seconds of app time, "event": "...", ...fields}. Kept in memory when
// recording is on (tests), written to a file with --trace.
class Trace {
 public:
  using TimeSource = std::function<double()>;

  void setTimeSource(TimeSource source) { now_ = std::move(source); }
  bool openFile(const std::filesystem::path& path);
  // Sends what was written so far to the file (a live front end does so
  // every frame, so that the file can be followed while the app runs).
  void flush() {
    if (file_.is_open()) file_.flush();
  }
  void setRecording(bool on) { recording_ = on; }
  // Extra listeners, for example the readable log of `nuko play`.
  void addListener(std::function<void(const nlohmann::ordered_json&)> listener) {
    listeners_.push_back(std::move(listener));
  }

  bool enabled() const { return recording_ || file_.is_open() || !listeners_.empty(); }
  void emit(std::string_view event,
            nlohmann::ordered_json fields = nlohmann::ordered_json::object());

  const std::vector<nlohmann::ordered_json>& records() const { return records_; }
  std::vector<nlohmann::ordered_json> recordsOf(std::string_view event) const;
  void clear() { records_.clear(); }

 private:
  TimeSource now_;
  bool recording_ = false;
  std::ofstream file_;
  std::vector<nlohmann::ordered_json> records_;
  std::vector<std::function<void(const nlohmann::ordered_json&)>> listeners_;
};

}  // namespace nuko
