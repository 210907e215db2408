#pragma once

#include <cstddef>
#include <new>
#include <string>

#include "platform/core/FrameRoutine.h"
#include "platform/core/Name.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"
#include "platform/scene/ComponentPool.h"
#include "platform/scene/Reflection.h"

namespace nuko {

class SceneNode;
class Runtime;

// What a trigger volume reports about the collider that entered it.
struct ColliderContact {
  std::string name;
};

// A behaviour attached to a scene node. The runtime calls its hooks on the
// main thread in the order written in FramePhase.h; a class takes part in
// scene files, calls by name and the tools through its `describe` function
// (see ComponentOf).
class Component : public Reflected, public Tracked {
 public:
  ~Component() override;

  SceneNode& node() const { return *node_; }
  Runtime& runtime() const;

  bool enabled() const { return enabled_; }
  // Disabling a component stops its per-frame hooks and sends onDeactivated.
  void setEnabled(bool enabled);
  // Enabled and on a node that is active in the hierarchy of the world.
  bool isActiveAndEnabled() const { return active_; }

  // Lifecycle hooks. See FramePhase.h for when each runs.
  virtual void onCreated() {}
  virtual void onActivated() {}
  virtual void onDeactivated() {}
  virtual void onFirstFrame() {}
  virtual void onFrame() {}
  virtual void onFixedStep() {}
  virtual void onPointerDown() {}
  virtual void onColliderEntered(const ColliderContact& /*other*/) {}
  // Reset of authored values by the authoring tools; never called by the app.
  virtual void onAuthoringReset() {}

  // Timed calls of this component's own operations by name, on scaled time.
  // An interval of zero, a negative one or infinity means once. They keep
  // running while the component is inactive and end with it.
  void timedCall(Name method, double delaySeconds, double intervalSeconds = 0);
  void cancelTimedCall(Name method);
  void cancelTimedCalls();
  bool hasTimedCall(Name method) const;

  // Starts a routine: it runs at once up to its first wait, then the runtime
  // resumes it. It ends with the component or when its node is deactivated;
  // on a node that is inactive it does not start (0 is returned).
  RoutineId startRoutine(FrameRoutine routine);
  void stopRoutine(RoutineId id);
  void stopRoutines();

  // Calls one of this component's operations by name; a mismatch is logged.
  CallStatus call(Name method) { return call(method, std::span<const Value>()); }
  CallStatus call(Name method, const Value& arg) {
    return arg.isNone() ? call(method, std::span<const Value>())
                        : call(method, std::span<const Value>(&arg, 1));
  }
  CallStatus call(Name method, std::span<const Value> args) {
    const ClassInfo& info = info_ ? *info_ : classInfo();
    const MethodInfo* m = info.resolve(method, args.size());
    if (m && m->invoke(*this, args)) [[likely]]
      return CallStatus::Called;
    return callFailed(info, method, args);
  }
  // Calls an operation by name on every component of this node.
  bool sendToNode(Name method, Value arg = {}) const;
  // Removed, and gone at the end of the frame; calls by name pass it by.
  bool pendingRemoval() const { return pendingRemoval_; }

 private:
  friend class SceneNode;
  friend class Runtime;
  Log* callLog() const;
  // Out of line: the status of a call that did not go through, logged.
  [[gnu::noinline]] CallStatus callFailed(const ClassInfo& info, Name method,
                                          std::span<const Value> args);

  SceneNode* node_ = nullptr;
  const ClassInfo* info_ = nullptr;  // cached classInfo() for calls by name
  bool enabled_ = true;
  bool created_ = false;
  bool active_ = false;
  bool firstFrameQueued_ = false;
  bool firstFrameDone_ = false;
  bool pendingRemoval_ = false;
  int32_t frameSlot_ = -1;
  int32_t fixedSlot_ = -1;
};

// Gives a component class its class description and names its base for the
// reflection layer: `class Foo : public ComponentOf<Foo> { static void
// describe(ClassBuilder<Foo>&); }`. A class derived from another component
// writes `ComponentOf<Derived, Base>`.
//
// Components of one kind are made in their kind's ComponentPool. A class
// derived from T without a ComponentOf of its own has another size and
// comes from the general heap.
template <class T, class Base = Component>
class ComponentOf : public Base {
 public:
  using BaseType = Base;
  const ClassInfo& classInfo() const override { return classInfoOf<T>(); }

  static void* operator new(std::size_t bytes) {
    if (pooled(bytes)) return componentPoolOf<T>().allocate();
    return ::operator new(bytes);
  }
  static void operator delete(void* p, std::size_t bytes) {
    if (pooled(bytes)) {
      ComponentPool::release(p);
    } else {
      // The unsized forms: clang declares the sized ones only with
      // -fsized-deallocation.
      ::operator delete(p);
    }
  }
  // Over-aligned kinds keep their alignment from the general heap.
  static void* operator new(std::size_t bytes, std::align_val_t align) {
    return ::operator new(bytes, align);
  }
  static void operator delete(void* p, std::size_t bytes, std::align_val_t align) {
    (void)bytes;
    ::operator delete(p, align);
  }

 private:
  static constexpr bool pooled(std::size_t bytes) {
    return ComponentPool::kInUse && bytes == sizeof(T) &&
           sizeof(T) <= ComponentPool::kMaxObjectBytes && alignof(T) <= 16;
  }
};

}  // namespace nuko
