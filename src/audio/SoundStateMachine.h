#pragma once

#include <cstdint>

#include "audio/SoundStateHooks.h"
#include "audio/SoundsData.h"

namespace nuko {

// An animation state's effect from a sound bank, at a set time into the
// state.
class SoundStateMachine : public SoundStateHooks<SoundStateMachine, SoundsData, int32_t> {
 public:
  static void describe(ClassBuilder<SoundStateMachine>& b);
};

}  // namespace nuko
