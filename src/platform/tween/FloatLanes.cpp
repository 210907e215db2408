#include "platform/tween/FloatLanes.h"

#include <array>
#include <utility>

#include "platform/scene/NodeChangeCounts.h"
#include "platform/scene/SceneNode.h"
#include "platform/tween/Easing.h"

namespace nuko {

namespace {

// The rule this loop relies on. A tween is put on a float lane only while
// its node is live (in the world, active in its hierarchy) and holds the
// components version its update resolved on; `validAt` holds the
// NodeChangeCounts of the last time every tween on a lane was known to be so
// (TweenEngine::update). While the counts read the same, no node has gone,
// become inactive or changed its components since, so a step calls without
// looking at its node; once they differ, every step looks, and a tween whose
// node no longer fits goes to the general step.
//
// A call may start tweens, which moves the arrays, and change or hold any
// node: each step reads the arrays and the counts afresh.
template <size_t Curve>
size_t runFloatLane(TweenSteps& s, size_t i, size_t count, const FrameDeltas& d,
                    LanesValidAt validAt) {
  constexpr uint8_t kLane = TweenSteps::kFirstFloatLane + Curve;
  constexpr EaseFunction kEase = kCurves[Curve].ease;
  for (; i < count && s.lane[i] == kLane; ++i) {
    const OwnFloatUpdate& u = s.floatUpdate[i];
    const int64_t e = s.time[i].elapsedNs + d.ns[u.unscaled];
    if (NodeChangeCounts::deactivations() != validAt.deactivations ||
        NodeChangeCounts::componentChanges() != validAt.componentChanges) [[unlikely]] {
      const SceneNode* node = s.node[i].get();
      if (!node || !node->inWorld() || !node->activeInHierarchy() ||
          node->componentsVersion() != u.version) {
        return i;
      }
    }
    if (e >= s.time[i].durationNs) [[unlikely]]
      return i;  // the end of its cycle
    s.time[i].elapsedNs = e;
    u.invokeFloat(*u.component, u.start + u.span * kEase(shareOf(e, u.perNs)));
  }
  return i;
}

using FloatLaneRun = size_t (*)(TweenSteps&, size_t, size_t, const FrameDeltas&, LanesValidAt);

template <size_t... Curves>
constexpr std::array<FloatLaneRun, sizeof...(Curves)> floatLaneRuns(
    std::index_sequence<Curves...>) {
  return {&runFloatLane<Curves>...};
}

constexpr auto kFloatLaneRuns = floatLaneRuns(std::make_index_sequence<kCurves.size()>());

}  // namespace

uint8_t FloatLanes::enter(size_t index, const SceneNode& node, uint8_t curve, float start,
                          float end, bool unscaled) {
  OwnFloatUpdate& u = steps_.floatUpdate[index];
  // No float call, or one resolved before a callback changed the components:
  // the next general step resolves again.
  if (!u.invokeFloat || u.version != node.componentsVersion()) return TweenSteps::kGeneralLane;
  u.perNs = steps_.time[index].perNs();
  u.start = start;
  u.span = end - start;
  u.unscaled = unscaled;
  return static_cast<uint8_t>(TweenSteps::kFirstFloatLane + curve);
}

size_t FloatLanes::run(size_t index, size_t count, const FrameDeltas& deltas,
                       LanesValidAt validAt) {
  const size_t curve = steps_.lane[index] - TweenSteps::kFirstFloatLane;
  return kFloatLaneRuns[curve](steps_, index, count, deltas, validAt);
}

}  // namespace nuko
