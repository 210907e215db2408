#include "services/AnimatedTextureOffset.h"

#include <limits>

#include "platform/render/SurfaceRenderer.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {


void AnimatedTextureOffset::describe(ClassBuilder<AnimatedTextureOffset>& b) {
  b.kind("AnimatedTextureOffset");
  b.field("jointNode", &AnimatedTextureOffset::jointNode);
  b.field("materialName", &AnimatedTextureOffset::materialName);
  b.field("frameRate", &AnimatedTextureOffset::frameRate);
  b.field("offsetRatio", &AnimatedTextureOffset::offsetRatio);
  b.field("isXOffset", &AnimatedTextureOffset::isXOffset);
}

namespace {
std::string withoutInstanceSuffix(std::string name) {
  const std::string suffix = SurfaceRenderer::kInstanceSuffix;
  for (size_t at = name.find(suffix); at != std::string::npos; at = name.find(suffix, at)) {
    name.erase(at, suffix.size());
  }
  return name;
}
}  // namespace

void AnimatedTextureOffset::onFirstFrame() {
  // A failed set-up switches the component off for good.
  setEnabled(FindAnimatedTexture());
}

void AnimatedTextureOffset::onFrame() {
  SetAnimatedTextureOffset();
}

bool AnimatedTextureOffset::FindAnimatedTexture() {
  auto* renderer = node().getComponent<SurfaceRenderer>();
  if (!renderer) {
    runtime().log().error(
        "Error in AnimatedTextureOffset: Could not find a renderer on this object.");
    return false;
  }
  std::vector<Material>& materials = renderer->materials();
  const Texture* texture = nullptr;
  // The walk goes on past a match: the last matching material wins.
  for (size_t i = 0; i < materials.size(); ++i) {
    if (withoutInstanceSuffix(materials[i].name) != materialName) continue;
    materialNumber = static_cast<int32_t>(i);
    texture = materials[i].mainTexture.get();
  }
  if (!texture) {
    runtime().log().error("Error in Material Name.");
    return false;
  }
  materials[static_cast<size_t>(materialNumber)].setTextureScale(Material::kMainTexture,
                                                                 {offsetRatio, 1});
  jointController = jointNode;
  return static_cast<bool>(jointController);
}

void AnimatedTextureOffset::SetAnimatedTextureOffset() {
  if (timer > 0) {
    timer -= static_cast<float>(runtime().clock().deltaTime());
    return;
  }
  // The joint may go after set-up; the offset then stays as it is.
  SceneNode* joint = jointController.get();
  if (!joint) return;
  Vec3 scale = joint->localScale();
  jointScale = isXOffset ? scale.x : scale.y;
  currentOffset = jointScale * offsetRatio;
  if (currentOffset != previousOffset) {
    // Always along x: isXOffset only picks the scale axis that drives it.
    auto* renderer = node().getComponent<SurfaceRenderer>();
    auto index = static_cast<size_t>(materialNumber);
    if (renderer && index < renderer->materials().size()) {
      renderer->materials()[index].setTextureOffset(Material::kMainTexture, {currentOffset, 0});
    }
    previousOffset = currentOffset;
  }
  // A rate of 0 waits for ever after this update, as 1 / 0 does in floats.
  timer = frameRate == 0 ? std::numeric_limits<float>::infinity()
                         : 1.0f / static_cast<float>(frameRate);
}

}  // namespace nuko
