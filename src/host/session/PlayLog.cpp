/*
 * Turns trace records into readable lines on a stream and counts stories, frames and clips on the
 * way. onRecord chooses the wording by the record's "event" and hands it to line, which puts the
 * time in front. An event it does not name writes nothing, and choicesTaken is left alone here.
 */
#include "host/session/PlayLog.h"

#include <fmt/format.h>

namespace nuko {

namespace {
// A string comes back without its quotes, any other value as JSON text (the number 3 as "3"), and
// a missing key as an empty string.
std::string recordText(const nlohmann::ordered_json& r, const char* key) {
  auto it = r.find(key);
  if (it == r.end()) return {};
  return it->is_string() ? it->get<std::string>() : it->dump();
}
bool isStoryScene(int index) {
  return index != 0 && index != 1 && index != 5;
}
}  // namespace

void PlayLog::line(double seconds, const std::string& text) {
  // The cast drops the fraction: 75.5 s is minute 1 with 15.5 s left, written "01:15.500".
  int minutes = static_cast<int>(seconds / 60);
  out_ << fmt::format("{:02}:{:06.3f}  {}\n", minutes, seconds - minutes * 60, text);
}

void PlayLog::note(double seconds, const std::string& text) {
  line(seconds, text);
}

void PlayLog::onRecord(const nlohmann::ordered_json& r) {
  const std::string event = recordText(r, "event");
  const double t = r.value("t", 0.0);
  if (event == "scene") {
    scene_ = r.value("index", -1);
    if (isStoryScene(scene_)) ++tally_.storiesPlayed;
    line(t, fmt::format("scene {} \"{}\"", scene_, recordText(r, "name")));
  } else if (event == "text") {
    std::string text = recordText(r, "text");
    // A label that is cleared shows nothing to read, so it gets no line.
    if (!text.empty()) line(t, fmt::format("shows  \"{}\"  ({})", text, recordText(r, "node")));
  } else if (event == "sound started") {
    ++tally_.clipsHeard;
    std::string file = recordText(r, "file");
    line(t, fmt::format("hears  {} ({:.1f} s)", file.empty() ? recordText(r, "clip") : file,
                        r.value("length", 0.0)));
  } else if (event == "video started") {
    line(t, fmt::format("video  {} ({:.1f} s)", recordText(r, "clip"), r.value("length", 0.0)));
  } else if (event == "frame") {
    ++tally_.framesShown;
    line(t, fmt::format("frame  {}", recordText(r, "frame")));
  } else if (event == "animation") {
    std::string state = recordText(r, "state");
    if (state == "WakeUpHappy" || state == "WakeUp" || state == "MainWakeUp" ||
        state == "LieDown") {
      line(t, fmt::format("Nuko   {}", state));
    }
  } else if (event == "settings saved") {
    line(t, fmt::format("saves  {}", recordText(r, "settings")));
  } else if (event == "bedtime") {
    std::string phase = recordText(r, "phase");
    // Only a fade record whose dim is 0 or absent writes the line; those with a greater dim are
    // passed over.
    if (phase == "fade" && r.value("dim", 0.0) == 0.0) {
      line(t, "night  falls: a good night, then sound and light fade out");
    } else if (phase == "asleep") {
      line(t, "night  Nuko sleeps; no story opens until the app is opened again");
    } else if (phase == "story ends") {
      line(t, fmt::format("night  bedtime: the story ends after {}", recordText(r, "frame")));
    }
  } else if (event == "app end") {
    line(t, "the app ends");
  }
}

}  // namespace nuko
