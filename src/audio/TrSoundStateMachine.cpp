/*
 * Registers the inherited fields; SoundStateHooks does the playing, here with string ids as keys.
 */
#include "audio/TrSoundStateMachine.h"

#include "platform/scene/FieldCodec.h"

namespace nuko {


void TrSoundStateMachine::describe(ClassBuilder<TrSoundStateMachine>& b) {
  b.kind("TrSoundStateMachine");
  describeSound(b);
}

}  // namespace nuko
