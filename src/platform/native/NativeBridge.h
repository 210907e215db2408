#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/FramePhase.h"
#include "platform/scene/RuntimeSystem.h"

namespace nuko {

class Runtime;

// A handle to an object on the Android side of the bridge; 0 is none.
struct NativeObject {
  uint64_t handle = 0;
  explicit operator bool() const { return handle != 0; }
};

// An argument of a call across the bridge: text or a 32-bit integer.
using NativeArg = std::variant<std::string, int32_t>;

// The class of the Android player that the app's activity is published on.
inline constexpr std::string_view kNativePlayerClass = "app/nuko/runtime/NukoPlayer";

// The way to the Android side: read a static object field of a class and
// call an instance method by name. Calls report nothing back; a failure on
// the other side is that side's business.
class NativeBridge {
 public:
  virtual ~NativeBridge() = default;
  virtual NativeObject getStaticField(std::string_view className, std::string_view field) = 0;
  virtual void callMethod(NativeObject target, std::string_view method,
                          std::span<const NativeArg> args) = 0;
};

// Holds the runtime's bridge. On Android it is the installed one, or, when
// none was installed, the headless host's stand-in, which traces each call
// (event named after the method, with its arguments) so a person can see
// what the activity would have shown. Off Android there is none.
class NativeBridgeHost : public RuntimeSystem {
 public:
  static constexpr FramePhase kPhase = FramePhase::EndOfFrame;
  explicit NativeBridgeHost(Runtime& runtime) : runtime_(runtime) {}
  void update(Runtime& /*runtime*/) override {}

  NativeBridge* bridge();
  void install(std::unique_ptr<NativeBridge> bridge) { bridge_ = std::move(bridge); }

 private:
  Runtime& runtime_;
  std::unique_ptr<NativeBridge> bridge_;
};

}  // namespace nuko
