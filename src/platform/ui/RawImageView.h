#pragma once

#include <memory>

#include "platform/ui/Texture.h"
#include "platform/ui/UiGraphic.h"

namespace nuko {

// A whole texture on screen, shown through a UV rectangle (0..1 of the
// texture, repeating outside), so that a picture can scroll or tile.
class RawImageView : public ComponentOf<RawImageView, UiGraphic> {
 public:
  using TextureRef = std::shared_ptr<const Texture>;
  static void describe(ClassBuilder<RawImageView>& b);

  const TextureRef& texture() const { return texture_; }
  void setTexture(TextureRef texture);
  Rect uvRect() const { return uvRect_; }
  void setUvRect(Rect uv) { uvRect_ = uv; }

 private:
  TextureRef texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace nuko
