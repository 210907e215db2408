#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/FramePhase.h"
#include "platform/core/FrameRoutine.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessReset.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"
#include "platform/device/Device.h"
#include "platform/scene/CallOrigin.h"
#include "platform/scene/ResourceStore.h"
#include "platform/scene/RuntimeSystem.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneNode.h"

namespace nuko {

struct RuntimeOptions {
  std::filesystem::path contentDir = "content";
  Device device;
  uint64_t seed = 1;
};

// The runtime: scene graph roots, clock, frame loop, log, trace, resources,
// scene loading and the facilities. One runtime is current at a time; the
// app's services reach it through Runtime::current().
class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The thread's current runtime; aborts with a message on a thread that has
  // none. currentOrNull() is for code that may run without one.
  static Runtime& current();
  static Runtime* currentOrNull();

  Clock& clock() { return clock_; }
  Log& log() { return log_; }
  Trace& trace() { return trace_; }
  Random& random() { return random_; }
  Device& device() { return device_; }
  ResourceStore& resources() { return resources_; }
  SceneLoader& sceneLoader() { return loader_; }

  // Runs one frame on the virtual clock (1 / frame rate seconds).
  void runFrame();
  void runFrame(int64_t unscaledDeltaNs);
  void runFrames(int count);
  // Runs frames until `seconds` of unscaled time have passed or quit().
  void runFor(double seconds);
  FramePhase phase() const { return phase_; }

  // What is calling by name now (nothing outside scene events and cues).
  const CallOrigin* callOrigin() const { return callOrigin_; }
  // Names `origin` as the caller of the calls made while it lives.
  class CallOriginScope {
   public:
    CallOriginScope(Runtime* rt, const CallOrigin& origin)
        : rt_(rt), outer_(rt ? rt->callOrigin_ : nullptr) {
      if (rt_) rt_->callOrigin_ = &origin;
    }
    ~CallOriginScope() {
      if (rt_) rt_->callOrigin_ = outer_;
    }
    CallOriginScope(const CallOriginScope&) = delete;
    CallOriginScope& operator=(const CallOriginScope&) = delete;

   private:
    Runtime* rt_;
    const CallOrigin* outer_;
  };

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Root nodes of the world, in order.
  const std::vector<std::unique_ptr<SceneNode>>& roots() const { return roots_; }
  SceneNode& createRoot(std::string name);
  // Attaches a built tree as a new root; its components get their hooks now.
  SceneNode& adoptRoot(std::unique_ptr<SceneNode> tree);
  // A node by path from the roots ("Root/Child").
  SceneNode* find(std::string_view path);
  // Components of a kind on the world's nodes ("found by kind").
  template <class T>
  std::vector<T*> findAll(bool includeInactive = false) {
    std::vector<T*> out;
    for (size_t i = 0; i < roots_.size(); ++i) {
      for (T* c : roots_[i]->getComponentsInChildren<T>(includeInactive)) out.push_back(c);
    }
    return out;
  }
  template <class T>
  T* findFirst(bool includeInactive = false) {
    auto all = findAll<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }

  // Instantiates a node template by resource name ("AudioSystem") as a root.
  SceneNode* instantiate(std::string_view templateName);

  // Opens a scene by build index at once (start-up and tests).
  bool openScene(int buildIndex);
  // The build index of the scene last activated, -1 before any.
  int activeSceneIndex() const { return activeScene_; }

  // A facility, created on first use.
  template <class T>
  T& system() {
    if (T* existing = findSystem<T>()) return *existing;
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    systems_.push_back({std::type_index(typeid(T)), T::kPhase, std::move(owned)});
    return ref;
  }
  template <class T>
  T* findSystem() {
    for (auto& s : systems_) {
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
    }
    return nullptr;
  }

