#include "platform/tween/TweenEngine.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/Runtime.h"

namespace nuko {

namespace {

// Longer than any app run; keeps sums of nanoseconds far from overflow.
constexpr int64_t kForeverNs = std::numeric_limits<int64_t>::max() / 4;

// Cycles one frame ends with their calls, at most.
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
bool TweenEngine::readCommon(const TweenParams& r, SceneNode& node, Tween& t, bool withCurve) {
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
  double time = 0;
  if (number(TweenParam::Time, time)) {
    t.durationNs = toNs(time);
  } else {
    double speed = 0;
    if (number(TweenParam::Speed, speed) && speed > 0) {
      double distance = 0;
      for (size_t i = 0; i < 4; ++i) {
        double d = static_cast<double>(t.to[i]) - t.from[i];
        distance += d * d;
      }
      t.durationNs = toNs(std::sqrt(distance) / speed);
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

  if (!withCurve) return true;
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
  return true;
}

void TweenEngine::add(SceneNode& node, Tween t) {
  // Started before this frame's tween phase: the frame's delta is not its time.
  if (runtime_.phase() < FramePhase::Tweens) t.noTimeInFrame = runtime_.clock().frameCount();
  hot_.forEach([](auto& field) { field.emplace_back(); });
  const size_t i = tweens_.size();
  hot_.lane[i] = kGeneralLane;
  hot_.node[i] = node;
  hot_.time[i].durationNs = t.durationNs;
  hot_.perNs[i] = t.durationNs > 0 ? 1.0 / static_cast<double>(t.durationNs) : 0.0;
  tweens_.push_back(std::move(t));
}

void TweenEngine::reserve(size_t count) {
  tweens_.reserve(count);
  hot_.forEach([count](auto& field) { field.reserve(count); });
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
  readCommon(request, node, t, true);
  t.updateOnOwnNode = t.onUpdate.target == Ref<SceneNode>(node);
  add(node, std::move(t));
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
  readCommon(request, node, t, false);
  t.onUpdate = {};
  add(node, std::move(t));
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
  readCommon(request, node, t, true);
  add(node, std::move(t));
}

void TweenEngine::stopTweens(SceneNode& node) {
  Ref<SceneNode> ref(node);
  for (size_t i = 0; i < tweens_.size(); ++i) {
    if (hot_.node[i] == ref) {
      tweens_[i].ended = anyEnded_ = true;
      hot_.lane[i] = kGeneralLane;
    }
  }
  if (!updating_) removeEnded();
}

void TweenEngine::pauseTweens(SceneNode& node) {
  Ref<SceneNode> ref(node);
  for (size_t i = 0; i < tweens_.size(); ++i) {
    if (hot_.node[i] == ref) {
      tweens_[i].paused = true;
      hot_.lane[i] = kGeneralLane;
    }
  }
}

void TweenEngine::resumeTweens(SceneNode& node) {
  // The general step takes a resumed tween back to its lane.
  Ref<SceneNode> ref(node);
  for (size_t i = 0; i < tweens_.size(); ++i) {
    if (hot_.node[i] == ref) tweens_[i].paused = false;
  }
}

size_t TweenEngine::tweenCount(const SceneNode& node) const {
  Ref<SceneNode> ref(const_cast<SceneNode&>(node));
  size_t n = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    n += !tweens_[i].ended && hot_.node[i] == ref && hot_.node[i].get();
  }
  return n;
}

size_t TweenEngine::tweenCount() const {
  size_t n = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) n += !tweens_[i].ended && hot_.node[i].get();
  return n;
}

template <size_t... Curves>
constexpr auto TweenEngine::runFunctions(std::index_sequence<Curves...>) {
  return std::array<RunFunction, kFloatLanes + sizeof...(Curves)>{
      &TweenEngine::runGeneral, &TweenEngine::runSilent<false>, &TweenEngine::runSilent<true>,
      &TweenEngine::runFloat<Curves>...};
}

void TweenEngine::update(Runtime& runtime) {
  static constexpr auto kRuns = runFunctions(std::make_index_sequence<kCurves.size()>());
  const Clock& clock = runtime.clock();
  const Deltas d{{clock.deltaNs(), clock.unscaledDeltaNs()}, clock.frameCount()};
  const uint64_t deactivations = SceneNode::deactivationCount();
  const uint64_t componentChanges = SceneNode::componentChangeCount();
  updating_ = true;
  // Tweens started by callbacks of this pass begin with the next frame. Each
  // run goes on while the lane stays the same and returns where it stopped.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count;) i = (this->*kRuns[hot_.lane[i]])(i, count, d);
  updating_ = false;
  // Every tween left on a lane was seen with a live node in this pass (or
  // known to have one), and every one on a float lane with its node's
  // components version: if no node went and no components changed since the
  // pass began, all still are and do.
  if (SceneNode::deactivationCount() == deactivations) lanesLiveAt_ = deactivations;
  if (SceneNode::componentChangeCount() == componentChanges) lanesComponentsAt_ = componentChanges;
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
      hot_.forEach([kept, i](auto& field) { field[kept] = field[i]; });
    }
    ++kept;
  }
  tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(kept), tweens_.end());
  hot_.forEach([kept](auto& field) { field.resize(kept); });
}

