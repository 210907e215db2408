#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneEvent.h"

namespace nuko {

// Turns a touch on its node's collider into the `clicked` event.
class ClickedQuad : public ComponentOf<ClickedQuad> {
 public:
  SceneEvent<> clicked;

  static void describe(ClassBuilder<ClickedQuad>& b);
  void onPointerDown() override { clicked.invoke(); }
};

}  // namespace nuko
