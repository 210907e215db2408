#pragma once

#include "app/ImageLerp.h"
#include "platform/core/FrameRoutine.h"
#include "platform/core/Ref.h"

namespace nuko {

class Runtime;

// The build index of the main screen, loaded when a wanted scene is missing.
inline constexpr int kMainSceneIndex = 1;

// The scene load routine shared by the launch scene, the loading screen and
// the story's way back: waits one frame, loads `buildIndex` in single mode
// with activation held back, shows the progress on `picture` (optional) each
// frame and allows activation once the progress holds at 0.9. An index with
// no scene in the build manifest logs one error and loads the main screen;
// so does a scene that fails to build (the loader logs its error).
FrameRoutine loadSceneRoutine(Runtime& runtime, int buildIndex, Ref<ImageLerp> picture = {});

// One step of that routine: shows clamp(progress / 0.9, 0, 1) on `picture`
// (when there is one) and returns whether activation may be allowed, that is
// whether the progress is exactly 0.9.
bool showLoadProgress(float progress, ImageLerp* picture);

}  // namespace nuko
