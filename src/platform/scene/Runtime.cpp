/*
 * Steps a world of scene nodes through frames. runFrame() advances the clock and walks the phases
 * of kFramePhases, handing each to its pass: first-frame hooks, fixed steps, frame hooks, timed
 * calls with routines, or the end of the frame with loading and destruction. Hooks may start,
 * stop, list or remove things in the middle of a pass, so passes go by index or over a swapped-out
 * batch, removal only leaves a mark or a hole, and the cleanup waits until the pass is over.
 * Queues, timers and routines hold Ref handles that are tested before use; the frame lists hold
 * raw pointers, which must be cleared before a component is freed.
 */
#include "platform/scene/Runtime.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace nuko {

namespace {
// One per thread. A runtime made while another is current keeps the outer one in previous_ and
// puts it back when it ends.
thread_local Runtime* gCurrent = nullptr;
}  // namespace

Runtime::Runtime(RuntimeOptions options)
    : random_(options.seed),
      device_(std::move(options.device)),
      resources_(std::move(options.contentDir)),
      loader_(*this),
      previous_(gCurrent) {
  gCurrent = this;
  runProcessResets();
  // The trace calls back into this object, so the source is valid only as long as the runtime;
  // records carry unscaled time.
  trace_.setTimeSource([this] { return clock_.unscaledTime(); });
}

Runtime::~Runtime() {
  // Take the world down with its hooks while every facility still exists.
  for (auto& root : roots_) root->detachFromWorld();
  roots_.clear();
  routines_.clear();
  timed_.clear();
  systems_.clear();
  runProcessResets();
  // Runtimes on one thread must end in the reverse order of their making, or this puts back a
  // pointer to one that is already gone.
  gCurrent = previous_;
}

Runtime& Runtime::current() {
  if (!gCurrent) {
    // A made-up runtime would quietly read another content folder and write
    // saved files into the working folder: a caller without one is a fault.
    std::fputs(
        "nuko: Runtime::current() called on a thread that has no runtime; make a Runtime on "
        "this thread first, or use Runtime::currentOrNull() where none may be\n",
        stderr);
    std::abort();
  }
  return *gCurrent;
}

Runtime* Runtime::currentOrNull() {
  return gCurrent;
}

SceneNode& Runtime::createRoot(std::string name) {
  return adoptRoot(std::make_unique<SceneNode>(std::move(name)));
}

// Takes ownership. The reference is taken before the move and stays good, since only the pointer
// moves. The tree is in roots_ before it is attached, so hooks that run on attaching can already
// find it.
SceneNode& Runtime::adoptRoot(std::unique_ptr<SceneNode> tree) {
  SceneNode& n = *tree;
  n.parent_ = nullptr;
  roots_.push_back(std::move(tree));
  n.attachToWorld(*this);
  return n;
}

// Hands the ownership of a root to the caller, or returns null when the node is not a root. No
// hook runs here.
std::unique_ptr<SceneNode> Runtime::releaseRoot(SceneNode& root) {
  auto it =
      std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &root; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<SceneNode> owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

// For "Root/Child/Leaf" the root "Root" is looked up here and "Child/Leaf" is left to that node.
// The first root of that name not marked for destruction decides: if it lacks the rest of the
// path, a later root of the same name is not tried.
SceneNode* Runtime::find(std::string_view path) {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name() == first && !r->destroyPending()) {
      return slash == std::string_view::npos ? r.get() : r->find(path.substr(slash + 1));
    }
  }
  return nullptr;
}

SceneNode* Runtime::instantiate(std::string_view templateName) {
  std::string error;
  std::string file = "resources/" + std::string(templateName) + ".json";
  auto doc = resources_.readJson(file, error);
  std::unique_ptr<SceneNode> tree;
  if (doc) tree = SceneBuilder::buildTemplate(*doc, file, resources_, error);
  if (!tree) {
    log_.error(error);
    return nullptr;
  }
  return &adoptRoot(std::move(tree));
}

