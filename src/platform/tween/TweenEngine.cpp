#include "platform/tween/TweenEngine.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/NodeChangeCounts.h"
#include "platform/scene/Runtime.h"

namespace nuko {

namespace {

// Longer than any app run; keeps sums of nanoseconds far from overflow.
constexpr int64_t kForeverNs = std::numeric_limits<int64_t>::max() / 4;

// The most cycles of one tween that one frame ends each with its end update,
// loop step and complete callback. A frame that passes more (a device woken
// from sleep, a very short looping tween) ends the rest at once without calls.
constexpr int kMostCyclesPerFrame = 10'000;

// Seconds to nanoseconds. Zero, negative and NaN durations are all "none".
int64_t toNs(double seconds) {
  if (!(seconds > 0)) return 0;
  if (seconds >= static_cast<double>(kForeverNs) / 1e9) return kForeverNs;
  return std::llround(seconds * 1e9);
}

std::string_view keyOf(TweenParam p) {
  return tweenParamKey(p);
}

// The ends of a value tween as up to four floats.
bool endsOf(const TweenArg& arg, ValueKind& kind, std::array<float, 4>& out) {
  if (auto* f = std::get_if<double>(&arg)) {
    kind = ValueKind::Float;
    out[0] = static_cast<float>(*f);
  } else if (auto* i = std::get_if<int32_t>(&arg)) {
    kind = ValueKind::Int;
    out[0] = static_cast<float>(*i);
  } else if (auto* v2 = std::get_if<Vec2>(&arg)) {
    kind = ValueKind::Vec2;
    out = {v2->x, v2->y, 0, 0};
  } else if (auto* v3 = std::get_if<Vec3>(&arg)) {
    kind = ValueKind::Vec3;
    out = {v3->x, v3->y, v3->z, 0};
  } else if (auto* c = std::get_if<Color>(&arg)) {
    kind = ValueKind::Color;
    out = {c->r, c->g, c->b, c->a};
  } else {
    return false;
  }
  return true;
}

size_t arity(ValueKind kind) {
  switch (kind) {
    case ValueKind::Vec2:
      return 2;
    case ValueKind::Vec3:
      return 3;
    case ValueKind::Color:
      return 4;
    default:
      return 1;
  }
}

}  // namespace

TweenEngine::TweenEngine(Runtime& runtime) : runtime_(runtime) {}
TweenEngine::~TweenEngine() = default;

void TweenEngine::error(std::string text) {
  runtime_.log().error("TweenEngine: " + text);
}

// Reads what every kind of tween shares: timing, callbacks, curve, loop mode.
// Mistyped values and unknown keys are reported once and left at their default.
// Returns the length of a cycle, which lives in the per-step state.
int64_t TweenEngine::readCommon(const TweenParams& r, SceneNode& node, Tween& t, bool withCurve) {
  for (const std::string& k : r.unknownKeys()) error(fmt::format("unknown parameter \"{}\"", k));

  auto number = [&](TweenParam p, double& out) {
    const TweenArg& a = r.get(p);
    if (auto* f = std::get_if<double>(&a)) return out = *f, true;
    if (auto* i = std::get_if<int32_t>(&a)) return out = *i, true;
    if (a.index() != 0) error(fmt::format("\"{}\" takes a number", keyOf(p)));
    return false;
  };
  auto callback = [&](TweenParam name, TweenParam target, Callback& cb) {
    const TweenArg& n = r.get(name);
    if (auto* m = std::get_if<Name>(&n)) {
      cb.method = *m;
    } else if (n.index() != 0) {
      error(fmt::format("\"{}\" takes a method name", keyOf(name)));
    }
    const TweenArg& tg = r.get(target);
    if (auto* ref = std::get_if<Ref<SceneNode>>(&tg)) {
      cb.target = *ref;
    } else {
      if (tg.index() != 0) error(fmt::format("\"{}\" takes a node", keyOf(target)));
      cb.target = node;
    }
  };

  double delay = 0;
  number(TweenParam::Delay, delay);
  t.delayLeftNs = toNs(delay);
  int64_t durationNs = 0;
  double time = 0;
  if (number(TweenParam::Time, time)) {
    durationNs = toNs(time);
  } else {
    double speed = 0;
    if (number(TweenParam::Speed, speed) && speed > 0) {
      double distance = 0;
      for (size_t i = 0; i < 4; ++i) {
        double d = static_cast<double>(t.to[i]) - t.from[i];
        distance += d * d;
      }
      durationNs = toNs(std::sqrt(distance) / speed);
    }
  }
  callback(TweenParam::OnStart, TweenParam::OnStartTarget, t.onStart);
  callback(TweenParam::OnUpdate, TweenParam::OnUpdateTarget, t.onUpdate);
  callback(TweenParam::OnComplete, TweenParam::OnCompleteTarget, t.onComplete);
  if (r.has(TweenParam::OnStartParams) || r.has(TweenParam::OnCompleteParams)) {
    t.args = std::make_unique<StartArgs>();
    if (auto* v = std::get_if<Value>(&r.get(TweenParam::OnStartParams))) t.args->onStart = *v;
    if (auto* v = std::get_if<Value>(&r.get(TweenParam::OnCompleteParams))) {
      t.args->onComplete = *v;
    }
  }
  const TweenArg& its = r.get(TweenParam::IgnoreTimeScale);
  if (auto* b = std::get_if<bool>(&its)) {
    t.ignoreTimeScale = *b;
  } else if (its.index() != 0) {
    error(fmt::format("\"{}\" takes true or false", keyOf(TweenParam::IgnoreTimeScale)));
  }

  if (!withCurve) return durationNs;
  const TweenArg& ease = r.get(TweenParam::EaseType);
  t.curve = kLinearCurve;
  if (auto* n = std::get_if<Name>(&ease)) {
    if (auto c = findCurve(n->str())) {
      t.curve = static_cast<uint8_t>(*c);
      t.endsAtStart = kCurves[*c].ease(1) == 0;
    } else {
      error(fmt::format("unknown curve \"{}\", running linear", n->str()));
    }
  } else if (ease.index() != 0) {
    error(fmt::format("\"{}\" takes a curve name", keyOf(TweenParam::EaseType)));
  }
  const TweenArg& loop = r.get(TweenParam::LoopType);
  if (auto* n = std::get_if<Name>(&loop)) {
    if (auto m = findLoopMode(n->str())) {
      t.loop = *m;
    } else {
      error(fmt::format("unknown loop mode \"{}\", running once", n->str()));
    }
  } else if (loop.index() != 0) {
    error(fmt::format("\"{}\" takes a loop mode name", keyOf(TweenParam::LoopType)));
  }
  return durationNs;
}

void TweenEngine::add(SceneNode& node, Tween t, int64_t durationNs) {
  // Started before this frame's tween phase: the frame's delta is not its time.
  if (runtime_.phase() < FramePhase::Tweens) t.noTimeInFrame = runtime_.clock().frameCount();
  steps_.forEach([](auto& field) { field.emplace_back(); });
  const size_t i = tweens_.size();
  steps_.lane[i] = TweenSteps::kGeneralLane;
  steps_.node[i] = node;
  steps_.time[i].durationNs = durationNs;
  tweens_.push_back(std::move(t));
}

void TweenEngine::reserve(size_t count) {
  tweens_.reserve(count);
  steps_.forEach([count](auto& field) { field.reserve(count); });
}

void TweenEngine::startValueTween(SceneNode& node, const TweenParams& request) {
  Tween t;
  ValueKind fromKind = ValueKind::None;
  ValueKind toKind = ValueKind::None;
  if (!endsOf(request.get(TweenParam::From), fromKind, t.from) ||
      !endsOf(request.get(TweenParam::To), toKind, t.to)) {
    error(
        fmt::format("a value tween on \"{}\" needs \"from\" and \"to\" of one type (number, "
                    "whole number, 2-vector, 3-vector or colour)",
                    node.path()));
    return;
  }
  bool numbers = (fromKind == ValueKind::Float || fromKind == ValueKind::Int) &&
                 (toKind == ValueKind::Float || toKind == ValueKind::Int);
  if (fromKind != toKind && !numbers) {
    error(fmt::format("a value tween on \"{}\" goes from a {} to a {}", node.path(),
                      valueKindName(fromKind), valueKindName(toKind)));
    return;
  }
  t.kind = Kind::Value;
  t.valueKind = fromKind == toKind ? fromKind : ValueKind::Float;
  const int64_t durationNs = readCommon(request, node, t, true);
  t.updateOnOwnNode = t.onUpdate.target == Ref<SceneNode>(node);
  add(node, std::move(t), durationNs);
}

void TweenEngine::startShake(ShakeKind kind, SceneNode& node, const TweenParams& request) {
  Tween t;
  const TweenArg& amount = request.get(TweenParam::Amount);
  if (auto* v = std::get_if<Vec3>(&amount)) {
    t.to = {std::fabs(v->x), std::fabs(v->y), std::fabs(v->z), 0};
  } else if (amount.index() != 0) {
    error(fmt::format("\"{}\" of a shake takes a 3-vector", keyOf(TweenParam::Amount)));
  }
  t.kind = kind == ShakeKind::Position   ? Kind::ShakePosition
           : kind == ShakeKind::Rotation ? Kind::ShakeRotation
                                         : Kind::ShakeScale;
  const int64_t durationNs = readCommon(request, node, t, false);
  t.onUpdate = {};
  add(node, std::move(t), durationNs);
}

void TweenEngine::startMoveBy(SceneNode& node, const TweenParams& request) {
  Tween t;
  const TweenArg& amount = request.get(TweenParam::Amount);
  if (auto* v = std::get_if<Vec3>(&amount)) {
    t.to = {v->x, v->y, v->z, 0};
  } else {
    error(fmt::format("a move on \"{}\" needs \"{}\" as a 3-vector", node.path(),
                      keyOf(TweenParam::Amount)));
    return;
  }
  t.kind = Kind::MoveBy;
  t.valueKind = ValueKind::Vec3;
  const int64_t durationNs = readCommon(request, node, t, true);
  add(node, std::move(t), durationNs);
}

void TweenEngine::stopTweens(SceneNode& node) {
  Ref<SceneNode> ref(node);
  for (size_t i = 0; i < tweens_.size(); ++i) {
    if (steps_.node[i] == ref) {
      tweens_[i].ended = anyEnded_ = true;
      steps_.lane[i] = TweenSteps::kGeneralLane;
    }
  }
  if (!updating_) removeEnded();
}

void TweenEngine::pauseTweens(SceneNode& node) {
  Ref<SceneNode> ref(node);
  for (size_t i = 0; i < tweens_.size(); ++i) {
    if (steps_.node[i] == ref) {
      tweens_[i].paused = true;
      steps_.lane[i] = TweenSteps::kGeneralLane;
    }
  }
}

void TweenEngine::resumeTweens(SceneNode& node) {
  // The general step takes a resumed tween back to its lane.
  Ref<SceneNode> ref(node);
  for (size_t i = 0; i < tweens_.size(); ++i) {
    if (steps_.node[i] == ref) tweens_[i].paused = false;
  }
}

size_t TweenEngine::tweenCount(const SceneNode& node) const {
  Ref<SceneNode> ref(const_cast<SceneNode&>(node));
  size_t n = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    n += !tweens_[i].ended && steps_.node[i] == ref && steps_.node[i].get();
  }
  return n;
}

