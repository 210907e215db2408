#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Runtime.h"

namespace nuko {

// What a press at a design point reaches: the top-most thing the child sees
// there (a drawn image, raw image or text, or a control), then the control
// on it or on its nearest ancestor that has one: a button, a toggle, a
// slider, a PointerEventRelay or a plain Collider. What the groups above a
// node refuse (not interactable, or faded out of sight), what a mask above it
// cuts off and what is drawn invisible neither takes the press nor hides what
// is under it. Points are the screen's pixels (DesignSpace).
struct PointerHit {
  SceneNode* node = nullptr;  // the control's node; null: nothing takes it
  Vec3 world;                 // the point in the world of the node's tree
  Vec2 local;                 // the point in the node's own space
  Rect rect;                  // the node's rectangle in its own space
};

PointerHit hitTest(Runtime& runtime, Vec2 design);
// The top-most thing the child sees (or could press) at a design point, with
// the point in its own space; null where nothing is.
SceneNode* topAt(Runtime& runtime, Vec2 design, Vec2* local = nullptr);
// Whether a node carries something that takes presses.
bool takesPresses(const SceneNode& node);

}  // namespace nuko
