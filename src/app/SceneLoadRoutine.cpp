#include "app/SceneLoadRoutine.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/scene/Runtime.h"

namespace nuko {

bool showLoadProgress(float progress, ImageLerp* picture) {
  float p = std::clamp(progress / 0.9f, 0.0f, 1.0f);
  if (picture) picture->Value(p);
  return progress == 0.9f;
}

FrameRoutine loadSceneRoutine(Runtime& runtime, int buildIndex, Ref<ImageLerp> picture) {
  co_await nextFrame();
  std::string error;
  if (buildIndex != kMainSceneIndex && runtime.sceneLoader().sceneFile(buildIndex, error).empty()) {
    // Stopping on a loading screen would strand the child; go home instead.
    runtime.log().error(
        fmt::format("Scene load: no scene {} ({}); loading the main screen", buildIndex, error));
    buildIndex = kMainSceneIndex;
  }
  for (;;) {
    auto op = runtime.sceneLoader().loadAsync(buildIndex);
    op->allowSceneActivation = false;
    // A scene that fails to build never reports done; the loader has logged it.
    while (!op->isDone() && !op->failed()) {
      if (showLoadProgress(op->progress(), picture.get())) op->allowSceneActivation = true;
      co_await nextFrame();
    }
    // A story that cannot be built would leave the child on the loading
    // screen for good: go home instead. The main screen itself has nowhere
    // else to go.
    if (!op->failed() || op->dropped() || buildIndex == kMainSceneIndex) co_return;
    runtime.log().info(fmt::format(
        "Scene load: scene {} could not be built; loading the main screen", buildIndex));
    buildIndex = kMainSceneIndex;
  }
}

}  // namespace nuko
