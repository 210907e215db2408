#pragma once

// The child and parent of `nuko shots`: they take the app along one route
// (the main screen and the grown-ups' corner, or one path of a story, or a
// story left through the wake-up question) through the real input, on the
// virtual clock, and say when a screen stands ready to be pictured.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/RuntimeSystem.h"

namespace nuko {

class FrameDefinition;
class Runtime;
class SceneNode;

struct ShotRoute {
  enum class Kind { Main, Story, WakeUp };
  Kind kind = Kind::Main;
  std::string name;                  // "main", "story3 Choice_A>Choice_1", "story2 wake-up"
  int story = -1;                    // build index
  std::vector<std::string> choices;  // node paths, in order
  // The screens a story path pictures: those met after at least this many
  // of its choices (earlier ones are pictured by an earlier path sharing
  // them). The last frame and the end are always its own.
  size_t ownsAfter = 0;
  bool loading = false;  // pictures the loading screen on the way in
};

struct ShotRequest {
  std::string name;
  bool expectsChange = false;  // the screen should differ from the one before
  bool storyFrame = false;     // a story's current frame stands on it
};

class ShotsDirector : public RuntimeSystem {
 public:
  static constexpr FramePhase kPhase = FramePhase::Input;
  // App time a step may wait for its screen before the run gives up.
  static constexpr double kStepTimeout = 900;

  explicit ShotsDirector(Runtime& runtime) : runtime_(runtime) {}

  void start(const ShotRoute& route);
  void update(Runtime& runtime) override;

  // The screens due after this frame, in order.
  std::optional<ShotRequest> takeRequest();
  bool done() const { return done_; }
  // Why the route could not be followed to its end; empty when it was.
  const std::string& failure() const { return failure_; }

 private:
  struct Step {
    std::string what;             // for the failure message
    std::function<bool()> ready;  // the screen is there
    double settle = 0.5;          // seconds it stands before its picture
    std::optional<ShotRequest> shot;
    std::function<bool()> act;  // false: try again next frame
  };
  void planMain();
  void planWayIn();
  void tap(SceneNode& node);
  void request(ShotRequest shot);
  // The story, frame by frame; true once back on the main screen.
  bool playStory(double now);
  bool owns(size_t choicesTaken) const { return choicesTaken >= route_.ownsAfter; }
  std::string frameScreen(const FrameDefinition& frame, const std::string& what) const;

  Runtime& runtime_;
  ShotRoute route_;
  std::vector<Step> steps_;
  size_t step_ = 0;
  double stepSince_ = -1;
  double readySince_ = -1;
  bool shotTaken_ = false;
  std::deque<ShotRequest> requests_;
  bool started_ = false;
  bool done_ = false;
  std::string failure_;
  int scene_ = -1;
  double sceneSince_ = 0;
  double nextActAt_ = 0;

  // The story as it goes.
  Ref<FrameDefinition> frame_;
  int32_t framePosition_ = -1;
  double frameSince_ = 0;
  bool framePictured_ = false;
  bool frameActed_ = false;
  bool videoPictured_ = false;
  double videoSince_ = -1;
  size_t choicesTaken_ = 0;
  double choseAt_ = -1;
  std::string choseName_;
  double endAt_ = -1;
  bool endPictured_ = false;
  int wakeStage_ = 0;
  double wakeSince_ = 0;
};

}  // namespace nuko
