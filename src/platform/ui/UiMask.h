#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace nuko {

class SceneNode;

// A clipping rectangle: what its node and the nodes under it show outside
// the node's UiRect is neither drawn nor touchable. Masks nest: a node is cut
// to every enabled mask on itself and its ancestors. A turned mask clips to
// the rectangle as it stands on the screen, upright around it.
class UiMask : public ComponentOf<UiMask> {
 public:
  static void describe(ClassBuilder<UiMask>& b);
};

// Whether a world point of `node`'s tree lies inside every enabled mask on
// the node and its ancestors (true when there is none).
bool insideMasks(const SceneNode& node, Vec3 world);

}  // namespace nuko
