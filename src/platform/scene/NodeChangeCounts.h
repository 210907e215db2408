#pragma once

#include <cstdint>

namespace nuko {

// Two counts, kept per thread, of the node changes that end what a caller
// holding many nodes knows of them. The rule they keep: while a count reads
// the same as when the caller looked, what the caller saw then still holds,
// so it need not look at each node again.
//
//   deactivations()     nodes that left the world or became inactive in their
//                       hierarchy: while it holds, every node seen in the
//                       world and active in its hierarchy still is.
//   componentChanges()  components added, marked for removal or removed, on
//                       any node: while it holds, every componentsVersion()
//                       seen is still its node's.
//
// SceneNode counts each change as it makes it, before the hooks it delivers.
// The tween engine's lanes read both on every step.
class NodeChangeCounts {
 public:
  static uint64_t deactivations() { return deactivations_; }
  static uint64_t componentChanges() { return componentChanges_; }

 private:
  friend class SceneNode;
  static void countDeactivation() { ++deactivations_; }
  static void countComponentChange() { ++componentChanges_; }

  // In line and constant-initialized: a read is one load, with no per-thread
  // set-up call.
  static constinit inline thread_local uint64_t deactivations_ = 0;
  static constinit inline thread_local uint64_t componentChanges_ = 0;
};

}  // namespace nuko
