#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "services/DeviceTypes.h"

namespace nuko {

// Device type from the screen, and weighted random picks from the runtime's
// seedable source. Lives on its own root node, kept across scenes.
class SUtils : public ComponentOf<SUtils> {
 public:
  // Forgets the class-wide state, as a fresh process has none (a process
  // reset, run by each new runtime).
  static void resetProcessState();
  static void describe(ClassBuilder<SUtils>& b);

  static SUtils& GetInstance();

  // A tablet from 728 x 90 layout units (1/160 inch) up, a smartphone from
  // 320 x 50 up; a screen smaller than both also counts as a tablet.
  TypeDevice getTypeDevice() const;
  // An index drawn with probability weight / total; 0 when nothing weighs.
  // A negative weight counts as 0.
  int32_t getRandomIndex(const std::vector<int32_t>& weight) const;

 private:
  static thread_local Ref<SUtils> instance;
};

}  // namespace nuko
