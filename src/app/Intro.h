#pragma once

#include "app/ImageLerp.h"
#include "platform/scene/Component.h"

namespace nuko {

// The launch scene's start-up: frame pacing, the settings, the language and
// the sound manager, then the load of the main screen with a progress
// picture.
class Intro : public ComponentOf<Intro> {
 public:
  static constexpr int kTargetFrameRate = 25;

  Ref<ImageLerp> progressImage;

  static void describe(ClassBuilder<Intro>& b);
  void onFirstFrame() override;

 private:
  FrameRoutine AsynchronousLoad();
};

}  // namespace nuko
