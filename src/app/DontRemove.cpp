/*
 * Marks its node once, at the first frame, to outlive scene changes.
 */
#include "app/DontRemove.h"

#include "platform/scene/SceneNode.h"

namespace nuko {


void DontRemove::describe(ClassBuilder<DontRemove>& b) {
  b.kind("DontRemove");
}

void DontRemove::onFirstFrame() {
  node().keepAcrossScenes();
}

}  // namespace nuko
