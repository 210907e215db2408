#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneNode.h"

namespace nuko {

// A component of the owner's own node that the owner binds itself (not an
// authored reference) and cannot do without. Declared as a hidden, required
// field, it lets a scene that lacks the part fail to load with the platform's
// one error naming the node and the part, instead of failing in a hook.
template <class C>
class SameNodePart {
 public:
  explicit SameNodePart(Component& owner) : owner_(&owner) {}
  SameNodePart(const SameNodePart&) = delete;
  SameNodePart& operator=(const SameNodePart&) = delete;

  void bind() { part_ = owner_->node().getComponent<C>(); }
  C* get() const { return part_.get(); }
  C* operator->() const { return part_.get(); }
  C& operator*() const { return *part_; }
  // Whether the part is there: bound, or (before binding) on the node.
  explicit operator bool() const {
    return part_ ? true : owner_->node().getComponent<C>() != nullptr;
  }

 private:
  Component* owner_;
  Ref<C> part_;
};

template <class C>
struct FieldCodec<SameNodePart<C>> {
  static std::string typeName() { return "same-node " + classInfoOf<C>().name(); }
  static bool read(SameNodePart<C>&, const Json&, LoadContext& ctx) {
    return ctx.fail("taken from the node's own " + classInfoOf<C>().name() + ", not authored");
  }
  static Json write(const SameNodePart<C>&) { return nullptr; }
};

}  // namespace nuko
