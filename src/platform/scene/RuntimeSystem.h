#pragma once

#include "platform/core/FramePhase.h"

namespace nuko {

class Runtime;

// A facility that the runtime advances once per frame in its phase (input,
// animation, tweens, audio...). Facilities are created on first use through
// Runtime::system<T>(); a class names its phase in `kPhase`.
class RuntimeSystem {
 public:
  virtual ~RuntimeSystem() = default;
  virtual void update(Runtime& runtime) = 0;
  // Called before the nodes of a replaced scene are destroyed.
  virtual void onSceneUnloading() {}
};

}  // namespace nuko
