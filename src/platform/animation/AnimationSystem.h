#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/RuntimeSystem.h"

namespace nuko {

class AnimationController;
class Runtime;

// Advances every active animation controller in the Animation phase, in the
// order they became active.
class AnimationSystem : public RuntimeSystem {
 public:
  static constexpr FramePhase kPhase = FramePhase::Animation;

  explicit AnimationSystem(Runtime& runtime);
  void add(AnimationController& controller);
  void remove(AnimationController& controller);
  void update(Runtime& runtime) override;

 private:
  std::vector<Ref<AnimationController>> controllers_;
  std::vector<Ref<AnimationController>> running_;
};

}  // namespace nuko