size_t TweenEngine::tweenCount() const {
  size_t n = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) n += !tweens_[i].ended && steps_.node[i].get();
  return n;
}

void TweenEngine::update(Runtime& runtime) {
  const Clock& clock = runtime.clock();
  const FrameDeltas d{{clock.deltaNs(), clock.unscaledDeltaNs()}, clock.frameCount()};
  const LanesValidAt atStart{NodeChangeCounts::deactivations(),
                             NodeChangeCounts::componentChanges()};
  updating_ = true;
  // Tweens started by callbacks of this pass begin with the next frame. A
  // lane's run steps the tweens that follow on its lane and stops at the
  // first it did not step; one still on the lane there needs the general step.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count;) {
    const uint8_t lane = steps_.lane[i];
    if (lane == TweenSteps::kSilentLane) {
      i = runSilent<false>(i, count, d);
    } else if (lane == TweenSteps::kSilentUnscaledLane) {
      i = runSilent<true>(i, count, d);
    } else if (lane >= TweenSteps::kFirstFloatLane) {
      i = floatLanes_.run(i, count, d, lanesValidAt_);
    }
    if (i < count && steps_.lane[i] == lane) i = generalStep(i, d);
  }
  updating_ = false;
  // Every tween left on a lane was seen with a live node in this pass (or
  // known to have one), and every one on a float lane with its node's
  // components version: if no node went and no components changed since the
  // pass began, all still are and do.
  if (NodeChangeCounts::deactivations() == atStart.deactivations) {
    lanesValidAt_.deactivations = atStart.deactivations;
  }
  if (NodeChangeCounts::componentChanges() == atStart.componentChanges) {
    lanesValidAt_.componentChanges = atStart.componentChanges;
  }
  removeEnded();
}

