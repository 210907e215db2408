#pragma once

// Content for story-frame and choice scenes: silent voice clips of given
// lengths, a narration bank, sprites and a video description.

#include <sndfile.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "story/StoryStage.h"

namespace nuko::test {

// A silent 8 kHz mono WAV of `seconds`.
inline void writeVoice(const std::filesystem::path& path, double seconds) {
  std::filesystem::create_directories(path.parent_path());
  SF_INFO info{};
  info.samplerate = 8000;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) throw std::runtime_error(sf_strerror(nullptr));
  auto frames = static_cast<sf_count_t>(seconds * 8000);
  std::vector<short> samples(static_cast<size_t>(frames));
  sf_writef_short(f, samples.data(), frames);
  sf_close(f);
}

// Writes the bank "data/voices" (voice id -> length in seconds, in English),
// the sprites "sprites/play" and "sprites/replay", and the video
// "videos/f0" of `videoLength` seconds.
inline void writeStoryContent(const TempDir& content, const std::map<std::string, double>& voices,
                              double videoLength = 3) {
  json narrations = json::array();
  for (const auto& [id, seconds] : voices) {
    writeVoice(content.path() / ("voice/" + id + ".wav"), seconds);
    narrations.push_back({{"stringId", id}, {"voice", "voice/" + id + ".wav"}});
  }
  content.writeJson("data/voices.json",
                    {{"kind", "TrSoundsData"},
                     {"voicesCollection", {{{"languageId", "en"}, {"narrations", narrations}}}}});
  content.writeJson("sprites/play.json", {{"size", {128, 128}}});
  content.writeJson("sprites/replay.json", {{"size", {128, 128}}});
  content.writeJson("videos/f0.json", {{"file", "videos/f0.mp4"}, {"length", videoLength}});
}

inline json voice(const std::string& id, double delay = 0, json repeat = "Infinity") {
  return {{"kind", "UITrSound"},
          {"soundData", "data/voices"},
          {"soundId", {id}},
          {"Delay", delay},
          {"Repeat", std::move(repeat)}};
}

inline json subtitle(const std::string& id) {
  return {{"kind", "TrString"},
          {"TextToWrite", "Subtitle"},
          {"strings", {{{"OriginalText", id}, {"stringId", id}}}}};
}

// Clip names of the sounds started, with their times.
struct Heard {
  double t;
  std::string clip;
};
inline std::vector<Heard> soundsStarted(Runtime& rt) {
  std::vector<Heard> out;
  for (const auto& r : rt.trace().recordsOf("sound started")) {
    out.push_back({r["t"].get<double>(), r["clip"].get<std::string>()});
  }
  return out;
}
inline std::vector<std::string> clipsStarted(Runtime& rt) {
  std::vector<std::string> out;
  for (const auto& h : soundsStarted(rt)) out.push_back(h.clip);
  return out;
}

}  // namespace nuko::test
