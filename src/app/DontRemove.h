#pragma once

#include "platform/scene/Component.h"

namespace nuko {

// Keeps its node alive across scene loads from its first frame on.
class DontRemove : public ComponentOf<DontRemove> {
 public:
  static void describe(ClassBuilder<DontRemove>& b);
  void onFirstFrame() override;
};

}  // namespace nuko
