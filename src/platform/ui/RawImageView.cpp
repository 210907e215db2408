/*
 * Swaps the texture an image shows and traces the change by asset name, or null when the texture
 * is removed.
 */
#include "platform/ui/RawImageView.h"

#include "platform/scene/FieldCodec.h"
#include "platform/ui/WidgetTrace.h"

namespace nuko {


void RawImageView::describe(ClassBuilder<RawImageView>& b) {
  b.kind("RawImageView");
  b.field("texture", &RawImageView::texture_);
  b.field("uvRect", &RawImageView::uvRect_);
}

void RawImageView::setTexture(TextureRef texture) {
  if (texture == texture_) return;
  texture_ = std::move(texture);
  // While inactive, the new texture is stored without a trace.
  if (isActiveAndEnabled()) {
    traceWidget(*this, "texture",
                {{"texture", texture_ ? nlohmann::ordered_json(texture_->assetName()) : nullptr}});
  }
}

}  // namespace nuko
