#include "platform/animation/AnimationCue.h"

#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneNode.h"

namespace nuko {

void AnimationCue::describe(RecordBuilder<AnimationCue>& b) {
  b.field("time", &AnimationCue::time);
  b.field("method", &AnimationCue::method);
  b.field("arg", &AnimationCue::arg);
}

void deliverCues(SceneNode& node, std::span<const AnimationCue> cues, double fromSeconds,
                 double toSeconds) {
  Ref<SceneNode> self(&node);
  // Cues are kept sorted by time when a clip loads; deliver in that order.
  for (const AnimationCue& cue : cues) {
    bool due = cue.time > fromSeconds && cue.time <= toSeconds;
    if (!due) continue;
    if (!self || node.destroyPending()) return;
    node.callByName(cue.method, cue.arg);
  }
}

}  // namespace nuko
