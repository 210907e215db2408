#pragma once

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/ui/UiRect.h"

namespace nuko {

// A mark moved onto the chosen item (0 isle, 1 monster, 2 ship) and shown.
class PiratesCircleMark : public ComponentOf<PiratesCircleMark> {
 public:
  Ref<UiRect> isle, monster, ship;

  static void describe(ClassBuilder<PiratesCircleMark>& b);

  void onFirstFrame() override;
  void GotoAndPlay(int32_t selection);

 private:
  Ref<UiRect> rect_;
};

}  // namespace nuko
