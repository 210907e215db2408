#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/RawImageView.h"

namespace nuko {

// The credits roll: scrolls a picture upwards through its UV rectangle,
// `speed` texture heights per second. The texture's repeat wraps it.
class Credit : public ComponentOf<Credit> {
 public:
  static void describe(ClassBuilder<Credit>& b);

  Ref<RawImageView> image;
  float speed = 1;

  void onFrame() override;

 private:
  // Back to the top. Nothing calls it: showing the credits again goes on
  // from where the roll was.
  void resetPosition();
};

}  // namespace nuko