  // Timed calls and routines; components use their own facade.
  void scheduleCall(Component& target, Name method, double delaySeconds, double intervalSeconds);
  void cancelCalls(const Component& target, std::optional<Name> method);
  bool hasCall(const Component& target, Name method) const;
  RoutineId startRoutine(Component& owner, FrameRoutine routine);
  void stopRoutine(const Component& owner, std::optional<RoutineId> id);

  // Scene activation, called by the loader in the end-of-frame phase.
  void activateScene(int buildIndex, const std::string& sceneName,
                     std::vector<std::unique_ptr<SceneNode>> roots);

 private:
  friend class SceneNode;
  friend class Component;

  struct TimedEntry {
    Ref<Component> target;
    Name method;
    double due = 0;
    double interval = 0;
    uint64_t sequence = 0;
    bool cancelled = false;
  };
  struct RoutineEntry {
    RoutineId id = 0;
    Ref<Component> owner;
    FrameRoutine routine;
    uint64_t startedFrame = 0;
    double dueScaled = 0;
    double dueUnscaled = 0;
    bool stopped = false;
  };
  struct SystemEntry {
    std::type_index type;
    FramePhase phase;
    std::unique_ptr<RuntimeSystem> system;
  };

  // An entry of a frame list: a component whose hook runs, or one that waits
  // for its first frame, or a hole left by a component that went. The state
  // is the pointer's low bit, so a pass decides from the list alone.
  class HookEntry {
   public:
    HookEntry(Component& c, bool ready)
        : bits_(reinterpret_cast<uintptr_t>(&c) | (ready ? 0 : kWaiting)) {}
    // The component when its hook runs, else null.
    Component* ready() const {
      return bits_ & kWaiting ? nullptr : reinterpret_cast<Component*>(bits_);
    }
    Component* component() const { return reinterpret_cast<Component*>(bits_ & ~kWaiting); }
    void clear() { bits_ = kWaiting; }

   private:
    static constexpr uintptr_t kWaiting = 1;
    uintptr_t bits_;
  };

  // Frame lists keep components with onFrame / onFixedStep; a removed
  // component leaves a hole that is compacted after the pass.
  void listComponent(Component& c);
  void unlistComponent(Component& c);
  void queueFirstFrame(Component& c);
  void queueDestroy(SceneNode& node);
  void queueRemoval(Component& c);
  void componentGone(Component& c);
  std::unique_ptr<SceneNode> releaseRoot(SceneNode& root);

  void runFirstFrames();
  void runFixedSteps();
  void runFrameHooks();
  void runTimedCalls();
  void runRoutines();
  void runSystems(FramePhase phase);
  void announceStartedScene();
  void runEndOfFrame();
  void destroyPending();
  void compact(std::vector<HookEntry>& list, bool frameList);
  void advanceRoutine(RoutineEntry& entry);

  Clock clock_;
  Log log_;
  const CallOrigin* callOrigin_ = nullptr;
  Trace trace_;
  Random random_;
  Device device_;
  ResourceStore resources_;
  SceneLoader loader_;
  FramePhase phase_ = FramePhase::EndOfFrame;
  bool quitRequested_ = false;
  int activeScene_ = -1;
  // The scene activated last whose components wait for their first frame,
  // for its "scene ready" record; -1 when none waits.
  int startingScene_ = -1;
  std::string startingSceneName_;

  std::vector<std::unique_ptr<SceneNode>> roots_;
  std::vector<HookEntry> frameList_;
  std::vector<HookEntry> fixedList_;
  bool frameHoles_ = false;
  bool fixedHoles_ = false;
  std::vector<Ref<Component>> firstFrameQueue_;
  std::vector<Ref<SceneNode>> destroyQueue_;
  std::vector<Ref<Component>> removalQueue_;
  std::vector<TimedEntry> timed_;
  uint64_t timedSequence_ = 0;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  RoutineEntry* runningRoutine_ = nullptr;
  RoutineId nextRoutineId_ = 1;
  std::vector<SystemEntry> systems_;
  Runtime* previous_ = nullptr;
};

}  // namespace nuko
