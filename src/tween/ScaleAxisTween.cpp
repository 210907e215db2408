/*
 * Registers the shared axis members under the scale tween's callback names.
 */
#include "tween/ScaleAxisTween.h"

#include "platform/scene/SceneNode.h"

namespace nuko {


void ScaleAxisTween::describe(ClassBuilder<ScaleAxisTween>& b) {
  b.kind("ScaleAxisTween");
  describeShared(b, kCallbacks);
}

}  // namespace nuko