void TweenEngine::removeEnded() {
  if (!anyEnded_) return;
  anyEnded_ = false;
  size_t kept = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    if (tweens_[i].ended) continue;
    if (kept != i) {
      tweens_[kept] = std::move(tweens_[i]);
      steps_.forEach([kept, i](auto& field) { field[kept] = field[i]; });
    }
    ++kept;
  }
  tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(kept), tweens_.end());
  steps_.forEach([kept](auto& field) { field.resize(kept); });
}

// The step that handles every state, then the lane the tween's next step
// takes.
size_t TweenEngine::generalStep(size_t i, const FrameDeltas& d) {
  step(i, d);
  steps_.lane[i] = laneAfterStep(i, d.frame);
  return i + 1;
}

uint8_t TweenEngine::laneAfterStep(size_t i, uint64_t frame) {
  const Tween& t = tweens_[i];
  // A tween counting no time this frame has its first step; the frames
  // after it count their deltas.
  if (t.ended || t.paused || t.stage != Stage::Running || t.completePending ||
      t.kind != Kind::Value || t.noTimeInFrame == frame) {
    return TweenSteps::kGeneralLane;
  }
  const bool silent = t.onUpdate.method.empty();
  if (!silent && (!t.updateOnOwnNode || t.valueKind != ValueKind::Float)) {
    return TweenSteps::kGeneralLane;
  }
  // Its step, or a callback in it, may have left the node held or gone.
  const SceneNode* node = steps_.node[i].get();
  if (!node || !node->inWorld() || !node->activeInHierarchy()) return TweenSteps::kGeneralLane;
  if (silent) return t.ignoreTimeScale ? TweenSteps::kSilentUnscaledLane : TweenSteps::kSilentLane;
  const float start = t.reversed ? t.to[0] : t.from[0];
  const float end = t.reversed ? t.from[0] : t.to[0];
  return floatLanes_.enter(i, *node, t.curve, start, end, t.ignoreTimeScale);
}

