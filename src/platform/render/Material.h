#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Texture.h"

namespace nuko {

// Placement of one texture property of a material ("_MainTex" is the main
// texture's): its offset and scale in texture units.
struct TextureSlot {
  std::string property = "_MainTex";
  Vec2 offset{0, 0};
  Vec2 scale{1, 1};
  static void describe(RecordBuilder<TextureSlot>& b);
};

// How a surface is drawn: a name, a main texture and the placement of its
// texture properties. Data only for now; a drawing backend reads it.
struct Material {
  static constexpr const char* kMainTexture = "_MainTex";

  std::string name;
  std::shared_ptr<const Texture> mainTexture;
  std::vector<TextureSlot> textures;

  static void describe(RecordBuilder<Material>& b);

  // A property without an entry sits at offset (0, 0), scale (1, 1).
  Vec2 textureOffset(const std::string& property) const;
  Vec2 textureScale(const std::string& property) const;
  void setTextureOffset(const std::string& property, Vec2 offset);
  void setTextureScale(const std::string& property, Vec2 scale);

 private:
  const TextureSlot* slot(const std::string& property) const;
  TextureSlot& slotFor(const std::string& property);
};

}  // namespace nuko