// The new scene is read and built in full before the old one is touched, so a failure is logged
// and leaves the running scene as it was.
bool Runtime::openScene(int buildIndex) {
  std::string error;
  std::string file = loader_.sceneFile(buildIndex, error);
  std::optional<Json> doc;
  if (!file.empty()) doc = resources_.readJson(file, error);
  std::vector<std::unique_ptr<SceneNode>> built;
  if (!doc || !SceneBuilder::buildScene(*doc, file, resources_, built, error)) {
    log_.error(error);
    return false;
  }
  activateScene(buildIndex, SceneBuilder::sceneName(*doc, file), std::move(built));
  return true;
}

void Runtime::activateScene(int buildIndex, const std::string& sceneName,
                            std::vector<std::unique_ptr<SceneNode>> roots) {
  for (auto& s : systems_) s.system->onSceneUnloading();
  // Collected first, because hooks run by destroyNow() may change roots_ or destroy another node
  // of this list; a Ref that has gone null is passed over.
  std::vector<Ref<SceneNode>> leaving;
  for (auto& r : roots_) {
    if (!r->keptAcrossScenes()) leaving.emplace_back(r.get());
  }
  for (auto& ref : leaving) {
    if (SceneNode* n = ref.get()) n->destroyNow();
  }
  // Set before the new roots are attached, so their hooks already read the new index from
  // activeSceneIndex().
  activeScene_ = buildIndex;
  startingScene_ = buildIndex;
  startingSceneName_ = sceneName;
  trace_.emit("scene", {{"index", buildIndex}, {"name", sceneName}});
  for (auto& r : roots) adoptRoot(std::move(r));
}

// ---- frame -----------------------------------------------------------------

void Runtime::runFrame() {
  runFrame(clock_.frameIntervalNs());
}

void Runtime::runFrame(int64_t unscaledDeltaNs) {
  clock_.beginFrame(unscaledDeltaNs);
  for (FramePhase p : kFramePhases) {
    phase_ = p;
    switch (p) {
      case FramePhase::FirstFrame:
        runFirstFrames();
        break;
      case FramePhase::FixedSteps:
        runFixedSteps();
        break;
      case FramePhase::Frame:
        runFrameHooks();
        break;
      case FramePhase::TimedCalls:
        runTimedCalls();
        runRoutines();
        break;
      case FramePhase::EndOfFrame:
        runEndOfFrame();
        break;
      default:
        break;
    }
    // The end-of-frame systems have already run inside runEndOfFrame(), ahead of the destruction.
    if (p != FramePhase::EndOfFrame) runSystems(p);
    if (p == FramePhase::FirstFrame) announceStartedScene();
  }
}

void Runtime::announceStartedScene() {
  // Touches come in the Input phase, after this one: from this frame on they
  // reach a screen whose components have all started. A first frame still
  // queued (by a system of this phase) waits for the next frame, and so does
  // the record.
  if (startingScene_ < 0 || !firstFrameQueue_.empty()) return;
  trace_.emit("scene ready", {{"index", startingScene_}, {"name", startingSceneName_}});
  // Cleared so that one activation gives one record.
  startingScene_ = -1;
  startingSceneName_.clear();
}

void Runtime::runFrames(int count) {
  // quit() is looked at between frames; a frame that has begun is finished.
  for (int i = 0; i < count && !quitRequested_; ++i) runFrame();
}

void Runtime::runFor(double seconds) {
  // The loop allows 1e-9 for rounding: with an end of 2.5, a clock summed up to 2.4999999999
  // counts as there and no extra frame runs.
  double end = clock_.unscaledTime() + seconds;
  while (!quitRequested_ && clock_.unscaledTime() + 1e-9 < end) runFrame();
}

void Runtime::runSystems(FramePhase phase) {
  // By index with the size read anew, since update() may create a facility through system() and
  // grow the vector. A new one of the same phase still runs in this pass.
  for (size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i].phase == phase) systems_[i].system->update(*this);
  }
}

void Runtime::queueFirstFrame(Component& c) {
  c.firstFrameQueued_ = true;
  firstFrameQueue_.emplace_back(&c);
}