size_t TweenEngine::runGeneral(size_t i, size_t, const Deltas& d) {
  return stepGeneral(i, d);
}

size_t TweenEngine::stepGeneral(size_t i, const Deltas& d) {
  step(i, d);
  hot_.lane[i] = laneFor(i, d.frame);
  return i + 1;
}

// The lane a tween's state allows after a general step.
uint8_t TweenEngine::laneFor(size_t i, uint64_t frame) {
  const Tween& t = tweens_[i];
  // A tween counting no time this frame has its first step; the frames
  // after it count their deltas.
  if (t.ended || t.paused || t.stage != Stage::Running || t.completePending ||
      t.kind != Kind::Value || t.noTimeInFrame == frame) {
    return kGeneralLane;
  }
  const bool silent = t.onUpdate.method.empty();
  const ResolvedUpdate& r = t.resolvedUpdate;
  if (!silent &&
      (!t.updateOnOwnNode || t.valueKind != ValueKind::Float || !r.resolved || !r.invokeFloat)) {
    return kGeneralLane;
  }
  // Its step, or a callback in it, may have left the node held or gone.
  const SceneNode* node = hot_.node[i].get();
  if (!node || !node->inWorld() || !node->activeInHierarchy()) return kGeneralLane;
  if (silent) return t.ignoreTimeScale ? kSilentUnscaledLane : kSilentLane;
  // What the step resolved may no longer hold (a callback changed the
  // components, or this step resolved nothing): the next general step resolves.
  if (r.version != node->componentsVersion()) return kGeneralLane;
  const float start = t.reversed ? t.to[0] : t.from[0];
  const float end = t.reversed ? t.from[0] : t.to[0];
  hot_.floatUpdate[i] = {.perNs = hot_.perNs[i],
                         .start = start,
                         .span = end - start,
                         .component = r.component,
                         .invokeFloat = r.invokeFloat,
                         .version = r.version,
                         .unscaled = t.ignoreTimeScale};
  return static_cast<uint8_t>(kFloatLanes + t.curve);
}

// Running tweens that call nothing per step only count their time; the
// end of a cycle and a held node go to the general step.
template <bool Unscaled>
size_t TweenEngine::runSilent(size_t i, size_t count, const Deltas& d) {
  constexpr uint8_t kLane = Unscaled ? kSilentUnscaledLane : kSilentLane;
  const uint8_t* lane = hot_.lane.data();
  Time* time = hot_.time.data();
  const int64_t delta = d.ns[Unscaled ? 1 : 0];
  if (SceneNode::deactivationCount() == lanesLiveAt_) {
    // No node has gone out of the world or inactive since all were live.
    for (; i < count && lane[i] == kLane; ++i) {
      const int64_t e = time[i].elapsedNs + delta;
      if (e >= time[i].durationNs) [[unlikely]]
        return stepGeneral(i, d);
      time[i].elapsedNs = e;
    }
    return i;
  }
  const Ref<SceneNode>* nodes = hot_.node.data();
  for (; i < count && lane[i] == kLane; ++i) {
    const SceneNode* node = nodes[i].get();
    const int64_t e = time[i].elapsedNs + delta;
    if (!node || !node->inWorld() || !node->activeInHierarchy() || e >= time[i].durationNs)
        [[unlikely]] {
      return stepGeneral(i, d);
    }
    time[i].elapsedNs = e;
  }
  return i;
}

