#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/FramePhase.h"
#include "platform/core/Name.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"
#include "platform/scene/RuntimeSystem.h"
#include "platform/tween/Easing.h"
#include "platform/tween/FloatLanes.h"
#include "platform/tween/LoopMode.h"
#include "platform/tween/TweenParams.h"
#include "platform/tween/TweenSteps.h"

namespace nuko {

class Runtime;
class SceneNode;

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
// complete callback (every cycle, also when one frame passes several cycles).
// A held tween (pauseTweens, or its node inactive) keeps its place; a tween
// whose node is gone ends without a call.
//
// Speed: update() passes runs of tweens in one simple state on lanes of
// their own (TweenSteps, FloatLanes), and every other state in one general
// step.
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
  // Callback arguments are rare; they live apart so the common tween stays small.
  struct StartArgs {
    Value onStart;
    Value onComplete;
  };

  // What a tween's steps need beyond its per-step state (TweenSteps): read
  // when it starts, ends a delay or a cycle, is held, or enters a lane.
  struct Tween {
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
    Callback onUpdate;
    Callback onStart;
    Callback onComplete;
    int64_t delayLeftNs = 0;
    std::unique_ptr<StartArgs> args;
  };

  int64_t readCommon(const TweenParams& request, SceneNode& node, Tween& t, bool withCurve);
  void add(SceneNode& node, Tween t, int64_t durationNs);
  template <bool Unscaled>
  size_t runSilent(size_t index, size_t count, const FrameDeltas& d);
  [[gnu::noinline]] size_t generalStep(size_t index, const FrameDeltas& d);
  void step(size_t index, const FrameDeltas& d);
  uint8_t laneAfterStep(size_t index, uint64_t frame);
  void readStartValues(Tween& t, const SceneNode& node);
  void apply(size_t index, SceneNode& node, float share, bool atEnd);
  void endPassedCycles(size_t index);
  bool hasAnotherCycleToEnd(size_t index) const;
  void loopAndComplete(size_t index, int64_t leftoverNs);
  void deliver(const Callback& cb, const Value& arg);
  void updateOwnNode(size_t index, SceneNode& node, float value);
  void resolveUpdate(size_t index, const SceneNode& node);
  void removeEnded();
  void error(std::string text);

  Runtime& runtime_;
  std::vector<Tween> tweens_;
  TweenSteps steps_;  // in the order of tweens_
  FloatLanes floatLanes_{steps_};
  LanesValidAt lanesValidAt_;
  bool updating_ = false;
  bool anyEnded_ = false;
};

}  // namespace nuko
