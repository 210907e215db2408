#include "audio/SoundStateMachine.h"

#include "platform/scene/FieldCodec.h"

namespace nuko {

const bool kSoundStateMachineRegistered = registerKind<SoundStateMachine>();

void SoundStateMachine::describe(ClassBuilder<SoundStateMachine>& b) {
  b.kind("SoundStateMachine");
  describeSound(b);
}

}  // namespace nuko
