#include "platform/native/NativeBridge.h"

#include "platform/scene/Runtime.h"

namespace nuko {

namespace {

// The headless host's activity: one object, published on every class, whose
// calls become trace events.
class TracingBridge : public NativeBridge {
 public:
  explicit TracingBridge(Runtime& runtime) : runtime_(runtime) {}

  NativeObject getStaticField(std::string_view /*className*/, std::string_view /*field*/) override {
    return NativeObject{1};
  }

  void callMethod(NativeObject target, std::string_view method,
                  std::span<const NativeArg> args) override {
    if (!target) return;
    auto list = nlohmann::ordered_json::array();
    for (const NativeArg& a : args) {
      std::visit([&list](const auto& v) { list.push_back(v); }, a);
    }
    runtime_.trace().emit(method, {{"args", std::move(list)}});
  }

 private:
  Runtime& runtime_;
};

}  // namespace

NativeBridge* NativeBridgeHost::bridge() {
  if (runtime_.device().platform != RunPlatform::Android) return nullptr;
  if (!bridge_) bridge_ = std::make_unique<TracingBridge>(runtime_);
  return bridge_.get();
}

}  // namespace nuko
