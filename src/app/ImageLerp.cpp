/*
 * Turns a progress value into one picture: the setter clamps and stores the value, and show picks
 * the list entry. The first frame puts the value at 0, whatever was set before.
 */
#include "app/ImageLerp.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneNode.h"

namespace nuko {


void ImageLerp::describe(ClassBuilder<ImageLerp>& b) {
  b.kind("ImageLerp");
  b.needs<ImageView>();
  b.field("ImagesList", &ImageLerp::ImagesList);
  b.field("CurrentFrame", &ImageLerp::CurrentFrame);
  // Getter and setter share one name, so the casts select the overload.
  b.method<static_cast<float (ImageLerp::*)() const>(&ImageLerp::Value)>("Value");
  b.method<static_cast<void (ImageLerp::*)(float)>(&ImageLerp::Value)>("Value");
}

void ImageLerp::onFirstFrame() {
  currentValue = 0;
  _image = node().getComponent<ImageView>();
  show(0);
}

void ImageLerp::Value(float v) {
  // NaN would survive std::clamp; it reads as empty.
  currentValue = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
  show(currentValue);
}

void ImageLerp::show(float value) {
  // A write before the first frame binds the image itself.
  if (!_image) _image = node().getComponent<ImageView>();
  if (!_image) return;
  if (ImagesList.empty()) {
    _image->setSprite(nullptr);
    return;
  }
  // The list is not empty here, so size() - 1 cannot wrap. With 5 pictures, 0.99 gives trunc(3.96)
  // = 3; only 1 reaches picture 4.
  auto last = static_cast<float>(ImagesList.size() - 1);
  auto i = static_cast<size_t>(std::trunc(last * value));
  _image->setSprite(ImagesList[std::min(i, ImagesList.size() - 1)]);
}

}  // namespace nuko