void Runtime::runFirstFrames() {
  // Components activated by a first-frame hook get theirs in the same pass.
  while (!firstFrameQueue_.empty()) {
    std::vector<Ref<Component>> batch;
    // Hooks queue into the emptied vector while the batch is walked, so the walk is not disturbed;
    // the outer loop then takes up what they added.
    batch.swap(firstFrameQueue_);
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      // Cleared even when the component is skipped as inactive below.
      c->firstFrameQueued_ = false;
      if (!c->active_ || c->firstFrameDone_) continue;
      // Marked done and ready before the hook, which may unlist or destroy the component; nothing
      // touches it afterwards.
      c->firstFrameDone_ = true;
      if (c->frameSlot_ >= 0) frameList_[static_cast<size_t>(c->frameSlot_)] = HookEntry(*c, true);
      if (c->fixedSlot_ >= 0) fixedList_[static_cast<size_t>(c->fixedSlot_)] = HookEntry(*c, true);
      c->onFirstFrame();
    }
  }
}

// A slot of -1 means not listed, so a second call adds nothing. A component that had its first
// frame earlier is ready at once, others are listed as waiting.
void Runtime::listComponent(Component& c) {
  const ClassInfo& info = c.classInfo();
  if (info.wantsFrame() && c.frameSlot_ < 0) {
    c.frameSlot_ = static_cast<int32_t>(frameList_.size());
    frameList_.emplace_back(c, c.firstFrameDone_);
  }
  if (info.wantsFixedStep() && c.fixedSlot_ < 0) {
    c.fixedSlot_ = static_cast<int32_t>(fixedList_.size());
    fixedList_.emplace_back(c, c.firstFrameDone_);
  }
}

// Leaves a hole instead of erasing: a pass may be walking the list, and the slots kept by other
// components must stay right.
void Runtime::unlistComponent(Component& c) {
  if (c.frameSlot_ >= 0) {
    frameList_[static_cast<size_t>(c.frameSlot_)].clear();
    c.frameSlot_ = -1;
    frameHoles_ = true;
  }
  if (c.fixedSlot_ >= 0) {
    fixedList_[static_cast<size_t>(c.fixedSlot_)].clear();
    c.fixedSlot_ = -1;
    fixedHoles_ = true;
  }
}

// Closes the holes in place, keeping the order: from A, hole, B it makes A, B and changes B's slot
// from 2 to 1. Must not run during a pass over the same list, which would then skip entries.
void Runtime::compact(std::vector<HookEntry>& list, bool frameList) {
  size_t out = 0;
  for (const HookEntry& e : list) {
    Component* c = e.component();
    if (!c) continue;
    (frameList ? c->frameSlot_ : c->fixedSlot_) = static_cast<int32_t>(out);
    list[out++] = e;
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(out), list.end());
}

void Runtime::runFixedSteps() {
  clock_.runFixedSteps([this] {
    // Taken anew for each step, so a component listed during one step can run from the next step
    // on, even within the same frame.
    size_t n = fixedList_.size();
    for (size_t i = 0; i < n; ++i) {
      // Only components that had their first frame; late joiners wait.
      if (Component* c = fixedList_[i].ready()) c->onFixedStep();
    }
    runSystems(FramePhase::FixedSteps);
  });
  if (fixedHoles_) {
    compact(fixedList_, false);
    fixedHoles_ = false;
  }
}

void Runtime::runFrameHooks() {
  // Components listed during the pass wait for the next frame. Components of
  // a kind share their pool's slabs, in the order they were made, so the
  // pass streams through memory without asking for lines ahead.
  const size_t n = frameList_.size();
  // The entry is fetched by index each time because a hook may list components and make the vector
  // reallocate.
  for (size_t i = 0; i < n; ++i) {
    // Only components that had their first frame; late joiners wait.
    if (Component* c = frameList_[i].ready()) c->onFrame();
  }
  if (frameHoles_) {
    compact(frameList_, true);
    frameHoles_ = false;
  }
}

// ---- timed calls -----------------------------------------------------------

void Runtime::scheduleCall(Component& target, Name method, double delaySeconds,
                           double intervalSeconds) {
  // Checked when scheduling, so a wrong name is logged here and not when the call falls due.
  if (!target.classInfo().resolve(method, 0)) {
    log_.error(fmt::format("TimedCall: {} has no operation \"{}\" without arguments",
                           target.classInfo().name(), method.str()));
    return;
  }
  // Written as "not greater than" so that NaN is caught along with zero and negatives. An interval
  // of 0 marks a call that fires once.
  if (!(intervalSeconds > 0) || std::isinf(intervalSeconds)) intervalSeconds = 0;
  if (!(delaySeconds > 0)) delaySeconds = 0;
  // Due on the scaled clock. The sequence number settles equal due times: the call scheduled first
  // fires first.
  timed_.push_back({Ref<Component>(target), method, clock_.time() + delaySeconds, intervalSeconds,
                    timedSequence_++, false});
}