// Running tweens that call nothing per step only count their time; the end
// of a cycle and a held or gone node go to the general step. Nodes are
// looked at only once a node went since the lanes were last all valid (the
// rule above the float lanes' loop, for live nodes alone).
template <bool Unscaled>
size_t TweenEngine::runSilent(size_t i, size_t count, const FrameDeltas& d) {
  constexpr uint8_t kLane = Unscaled ? TweenSteps::kSilentUnscaledLane : TweenSteps::kSilentLane;
  const uint8_t* lane = steps_.lane.data();
  CycleTime* time = steps_.time.data();
  const int64_t delta = d.ns[Unscaled ? 1 : 0];
  if (NodeChangeCounts::deactivations() == lanesValidAt_.deactivations) {
    for (; i < count && lane[i] == kLane; ++i) {
      const int64_t e = time[i].elapsedNs + delta;
      if (e >= time[i].durationNs) [[unlikely]]
        return i;
      time[i].elapsedNs = e;
    }
    return i;
  }
  const Ref<SceneNode>* nodes = steps_.node.data();
  for (; i < count && lane[i] == kLane; ++i) {
    const SceneNode* node = nodes[i].get();
    const int64_t e = time[i].elapsedNs + delta;
    if (!node || !node->inWorld() || !node->activeInHierarchy() || e >= time[i].durationNs)
        [[unlikely]] {
      return i;
    }
    time[i].elapsedNs = e;
  }
  return i;
}

