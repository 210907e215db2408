#pragma once

#include <memory>

#include "platform/media/AudioClip.h"
#include "platform/scene/Component.h"

namespace nuko {

// The music of a scene, through the sound manager's music channel: when the
// scene starts, the manager's music comes to `Level` and plays `Music`; the
// same music already playing (from the scene before) goes on where it is, so
// the lullaby flows from the main screen into a story and back.
class SceneMusic : public ComponentOf<SceneMusic> {
 public:
  std::shared_ptr<const AudioClip> Music;
  float Level = 1;

  static void describe(ClassBuilder<SceneMusic>& b);

  void onFirstFrame() override;
  // Starts the music (or lets it go on) at the scene's level.
  void Play();
};

}  // namespace nuko
