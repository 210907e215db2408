#pragma once

#include <optional>

#include "platform/core/Math.h"
#include "platform/scene/SceneNode.h"

namespace nuko {

// The screen the content is authored for: 1080x1920 design pixels, portrait.
// Each root of the world is centred in it (the main screen's canvas, whose
// centre stands at (540, 960), and a story, laid out around the origin,
// both fill the middle). Design points have x to the right and y downwards
// from the top-left corner, as the window's pixels do.
struct DesignSpace {
  static constexpr float kWidth = 1080;
  static constexpr float kHeight = 1920;

  // A world point of the tree under `root`, in design pixels.
  static Vec2 worldToDesign(const SceneNode& root, Vec3 world);
  static Vec3 designToWorld(const SceneNode& root, Vec2 design);
  // How much of the root a portrait screen shows at once: a root laid out
  // wider than tall (a story's strip, whose neighbour frames stand beyond
  // its rectangle) is shown as a landscape screen shows it, its long side
  // (1920) fitted to the design's width, so the frame to press next is in
  // sight and can be touched; 1 for every other root.
  static float rootFit(const SceneNode& root);
  // Where the root's picture is centred in the world.
  static Vec3 rootCentre(const SceneNode& root);
  // The rectangle a node shows, in its own space: its UiRect's, else its
  // image's sprite at its own size around the sprite's pivot; nothing when
  // it has neither.
  static std::optional<Rect> nodeRect(const SceneNode& node);
};

// A rectangle of a node's space, carried to design pixels: its corners in
// the order lower-left, lower-right, upper-right, upper-left of the node.
struct DesignQuad {
  Vec2 corner[4];
  static DesignQuad of(const SceneNode& node, Rect local);
  // A sub-rectangle given as fractions (0..1, y upwards) of this one.
  DesignQuad part(float u0, float v0, float u1, float v1) const;
};

}  // namespace nuko
