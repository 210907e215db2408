#pragma once

#include <span>
#include <string_view>

#include "platform/core/Name.h"
#include "platform/core/Value.h"
#include "platform/scene/Reflection.h"

namespace nuko {

class SceneNode;

// A call that an animation makes at an authored moment: an operation by
// name on the animated node, with an optional argument.
struct AnimationCue {
  float time = 0;  // seconds from the start of the clip
  Name method;     // interned when the clip loads
  Value arg;

  static void describe(RecordBuilder<AnimationCue>& b);
};

// Delivers, in time order, the cues of a clip whose time lies in
// (fromSeconds, toSeconds]; a cue at 0 is delivered when fromSeconds < 0.
// The node may be destroyed or deactivated by a cue: delivery stops then.
// `state` names the clip's state in the message of a call that fails.
void deliverCues(SceneNode& node, std::span<const AnimationCue> cues, double fromSeconds,
                 double toSeconds, std::string_view state = {});

}  // namespace nuko