void TweenEngine::step(size_t i, const FrameDeltas& d) {
  Tween& t = tweens_[i];
  if (t.ended) return;
  SceneNode* node = steps_.node[i].get();
  if (!node) {
    t.ended = anyEnded_ = true;  // its node is gone: no call
    return;
  }
  if (t.paused || !node->inWorld() || !node->activeInHierarchy()) return;

  const int64_t delta = t.noTimeInFrame == d.frame ? 0 : d.ns[t.ignoreTimeScale ? 1 : 0];
  if (t.completePending) {
    // Held between the end update of a cycle and its complete callback.
    t.completePending = false;
    loopAndComplete(i, steps_.time[i].elapsedNs + delta);
    if (hasAnotherCycleToEnd(i)) endPassedCycles(i);  // the time held may have passed more
    return;
  }
  if (t.stage == Stage::Waiting) {
    t.delayLeftNs -= delta;
    if (t.delayLeftNs > 0) return;
    steps_.time[i].elapsedNs = -t.delayLeftNs;  // the rest of this frame belongs to the run
    t.delayLeftNs = 0;
    t.stage = Stage::Running;
    readStartValues(t, *node);
    deliver(t.onStart, t.args ? t.args->onStart : Value());
    Tween& again = tweens_[i];  // a callback may have started tweens
    if (again.ended || again.paused || !steps_.node[i]) return;
  } else {
    steps_.time[i].elapsedNs += delta;
  }

  const CycleTime time = steps_.time[i];
  if (time.elapsedNs >= time.durationNs) {
    endPassedCycles(i);
    return;
  }
  const Tween& r = tweens_[i];
  const float share = shareOf(time.elapsedNs, time.perNs());
  if (r.updateOnOwnNode && r.valueKind == ValueKind::Float) {
    // A float running towards its end on its own node.
    const float a = r.reversed ? r.to[0] : r.from[0];
    const float b = r.reversed ? r.from[0] : r.to[0];
    if (!r.onUpdate.method.empty()) {
      updateOwnNode(i, *node, a + (b - a) * kCurves[r.curve].ease(share));
    }
    return;
  }
  apply(i, *node, share, false);
}

// Takes what a move or a shake starts from: the property at this moment.
void TweenEngine::readStartValues(Tween& t, const SceneNode& node) {
  switch (t.kind) {
    case Kind::Value:
      return;
    case Kind::MoveBy: {
      Vec3 p = node.position();
      t.from = {p.x, p.y, p.z, 0};
      t.to = {p.x + t.to[0], p.y + t.to[1], p.z + t.to[2], 0};
      return;
    }
    case Kind::ShakePosition: {
      Vec3 p = node.localPosition();
      t.from = {p.x, p.y, p.z, 0};
      return;
    }
    case Kind::ShakeRotation: {
      Quat q = node.localRotation();
      t.from = {q.x, q.y, q.z, q.w};
      return;
    }
    case Kind::ShakeScale: {
      Vec3 s = node.localScale();
      t.from = {s.x, s.y, s.z, 0};
      return;
    }
  }
}

