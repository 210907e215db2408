/*
 * Gates a scene event on the voice setting, read afresh at each Run, so a change counts from the
 * next call.
 */
#include "audio/IfVoiceOn.h"

#include "app/SGamePackageSave.h"
#include "platform/scene/FieldCodec.h"

namespace nuko {

void IfVoiceOn::describe(ClassBuilder<IfVoiceOn>& b) {
  b.kind("IfVoiceOn");
  b.field("onVoiceOn", &IfVoiceOn::onVoiceOn);
  b.method<&IfVoiceOn::Run>("Run");
}

void IfVoiceOn::Run() {
  if (SGamePackageSave::GetInstance().m_VoiceActive) onVoiceOn.invoke();
}

}  // namespace nuko
