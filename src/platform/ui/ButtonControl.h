#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneEvent.h"

namespace nuko {

// A pressable widget. A press on an active, interactable button raises
// `onClick` and is traced as "click"; any other press does nothing.
class ButtonControl : public ComponentOf<ButtonControl> {
 public:
  static void describe(ClassBuilder<ButtonControl>& b);

  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  // Returns whether the press was taken.
  bool press();

  SceneEvent<> onClick;

 private:
  bool interactable_ = true;
};

}  // namespace nuko
