#include "services/SInvokeManager.h"

#include "platform/scene/Runtime.h"

namespace nuko {


thread_local Ref<SInvokeManager> SInvokeManager::instance;
void SInvokeManager::resetProcessState() { instance.reset(); }

mapInvoke::mapInvoke(SceneNode* parent, std::string m, float d, ValueListPtr parameters)
    : method(std::move(m)),
      delay(d),
      parent(parent),
      parameters(std::move(parameters)),
      methodId(method) {}

void SInvokeManager::describe(ClassBuilder<SInvokeManager>& b) {
  b.kind("SInvokeManager");
  b.method<&SInvokeManager::cancelInvoke>("cancelInvoke");
  b.method<&SInvokeManager::pauseInvoke>("pauseInvoke");
  b.method<&SInvokeManager::resumeInvoke>("resumeInvoke");
}

SInvokeManager& SInvokeManager::GetInstance() {
  SInvokeManager* current = instance.get();
  if (current && !current->node().destroyPending()) return *current;
  SceneNode& node = Runtime::current().createRoot("SInvokeManager");
  node.keepAcrossScenes();
  auto& manager = node.addComponent<SInvokeManager>();
  instance = &manager;
  return manager;
}

void SInvokeManager::onCreated() {
  m_ListInvoke.clear();
}

void SInvokeManager::invokeMethod(SceneNode& parent, std::string method, float delay,
                                  ValueListPtr parameters) {
  m_ListInvoke.emplace_back(&parent, std::move(method), delay, std::move(parameters));
  m_UpdateInvoke = true;
}

void SInvokeManager::cancelInvoke() {
  m_ListInvoke.clear();
  ++cancels_;
}

void SInvokeManager::pauseInvoke() {
  m_UpdateInvoke = false;
}

void SInvokeManager::resumeInvoke(std::string /*method*/) {
  m_UpdateInvoke = true;
}

void SInvokeManager::onFrame() {
  if (!m_UpdateInvoke || m_ListInvoke.empty()) return;
  const float dt = static_cast<float>(runtime().clock().deltaTime());
  const uint64_t cancels = cancels_;
  // Newest first. A call made from a fired method lands behind the visited
  // positions, so the positions below i stay where they are.
  for (size_t i = m_ListInvoke.size(); i-- > 0;) {
    float remaining = m_ListInvoke[i].delay - dt;
    if (remaining > 0) {
      m_ListInvoke[i].setD(remaining);
      continue;
    }
    // The call may grow the list and move its records: hand over a copy.
    mapInvoke fired = m_ListInvoke[i];
    callMethod(fired);
    if (cancels_ != cancels) return;  // the list was emptied: the pass ends
    m_ListInvoke.erase(m_ListInvoke.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void SInvokeManager::callMethod(const mapInvoke& map) {
  SceneNode* node = map.parent.get();
  if (!node) return;  // its node is gone: dropped without a word
  // An absent array is handed over as an empty one, so a receiver taking
  // the array never meets a null list.
  static const ValueListPtr kNoParameters = std::make_shared<const ValueList>();
  node->callByName(map.methodId, Value(map.parameters ? map.parameters : kNoParameters));
}

}  // namespace nuko
