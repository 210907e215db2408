/*
 * Turns a span of a state's time into calls by name on the animated node, made in the order of the
 * cue list.
 */
#include "platform/animation/AnimationCue.h"

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneNode.h"

namespace nuko {

void AnimationCue::describe(RecordBuilder<AnimationCue>& b) {
  b.field("time", &AnimationCue::time);
  b.field("method", &AnimationCue::method);
  b.field("arg", &AnimationCue::arg);
}

void deliverCues(SceneNode& node, std::span<const AnimationCue> cues, double fromSeconds,
                 double toSeconds, std::string_view state) {
  // A call may destroy the node, so this reference is tested before the node is touched for the
  // next cue.
  Ref<SceneNode> self(&node);
  // Cues are kept sorted by time when a clip loads; deliver in that order.
  for (const AnimationCue& cue : cues) {
    // Spans that share an end don't repeat a cue: 0.25 is due in (0, 0.25] but not in (0.25, 0.5].
    bool due = cue.time > fromSeconds && cue.time <= toSeconds;
    if (!due) continue;
    if (!self || node.destroyPending()) return;
    const CallOrigin origin{CallOrigin::Kind::AnimationCue, state, cue.time};
    Runtime::CallOriginScope scope(node.runtime() ? node.runtime() : Runtime::currentOrNull(),
                                   origin);
    node.callByName(cue.method, cue.arg);
  }
}

}  // namespace nuko
