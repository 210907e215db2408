/*
 * Chooses which sprite an image shows and works out where it goes in a rectangle. Both setters
 * follow one order: note the displayed sprite, assign, trace if the display changed, then mark
 * dirty. Placement is a pure calculation that reads the sprite's size and the aspect rule.
 */
#include "platform/ui/ImageView.h"

#include <array>

#include "platform/scene/FieldCodec.h"
#include "platform/ui/WidgetTrace.h"

namespace nuko {

namespace {
constexpr std::array kAspects{
    EnumEntry{"Fit", static_cast<int32_t>(ImageAspect::Fit)},
    EnumEntry{"Cover", static_cast<int32_t>(ImageAspect::Cover)},
    EnumEntry{"Stretch", static_cast<int32_t>(ImageAspect::Stretch)},
};
}  // namespace

// The argument's value is unused; its type selects the overload.
std::span<const EnumEntry> enumEntries(ImageAspect) {
  return kAspects;
}

ImagePlacement placeImage(Rect rect, Vec2 picture, ImageAspect aspect) {
  ImagePlacement at{rect, {0, 0, 1, 1}};
  // Empty sizes leave here with the whole rectangle, which also keeps zero out of the divisions
  // below.
  if (aspect == ImageAspect::Stretch || picture.x <= 0 || picture.y <= 0 || rect.width <= 0 ||
      rect.height <= 0)
    return at;
  const float boxAspect = rect.width / rect.height, picAspect = picture.x / picture.y;
  if (aspect == ImageAspect::Fit) {
    // Narrower picture: full height, centred across; wider: full width.
    if (picAspect < boxAspect) {
      // A 100x100 picture in a 200x100 box gets w = 100 and starts 50 in from the left.
      const float w = rect.height * picAspect;
      at.rect = {rect.x + (rect.width - w) / 2, rect.y, w, rect.height};
    } else {
      // A 400x100 picture in a 200x100 box gets h = 50, with 25 free above and below.
      const float h = rect.width / picAspect;
      at.rect = {rect.x, rect.y + (rect.height - h) / 2, rect.width, h};
    }
  } else if (picAspect > boxAspect) {
    // Cover, wider picture: its middle part across.
    const float shown = boxAspect / picAspect;
    // A 400x100 picture in a 200x100 box has shown = 2 / 4 = 0.5, so the part starts at 0.25.
    at.part = {(1 - shown) / 2, 0, shown, 1};
  } else {
    const float shown = picAspect / boxAspect;
    at.part = {0, (1 - shown) / 2, 1, shown};
  }
  return at;
}

ImagePlacement ImageView::placeIn(Rect rect) const {
  const auto& s = displayedSprite();
  // No sprite is passed on as size 0, which placeImage answers with the whole rectangle.
  return placeImage(rect, s ? s->size() : Vec2{0, 0}, aspect_);
}

void ImageView::describe(ClassBuilder<ImageView>& b) {
  b.kind("ImageView");
  b.field("sprite", &ImageView::sprite_);
  b.field("aspect", &ImageView::aspect_);
}

void ImageView::setSprite(SpriteRef sprite) {
  if (sprite == sprite_) return;
  // The assignment may release the old sprite, so this pointer is only compared afterwards, never
  // dereferenced.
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
  // With nullptr as the earlier sprite, whatever is displayed counts as a change and is traced.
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
