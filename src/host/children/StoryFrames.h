#pragma once

// The frames of the story on screen and its camera, found once per scene: a
// search of the whole scene on every frame makes a long story slow to play.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/Ref.h"

namespace nuko {

class FrameDefinition;
class MovieCameraAnimation;
class Runtime;

class StoryFrames {
 public:
  // Searches the scene when it is a new one, when nothing was found in it
  // yet, or when a frame found has gone since.
  void update(Runtime& rt);

  // The first camera in an active part of the scene, or nullptr.
  MovieCameraAnimation* camera() const;
  // The frames at a position on the strip that are in an active part of the
  // scene, in scene order.
  std::vector<FrameDefinition*> activeAt(int32_t position) const;

 private:
  int scene_ = -1;
  bool searched_ = false;
  mutable bool stale_ = false;
  std::vector<Ref<MovieCameraAnimation>> cameras_;
  std::map<int32_t, std::vector<Ref<FrameDefinition>>> byPosition_;
};

}  // namespace nuko
