/*
 * Scrolls an image by lowering its UV rectangle's y each frame, and does nothing while no image is
 * set.
 */
#include "services/Credit.h"

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {


void Credit::describe(ClassBuilder<Credit>& b) {
  b.kind("Credit");
  b.field("image", &Credit::image).required();
  b.field("speed", &Credit::speed);
}

void Credit::onFrame() {
  RawImageView* view = image.get();
  if (!view) return;
  Rect uv = view->uvRect();
  // Scaled by frame time: at speed 0.5, a frame of 0.1 s takes 0.05 off y.
  uv.y -= speed * static_cast<float>(runtime().clock().deltaTime());
  view->setUvRect(uv);
}

void Credit::resetPosition() {
  RawImageView* view = image.get();
  if (!view) return;
  Rect uv = view->uvRect();
  uv.y = 0;
  view->setUvRect(uv);
}

}  // namespace nuko
