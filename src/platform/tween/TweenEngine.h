#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/FramePhase.h"
#include "platform/core/Name.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"
#include "platform/scene/RuntimeSystem.h"
#include "platform/tween/Easing.h"
#include "platform/tween/LoopMode.h"
#include "platform/tween/TweenParams.h"

namespace nuko {

class Component;
class Runtime;
class SceneNode;
struct MethodInfo;

enum class ShakeKind : uint8_t { Position, Rotation, Scale };

// The tweening engine. A tween belongs to a node and is known only by it; it
// calls its callbacks by name on their target nodes (callByName), always from
// update(), never from the call that started, stopped, held or resumed it.
//
// Time: each tween counts whole nanoseconds of the runtime clock's frame
// deltas (scaled, or unscaled when it ignores the time scale) while it is not
// held, so a tween of one second at 25 frames a second ends exactly on its
// 25th frame. A tween started before the tween phase of a frame counts from
// that frame's time (its first update shows the start value); one started
// later counts from the next frame. Time left over at the end of a delay or a
// cycle is carried into what follows.
//
// Per frame a value tween delivers one update with the eased value; at the end
// of a cycle one update with the exact end value, then the loop step, then the
// complete callback (every cycle, also when one frame passes several cycles). A held tween
// (pauseTweens, or its node inactive) keeps its place; a tween whose node is gone ends without a
// call.
class TweenEngine : public RuntimeSystem {
 public:
  static constexpr FramePhase kPhase = FramePhase::Tweens;

  explicit TweenEngine(Runtime& runtime);
  ~TweenEngine() override;

  // From "from" to "to": floats, 2-vectors, 3-vectors, colours or whole
  // numbers (a whole number and a float make a float tween).
  void startValueTween(SceneNode& node, const TweenParams& request);
  // Displaces the node's local position, local rotation (Euler degrees, on the
  // node's own axes) or local scale around its value at the shake's start by
  // up to "amount" per axis, the bound shrinking linearly to nothing, and
  // leaves it exactly at that value.
  void startShake(ShakeKind kind, SceneNode& node, const TweenParams& request);
  // Moves the node's world position by "amount" along the curve.
  void startMoveBy(SceneNode& node, const TweenParams& request);

  void stopTweens(SceneNode& node);
  void pauseTweens(SceneNode& node);
  void resumeTweens(SceneNode& node);

  // Tweens that have not ended, on one node or on all.
  size_t tweenCount(const SceneNode& node) const;
  size_t tweenCount() const;
  void reserve(size_t count);

  void update(Runtime& runtime) override;

 private:
  enum class Kind : uint8_t { Value, MoveBy, ShakePosition, ShakeRotation, ShakeScale };
  enum class Stage : uint8_t { Waiting, Running };

  struct Callback {
    Ref<SceneNode> target;
    Name method;
  };
  // What an update callback on the tween's own node resolved to, kept while
  // the node's components stay the same: the one component with the
  // operation (none when no component has it), or a broadcast by name.
  struct ResolvedUpdate {
    Component* component = nullptr;
    const MethodInfo* method = nullptr;
    void (*invokeFloat)(Component&, float) = nullptr;
    uint32_t version = 0;
    bool resolved = false;
    bool byName = false;
  };
  // Callback arguments are rare; they live apart so the common tween stays small.
  struct StartArgs {
    Value onStart;
    Value onComplete;
  };

  // What a step needs beyond the per-step state below: read when a tween
  // starts, ends a delay or a cycle, or is held.
  struct Tween {
    int64_t durationNs = 0;      // as read at start; steps use the copy in the step state
    uint64_t noTimeInFrame = 0;  // the frame whose delta comes before the start
    uint8_t curve = kLinearCurve;
    Kind kind = Kind::Value;
    ValueKind valueKind = ValueKind::Float;
    LoopMode loop = LoopMode::Once;
    Stage stage = Stage::Waiting;
    bool ignoreTimeScale = false;
    bool paused = false;
    bool reversed = false;  // running back in a ping-pong
    bool completePending = false;
    bool endsAtStart = false;
    bool updateOnOwnNode = false;
    bool ended = false;
    // Ends of a value tween (whole numbers in the first slot); for moves and
    // shakes, the base taken at the start and the amount.
    std::array<float, 4> from{};
    std::array<float, 4> to{};
    ResolvedUpdate resolvedUpdate;
    Callback onUpdate;
    Callback onStart;
    Callback onComplete;
    int64_t delayLeftNs = 0;
    std::unique_ptr<StartArgs> args;
  };

