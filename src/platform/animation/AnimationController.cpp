#include "platform/animation/AnimationController.h"

#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/ImageView.h"

namespace nuko {


namespace {
// A chain of transitions that takes no time (states of length 0 leading into
// each other) stops here for the frame instead of spinning.
constexpr int kMaxTransitionsPerUpdate = 16;
// Looping states shorter than a frame wrap at most this often per update.
constexpr int kMaxPassesPerUpdate = 1000;
}  // namespace

void AnimationController::describe(ClassBuilder<AnimationController>& b) {
  b.kind("AnimationController");
  b.field("Graph", &AnimationController::Graph).help("An animation graph, \"animations/<name>\".");
  b.field("UnscaledTime", &AnimationController::UnscaledTime);
  b.method<&AnimationController::play>("Play");
  b.method<&AnimationController::setFloat>("SetFloat");
}

AnimationController::~AnimationController() {
  if (!registered_) return;
  Runtime* rt = node().runtime() ? node().runtime() : Runtime::currentOrNull();
  if (AnimationSystem* s = rt ? rt->findSystem<AnimationSystem>() : nullptr) s->remove(*this);
}

bool AnimationController::ensureBuilt() {
  if (built_ == Graph.get()) return built_ != nullptr;
  if (current_ >= 0) exitCurrent();
  states_.clear();
  params_.clear();
  built_ = Graph.get();
  if (!built_) return false;
  Runtime& rt = runtime();
  for (const AnimationState& s : built_->states) {
    StateRun run{&s, {}};
    for (const AnimationHookSpec& spec : s.hooks) {
      std::string error;
      auto hook = spec.instantiate(&rt.resources(), error);
      if (!hook) {
        // The graph checked its hooks when it loaded; this needs a content
        // change during the run.
        rt.log().error("AnimationController on " + node().path() + ": state \"" + s.name.str() +
                       "\": " + error);
        continue;
      }
      run.hooks.push_back(std::move(hook));
    }
    states_.push_back(std::move(run));
  }
  for (const AnimationParameter& p : built_->parameters) params_.emplace_back(p.name, p.value);
  if (isActiveAndEnabled() && built_->defaultIndex() >= 0) enter(built_->defaultIndex());
  return true;
}

void AnimationController::play(const std::string& state) {
  if (!ensureBuilt()) {
    runtime().log().error("AnimationController on " + node().path() +
                          ": no animation graph to play \"" + state + "\"");
    return;
  }
  int index = built_->indexOf(Name(state));
  if (index < 0) {
    runtime().log().error("AnimationController on " + node().path() + ": no state \"" + state +
                          "\"");
    return;
  }
  enter(index);
}

void AnimationController::setFloat(const std::string& parameter, float value) {
  ensureBuilt();
  for (auto& [name, v] : params_) {
    if (name == parameter) {
      v = value;
      return;
    }
  }
  // Parameters the graph does not declare are kept too: code may set them
  // before its graph is assigned.
  params_.emplace_back(parameter, value);
}

float AnimationController::getFloat(std::string_view parameter) const {
  for (const auto& [name, v] : params_) {
    if (name == parameter) return v;
  }
  return 0;
}

bool AnimationController::hasState(std::string_view state) const {
  return Graph && Graph->indexOf(Name(state)) >= 0;
}

Name AnimationController::currentState() const {
  return current_ >= 0 ? states_[static_cast<size_t>(current_)].data->name : Name();
}

namespace {
int64_t secondsToNs(double seconds) {
  return std::llround(seconds * 1e9);
}
double toSeconds(int64_t ns) {
  return static_cast<double>(ns) / 1e9;
}
// Authored times (lengths, cue times) are 32-bit floats: 0.2 is stored as
// 0.2000000029. They count to the whole microsecond so that a state of 0.2 s
// ends on the frame at 0.2 s.
int64_t authoredNs(float seconds) {
  return std::llround(static_cast<double>(seconds) * 1e6) * 1000;
}
constexpr double kCueTolerance = 0.5e-6;
// The same tolerance for a state's end: frames of whole nanoseconds (60 fps
// is 16666666 ns) add up to a little less than the authored length.
constexpr int64_t kEndToleranceNs = 500;
}  // namespace

float AnimationController::normalized(const AnimationState& s) const {
  int64_t length = authoredNs(s.length);
  if (length <= 0) return fresh_ ? 0.0f : 1.0f;
  return static_cast<float>(static_cast<double>(timeNs_) / static_cast<double>(length));
}

AnimationStateInfo AnimationController::stateInfo() const {
  if (current_ < 0) return {};
  const AnimationState& s = *states_[static_cast<size_t>(current_)].data;
  return {s.name, s.length, normalized(s)};
}

std::vector<AnimationStateHooks*> AnimationController::hooksOf(std::string_view state) {
  std::vector<AnimationStateHooks*> out;
  ensureBuilt();
  for (StateRun& run : states_) {
    if (run.data->name.str() != state) continue;
    for (auto& h : run.hooks) out.push_back(h.get());
  }
  return out;
}

void AnimationController::enter(int index) {
  if (current_ >= 0) exitCurrent();
  current_ = index;
  timeNs_ = 0;
  fresh_ = true;
  uint64_t mine = ++serial_;
  StateRun& run = states_[static_cast<size_t>(index)];
  Runtime& rt = runtime();
  if (rt.trace().enabled()) {
    rt.trace().emit("animation", {{"node", node().path()}, {"state", run.data->name.str()}});
  }
  AnimationStateInfo info{run.data->name, run.data->length, 0.0f};
  for (auto& hook : run.hooks) {
    hook->onStateEnter(*this, info);
    if (serial_ != mine) return;  // the hook moved on to another state
  }
}

void AnimationController::exitCurrent() {
  StateRun& run = states_[static_cast<size_t>(current_)];
  AnimationStateInfo info = stateInfo();
  current_ = -1;
  ++serial_;
  for (auto& hook : run.hooks) hook->onStateExit(*this, info);
}

void AnimationController::onActivated() {
  if (!registered_) {
    runtime().system<AnimationSystem>().add(*this);
    registered_ = true;
  }
  if (!ensureBuilt()) return;
  if (current_ < 0 && built_->defaultIndex() >= 0) enter(built_->defaultIndex());
}

void AnimationController::onDeactivated() {
  if (registered_) {
    if (AnimationSystem* s = runtime().findSystem<AnimationSystem>()) s->remove(*this);
    registered_ = false;
  }
  if (current_ >= 0) exitCurrent();
}

void AnimationController::deliver(const AnimationState& s, double from, double to) {
  if (s.cues.empty() || to < from) return;
  // Cue times are compared to the microsecond, as lengths are.
  from += kCueTolerance;
  to += kCueTolerance;
  double length = toSeconds(authoredNs(s.length));
  if (!s.loop || length <= 0) {
    double end = std::max(length, 0.0);
    if (from < end || from < 0)
      deliverCues(node(), s.cues, from, std::min(to, end + kCueTolerance), s.name.str());
    return;
  }
  // A looping state delivers each pass's cues in turn; a pass begins with
  // its cue at 0.
  uint64_t mine = serial_;
  double start = from;
  for (int pass = 0; start < to && pass < kMaxPassesPerUpdate; ++pass) {
    double base = start < 0 ? 0 : std::floor(start / length) * length;
    double passEnd = base + length;
    double segEnd = std::min(to, passEnd);
    double localFrom = start == base && start > 0 ? -1 : start - base;
    double localTo = segEnd == passEnd ? length + kCueTolerance : segEnd - base;
    deliverCues(node(), s.cues, localFrom, localTo, s.name.str());
    if (serial_ != mine || !isActiveAndEnabled()) return;
    start = segEnd;
  }
}

void AnimationController::sampleSprite(const AnimationState& s) {
  ImageView* image = node().getComponent<ImageView>();
  if (!image) return;
  // The time within the pass: a looping state wraps, a holding one stays at
  // its end. Key times count to the microsecond, as lengths do.
  int64_t t = timeNs_;
  int64_t length = authoredNs(s.length);
  if (length > 0) t = s.loop ? t % length : std::min(t, length);
  const SpriteKey* key = &s.sprites.front();  // before the first key, the first
  for (const SpriteKey& k : s.sprites) {
    if (authoredNs(k.time) > t) break;
    key = &k;
  }
  image->setSprite(key->sprite);
  image->onAnimationApplied();
}

int AnimationController::step(int64_t ns) {
  StateRun& run = states_[static_cast<size_t>(current_)];
  const AnimationState& s = *run.data;
  uint64_t mine = serial_;
  double from = fresh_ ? -1.0 : toSeconds(timeNs_);
  fresh_ = false;
  timeNs_ += ns;
  if (!s.sprites.empty()) {
    sampleSprite(s);
    if (serial_ != mine || !isActiveAndEnabled()) return -1;
  }
  deliver(s, from, toSeconds(timeNs_));
  if (serial_ != mine || !isActiveAndEnabled()) return -1;

  AnimationStateInfo info{s.name, s.length, normalized(s)};
  for (auto& hook : run.hooks) {
    hook->onStateUpdate(*this, info);
    if (serial_ != mine || !isActiveAndEnabled()) return -1;
  }

  int64_t length = authoredNs(s.length);
  for (const AnimationTransition& t : s.transitions) {
    if (t.atEnd && timeNs_ + kEndToleranceNs < length) continue;
    if (!t.parameter.empty() && !t.holds(getFloat(t.parameter))) continue;
    // Leaving at the end carries the time past it into the next state.
    carryNs_ = 0;
    if (t.atEnd && length > 0) {
      carryNs_ = std::max<int64_t>(timeNs_ - length, 0);
      if (s.loop) carryNs_ %= length;
    }
    return built_->indexOf(t.to);
  }
  return -1;
}

void AnimationController::advance(double deltaSeconds) {
  if (!ensureBuilt() || current_ < 0) return;
  // A state entered since the last update begins now, not a frame ago.
  int64_t ns = fresh_ ? 0 : secondsToNs(deltaSeconds);
  for (int i = 0; i < kMaxTransitionsPerUpdate && current_ >= 0; ++i) {
    int next = step(ns);
    if (next < 0) return;
    ns = carryNs_;
    enter(next);
    if (current_ != next) return;
  }
}

}  // namespace nuko