// Running float tweens with one curve that update their own node: the
// eased value straight to the resolved operation.
template <size_t Curve>
size_t TweenEngine::runFloat(size_t i, size_t count, const Deltas& d) {
  constexpr uint8_t kLane = kFloatLanes + Curve;
  constexpr EaseFunction kEase = kCurves[Curve].ease;
  const uint64_t liveAt = lanesLiveAt_;
  const uint64_t componentsAt = lanesComponentsAt_;
  // A callback may start tweens, which moves the arrays, and change or hold
  // any node: each step reads the arrays and the counts afresh.
  for (; i < count && hot_.lane[i] == kLane; ++i) {
    const FloatUpdate& u = hot_.floatUpdate[i];
    const int64_t e = hot_.time[i].elapsedNs + d.ns[u.unscaled];
    // While no node went and no components changed since the lanes were
    // last all valid, this tween's node is live and holds its version.
    if (SceneNode::deactivationCount() != liveAt ||
        SceneNode::componentChangeCount() != componentsAt) [[unlikely]] {
      const SceneNode* node = hot_.node[i].get();
      if (!node || !node->inWorld() || !node->activeInHierarchy() ||
          node->componentsVersion() != u.version) {
        return stepGeneral(i, d);
      }
    }
    if (e >= hot_.time[i].durationNs) [[unlikely]]
      return stepGeneral(i, d);
    hot_.time[i].elapsedNs = e;
    const float share = static_cast<float>(static_cast<double>(e) * u.perNs);
    u.invokeFloat(*u.component, u.start + u.span * kEase(share));
  }
  return i;
}

void TweenEngine::step(size_t i, const Deltas& d) {
  Tween& t = tweens_[i];
  if (t.ended) return;
  SceneNode* node = hot_.node[i].get();
  if (!node) {
    t.ended = anyEnded_ = true;  // its node is gone: no call
    return;
  }
  if (t.paused || !node->inWorld() || !node->activeInHierarchy()) return;

  const int64_t delta = t.noTimeInFrame == d.frame ? 0 : d.ns[t.ignoreTimeScale ? 1 : 0];
  if (t.completePending) {
    // Held between the end update of a cycle and its complete callback.
    t.completePending = false;
    endCycle(i, hot_.time[i].elapsedNs + delta);
    if (runsOn(i)) endCycles(i);  // the time held may have passed further cycles
    return;
  }
  if (t.stage == Stage::Waiting) {
    t.delayLeftNs -= delta;
    if (t.delayLeftNs > 0) return;
    hot_.time[i].elapsedNs = -t.delayLeftNs;  // the rest of this frame belongs to the run
    t.delayLeftNs = 0;
    t.stage = Stage::Running;
    begin(t, *node);
    deliver(t.onStart, t.args ? t.args->onStart : Value());
    Tween& again = tweens_[i];  // a callback may have started tweens
    if (again.ended || again.paused || !hot_.node[i]) return;
  } else {
    hot_.time[i].elapsedNs += delta;
  }

  Tween& r = tweens_[i];
  const auto [elapsed, duration] = hot_.time[i];
  const float share = static_cast<float>(static_cast<double>(elapsed) * hot_.perNs[i]);
  if (elapsed < duration && r.updateOnOwnNode && r.valueKind == ValueKind::Float) {
    // A float running towards its end on its own node.
    const float a = r.reversed ? r.to[0] : r.from[0];
    const float b = r.reversed ? r.from[0] : r.to[0];
    if (!r.onUpdate.method.empty()) {
      updateOwnNode(r, *node, a + (b - a) * kCurves[r.curve].ease(share));
    }
    return;
  }
  if (elapsed >= duration) {
    endCycles(i);
  } else {
    apply(i, *node, share, false);
  }
}

