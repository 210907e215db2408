#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/tween/TweenSteps.h"

namespace nuko {

// The float lanes of the tween engine, one per curve: running float tweens
// that update a float on their own node through the one float call their
// update resolved to. A run passes the tweens of one lane in a tight loop,
// with the curve known when compiled, and hands the eased value straight to
// the call; whatever else a step may meet goes to the engine's general step.
class FloatLanes {
 public:
  explicit FloatLanes(TweenSteps& steps) : steps_(steps) {}

  // The lane for the running float tween at `index`, which updates its own
  // node (live, in the world) and is going from `start` to `end` in this
  // direction: the lane of its curve, with the lane's step values set, when
  // its update resolved to a float call that still holds; else the general
  // lane.
  uint8_t enter(size_t index, const SceneNode& node, uint8_t curve, float start, float end,
                bool unscaled);

  // Steps the tweens from `index`, which is on a float lane, while they are
  // on that lane and below `count`. Returns the first tween not stepped:
  // `count`, a tween on another lane, or one the general step must take.
  size_t run(size_t index, size_t count, const FrameDeltas& deltas, LanesValidAt validAt);

 private:
  TweenSteps& steps_;
};

}  // namespace nuko
