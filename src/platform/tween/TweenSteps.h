#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"

namespace nuko {

class Component;
class SceneNode;

// The time a tween has run in its current cycle, and the cycle's length.
struct CycleTime {
  int64_t elapsedNs = 0;
  int64_t durationNs = 0;

  // Steps multiply by the reciprocal of the length instead of dividing, the
  // general step and the float lanes alike, so both give the same share.
  double perNs() const { return durationNs > 0 ? 1.0 / static_cast<double>(durationNs) : 0.0; }
};

// The share of its cycle a tween has run.
inline float shareOf(int64_t elapsedNs, double perNs) {
  return static_cast<float>(static_cast<double>(elapsedNs) * perNs);
}

// How a float tween updates a float on its own node.
struct OwnFloatUpdate {
  // Set when the tween enters a float lane, for the lane's steps: the
  // reciprocal of the cycle's length, the value at the start of the current
  // direction and the distance to its end.
  double perNs = 0;
  float start = 0;
  float span = 0;
  // What the update resolved to on the node, kept while its components
  // version stays `version`: the one component with the operation, with its
  // float call when it takes a float as such (none when no component has
  // the operation), or a broadcast by name.
  Component* component = nullptr;
  void (*invokeFloat)(Component&, float) = nullptr;
  uint32_t version = 0;
  bool resolved = false;
  bool byName = false;
  // Also set on entering a float lane: whether the tween ignores the time scale.
  bool unscaled = false;
};

// The deltas of the frame being stepped.
struct FrameDeltas {
  std::array<int64_t, 2> ns;  // scaled, unscaled
  uint64_t frame;
};

// The per-step state of every tween of the engine, one array per field in
// the order of its tweens, so that a run over many tweens reads only the
// fields it uses.
struct TweenSteps {
  // How the engine's update steps a tween. A running value tween that calls
  // nothing per step takes a silent lane, which only counts its time; one
  // that updates a float on its own node through a resolved float call
  // takes the float lane of its curve (FloatLanes). Every other state takes
  // the general lane, whose step handles them all. A tween is given a lane
  // other than the general one only by the general step, and only while its
  // node is live; what could end a lane's conditions outside a step (stop,
  // pause) puts it back on the general lane.
  static constexpr uint8_t kGeneralLane = 0;
  static constexpr uint8_t kSilentLane = 1;
  static constexpr uint8_t kSilentUnscaledLane = 2;
  static constexpr uint8_t kFirstFloatLane = 3;  // the lane of curve c is kFirstFloatLane + c

  std::vector<uint8_t> lane;
  std::vector<Ref<SceneNode>> node;
  std::vector<CycleTime> time;
  std::vector<OwnFloatUpdate> floatUpdate;

  template <class F>
  void forEach(F f) {
    f(lane), f(node), f(time), f(floatUpdate);
  }
};

// The node change counts at which every tween on a lane other than the
// general one was last known to keep its lane's conditions: a live node,
// and, on a float lane, the components version its update resolved on
// (what the lanes rely on is written above the float lanes' loop).
struct LanesValidAt {
  uint64_t deactivations = ~uint64_t{0};
  uint64_t componentChanges = ~uint64_t{0};
};

}  // namespace nuko