void TweenEngine::apply(size_t i, SceneNode& node, float share, bool atEnd) {
  Tween& t = tweens_[i];
  const std::array<float, 4>& a = t.reversed ? t.to : t.from;
  const std::array<float, 4>& b = t.reversed ? t.from : t.to;

  if (t.kind == Kind::Value || t.kind == Kind::MoveBy) {
    const float p = atEnd ? 1.0f : kCurves[t.curve].ease(share);
    // A curve that returns to its start (punch) ends its cycle on the start value.
    std::array<float, 4> v = t.endsAtStart ? a : b;
    if (!atEnd) {
      for (size_t k = 0; k < arity(t.valueKind); ++k) v[k] = a[k] + (b[k] - a[k]) * p;
    }
    if (t.kind == Kind::MoveBy) {
      node.setPosition({v[0], v[1], v[2]});
      return;
    }
    switch (t.valueKind) {
      case ValueKind::Float:
        if (t.updateOnOwnNode) {
          // The tween's node is already looked up and live.
          if (!t.onUpdate.method.empty()) updateOwnNode(i, node, v[0]);
          return;
        }
        deliver(t.onUpdate, Value(v[0]));
        return;
      case ValueKind::Int: {
        // Every whole number of the range gets an equal share of a linear run:
        // n + 1 numbers, each shown while the blend lies in its slot.
        int32_t from = static_cast<int32_t>(a[0]);
        int32_t to = static_cast<int32_t>(b[0]);
        int32_t value = static_cast<int32_t>(v[0]);
        if (!atEnd) {
          double span = std::fabs(static_cast<double>(to) - from);
          double step = std::floor(static_cast<double>(p) * (span + 1));
          step = std::clamp(step, 0.0, span);
          value = static_cast<int32_t>(to >= from ? from + step : from - step);
        }
        deliver(t.onUpdate, Value(value));
        return;
      }
      case ValueKind::Vec2:
        deliver(t.onUpdate, Value(Vec2{v[0], v[1]}));
        return;
      case ValueKind::Vec3:
        deliver(t.onUpdate, Value(Vec3{v[0], v[1], v[2]}));
        return;
      case ValueKind::Color:
        deliver(t.onUpdate, Value(Color{v[0], v[1], v[2], v[3]}));
        return;
      default:
        return;
    }
  }

  // A shake: random displacement within a bound that falls to nothing.
  const std::array<float, 4>& base = t.from;
  const float bound = atEnd ? 0.0f : 1.0f - share;
  Random& random = runtime_.random();
  Vec3 offset;
  if (!atEnd) {
    offset = {random.range(-t.to[0] * bound, t.to[0] * bound),
              random.range(-t.to[1] * bound, t.to[1] * bound),
              random.range(-t.to[2] * bound, t.to[2] * bound)};
  }
  switch (t.kind) {
    case Kind::ShakePosition:
      node.setLocalPosition(Vec3{base[0], base[1], base[2]} + offset);
      break;
    case Kind::ShakeRotation: {
      Quat q{base[0], base[1], base[2], base[3]};
      node.setLocalRotation(atEnd ? q : q * Quat::fromEuler(offset));
      break;
    }
    case Kind::ShakeScale:
      node.setLocalScale(Vec3{base[0], base[1], base[2]} + offset);
      break;
    default:
      break;
  }
}

// Whether a tween whose cycle just ended goes on within this frame: it was
// not stopped, held, or left without its node by a callback, and its time has
// passed the end of another cycle.
bool TweenEngine::hasAnotherCycleToEnd(size_t i) const {
  const Tween& t = tweens_[i];
  const CycleTime& time = steps_.time[i];
  if (t.ended || t.paused || time.durationNs <= 0 || time.elapsedNs < time.durationNs) return false;
  const SceneNode* node = steps_.node[i].get();
  return node && node->inWorld() && node->activeInHierarchy();
}

