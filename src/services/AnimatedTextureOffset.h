#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace nuko {

// Lets an animated joint drive the horizontal texture offset of one of the
// node's materials, so that an animation picks cells of a texture strip:
// the joint's scale times `offsetRatio` is the offset, at most `frameRate`
// times a second.
class AnimatedTextureOffset : public ComponentOf<AnimatedTextureOffset> {
 public:
  static void describe(ClassBuilder<AnimatedTextureOffset>& b);

  Ref<SceneNode> jointNode;
  std::string materialName;
  int32_t frameRate = 30;
  float offsetRatio = 1;
  bool isXOffset = true;
  // State.
  Ref<SceneNode> jointController;
  float jointScale = 0;
  float currentOffset = 0;
  float previousOffset = 0;
  float timer = 0;
  int32_t materialNumber = 0;

  void onFirstFrame() override;
  void onFrame() override;

 private:
  bool FindAnimatedTexture();
  void SetAnimatedTextureOffset();
};

}  // namespace nuko
