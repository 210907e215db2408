#pragma once

#include <memory>

#include "platform/ui/Sprite.h"
#include "platform/ui/UiGraphic.h"

namespace nuko {

// A picture on screen: its sprite, and an override sprite that, when set, is
// shown instead. Subclasses follow its picture through two hooks:
// - markAllDirty(), called whenever the sprite or the override changes and
//   whenever the image becomes active;
// - onAnimationApplied(), called by the animation after it wrote the
//   image's properties; its own handling calls markAllDirty().
// An override implementation calls the base first.
class ImageView : public ComponentOf<ImageView, UiGraphic> {
 public:
  using SpriteRef = std::shared_ptr<const Sprite>;
  static void describe(ClassBuilder<ImageView>& b);

  const SpriteRef& sprite() const { return sprite_; }
  void setSprite(SpriteRef sprite);
  const SpriteRef& overrideSprite() const { return overrideSprite_; }
  void setOverrideSprite(SpriteRef sprite);
  // What is shown: the override when set, else the sprite.
  const SpriteRef& displayedSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }

  virtual void markAllDirty();
  virtual void onAnimationApplied();

  void onActivated() override;

  // How many refreshes are pending for the renderer; cleared when drawn.
  int dirtyCount() const { return dirty_; }
  void clearDirty() { dirty_ = 0; }

 private:
  void traceDisplayed(const Sprite* before);

  SpriteRef sprite_;
  SpriteRef overrideSprite_;
  int dirty_ = 0;
};

}  // namespace nuko
