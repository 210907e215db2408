/*
 * Registers the shared axis fields and methods under the position tween's own callback names.
 */
#include "tween/PositionAxisTween.h"

#include "platform/scene/SceneNode.h"

namespace nuko {


void PositionAxisTween::describe(ClassBuilder<PositionAxisTween>& b) {
  b.kind("PositionAxisTween");
  describeShared(b, kCallbacks);
}

}  // namespace nuko
