/*
 * Loads a texture's size, and the name of its picture file, from content; the pixels are not kept
 * here. loadAsset prefers the PNG and reads just its head for the size. The JSON is looked at only
 * when no PNG exists, so a broken PNG fails the load and does not fall back to it. A failed load
 * returns null with the reason left in `error`.
 */
#include "platform/ui/Texture.h"

#include "platform/io/PictureFile.h"
#include "platform/scene/ResourceStore.h"

namespace nuko {

std::shared_ptr<Texture> Texture::make(int width, int height) {
  auto t = std::make_shared<Texture>();
  t->width_ = width;
  t->height_ = height;
  return t;
}

std::shared_ptr<Texture> Texture::standIn(const std::string&) {
  return make(0, 0);
}

std::shared_ptr<Texture> Texture::loadAsset(ResourceStore& store, const std::string& name,
                                            std::string& error) {
  auto texture = std::make_shared<Texture>();
  std::string pngName = name + ".png";
  if (store.exists(pngName)) {
    auto head = store.readBytes(pngName, error, kPngHeadBytes);
    if (!head) return nullptr;
    auto size = readPngSize(*head, pngName, error);
    if (!size) return nullptr;
    texture->width_ = size->width;
    texture->height_ = size->height;
    texture->picture_ = pngName;
    return texture;
  }
  std::string jsonName = name + ".json";
  if (!store.exists(jsonName)) {
    // When resolve itself fails, its own error stands; otherwise the message names both files that
    // were tried.
    if (!store.resolve(jsonName, error)) return nullptr;
    error = "no texture \"" + name + "\" (" + pngName + " or " + jsonName + ")";
    return nullptr;
  }
  auto json = store.readJson(jsonName, error);
  if (!json) return nullptr;
  const Json* size =
      json->is_object() && json->size() == 1 && json->contains("size") ? &(*json)["size"] : nullptr;
  // Sizes are compared as 64-bit numbers before the casts below, so 3000000000 is refused here and
  // cannot wrap in an int. Zero is accepted.
  if (!size || !size->is_array() || size->size() != 2 || !(*size)[0].is_number_integer() ||
      !(*size)[1].is_number_integer() || (*size)[0].get<int64_t>() < 0 ||
      (*size)[1].get<int64_t>() < 0 || (*size)[0].get<int64_t>() > (1 << 30) ||
      (*size)[1].get<int64_t>() > (1 << 30)) {
    error = jsonName + ": expected {\"size\": [width, height]} in whole pixels";
    return nullptr;
  }
  texture->width_ = static_cast<int>((*size)[0].get<int64_t>());
  texture->height_ = static_cast<int>((*size)[1].get<int64_t>());
  return texture;
}

}  // namespace nuko
