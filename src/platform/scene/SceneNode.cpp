/*
 * Maintains a tree of owned nodes and drives the lifecycle hooks of their components. Changes in
 * activity, world membership or the component set lead to updateComponentState, which compares the
 * state a component should have with the one it has and fires hooks for the difference. Calls by
 * name raise a depth in callState_; outside the world, removal or destruction requested during
 * such a call is left there as a flag for endCall, while inside the world it goes to the runtime's
 * queues. Only local transforms are stored, so world values are computed through the parents on
 * each read.
 */
#include "platform/scene/SceneNode.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/scene/Runtime.h"

namespace nuko {

// name_ is declared before nameId_, so it is already filled when nameId_ reads it.
SceneNode::SceneNode(std::string name) : name_(std::move(name)), nameId_(name_) {}

SceneNode::~SceneNode() {
  // Children go first, then this node's components, last attached first.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

void SceneNode::setName(std::string name) {
  name_ = std::move(name);
  nameId_ = Name(name_);
}

SceneNode& SceneNode::root() {
  SceneNode* n = this;
  while (n->parent_) n = n->parent_;
  return *n;
}

void SceneNode::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (inWorld_ && runtime_) {
    runtime_->trace().emit(active ? "shown" : "hidden", {{"node", path()}});
  }
  // A root counts as having an active parent. Under an inactive parent, setActive(true) changes
  // only activeSelf_, and no component is activated.
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneNode::refreshActive(bool parentActive) {
  const bool active = activeSelf_ && parentActive;
  // Only the step from active to inactive counts; the float lanes compare this count to learn that
  // they must look at their nodes again.
  if (activeInHierarchy_ && !active) NodeChangeCounts::countDeactivation();
  activeInHierarchy_ = active;
  // Hooks may add or remove components and children: walk by index.
  for (size_t i = 0; i < components_.size(); ++i) updateComponentState(*components_[i]);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(activeInHierarchy_);
}

void SceneNode::updateComponentState(Component& c) {
  // onCreated waits until the node is first active in the world, but does not need the component
  // to be enabled. The flag is set before the hook so that re-entry cannot run it twice.
  if (inWorld_ && activeInHierarchy_ && !c.created_ && !c.pendingRemoval_) {
    c.created_ = true;
    c.onCreated();
  }
  // Worked out after onCreated, because that hook may disable or remove the component or hide the
  // node.
  bool shouldBeActive = inWorld_ && activeInHierarchy_ && c.enabled_ && !c.pendingRemoval_;
  if (shouldBeActive && !c.active_) {
    c.active_ = true;
    runtime_->listComponent(c);
    if (!c.firstFrameDone_ && !c.firstFrameQueued_) runtime_->queueFirstFrame(c);
    c.onActivated();
  } else if (!shouldBeActive && c.active_) {
    c.active_ = false;
    runtime_->unlistComponent(c);
    c.onDeactivated();
    // Routines end when the node goes inactive (not when only disabled).
    if (!inWorld_ || !activeInHierarchy_) runtime_->stopRoutine(c, std::nullopt);
  }
}

void SceneNode::attachToWorld(Runtime& runtime) {
  // Mark the whole tree first so hooks see a consistent world.
  walk(
      [&](SceneNode& n) {
        n.inWorld_ = true;
        n.runtime_ = &runtime;
        return true;
      },
      true);
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneNode::detachFromWorld() {
  if (!inWorld_) return;
  // Cleared before the components are updated, so shouldBeActive comes out false for each.
  // runtime_ stays set because updateComponentState still needs it to unlist them and stop
  // routines.
  inWorld_ = false;
  NodeChangeCounts::countDeactivation();
  for (size_t i = 0; i < components_.size(); ++i) updateComponentState(*components_[i]);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->detachFromWorld();
}

SceneNode& SceneNode::createChild(std::string name) {
  return adoptChild(std::make_unique<SceneNode>(std::move(name)));
}

SceneNode& SceneNode::adoptChild(std::unique_ptr<SceneNode> child) {
  SceneNode& c = *child;
  c.parent_ = this;
  children_.push_back(std::move(child));
  if (inWorld_) {
    c.attachToWorld(*runtime_);
  } else {
    c.activeInHierarchy_ = c.activeSelf_ && activeInHierarchy_;
  }
  return c;
}

// Hands over ownership without touching inWorld_ or runtime_, which lets setParent move a live
// node without deactivating it. Returns null if the node is not a direct child.
std::unique_ptr<SceneNode> SceneNode::releaseChild(SceneNode& child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const auto& p) { return p.get() == &child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<SceneNode> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

void SceneNode::setParent(SceneNode& newParent) {
  if (&newParent == parent_ || &newParent == this) return;
  for (SceneNode* p = &newParent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  // Read before the release, which clears parent_ and would turn these into local values.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  std::unique_ptr<SceneNode> self;
  if (parent_) {
    self = parent_->releaseChild(*this);
  } else if (runtime_) {
    self = runtime_->releaseRoot(*this);
  }
  // Nobody gave up ownership, as with a detached root held by its builder, so the node stays where
  // it was.
  if (!self) return;
  bool wasInWorld = inWorld_;
  SceneNode& me = newParent.adoptChild(std::move(self));
  if (wasInWorld && !newParent.inWorld_) me.detachFromWorld();
  me.setPosition(worldPos);
  me.setRotation(worldRot);
  if (newParent.inWorld_) me.refreshActive(newParent.activeInHierarchy_);
}

// Empty parts and "." are skipped, so "arm//hand" finds the same node as "arm/hand", and an empty
// path gives this node. Among children of equal name the first one not awaiting destruction wins.
SceneNode* SceneNode::find(std::string_view path) {
  SceneNode* n = this;
  while (!path.empty() && n) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    SceneNode* next = nullptr;
    for (auto& c : n->children_) {
      if (c->name_ == part && !c->destroyPending_) {
        next = c.get();
        break;
      }
    }
    n = next;
  }
  return n;
}

std::string SceneNode::path() const {
  std::string p = name_;
  for (const SceneNode* n = parent_; n; n = n->parent_) p = n->name_ + "/" + p;
  return p;
}

namespace {
Vec3 mul(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
// An axis scaled to 0 has no inverse; it yields 0 instead of infinity or NaN.
float safeDiv(float a, float b) {
  return b == 0 ? 0 : a / b;
}
}  // namespace

// Scales, rotates, then shifts, and repeats this in each ancestor. With no rotation, x position 1
// and scale 2, local x 3 becomes 1 + 2 * 3 = 7; the inverse gives (7 - 1) / 2 = 3.
Vec3 SceneNode::transformPoint(Vec3 local) const {
  Vec3 inParent = localPosition_ + localRotation_.rotate(mul(localScale_, local));
  return parent_ ? parent_->transformPoint(inParent) : inParent;
}

Vec3 SceneNode::inverseTransformPoint(Vec3 world) const {
  Vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
  Vec3 v = localRotation_.inverse().rotate(inParent - localPosition_);
  return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Vec3 SceneNode::position() const {
  // localPosition_ is already in the parent's space, so this node's own rotation and scale play no
  // part.
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void SceneNode::setPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
}

Quat SceneNode::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void SceneNode::setRotation(Quat world) {
  // World rotation is parent * local, so the parent's inverse must be multiplied on the left.
  localRotation_ = (parent_ ? parent_->rotation().inverse() * world : world).normalized();
}

Vec3 SceneNode::lossyScale() const {
  return parent_ ? mul(parent_->lossyScale(), localScale_) : localScale_;
}

Component* SceneNode::addComponent(const ClassInfo& kind) {
  if (!kind.isComponent() || !kind.canCreate()) return nullptr;
  std::unique_ptr<Reflected> made = kind.create();
  auto* c = static_cast<Component*>(made.release());
  return &addComponent(std::unique_ptr<Component>(c));
}

Component& SceneNode::addComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Components a kind needs come first, as an author would have added them.
  for (const ClassInfo* need : c.classInfo().requiredComponents()) {
    // isA also accepts a derived kind, so a requirement may already be met by a subclass. An added
    // component brings in its own requirements the same way.
    if (!getComponent(*need)) addComponent(*need);
  }
  c.node_ = this;
  c.info_ = &c.classInfo();
  components_.push_back(std::move(component));
  componentsChanged();
  if (inWorld_) updateComponentState(c);
  return c;
}

Component* SceneNode::getComponent(const ClassInfo& kind) const {
  for (auto& c : components_) {
    if (!c->pendingRemoval_ && c->classInfo().isA(kind)) return c.get();
  }
  return nullptr;
}

void SceneNode::removeComponent(Component& component) {
  if (component.node_ != this || component.pendingRemoval_) return;
  // Lookups and calls by name skip the component from here on, even while the object still exists.
  component.pendingRemoval_ = true;
  componentsChanged();
  if (inWorld_) {
    updateComponentState(component);
    runtime_->queueRemoval(component);
  } else if (callState_ & kCallDepthMask) {
    callState_ |= kPurgeDeferred;  // a call by name is walking the components
  } else {
    purgeRemovedComponents();
  }
}

void SceneNode::purgeRemovedComponents() {
  // Take them out first: their destructors may look at this node.
  std::vector<std::unique_ptr<Component>> gone;
  for (auto& c : components_) {
    if (c->pendingRemoval_) gone.push_back(std::move(c));
  }
  std::erase_if(components_, [](const auto& p) { return !p; });
  // Bumped before the destructors run, so anything they trigger already sees the new version.
  componentsChanged();
  gone.clear();
}

bool SceneNode::broadcast(Name method, std::span<const Value> args) {
  bool any = false;
  // While the depth is above 0, removals outside the world only mark components, which keeps
  // indexes below count valid.
  ++callState_;
  // Components added meanwhile are appended and wait for the next call.
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component& c = *components_[i];
    const MethodInfo* m = c.info_->resolve(method, args.size());
    if (m && !c.pendingRemoval_) {
      any = true;
      // A component that has the name but cannot take these arguments still counts as found, and
      // the mismatch is reported.
      if (!m->invoke(c, args)) [[unlikely]]
        reportMismatch(c, method, args);
    } else if (!m && c.info_->hasMethod(method)) [[unlikely]] {
      any = true;
      reportMismatch(c, method, args);
    }
  }
  // The flags sit in bits 30 and 31, above the depth, so one comparison detects either. A purge
  // deferred at depth 2 leaves 2^30 + 1 after the inner call, which endCall ignores, and 2^30
  // after the outer one.
  if (--callState_ >= kCallDeferredFirst) [[unlikely]]
    endCall();
  return any;
}

void SceneNode::endCall() {
  if (callState_ & kCallDepthMask) return;  // an outer call is still running
  const uint32_t deferred = callState_;
  // Cleared before the work starts, since destroyNow may free this node. The purge comes first for
  // the same reason.
  callState_ = 0;
  if (deferred & kPurgeDeferred) purgeRemovedComponents();
  if (deferred & kDestroyDeferred) {
    if (!inWorld_) {
      destroyNow();
    } else if (runtime_) {
      runtime_->queueDestroy(*this);  // attached meanwhile: goes at the end of the frame
    }
  }
}

void SceneNode::reportMismatch(Component& c, Name method, std::span<const Value> args) {
  // The shared call path words the error.
  Runtime* rt = runtime_ ? runtime_ : Runtime::currentOrNull();
  callMethod(c, *c.info_, method, args, rt ? &rt->log() : nullptr);
}

void SceneNode::destroy() {
  if (destroyPending_) return;
  if (inWorld_ && runtime_) {
    destroyPending_ = true;
    runtime_->queueDestroy(*this);
  } else if (callState_ & kCallDepthMask) {
    destroyPending_ = true;
    callState_ |= kDestroyDeferred;  // finished when the call by name is over
  } else {
    destroyNow();
  }
}

// Detaching first delivers onDeactivated while the node still hangs in its tree. Resetting the
// released pointer deletes this node, so neither this method nor its callers may touch members
// afterwards.
void SceneNode::destroyNow() {
  detachFromWorld();
  if (parent_) {
    std::unique_ptr<SceneNode> owned = parent_->releaseChild(*this);
    owned.reset();
  } else if (runtime_) {
    std::unique_ptr<SceneNode> owned = runtime_->releaseRoot(*this);
    owned.reset();
  }
  // A detached root that nobody owns through the runtime is owned by its
  // builder, which drops it.
}

void SceneNode::keepAcrossScenes() {
  if (parent_) {
    if (Runtime* rt = runtime_ ? runtime_ : Runtime::currentOrNull()) {
      rt->log().error(fmt::format("keepAcrossScenes: \"{}\" is not a root node", path()));
    }
    return;
  }
  keep_ = true;
}

void SceneNode::walk(const std::function<bool(SceneNode&)>& visit, bool includeInactive) {
  if (!includeInactive && !activeInHierarchy_) return;
  // The result is not passed up, so returning false skips this node's children but not its
  // siblings.
  if (!visit(*this)) return;
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->walk(visit, includeInactive);
}

}  // namespace nuko