// Only marks the entries, as a timed call may cancel others while runTimedCalls() holds indices
// into the list. Without a method, all calls of the target go.
void Runtime::cancelCalls(const Component& target, std::optional<Name> method) {
  for (auto& e : timed_) {
    if (e.target.get() == &target && (!method || e.method == *method)) e.cancelled = true;
  }
}

bool Runtime::hasCall(const Component& target, Name method) const {
  for (const auto& e : timed_) {
    if (!e.cancelled && e.target.get() == &target && e.method == method) return true;
  }
  return false;
}

// Fires the earliest due call again and again until none is due, so calls of different targets
// interleave by time. At 1.0, A due at 0.90 every 0.05 and a single B due at 0.92 fire as A, B, A,
// A; A is then due at 1.05 and waits.
void Runtime::runTimedCalls() {
  double now = clock_.time();
  // Calls scheduled while these run wait for a later frame.
  const size_t n = timed_.size();
  // A repeating call whose interval is far below the frame length catches
  // up, but within reason.
  constexpr int kMaxCatchUp = 1000;
  // The limit is shared by all entries: with two it is 3000 calls in one pass. Repeating calls
  // still behind keep their old due time and go on next frame.
  int fired = 0;
  while (fired < kMaxCatchUp * static_cast<int>(n + 1)) {
    size_t best = n;
    for (size_t i = 0; i < n; ++i) {
      const TimedEntry& e = timed_[i];
      if (e.cancelled || e.due > now + 1e-9) continue;
      if (best == n || e.due < timed_[best].due ||
          (e.due == timed_[best].due && e.sequence < timed_[best].sequence)) {
        best = i;
      }
    }
    if (best == n) break;
    TimedEntry& e = timed_[best];
    Component* c = e.target.get();
    if (!c) {
      e.cancelled = true;
      continue;
    }
    // Settled before the call, so a method that cancels its own repetition is obeyed. Counting on
    // from the old due time, not from now, keeps the rhythm from drifting with the frame length.
    if (e.interval > 0) {
      e.due += e.interval;
    } else {
      e.cancelled = true;
    }
    Name method = e.method;  // `e` may move if the call schedules more
    ++fired;
    callMethod(*c, method, {}, &log_);
  }
  std::erase_if(timed_, [](const TimedEntry& e) { return e.cancelled || !e.target; });
}

// ---- routines --------------------------------------------------------------

