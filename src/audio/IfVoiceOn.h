#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneEvent.h"

namespace nuko {

// Passes a scene's call on only while the voice is on (the saved setting):
// the scenes start the narrator's interface reminders through it, so that a
// child who has turned the voice off hears none of them.
class IfVoiceOn : public ComponentOf<IfVoiceOn> {
 public:
  static void describe(ClassBuilder<IfVoiceOn>& b);

  SceneEvent<> onVoiceOn;

  // Raises `onVoiceOn` if the voice is on; does nothing otherwise.
  void Run();
};

}  // namespace nuko
