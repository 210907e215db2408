#pragma once

#include <utility>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Runtime.h"
#include "window/SceneDrawer.h"

namespace nuko {

// Turns the presses, moves and releases of a mouse or a finger, in design
// pixels, into the input facility's deliveries, the same ones that input
// scripts make: a press and release on the same control taps it (buttons,
// toggles, colliders); a press that moves on a PointerEventRelay drags it;
// a press on a slider slides it to the point under the finger; a press and
// release on the same word of a subtitle that has words taps that word.
class PointerInput {
 public:
  // `drawer` (may be null: no word taps) says which letter is under a point.
  PointerInput(Runtime& runtime, SceneDrawer* drawer) : runtime_(runtime), drawer_(drawer) {}

  void press(Vec2 design);
  void move(Vec2 design);
  void release(Vec2 design);

 private:
  static constexpr float kDragStart = 12;  // design pixels before a press drags

  void slideTo(SceneNode& node, Vec2 design);
  // The subtitle and word under a point, if it is the top-most thing there.
  std::pair<SceneNode*, int32_t> wordAt(Vec2 design);

  Runtime& runtime_;
  SceneDrawer* drawer_;
  Ref<SceneNode> pressed_;
  Ref<SceneNode> pressedLabel_;
  int32_t pressedWord_ = -1;
  Vec2 downAt_;
  bool dragging_ = false;
};

}  // namespace nuko
