#include "audio/TrSoundStateMachine.h"

#include "platform/scene/FieldCodec.h"

namespace nuko {

const bool kTrSoundStateMachineRegistered = registerKind<TrSoundStateMachine>();

void TrSoundStateMachine::describe(ClassBuilder<TrSoundStateMachine>& b) {
  b.kind("TrSoundStateMachine");
  describeSound(b);
}

}  // namespace nuko
