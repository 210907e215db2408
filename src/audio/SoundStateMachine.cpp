/*
 * Registers the fields inherited from SoundStateHooks, where entering, updating and leaving the
 * state are handled.
 */
#include "audio/SoundStateMachine.h"

#include "platform/scene/FieldCodec.h"

namespace nuko {


void SoundStateMachine::describe(ClassBuilder<SoundStateMachine>& b) {
  b.kind("SoundStateMachine");
  describeSound(b);
}

}  // namespace nuko