// Ends every cycle the tween's time has passed, in order: each with an update
// of its exact end, the loop step and the complete callback. What is left
// over is the time into the cycle that follows.
void TweenEngine::endPassedCycles(size_t i) {
  for (int cycles = 0;; ++cycles) {
    if (cycles == kMostCyclesPerFrame) {
      // A frame far longer than the cycle (a device asleep): the whole cycles
      // beyond these end without calls, keeping the direction they lead to.
      Tween& t = tweens_[i];
      CycleTime& time = steps_.time[i];
      const int64_t skipped = time.elapsedNs / time.durationNs;
      time.elapsedNs %= time.durationNs;
      if (t.loop == LoopMode::PingPong && skipped % 2 == 1) t.reversed = !t.reversed;
      return;
    }
    const int64_t leftover = steps_.time[i].elapsedNs - steps_.time[i].durationNs;
    SceneNode* node = steps_.node[i].get();
    apply(i, *node, 1, true);
    Tween& after = tweens_[i];
    if (after.ended || !steps_.node[i]) return;
    if (after.paused) {
      after.completePending = true;
      steps_.time[i].elapsedNs = leftover;
      return;
    }
    loopAndComplete(i, leftover);
    if (!hasAnotherCycleToEnd(i)) return;
  }
}

// After the exact end of a cycle: the loop step, then the complete callback.
void TweenEngine::loopAndComplete(size_t i, int64_t leftoverNs) {
  Tween& t = tweens_[i];
  Value arg = t.args ? t.args->onComplete : Value();
  Callback cb = t.onComplete;
  switch (t.loop) {
    case LoopMode::Once:
      t.ended = anyEnded_ = true;
      break;
    case LoopMode::PingPong:
      t.reversed = !t.reversed;
      [[fallthrough]];
    case LoopMode::Loop:
      // Cycles of no length end one a frame.
      steps_.time[i].elapsedNs = steps_.time[i].durationNs > 0 ? leftoverNs : 0;
      break;
  }
  deliver(cb, arg);
}

// A float update on the tween's own node (live, in the world): straight to
// the one component with the operation, as a call by name would reach it.
void TweenEngine::updateOwnNode(size_t i, SceneNode& node, float value) {
  const OwnFloatUpdate& u = steps_.floatUpdate[i];
  if (!u.resolved || u.version != node.componentsVersion()) resolveUpdate(i, node);
  if (u.invokeFloat) [[likely]] {
    u.invokeFloat(*u.component, value);
    return;
  }
  const Name method = tweens_[i].onUpdate.method;
  const Value arg(value);
  if (u.byName) {
    node.callByName(method, arg);
  } else if (u.component) {
    // An operation that takes its one argument some other way than as a float.
    const MethodInfo* m = u.component->classInfo().resolve(method, 1);
    if (!m->invoke(*u.component, std::span<const Value>(&arg, 1))) [[unlikely]] {
      node.callByName(method, arg);  // words the mismatch
    }
  }
}

// Resolves the update of the tween at `i` on its node anew; the lane's step
// values of its OwnFloatUpdate stay as they are.
void TweenEngine::resolveUpdate(size_t i, const SceneNode& node) {
  const Name method = tweens_[i].onUpdate.method;
  OwnFloatUpdate& u = steps_.floatUpdate[i];
  u.component = nullptr;
  u.invokeFloat = nullptr;
  u.version = node.componentsVersion();
  u.resolved = true;
  u.byName = false;
  for (const auto& c : node.components()) {
    const ClassInfo& info = c->classInfo();
    if (!info.hasMethod(method)) continue;
    const MethodInfo* m = info.resolve(method, 1);
    if (u.component || !m || c->pendingRemoval()) {
      // Several components, an overload that does not fit or a component on
      // its way out: the general call decides.
      u.component = nullptr;
      u.invokeFloat = nullptr;
      u.byName = true;
      return;
    }
    u.component = c.get();
    u.invokeFloat = m->invokeFloat;
  }
}

void TweenEngine::deliver(const Callback& cb, const Value& arg) {
  if (cb.method.empty()) return;
  if (SceneNode* target = cb.target.get()) target->callByName(cb.method, arg);
}

}  // namespace nuko