  // How update() steps a tween. A running value tween that calls nothing
  // per step, or that updates a float on its own node through a resolved
  // operation, takes a lane of its own (silent ones by the time they count,
  // the others by curve), so a frame passes runs of such tweens in tight
  // loops; every other state takes the general step. A tween is given a
  // lane only by the general step, and only while its node is live; what
  // could end a lane's conditions outside a step (stop, pause) puts it back
  // on the general lane.
  static constexpr uint8_t kGeneralLane = 0;
  static constexpr uint8_t kSilentLane = 1;
  static constexpr uint8_t kSilentUnscaledLane = 2;
  static constexpr uint8_t kFloatLanes = 3;  // + the curve

  // What a float lane's step reads besides the elapsed time, together: its
  // clock and reciprocal of the duration, the value at the start of the
  // current direction, the distance to its end, and the resolved operation
  // with the components version it holds for.
  struct FloatUpdate {
    double perNs = 0;
    float start = 0;
    float span = 0;
    Component* component = nullptr;
    void (*invokeFloat)(Component&, float) = nullptr;
    uint32_t version = 0;
    bool unscaled = false;
  };

  // The time a tween has run in its cycle, and the cycle's length.
  struct Time {
    int64_t elapsedNs = 0;
    int64_t durationNs = 0;
  };

  // The per-step state of every tween, one array per field in the order of
  // tweens_, so a run over many tweens reads only the fields it uses.
  struct Hot {
    std::vector<uint8_t> lane;
    std::vector<Ref<SceneNode>> node;
    std::vector<Time> time;
    std::vector<double> perNs;  // 1 / durationNs: a step multiplies instead of dividing
    std::vector<FloatUpdate> floatUpdate;

    template <class F>
    void forEach(F f) {
      f(lane), f(node), f(time), f(perNs), f(floatUpdate);
    }
  };

  struct Deltas {
    std::array<int64_t, 2> ns;  // scaled, unscaled
    uint64_t frame;
  };
  using RunFunction = size_t (TweenEngine::*)(size_t, size_t, const Deltas&);

  bool readCommon(const TweenParams& request, SceneNode& node, Tween& t, bool withCurve);
  void add(SceneNode& node, Tween t);
  size_t runGeneral(size_t index, size_t count, const Deltas& d);
  template <bool Unscaled>
  size_t runSilent(size_t index, size_t count, const Deltas& d);
  template <size_t Curve>
  size_t runFloat(size_t index, size_t count, const Deltas& d);
  template <size_t... Curves>
  static constexpr auto runFunctions(std::index_sequence<Curves...>);
  [[gnu::noinline]] size_t stepGeneral(size_t index, const Deltas& d);
  uint8_t laneFor(size_t index, uint64_t frame);
  void step(size_t index, const Deltas& d);
  void begin(Tween& t, SceneNode& node);
  void apply(size_t index, SceneNode& node, float share, bool atEnd);
  void endCycles(size_t index);
  bool runsOn(size_t index) const;
  void endCycle(size_t index, int64_t leftoverNs);
  void deliver(const Callback& cb, const Value& arg);
  void updateOwnNode(Tween& t, SceneNode& node, float value);
  static void resolveUpdate(Tween& t, SceneNode& node);
  void removeEnded();
  void error(std::string text);

  Runtime& runtime_;
  std::vector<Tween> tweens_;
  Hot hot_;
  // The node deactivation count at which every tween on a lane was last
  // known to have a live node: while it holds, silent lanes count their time
  // without looking at the nodes.
  uint64_t lanesLiveAt_ = ~uint64_t{0};
  // The component change count at which every tween on a float lane was
  // last known to hold the components version of its node: while it holds
  // as well, float lanes call their operations without looking at the nodes.
  uint64_t lanesComponentsAt_ = ~uint64_t{0};
  bool updating_ = false;
  bool anyEnded_ = false;
};

}  // namespace nuko