// Takes what a move or a shake starts from: the property at this moment.
void TweenEngine::begin(Tween& t, SceneNode& node) {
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
          if (!t.onUpdate.method.empty()) updateOwnNode(t, node, v[0]);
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
bool TweenEngine::runsOn(size_t i) const {
  const Tween& t = tweens_[i];
  const Time& time = hot_.time[i];
  if (t.ended || t.paused || time.durationNs <= 0 || time.elapsedNs < time.durationNs) return false;
  const SceneNode* node = hot_.node[i].get();
  return node && node->inWorld() && node->activeInHierarchy();
}

// Ends every cycle the tween's time has passed, in order: each with an update
// of its exact end, the loop step and the complete callback. What is left
// over is the time into the cycle that follows.
void TweenEngine::endCycles(size_t i) {
  for (int cycles = 0;; ++cycles) {
    if (cycles == kMostCyclesPerFrame) {
      // A frame far longer than the cycle (a device asleep): the whole cycles
      // beyond these end without calls, keeping the direction they lead to.
      Tween& t = tweens_[i];
      Time& time = hot_.time[i];
      const int64_t skipped = time.elapsedNs / time.durationNs;
      time.elapsedNs %= time.durationNs;
      if (t.loop == LoopMode::PingPong && skipped % 2 == 1) t.reversed = !t.reversed;
      return;
    }
    const int64_t leftover = hot_.time[i].elapsedNs - hot_.time[i].durationNs;
    SceneNode* node = hot_.node[i].get();
    apply(i, *node, 1, true);
    Tween& after = tweens_[i];
    if (after.ended || !hot_.node[i]) return;
    if (after.paused) {
      after.completePending = true;
      hot_.time[i].elapsedNs = leftover;
      return;
    }
    endCycle(i, leftover);
    if (!runsOn(i)) return;
  }
}

// After the exact end of a cycle: the loop step, then the complete callback.
void TweenEngine::endCycle(size_t i, int64_t leftoverNs) {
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
      hot_.time[i].elapsedNs = hot_.time[i].durationNs > 0 ? leftoverNs : 0;
      break;
  }
  deliver(cb, arg);
}

// A float update on the tween's own node (live, in the world): straight to
// the one component with the operation, as a call by name would reach it.
void TweenEngine::updateOwnNode(Tween& t, SceneNode& node, float value) {
  ResolvedUpdate& r = t.resolvedUpdate;
  if (!r.resolved || r.version != node.componentsVersion()) resolveUpdate(t, node);
  if (r.invokeFloat) [[likely]] {
    r.invokeFloat(*r.component, value);
    return;
  }
  const Value arg(value);
  if (r.byName) {
    node.callByName(t.onUpdate.method, arg);
  } else if (r.method && !r.method->invoke(*r.component, std::span<const Value>(&arg, 1)))
      [[unlikely]] {
    node.callByName(t.onUpdate.method, arg);  // words the mismatch
  }
}

void TweenEngine::resolveUpdate(Tween& t, SceneNode& node) {
  ResolvedUpdate& r = t.resolvedUpdate;
  r = {};
  r.resolved = true;
  r.version = node.componentsVersion();
  for (const auto& c : node.components()) {
    const ClassInfo& info = c->classInfo();
    if (!info.hasMethod(t.onUpdate.method)) continue;
    const MethodInfo* m = info.resolve(t.onUpdate.method, 1);
    if (r.component || !m || c->pendingRemoval()) {
      // Several components, an overload that does not fit or a component on
      // its way out: the general call decides.
      r = {};
      r.resolved = true;
      r.version = node.componentsVersion();
      r.byName = true;
      return;
    }
    r.component = c.get();
    r.method = m;
    r.invokeFloat = m->invokeFloat;
  }
}

void TweenEngine::deliver(const Callback& cb, const Value& arg) {
  if (cb.method.empty()) return;
  if (SceneNode* target = cb.target.get()) target->callByName(cb.method, arg);
}

}  // namespace nuko
