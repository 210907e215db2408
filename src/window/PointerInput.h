#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Runtime.h"

namespace nuko {

// Turns the presses, moves and releases of a mouse or a finger, in design
// pixels, into the input facility's deliveries, the same ones that input
// scripts make: a press and release on the same control taps it (buttons,
// toggles, colliders); a press that moves on a PointerEventRelay drags it;
// a press on a slider slides it to the point under the finger.
class PointerInput {
 public:
  explicit PointerInput(Runtime& runtime) : runtime_(runtime) {}

  void press(Vec2 design);
  void move(Vec2 design);
  void release(Vec2 design);

 private:
  static constexpr float kDragStart = 12;  // design pixels before a press drags

  void slideTo(SceneNode& node, Vec2 design);

  Runtime& runtime_;
  Ref<SceneNode> pressed_;
  Vec2 downAt_;
  bool dragging_ = false;
};

}  // namespace nuko
