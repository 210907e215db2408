#include "platform/ui/ImageView.h"

#include "platform/scene/FieldCodec.h"
#include "platform/ui/WidgetTrace.h"

namespace nuko {


void ImageView::describe(ClassBuilder<ImageView>& b) {
  b.kind("ImageView");
  b.field("sprite", &ImageView::sprite_);
}

void ImageView::setSprite(SpriteRef sprite) {
  if (sprite == sprite_) return;
  const Sprite* before = displayedSprite().get();
  sprite_ = std::move(sprite);
  traceDisplayed(before);
  markAllDirty();
}

void ImageView::setOverrideSprite(SpriteRef sprite) {
  if (sprite == overrideSprite_) return;
  const Sprite* before = displayedSprite().get();
  overrideSprite_ = std::move(sprite);
  traceDisplayed(before);
  markAllDirty();
}

void ImageView::markAllDirty() {
  ++dirty_;
}

void ImageView::onAnimationApplied() {
  markAllDirty();
}

void ImageView::onActivated() {
  if (displayedSprite()) traceDisplayed(nullptr);
  markAllDirty();
}

// Only a change of what is shown is seen: a new sprite under an override
// leaves the picture as it was.
void ImageView::traceDisplayed(const Sprite* before) {
  const Sprite* now = displayedSprite().get();
  if (now == before || !isActiveAndEnabled()) return;
  traceWidget(*this, "sprite", {{"sprite", now ? nlohmann::ordered_json(now->name()) : nullptr}});
}

}  // namespace nuko
