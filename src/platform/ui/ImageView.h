#pragma once

#include <memory>
#include <span>

#include "platform/core/EnumEntry.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiGraphic.h"

namespace nuko {

// How a picture fills a rectangle of another shape: whole and centred inside
// it (Fit), over all of it with the overflow cut off (Cover), or pulled to its
// shape (Stretch, only where a scene asks for it).
enum class ImageAspect { Fit, Cover, Stretch };
std::span<const EnumEntry> enumEntries(ImageAspect);

// Where a picture is drawn in its node's rectangle: the rectangle it takes
// (node space) and the part of the sprite shown, as fractions of it, y
// upwards.
struct ImagePlacement {
  Rect rect;
  Rect part{0, 0, 1, 1};
};
ImagePlacement placeImage(Rect rect, Vec2 pictureSize, ImageAspect aspect);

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

  ImageAspect aspect() const { return aspect_; }
  void setAspect(ImageAspect a) { aspect_ = a; }
  // The displayed sprite placed in a rectangle by the image's aspect rule;
  // without a sprite (a plain colour) the whole rectangle.
  ImagePlacement placeIn(Rect rect) const;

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
  ImageAspect aspect_ = ImageAspect::Fit;
  int dirty_ = 0;
};

}  // namespace nuko
