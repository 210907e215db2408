#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/native/NativeBridge.h"
#include "platform/scene/Component.h"
#include "services/DeviceTypes.h"

namespace nuko {

// Requests to the app's Android activity: share a picture, show a toast.
// Off Android they do nothing, except that the editor on Windows writes the
// toast's text to the log. Lives on its own root node, kept across scenes.
class SNativeMethods : public ComponentOf<SNativeMethods> {
 public:
  // Forgets the class-wide state, as a fresh process has none (a process
  // reset, run by each new runtime).
  static void resetProcessState();
  // Declared for a storage-permission request that nothing makes yet.
  static constexpr std::string_view WRITE_EXTERNAL_STORAGE = "WRITE_EXTERNAL_STORAGE";
  static constexpr std::string_view PERMISSION_GRANTED = "PERMISSION_GRANTED";
  static constexpr std::string_view PERMISSION_DENIED = "PERMISSION_DENIED";
  static constexpr std::string_view NUKO_PERMISSION_GRANTER = "SNativeMethods";
  enum class NukoAndroidPermission : int32_t { WRITE_EXTERNAL_STORAGE = 0 };
  static thread_local std::function<void(bool)> PermissionRequestCallback;

  static void describe(ClassBuilder<SNativeMethods>& b);

  static SNativeMethods& GetInstance();

  void shareImage(std::string path, std::string name);
  void showText(std::string msg, TextDuration duration);

  void onCreated() override;

 private:
  // The bridge while the activity is known; null otherwise.
  NativeBridge* activityBridge() const;
  void callActivity(std::string_view method, std::span<const NativeArg> args);

  static thread_local Ref<SNativeMethods> instance;

  NativeObject m_Object;  // the activity, on Android
};

}  // namespace nuko
