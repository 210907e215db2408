/*
 * Starts loading the scene whose index was left in NextSceneIdx, then plays the sleep animation if
 * an animator is set. The index is static, so it needs no instance to receive it.
 */
#include "app/Loading.h"

#include "app/SceneLoadRoutine.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {

// Each thread has its own copy: set it on the thread that reads it.
thread_local int32_t Loading::NextSceneIdx = 0;
void Loading::resetProcessState() { NextSceneIdx = 0; }

void Loading::describe(ClassBuilder<Loading>& b) {
  b.kind("Loading");
  b.field("progressImage", &Loading::progressImage);
  b.field("NukoAnimator", &Loading::NukoAnimator);
}

void Loading::onFirstFrame() {
  startRoutine(AsynchronousLoad(NextSceneIdx));
  if (AnimationController* animator = NukoAnimator.get()) animator->play("MainSleep");
}

FrameRoutine Loading::AsynchronousLoad(int _story_idx) {
  return loadSceneRoutine(runtime(), _story_idx, progressImage);
}

}  // namespace nuko
