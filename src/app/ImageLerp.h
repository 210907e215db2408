#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Sprite.h"

namespace nuko {

// A progress picture: maps a value from 0 to 1 onto one picture of a list,
// from empty to full, shown by the ImageView of the same node.
class ImageLerp : public ComponentOf<ImageLerp> {
 public:
  // The pictures of the progress sequence, from empty to full.
  std::vector<std::shared_ptr<const Sprite>> ImagesList;
  // A preview value for authoring; no effect at run time.
  float CurrentFrame = 0;

  static void describe(ClassBuilder<ImageLerp>& b);

  void onFirstFrame() override;

  // The last value set, after clamping.
  float Value() const { return currentValue; }
  // Clamps to 0..1 and shows picture trunc((n - 1) * value). With no
  // pictures the image shows nothing.
  void Value(float v);

 private:
  void show(float value);

  ImageView* _image = nullptr;
  float currentValue = 0;
};

}  // namespace nuko
