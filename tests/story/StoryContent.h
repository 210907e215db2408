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
  if (!f) stopTest(sf_strerror(nullptr));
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

// The sounds started, with their times.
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

// A frame of the strip "Strip", with its button, subtitle and narrator, its
// overlay and, for a video frame, the video "videos/f0" and its picture.
struct FrameSetup {
  std::string name;
  int index = -1;
  bool video = false;
  bool decision = false;
  // "camera": the press moves the camera on; "tally": counted by Presses.
  std::string gotoNext = "camera";
  std::string parent = "Strip";
};

inline json frameNode(const FrameSetup& f) {
  std::string path = f.parent + "/" + f.name;
  json def = {{"kind", "FrameDefinition"},           {"frameIndex", f.index},
              {"IsDecisionFrame", f.decision},       {"Interaction", path},
              {"Replay", path + "/Replay"},          {"ReplaySprite", "sprites/replay"},
              {"PlaySprite", "sprites/play"},        {"NormalFrame", "Prompts/Normal"},
              {"DecisionFrame", "Prompts/Decision"}, {"EndFrame", "Prompts/End"}};
  if (f.gotoNext == "camera") {
    def["GotoNext"] = {
        {{"target", "Strip"}, {"kind", "MovieCameraAnimation"}, {"method", "GotoNext"}}};
  } else {
    def["GotoNext"] = {{{"target", "Presses"}, {"method", "Hit"}}};
  }
  json comps = json::array(
      {{{"kind", "UiRect"}, {"anchoredPosition", {7, 9}}},
       {{"kind", "ButtonControl"},
        {"onClick", {{{"target", path}, {"kind", "FrameDefinition"}, {"method", "FramePressed"}}}}},
       subtitle("s_" + f.name),
       voice("n_" + f.name)});
  json children = json::array({{{"name", "Replay"}, {"components", {{{"kind", "ImageView"}}}}}});
  if (f.video) {
    comps.push_back({{"kind", "VideoPlayback"}, {"Clip", "videos/f0"}});
    def["VideoImage"] = path + "/Video";
    children.push_back({{"name", "Video"}, {"components", {{{"kind", "ImageView"}}}}});
  }
  comps.push_back(def);
  return {{"name", f.name}, {"components", comps}, {"children", children}};
}

inline json storyScene(const std::vector<FrameSetup>& frames) {
  json strip = stripNode();
  for (const auto& f : frames) strip["children"].push_back(frameNode(f));
  auto prompt = [](const char* name, const char* id) {
    return json{{"name", name}, {"components", json::array({voice(id, 4, 10)})}};
  };
  json prompts = {{"name", "Prompts"},
                  {"children", json::array({prompt("Normal", "prompt_next"),
                                            prompt("Decision", "prompt_choose"),
                                            prompt("End", "prompt_end")})}};
  return json::array(
      {json{{"name", "Subtitle"}, {"components", json::array({{{"kind", "TextLabel"}}})}},
       json{{"name", "Presses"}, {"components", json::array({{{"kind", "StoryTestPressTally"}}})}},
       prompts, strip});
}

}  // namespace nuko::test
