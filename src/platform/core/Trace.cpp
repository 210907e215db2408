/*
 * Builds one JSON record per event and hands it to the open file, the listeners and the in-memory
 * list, doing no work when none of them is in use.
 */
#include "platform/core/Trace.h"

#include <cmath>

namespace nuko {

bool Trace::openFile(const std::filesystem::path& path) {
  file_.open(path, std::ios::out | std::ios::trunc);
  return file_.is_open();
}

void Trace::emit(std::string_view event, nlohmann::ordered_json fields) {
  if (!enabled()) return;
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  double t = now_ ? now_() : 0.0;
  // Rounded to milliseconds: 1.23456 becomes 1.235.
  record["t"] = std::round(t * 1000.0) / 1000.0;
  record["event"] = event;
  // A field named "t" or "event" replaces the value set above.
  for (auto& [key, value] : fields.items()) record[key] = std::move(value);
  if (file_.is_open()) file_ << record.dump() << '\n';
  for (auto& listener : listeners_) listener(record);
  // Comes last because it moves the record away.
  if (recording_) records_.push_back(std::move(record));
}

std::vector<nlohmann::ordered_json> Trace::recordsOf(std::string_view event) const {
  std::vector<nlohmann::ordered_json> out;
  for (const auto& r : records_) {
    if (r["event"] == event) out.push_back(r);
  }
  return out;
}

}  // namespace nuko
