#pragma once

// The readable log of `nuko play`: what a person watching the app would
// note, one line per moment, read off the trace as it is written.

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace nuko {

struct PlayTally {
  int storiesPlayed = 0;
  int framesShown = 0;
  int clipsHeard = 0;
  int choicesTaken = 0;
};

class PlayLog {
 public:
  explicit PlayLog(std::ostream& out) : out_(out) {}
  void onRecord(const nlohmann::ordered_json& record);
  // A line of the automatic child's own ("taps Nuko", "chooses ...").
  void note(double seconds, const std::string& text);
  const PlayTally& tally() const { return tally_; }
  PlayTally& tally() { return tally_; }

 private:
  void line(double seconds, const std::string& text);

  std::ostream& out_;
  PlayTally tally_;
  int scene_ = -1;
};

}  // namespace nuko
