#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Name.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"
#include "platform/scene/Component.h"
#include "platform/scene/NodeChangeCounts.h"

namespace nuko {

class Runtime;

// A node of the scene graph. Nodes own their children and components. A node
// is "in the world" once it hangs under one of the runtime's roots; only then
// do its components get lifecycle hooks. Trees being built (a scene being
// loaded, a template) stay out of the world until they are attached.
class SceneNode : public Tracked {
 public:
  explicit SceneNode(std::string name);
  ~SceneNode() override;

  const std::string& name() const { return name_; }
  Name nameId() const { return nameId_; }
  void setName(std::string name);

  // Active flags. Changing one delivers onActivated / onDeactivated to every
  // component whose state changes, depth-first with the node first.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  bool inWorld() const { return inWorld_; }
  Runtime* runtime() const { return runtime_; }
  // Each node that leaves the world or becomes inactive in its hierarchy is
  // counted in NodeChangeCounts.

  SceneNode* parent() const { return parent_; }
  SceneNode& root();
  const std::vector<std::unique_ptr<SceneNode>>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  SceneNode* child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
  }
  // Adds a new child at the end.
  SceneNode& createChild(std::string name);
  // Takes ownership of a built subtree and attaches it as the last child.
  SceneNode& adoptChild(std::unique_ptr<SceneNode> child);
  // Moves this node under another parent, keeping its world transform.
  void setParent(SceneNode& newParent);
  // A path of child names separated by '/', relative to this node.
  SceneNode* find(std::string_view path);
  // Names from the root of this node's tree, '/'-separated.
  std::string path() const;

  // Transform. Local values are relative to the parent.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) { localRotation_ = q.normalized(); }
  Vec3 localEulerAngles() const { return localRotation_.toEuler(); }
  void setLocalEulerAngles(Vec3 degrees) { localRotation_ = Quat::fromEuler(degrees); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }

  Vec3 position() const;
  void setPosition(Vec3 world);
  Quat rotation() const;
  void setRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().toEuler(); }
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::fromEuler(degrees)); }
  // The world scale, ignoring rotation skew.
  Vec3 lossyScale() const;
  // A point from this node's space to the world, and back.
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;

  // Components, in attach order.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* addComponent(const ClassInfo& kind);
  Component& addComponent(std::unique_ptr<Component> component);
  template <class T>
  T& addComponent() {
    return static_cast<T&>(addComponent(std::make_unique<T>()));
  }
  // The first component that is a T (or derives from it).
  template <class T>
  T* getComponent() const {
    return static_cast<T*>(getComponent(classInfoOf<T>()));
  }
  Component* getComponent(const ClassInfo& kind) const;
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
      if (!c->pendingRemoval_ && c->classInfo().isA(classInfoOf<T>()))
        out.push_back(static_cast<T*>(c.get()));
    }
    return out;
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    const_cast<SceneNode*>(this)->walk(
        [&](SceneNode& n) {
          if (!found) found = n.getComponent<T>();
          return !found;
        },
        includeInactive);
    return found;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    const_cast<SceneNode*>(this)->walk(
        [&](SceneNode& n) {
          for (T* c : n.getComponents<T>()) out.push_back(c);
          return true;
        },
        includeInactive);
    return out;
  }
  // Removes a component at the end of the frame (at once when out of the world).
  void removeComponent(Component& component);

  // Calls an operation by name, with no argument or one, on every component
  // of this node that has it, in attach order. Returns whether any did.
  // A called operation may add or remove components, destroy this node or
  // call by name again: what would free the node or its components while
  // the call runs waits until the outermost call on this node is over.
  bool callByName(Name method) { return callByName(method, std::span<const Value>()); }
  bool callByName(Name method, const Value& arg) {
    return arg.isNone() ? callByName(method, std::span<const Value>())
                        : callByName(method, std::span<const Value>(&arg, 1));
  }
  bool callByName(Name method, std::span<const Value> args) {
    // In line, the common case: one component, no argument, an operation
    // without parameters (which takes any call, so nothing can mismatch).
    if (args.empty() && components_.size() == 1) [[likely]] {
      Component& c = *components_.front();
      const MethodInfo* m = c.info_->resolve(method, 0);
      if (m && !c.pendingRemoval_) [[likely]] {
        ++callState_;
        m->invoke(c, args);
        if (--callState_ >= kCallDeferredFirst) [[unlikely]]
          endCall();
        return true;
      }
    }
    return broadcast(method, args);
  }
  // Changes whenever a component is added, marked for removal or removed
  // (each change also counted in NodeChangeCounts), so that a caller may keep
  // what a name resolved to while it stays the same.
  uint32_t componentsVersion() const { return componentsVersion_; }

  // Marks the node to be destroyed at the end of the frame (at once when out
  // of the world). Its components get onDeactivated if active, then go.
  void destroy();
  bool destroyPending() const { return destroyPending_; }

  // Keeps this root node when single-mode scene loads replace the scene.
  void keepAcrossScenes();
  bool keptAcrossScenes() const { return keep_; }

  // Depth-first walk, node first. `visit` returns false to skip the node's
  // children. Inactive subtrees are skipped unless asked for.
  void walk(const std::function<bool(SceneNode&)>& visit, bool includeInactive = false);

 private:
  friend class Runtime;
  friend class Component;
  void attachToWorld(Runtime& runtime);
  void detachFromWorld();
  void refreshActive(bool parentActive);
  void updateComponentState(Component& c);
  [[gnu::noinline]] void destroyNow();
  std::unique_ptr<SceneNode> releaseChild(SceneNode& child);
  void purgeRemovedComponents();
  bool broadcast(Name method, std::span<const Value> args);
  // Once the last call by name on this node is over: what it deferred.
  [[gnu::noinline]] void endCall();
  [[gnu::noinline]] void reportMismatch(Component& c, Name method, std::span<const Value> args);
  void componentsChanged() {
    ++componentsVersion_;
    NodeChangeCounts::countComponentChange();
  }

  // The depth of calls by name running on this node, with the flags of what
  // they deferred above it, so that ending a call tests one word.
  static constexpr uint32_t kCallDepthMask = (1u << 30) - 1;
  static constexpr uint32_t kCallDeferredFirst = 1u << 30;
  static constexpr uint32_t kPurgeDeferred = 1u << 30;
  static constexpr uint32_t kDestroyDeferred = 1u << 31;

  std::string name_;
  Name nameId_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool inWorld_ = false;
  bool keep_ = false;
  bool destroyPending_ = false;
  uint32_t callState_ = 0;
  uint32_t componentsVersion_ = 0;
  Runtime* runtime_ = nullptr;
  SceneNode* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneNode>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
};

}  // namespace nuko
