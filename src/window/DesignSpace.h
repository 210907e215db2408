#pragma once

#include <optional>

#include "platform/core/Math.h"
#include "platform/scene/SceneNode.h"

namespace nuko {

// The screen as the runtime has it (its ScreenMetrics, the window's pixels):
// screen points have x to the right and y downwards from the top-left
// corner, as the window's pixels do. The world's origin stands in the
// screen's middle, where every canvas is centred, with one world unit a
// pixel (a canvas scales its own units to the screen).
struct DesignSpace {
  // A world point of the tree under `root`, in screen pixels.
  static Vec2 worldToDesign(const SceneNode& root, Vec3 world);
  static Vec3 designToWorld(const SceneNode& root, Vec2 design);
  // The rectangle a node shows, in its own space: its UiRect's, else its
  // image's sprite at its own size around the sprite's pivot; nothing when
  // it has neither.
  static std::optional<Rect> nodeRect(const SceneNode& node);
};

// A rectangle of a node's space, carried to screen pixels: its corners in
// the order lower-left, lower-right, upper-right, upper-left of the node.
struct DesignQuad {
  Vec2 corner[4];
  static DesignQuad of(const SceneNode& node, Rect local);
  // A sub-rectangle given as fractions (0..1, y upwards) of this one.
  DesignQuad part(float u0, float v0, float u1, float v1) const;
};

}  // namespace nuko
