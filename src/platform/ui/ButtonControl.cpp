/*
 * Turns a press into a trace entry and an onClick event, provided the button is interactable,
 * active and enabled.
 */
#include "platform/ui/ButtonControl.h"

#include "platform/scene/FieldCodec.h"
#include "platform/ui/WidgetTrace.h"

namespace nuko {


void ButtonControl::describe(ClassBuilder<ButtonControl>& b) {
  b.kind("ButtonControl");
  b.field("interactable", &ButtonControl::interactable_);
  b.field("onClick", &ButtonControl::onClick);
  b.method<&ButtonControl::setInteractable>("setInteractable");
  b.method<&ButtonControl::press>("press");
}

bool ButtonControl::press() {
  if (!interactable_ || !isActiveAndEnabled()) return false;
  // Traced before the event, so the click precedes whatever the listeners trace.
  traceWidget(*this, "click");
  onClick.invoke();
  return true;
}

}  // namespace nuko