RoutineId Runtime::startRoutine(Component& owner, FrameRoutine routine) {
  // 0 means no routine was started; real ids begin at 1.
  if (!routine.valid()) return 0;
  // Deactivation is what ends routines; one started on an inactive node
  // would otherwise run on, unseen.
  if (!owner.node().activeInHierarchy()) {
#ifndef NDEBUG
    log_.info(fmt::format("Routine not started: \"{}\" is inactive", owner.node().path()));
#endif
    return 0;
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextRoutineId_++;
  entry->owner = Ref<Component>(owner);
  entry->routine = std::move(routine);
  RoutineId id = entry->id;
  // Stored before it first runs, so the routine can be stopped from within. The entry is on the
  // heap and stays put if the routine starts others and the vector grows.
  routines_.push_back(std::move(entry));
  // Runs now, up to its first wait.
  advanceRoutine(*routines_.back());
  return id;
}

void Runtime::advanceRoutine(RoutineEntry& entry) {
  // Routines nest: one that starts another runs it inside its own resume, and becomes the running
  // one again afterwards.
  RoutineEntry* outer = runningRoutine_;
  runningRoutine_ = &entry;
  bool alive = entry.routine.resume();
  runningRoutine_ = outer;
  // An exception ends only this routine; it is logged and does not reach the frame loop.
  if (auto err = entry.routine.error()) {
    try {
      std::rethrow_exception(err);
    } catch (const std::exception& ex) {
      log_.error(fmt::format("Routine ended by an error: {}", ex.what()));
    } catch (...) {
      log_.error("Routine ended by an error");
    }
    alive = false;
  }
  // Also catches a routine stopped during its own resume, whose frame could not be freed while it
  // ran.
  if (!alive || entry.stopped) {
    entry.stopped = true;
    entry.routine.reset();
    return;
  }
  // The frame of the last resume, not just of the start. A wait of 0.5 scaled seconds taken at 2.0
  // gives dueScaled 2.5.
  entry.startedFrame = clock_.frameCount();
  const RoutineWait& w = entry.routine.wait();
  entry.dueScaled = clock_.time() + (w.kind == RoutineWait::Kind::ScaledSeconds ? w.seconds : 0);
  entry.dueUnscaled =
      clock_.unscaledTime() + (w.kind == RoutineWait::Kind::UnscaledSeconds ? w.seconds : 0);
}

void Runtime::stopRoutine(const Component& owner, std::optional<RoutineId> id) {
  for (auto& e : routines_) {
    // An id that belongs to another owner is ignored; without an id all routines of the owner
    // stop.
    if (e->stopped || e->owner.get() != &owner || (id && e->id != *id)) continue;
    e->stopped = true;
    // A routine that stops itself is freed once it has suspended.
    if (e.get() != runningRoutine_) e->routine.reset();
  }
}

void Runtime::runRoutines() {
  // Routines started during the pass are left out; they have already run up to their first wait.
  const size_t n = routines_.size();
  const uint64_t frame = clock_.frameCount();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.stopped) continue;
    if (!e.owner) {
      e.stopped = true;
      e.routine.reset();
      continue;
    }
    // At most one resume per frame. Waits that are not in seconds have no further test here and go
    // on in the next frame.
    if (e.startedFrame >= frame) continue;
    const RoutineWait& w = e.routine.wait();
    if (w.kind == RoutineWait::Kind::ScaledSeconds && clock_.time() + 1e-9 < e.dueScaled) continue;
    if (w.kind == RoutineWait::Kind::UnscaledSeconds &&
        clock_.unscaledTime() + 1e-9 < e.dueUnscaled) {
      continue;
    }
    advanceRoutine(e);
  }
  std::erase_if(routines_, [](const auto& e) { return e->stopped; });
}

// ---- end of frame ----------------------------------------------------------

void Runtime::queueDestroy(SceneNode& node) {
  destroyQueue_.emplace_back(&node);
}
void Runtime::queueRemoval(Component& c) {
  removalQueue_.emplace_back(&c);
}

// Drops all the runtime keeps for a component. Unlisting matters most: a list entry is a bare
// pointer and would dangle. An inactive component may still hold a slot, hence the second branch.
void Runtime::componentGone(Component& c) {
  if (c.active_) {
    c.active_ = false;
    unlistComponent(c);
  } else if (c.frameSlot_ >= 0 || c.fixedSlot_ >= 0) {
    unlistComponent(c);
  }
  cancelCalls(c, std::nullopt);
  stopRoutine(c, std::nullopt);
}

void Runtime::runEndOfFrame() {
  // The loader goes first, so a scene it activates is in place when the systems run; destruction
  // comes last and also takes what they marked.
  loader_.update();
  runSystems(FramePhase::EndOfFrame);
  destroyPending();
}

void Runtime::destroyPending() {
  // Destruction hooks may mark more: run until nothing is left.
  while (!destroyQueue_.empty() || !removalQueue_.empty()) {
    std::vector<Ref<Component>> removals;
    removals.swap(removalQueue_);
    for (auto& ref : removals) {
      if (Component* c = ref.get()) c->node().purgeRemovedComponents();
    }
    std::vector<Ref<SceneNode>> nodes;
    nodes.swap(destroyQueue_);
    for (auto& ref : nodes) {
      if (SceneNode* n = ref.get()) n->destroyNow();
    }
  }
  // Destruction leaves holes after the passes have done their own compaction, so they are closed
  // here before the next frame.
  if (frameHoles_) {
    compact(frameList_, true);
    frameHoles_ = false;
  }
  if (fixedHoles_) {
    compact(fixedList_, false);
    fixedHoles_ = false;
  }
}

}  // namespace nuko
