#pragma once

#include <memory>
#include <string>

#include "platform/scene/Asset.h"

namespace nuko {

class ResourceStore;

// A whole picture, as a raw image or a material shows it. "textures/sky"
// is "textures/sky.png" (its header gives the size) or, without a picture,
// "textures/sky.json": {"size": [w, h]}.
class Texture : public Asset {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  // The picture file (content name), empty when there is none.
  const std::string& picture() const { return picture_; }

  static std::shared_ptr<Texture> make(int width, int height);
  // What a scene gets for a texture whose picture is missing or unreadable:
  // an empty one, no picture, size 0.
  static std::shared_ptr<Texture> standIn(const std::string& name);
  static std::shared_ptr<Texture> loadAsset(ResourceStore& store, const std::string& name,
                                            std::string& error);

 private:
  int width_ = 0;
  int height_ = 0;
  std::string picture_;
};

}  // namespace nuko
