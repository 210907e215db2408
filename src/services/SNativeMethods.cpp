/*
 * Forwards share and toast requests to the Android activity through the native bridge. The
 * activity object is fetched once, when the component is created, and each request then passes
 * through `callActivity`, which drops it silently if `activityBridge` yields null. Callers reach
 * the service through `GetInstance`, which builds its node on demand.
 */
#include "services/SNativeMethods.h"

#include "platform/scene/Runtime.h"

namespace nuko {


thread_local std::function<void(bool)> SNativeMethods::PermissionRequestCallback;
thread_local Ref<SNativeMethods> SNativeMethods::instance;
void SNativeMethods::resetProcessState() {
  instance.reset();
  PermissionRequestCallback = nullptr;
}

void SNativeMethods::describe(ClassBuilder<SNativeMethods>& b) {
  b.kind("SNativeMethods");
  b.method<&SNativeMethods::shareImage>("shareImage");
  b.method<&SNativeMethods::showText>("showText");
}

SNativeMethods& SNativeMethods::GetInstance() {
  SNativeMethods* current = instance.get();
  // A node already marked for destruction counts as gone, so a caller is not handed a service that
  // is about to disappear.
  if (current && !current->node().destroyPending()) return *current;
  SceneNode& node = Runtime::current().createRoot(std::string(NUKO_PERMISSION_GRANTER));
  node.keepAcrossScenes();
  auto& service = node.addComponent<SNativeMethods>();
  instance = &service;
  return service;
}

void SNativeMethods::onCreated() {
  if (runtime().device().platform != RunPlatform::Android) return;
  // Without a bridge `m_Object` stays empty, and `activityBridge` answers null from then on.
  if (NativeBridge* bridge = runtime().system<NativeBridgeHost>().bridge()) {
    m_Object = bridge->getStaticField(kNativePlayerClass, "currentActivity");
  }
}

NativeBridge* SNativeMethods::activityBridge() const {
  if (!m_Object || runtime().device().platform != RunPlatform::Android) return nullptr;
  return runtime().system<NativeBridgeHost>().bridge();
}

void SNativeMethods::callActivity(std::string_view method, std::span<const NativeArg> args) {
  if (NativeBridge* bridge = activityBridge()) bridge->callMethod(m_Object, method, args);
}

void SNativeMethods::shareImage(std::string path, std::string name) {
  const NativeArg args[] = {std::move(path), std::move(name)};
  callActivity("shareImage", args);
}

void SNativeMethods::showText(std::string msg, TextDuration duration) {
  // The editor's case returns early, since `callActivity` would drop the text there.
  if (runtime().device().platform == RunPlatform::WindowsEditor) {
    runtime().log().info(std::move(msg));
    return;
  }
  const NativeArg args[] = {std::move(msg), static_cast<int32_t>(duration)};
  callActivity("toast", args);
}

}  // namespace nuko
