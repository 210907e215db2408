#pragma once

#include <string>

#include "audio/SoundStateHooks.h"
#include "audio/TrSoundsData.h"

namespace nuko {

// An animation state's voice line from a narration bank, in the language in
// use, at a set time into the state.
class TrSoundStateMachine : public SoundStateHooks<TrSoundStateMachine, TrSoundsData, std::string> {
 public:
  static void describe(ClassBuilder<TrSoundStateMachine>& b);
};

}  // namespace nuko
