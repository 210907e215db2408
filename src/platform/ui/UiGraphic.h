#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace nuko {

// What every drawn widget shares: its colour (the tint of an image or raw
// image, the colour of a text). ImageView, RawImageView and TextLabel derive
// from it, so a colour tween takes whichever of them a node carries.
class UiGraphic : public ComponentOf<UiGraphic> {
 public:
  static void describe(ClassBuilder<UiGraphic>& b);

  Color color() const { return color_; }
  void setColor(Color c);

 private:
  Color color_;
};

}  // namespace nuko
