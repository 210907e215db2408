/*
 * Holds an on/off state and reports its changes. A press flips the state through setIsOn, where
 * the trace and the event are raised.
 */
#include "platform/ToggleControl.h"

#include "platform/FieldCodec.h"
#include "platform/WidgetTrace.h"

namespace nuko {

const bool kToggleControlRegistered = registerKind<ToggleControl>();

void ToggleControl::describe(ClassBuilder<ToggleControl>& b) {
  b.kind("ToggleControl");
  b.field("isOn", &ToggleControl::isOn_);
  b.field("interactable", &ToggleControl::interactable_);
  b.field("onValueChanged", &ToggleControl::onValueChanged);
  b.method<&ToggleControl::setIsOn>("setIsOn");
  b.method<&ToggleControl::setInteractable>("setInteractable");
  b.method<&ToggleControl::press>("press");
}

void ToggleControl::setIsOn(bool on) {
  // Setting the value it already has raises no event.
  if (on == isOn_) return;
  // Stored before the event, so listeners that read the state see the new value.
  isOn_ = on;
  traceWidget(*this, "toggle", {{"isOn", isOn_}});
  onValueChanged.invoke(isOn_);
}

bool ToggleControl::press() {
  // This check guards presses only; setIsOn works on a disabled toggle too.
  if (!interactable_ || !isActiveAndEnabled()) return false;
  setIsOn(!isOn_);
  return true;
}

}  // namespace nuko
