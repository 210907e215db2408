#pragma once

#include <string>
#include <vector>

#include "platform/core/Name.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace nuko {

// One pending call: a method by name on a node's components, after a delay.
struct mapInvoke {
  std::string method;
  float delay = 0;  // seconds left, on scaled time
  Ref<SceneNode> parent;
  ValueListPtr parameters;  // handed over whole; may be absent
  Name methodId;            // `method`, interned once when scheduled

  mapInvoke() = default;
  mapInvoke(SceneNode* parent, std::string m, float d, ValueListPtr parameters);
  mapInvoke& setD(float d) {
    delay = d;
    return *this;
  }
};

// Calls methods by name on the components of nodes after a delay counted on
// scaled time. All pending calls share one pause switch and one cancel. Lives
// on its own root node, kept across scenes.
class SInvokeManager : public ComponentOf<SInvokeManager> {
 public:
  // Forgets the class-wide state, as a fresh process has none (a process
  // reset, run by each new runtime).
  static void resetProcessState();
  static void describe(ClassBuilder<SInvokeManager>& b);

  // The manager, made on first use, or again when its node was destroyed.
  static SInvokeManager& GetInstance();

  // Schedules a call; also restarts countdowns that a pause had stopped.
  void invokeMethod(SceneNode& parent, std::string method, float delay,
                    ValueListPtr parameters = nullptr);
  // Drops every pending call; the pause switch stays as it is.
  void cancelInvoke();
  void pauseInvoke();
  // Restarts every countdown; the name is not consulted.
  void resumeInvoke(std::string method);

  const std::vector<mapInvoke>& pending() const { return m_ListInvoke; }
  bool running() const { return m_UpdateInvoke; }

  void onCreated() override;
  void onFrame() override;

 private:
  void callMethod(const mapInvoke& map);

  static thread_local Ref<SInvokeManager> instance;

  std::vector<mapInvoke> m_ListInvoke;  // oldest first
  bool m_UpdateInvoke = false;
  // Bumped by every cancel, so a pass knows its list was emptied under it.
  uint64_t cancels_ = 0;
};

}  // namespace nuko
