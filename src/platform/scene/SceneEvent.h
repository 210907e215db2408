#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Name.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"
#include "platform/scene/LoadContext.h"

namespace nuko {

class Component;
class ClassInfo;
class SceneNode;

// A listener bound in scene data: an operation by name on one component
// (or, with no kind, on every component of the node), called with the
// event's own arguments, with a fixed argument, or with none.
struct EventBinding {
  enum class Mode { EventArgs, Fixed, NoArgs };
  Ref<SceneNode> node;
  Ref<Component> component;  // empty when the binding names no kind
  Name method;
  Mode mode = Mode::EventArgs;
  Value arg;
  std::string targetPath;  // as authored, for messages and the tools
  std::string kindName;
  std::string origin;  // the binding's file and JSON path, for messages
};

// The part of an event that does not depend on its argument types.
class SceneEventBase {
 public:
  // JSON: a list of {"target": path, "kind": name?, "method": name,
  // "arg": value?, "args": "event" | "none"?}.
  bool readBindings(const Json& json, LoadContext& ctx);
  Json writeBindings() const;
  const std::vector<EventBinding>& bindings() const { return bindings_; }
  void addBinding(EventBinding binding) { bindings_.push_back(std::move(binding)); }
  size_t bindingCount() const { return bindings_.size(); }

 protected:
  explicit SceneEventBase(std::span<const ValueKind> argKinds) : argKinds_(argKinds) {}
  void invokeBindings(std::span<const Value> args) const;

 private:
  bool readBinding(const Json& b, size_t i, LoadContext& ctx);
  bool checkBinding(const EventBinding& b, LoadContext& ctx) const;
  std::span<const ValueKind> argKinds_;
  std::vector<EventBinding> bindings_;
};

using ListenerId = uint64_t;

// An event whose listeners are configured in scene data, plus listeners
// added in code. Raising it calls the bound listeners in binding order, then
// the code listeners in the order they joined. A listener may join, leave or
// destroy its node while the event runs: the list is copied per raise and
// a removed listener is skipped.
template <class... Args>
class SceneEvent : public SceneEventBase {
  static_assert(sizeof...(Args) <= 2, "events carry at most two arguments");

 public:
  using Listener = std::function<void(Args...)>;

  SceneEvent() : SceneEventBase(kinds_) {}
  SceneEvent(const SceneEvent&) = delete;
  SceneEvent& operator=(const SceneEvent&) = delete;

  ListenerId addListener(Listener f) {
    auto entry = std::make_shared<Entry>(Entry{nextId_++, std::move(f), false});
    listeners_.push_back(entry);
    return entry->id;
  }
  void removeListener(ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->removed = true;
        listeners_.erase(it);
        return;
      }
    }
  }
  void removeAllListeners() {
    for (auto& l : listeners_) l->removed = true;
    listeners_.clear();
  }
  size_t listenerCount() const { return listeners_.size(); }

  void invoke(Args... args) const {
    if (bindingCount() > 0) {
      std::array<Value, sizeof...(Args)> values{Value(args)...};
      invokeBindings(std::span<const Value>(values.data(), values.size()));
    }
    if (listeners_.empty()) return;
    auto snapshot = listeners_;
    for (auto& l : snapshot) {
      if (!l->removed) l->call(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Listener call;
    bool removed;
  };
  static constexpr std::array<ValueKind, sizeof...(Args)> kinds_{
      ValueTraits<std::decay_t<Args>>::kind...};
  std::vector<std::shared_ptr<Entry>> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace nuko
