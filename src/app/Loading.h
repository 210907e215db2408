#pragma once

#include <cstdint>

#include "app/ImageLerp.h"
#include "platform/animation/AnimationController.h"
#include "platform/scene/Component.h"

namespace nuko {

// The loading screen: loads the story scene the main screen asked for while
// its progress picture fills and the character sleeps.
class Loading : public ComponentOf<Loading> {
 public:
  // Forgets the class-wide state, as a fresh process has none (a process
  // reset, run by each new runtime).
  static void resetProcessState();
  // The build index of the story to load; 0 when the process starts, set by
  // the main screen just before it opens the loading screen.
  static thread_local int32_t NextSceneIdx;

  Ref<ImageLerp> progressImage;
  Ref<AnimationController> NukoAnimator;

  static void describe(ClassBuilder<Loading>& b);
  void onFirstFrame() override;

 private:
  FrameRoutine AsynchronousLoad(int _story_idx);
};

}  // namespace nuko
