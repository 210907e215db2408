#include "platform/ui/UiGraphic.h"

#include "platform/scene/FieldCodec.h"

namespace nuko {


void UiGraphic::describe(ClassBuilder<UiGraphic>& b) {
  b.kind("UiGraphic");
  b.field("color", &UiGraphic::color_);
}

// Colours change every frame of a tween; they are left out of the trace,
// which records what a widget shows rather than each step of a fade.
void UiGraphic::setColor(Color c) {
  color_ = c;
}

}  // namespace nuko
