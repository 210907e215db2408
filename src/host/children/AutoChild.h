#pragma once

// The automatic child of `nuko play`: looks at the screen each frame and acts
// the way a small child would, at a child's pace, through the real input
// (taps on buttons and colliders, the back key).

#include <cstdint>
#include <string>
#include <vector>

#include "host/children/StoryFrames.h"
#include "platform/core/Ref.h"
#include "platform/scene/RuntimeSystem.h"

namespace nuko {

class FrameDefinition;
class PlayLog;
class Runtime;
class SceneNode;

struct AutoChildPlan {
  std::vector<int> stories;  // build indices, played in this order
  std::string voice;         // "on"/"off": set the voice toggle first; "" leaves it
  // The choices to take on decision frames, in order, by node path; a choice
  // that is not offered when its turn comes is a failure. Once they are all
  // taken (or with none given) the child chooses at random.
  std::vector<std::string> choices;
};

class AutoChild : public RuntimeSystem {
 public:
  static constexpr FramePhase kPhase = FramePhase::Input;
  // How long the child lets a moment pass before acting again.
  static constexpr double kPause = 1.0;
  // App time without progress (a new scene, a new frame, the app's end) after
  // which the run is called stuck; the child's own taps are not progress.
  static constexpr double kStuckAfter = 120.0;
  // With the dreams panel open: how long it takes to slide in and speak, and
  // how long the child listens at most before choosing.
  static constexpr double kDreamsSettle = 1.5;
  static constexpr double kDreamsListenAtMost = 10.0;

  explicit AutoChild(Runtime& runtime) : runtime_(runtime) {}

  void start(AutoChildPlan plan, PlayLog& log);
  void update(Runtime& runtime) override;

  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }

 private:
  void onMainScreen(double now);
  void inStory(double now);
  void tap(SceneNode& node, const std::string& what, double now);
  void progress(double now) { lastProgress_ = now; }
  bool soundsPlaying() const;

  Runtime& runtime_;
  AutoChildPlan plan_;
  PlayLog* log_ = nullptr;
  std::string failure_;
  size_t nextStory_ = 0;
  size_t nextChoice_ = 0;
  bool voiceSet_ = false;
  bool leaving_ = false;
  int scene_ = -1;
  double nextActAt_ = 0;
  double lastProgress_ = 0;
  double dreamsSince_ = -1;  // app time the dreams panel was seen open, -1: closed
  Ref<FrameDefinition> frame_;
  int32_t framePosition_ = -1;
  double frameSince_ = 0;
  bool frameActed_ = false;
  StoryFrames frames_;
};

}  // namespace nuko
