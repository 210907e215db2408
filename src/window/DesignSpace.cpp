/*
 * Converts between world points centred on the screen with y upwards and window pixels with y
 * downwards, and carries node rectangles across as four corners. The screen size is read at each
 * conversion, so results follow a resized window.
 */
#include "window/DesignSpace.h"

#include "platform/scene/Runtime.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/UiRect.h"

namespace nuko {

namespace {
Vec2 screenSize(const SceneNode& root) {
  Runtime* rt = root.runtime() ? root.runtime() : Runtime::currentOrNull();
  const ScreenMetrics s = rt ? rt->device().screen : ScreenMetrics{};
  return {static_cast<float>(s.width), static_cast<float>(s.height)};
}
}  // namespace

// On a 1920 by 1080 screen, world (100, 200) becomes (1060, 340).
Vec2 DesignSpace::worldToDesign(const SceneNode& root, Vec3 world) {
  const Vec2 s = screenSize(root);
  return {s.x / 2 + world.x, s.y / 2 - world.y};
}

Vec3 DesignSpace::designToWorld(const SceneNode& root, Vec2 design) {
  const Vec2 s = screenSize(root);
  return {design.x - s.x / 2, s.y / 2 - design.y, 0};
}

std::optional<Rect> DesignSpace::nodeRect(const SceneNode& node) {
  if (auto* r = node.getComponent<UiRect>()) return r->rect();
  if (auto* image = node.getComponent<ImageView>()) {
    if (const auto& s = image->displayedSprite()) {
      // The pivot is a fraction of the size: a 100 by 50 sprite with pivot (0.5, 0.5) gives a
      // rectangle from (-50, -25).
      Vec2 size = s->size();
      return Rect{-s->pivot().x * size.x, -s->pivot().y * size.y, size.x, size.y};
    }
  }
  return std::nullopt;
}

DesignQuad DesignQuad::of(const SceneNode& node, Rect r) {
  // One walk to the root for all four corners: the node's transform applied
  // to the corners, then the root's centring.
  const SceneNode* root = &node;
  while (root->parent()) root = root->parent();
  const Vec3 local[4] = {{r.x, r.y, 0},
                         {r.x + r.width, r.y, 0},
                         {r.x + r.width, r.y + r.height, 0},
                         {r.x, r.y + r.height, 0}};
  // The transformed origin and unit axes are enough to place each corner by a weighted sum,
  // because the transform is affine.
  Vec3 o = node.transformPoint({0, 0, 0});
  Vec3 ex = node.transformPoint({1, 0, 0}) - o;
  Vec3 ey = node.transformPoint({0, 1, 0}) - o;
  DesignQuad q;
  for (int i = 0; i < 4; ++i) {
    Vec3 w = o + ex * local[i].x + ey * local[i].y;
    q.corner[i] = DesignSpace::worldToDesign(*root, w);
  }
  return q;
}

// Interpolates along the bottom and top edges by u, then between them by v, so rotated or skewed
// quads divide correctly too.
DesignQuad DesignQuad::part(float u0, float v0, float u1, float v1) const {
  auto at = [this](float u, float v) {
    Vec2 bottom{lerp(corner[0].x, corner[1].x, u), lerp(corner[0].y, corner[1].y, u)};
    Vec2 top{lerp(corner[3].x, corner[2].x, u), lerp(corner[3].y, corner[2].y, u)};
    return Vec2{lerp(bottom.x, top.x, v), lerp(bottom.y, top.y, v)};
  };
  return {{at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)}};
}

}  // namespace nuko
