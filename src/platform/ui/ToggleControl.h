#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneEvent.h"

namespace nuko {

// An on/off switch. Setting a new state raises `onValueChanged` with it and
// is traced as "toggle"; setting the state it already has does nothing.
class ToggleControl : public ComponentOf<ToggleControl> {
 public:
  static void describe(ClassBuilder<ToggleControl>& b);

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  // For code that shows a stored state: no event, no trace.
  void setIsOnWithoutNotify(bool on);
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  // A press by the user: flips an active, interactable toggle.
  bool press();

  SceneEvent<bool> onValueChanged;
  // Optional: a node shown while the toggle is on and hidden while it is off
  // (a check mark, or the "on" picture over the "off" one).
  Ref<SceneNode> graphic;

  void onFirstFrame() override;

 private:
  void showGraphic();

  bool isOn_ = false;
  bool interactable_ = true;
};

}  // namespace nuko
