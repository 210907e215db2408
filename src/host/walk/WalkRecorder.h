#pragma once

// What `nuko walk` notes while one run plays: the timeline of the run (app
// time, frame, subtitle, clip heard, choice, end) and the faults seen in it,
// read off the trace as it is written and off the scene each frame.

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "host/children/StoryFrames.h"
#include "host/walk/StoryWalk.h"
#include "platform/scene/RuntimeSystem.h"

namespace nuko {

class Runtime;

class WalkRecorder : public RuntimeSystem {
 public:
  static constexpr FramePhase kPhase = FramePhase::EndOfFrame;
  // How long a frame or choice has been shown when its subtitle is read.
  static constexpr double kSubtitleAfter = 1.5;

  explicit WalkRecorder(Runtime& runtime) : runtime_(runtime) {}

  // The run's English texts (by string id) tell an untranslated subtitle.
  void start(const WalkRun& run);
  void update(Runtime& runtime) override;
  void onRecord(const nlohmann::ordered_json& record);
  // Closes the run: the last visit, the log's error lines, the end or the
  // failure to end.
  void finish(bool ended, const std::string& failure);

  WalkResult& result() { return result_; }

 private:
  // A frame or a choice while it is shown.
  struct Visit {
    std::string node;
    int frame = -1;
    bool choice = false;
    double since = 0;
    bool subtitleRead = false;
    bool narrated = false;
    std::set<std::string> narration;  // the voice lines of its own narrator
    std::set<std::string> prompts;    // the lines of the prompt that asks for a choice
    bool chosen = false;              // the child has touched one of its choices
  };
  // A voice line sounding now (narration, prompt, interface voice).
  struct Voice {
    std::string node;
    std::string clip;
    std::string file;
    double end = 0;
    bool faulty = false;  // found already: what it overlaps is part of that finding
  };
  void voiceStarted(const nlohmann::ordered_json& record, double t);
  // The least length a clip needs for the line of a visit: its text read
  // very fast; a tenth of a second for any voice line.
  double neededLength(const std::string& id) const;

  void openVisit(Visit visit);
  void closeVisit();
  void readSubtitle(Visit& visit);
  void add(std::string kind, int frame, std::string node, std::string detail);
  void line(nlohmann::ordered_json record);

  Runtime& runtime_;
  WalkRun run_;
  WalkResult result_;
  bool inStory_ = false;
  std::optional<Visit> visit_;
  std::optional<Visit> choice_;
  std::set<int> framesSeen_;
  int frame_ = -1;
  // Clips sounding now, by node and clip name: the file and when it began.
  struct Sounding {
    std::string file;
    double since = 0;
    double length = 0;
  };
  std::map<std::pair<std::string, std::string>, Sounding> sounding_;
  StoryFrames frames_;
  std::vector<Voice> voices_;
};

}  // namespace nuko
