/*
 * Holds an on/off state and keeps the optional graphic node in step with it. A press goes through
 * setIsOn, which updates the state, the graphic, the trace and the listeners in that order.
 */
#include "platform/ui/ToggleControl.h"

#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/WidgetTrace.h"

namespace nuko {


void ToggleControl::describe(ClassBuilder<ToggleControl>& b) {
  b.kind("ToggleControl");
  b.field("isOn", &ToggleControl::isOn_);
  b.field("interactable", &ToggleControl::interactable_);
  b.field("onValueChanged", &ToggleControl::onValueChanged);
  b.field("graphic", &ToggleControl::graphic);
  b.method<&ToggleControl::setIsOn>("setIsOn");
  b.method<&ToggleControl::setInteractable>("setInteractable");
  b.method<&ToggleControl::press>("press");
}

// Brings the graphic in line with an isOn that was set as a field, without going through a setter.
void ToggleControl::onFirstFrame() {
  showGraphic();
}

void ToggleControl::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  showGraphic();
}

void ToggleControl::showGraphic() {
  if (graphic) graphic->setActive(isOn_);
}

void ToggleControl::setIsOn(bool on) {
  if (on == isOn_) return;
  // The state changes before the event, so a listener that reads isOn() sees the new value.
  isOn_ = on;
  showGraphic();
  traceWidget(*this, "toggle", {{"isOn", isOn_}});
  onValueChanged.invoke(isOn_);
}

bool ToggleControl::press() {
  if (!interactable_ || !isActiveAndEnabled()) return false;
  setIsOn(!isOn_);
  return true;
}

}  // namespace nuko
