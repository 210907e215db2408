/*
 * Tests a point against the masks of a node and its ancestors, stopping at the first one that
 * excludes it.
 */
#include "platform/ui/UiMask.h"

#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiRect.h"

namespace nuko {

void UiMask::describe(ClassBuilder<UiMask>& b) {
  b.kind("UiMask");
  b.needs<UiRect>();
}

bool insideMasks(const SceneNode& node, Vec3 world) {
  for (const SceneNode* n = &node; n; n = n->parent()) {
    auto* mask = n->getComponent<UiMask>();
    if (!mask || !mask->isActiveAndEnabled()) continue;
    auto* rect = n->getComponent<UiRect>();
    if (!rect) continue;
    const Rect r = rect->rect();
    // The point is taken into the mask's own space, where rect() is expressed; points on the edge
    // count as inside.
    const Vec3 p = n->inverseTransformPoint(world);
    if (p.x < r.x || p.y < r.y || p.x > r.x + r.width || p.y > r.y + r.height) return false;
  }
  return true;
}

}  // namespace nuko
