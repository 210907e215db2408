/*
 * Holds what one search of the scene found, the cameras in a list and the frames grouped by
 * frameIndex, so that lookups need no search. The const lookups cannot search again: on an empty
 * Ref they only set stale_, and the next update() rebuilds both lists.
 */
#include "host/children/StoryFrames.h"

#include "platform/scene/Runtime.h"
#include "story/FrameDefinition.h"
#include "story/MovieCameraAnimation.h"

namespace nuko {

void StoryFrames::update(Runtime& rt) {
  if (rt.activeSceneIndex() != scene_) {
    scene_ = rt.activeSceneIndex();
    searched_ = false;
  }
  // A scene without a single frame is searched on every call, even if a camera was found, so
  // frames that appear later are still picked up.
  if (searched_ && !stale_ && !byPosition_.empty()) return;
  searched_ = true;
  stale_ = false;
  cameras_.clear();
  byPosition_.clear();
  for (MovieCameraAnimation* c : rt.findAll<MovieCameraAnimation>(true)) cameras_.emplace_back(c);
  for (FrameDefinition* f : rt.findAll<FrameDefinition>(true)) {
    byPosition_[f->frameIndex].emplace_back(f);
  }
}

MovieCameraAnimation* StoryFrames::camera() const {
  for (const Ref<MovieCameraAnimation>& c : cameras_) {
    if (!c) {
      stale_ = true;
    } else if (c->node().activeInHierarchy()) {
      return c.get();
    }
  }
  return nullptr;
}

std::vector<FrameDefinition*> StoryFrames::activeAt(int32_t position) const {
  std::vector<FrameDefinition*> out;
  auto it = byPosition_.find(position);
  if (it == byPosition_.end()) return out;
  for (const Ref<FrameDefinition>& f : it->second) {
    if (!f) {
      stale_ = true;
    } else if (f->node().activeInHierarchy()) {
      out.push_back(f.get());
    }
  }
  return out;
}

}  // namespace nuko
