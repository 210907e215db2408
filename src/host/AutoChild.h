#pragma once

// The automatic child of `nuko play`: looks at the screen each frame and acts
// the way a small child would, at a child's pace, through the real input
// (taps, the back key).

#include <string>
#include <vector>

#include "platform/RuntimeSystem.h"

namespace nuko {

class PlayLog;
class Runtime;

struct AutoChildPlan {
  std::vector<int> stories;  // build indices, played in this order
  std::string voice;         // "on"/"off": set the voice toggle first; "" leaves it
};

class AutoChild : public RuntimeSystem {
 public:
  static constexpr FramePhase kPhase = FramePhase::Input;
  explicit AutoChild(Runtime& runtime) : runtime_(runtime) {}

  void start(AutoChildPlan plan, PlayLog& log);
  void update(Runtime& runtime) override;

  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }

 private:
  Runtime& runtime_;
  AutoChildPlan plan_;
  PlayLog* log_ = nullptr;
  std::string failure_;
};

}  // namespace nuko
