/*
 * Registers the shared axis fields and methods under the rotation tween's callback names.
 */
#include "tween/RotationAxisTween.h"

#include "platform/scene/SceneNode.h"

namespace nuko {


void RotationAxisTween::describe(ClassBuilder<RotationAxisTween>& b) {
  b.kind("RotationAxisTween");
  describeShared(b, kCallbacks);
}

}  // namespace nuko
