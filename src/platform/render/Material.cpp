/*
 * Finds texture placement by property name with a linear search of textures. Reads go through slot
 * and fall back to defaults without adding anything; writes go through slotFor, which adds a
 * missing entry.
 */
#include "platform/render/Material.h"

#include "platform/scene/FieldCodec.h"

namespace nuko {

void TextureSlot::describe(RecordBuilder<TextureSlot>& b) {
  b.field("property", &TextureSlot::property);
  b.field("offset", &TextureSlot::offset);
  b.field("scale", &TextureSlot::scale);
}

void Material::describe(RecordBuilder<Material>& b) {
  b.field("name", &Material::name);
  b.field("mainTexture", &Material::mainTexture);
  b.field("textures", &Material::textures);
}

const TextureSlot* Material::slot(const std::string& property) const {
  for (const TextureSlot& s : textures) {
    if (s.property == property) return &s;
  }
  return nullptr;
}

// The reference points into the vector, so adding another entry later can leave it dangling; the
// setters use it at once.
TextureSlot& Material::slotFor(const std::string& property) {
  for (TextureSlot& s : textures) {
    if (s.property == property) return s;
  }
  // Starts at the defaults the getters report, so setting just an offset leaves the scale at (1,
  // 1).
  textures.push_back({property, {0, 0}, {1, 1}});
  return textures.back();
}

Vec2 Material::textureOffset(const std::string& property) const {
  const TextureSlot* s = slot(property);
  return s ? s->offset : Vec2{0, 0};
}

Vec2 Material::textureScale(const std::string& property) const {
  const TextureSlot* s = slot(property);
  return s ? s->scale : Vec2{1, 1};
}

void Material::setTextureOffset(const std::string& property, Vec2 offset) {
  slotFor(property).offset = offset;
}

void Material::setTextureScale(const std::string& property, Vec2 scale) {
  slotFor(property).scale = scale;
}

}  // namespace nuko
