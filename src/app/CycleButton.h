#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/SceneEvent.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Sprite.h"

namespace nuko {

// A button that cycles through a list of pictures, such as the language
// button of the main screen, and tells which one it shows after each step.
class CycleButton : public ComponentOf<CycleButton> {
 public:
  std::vector<std::shared_ptr<const Sprite>> CycleSprite;
  int32_t CurrentIndex = 0;
  SceneEvent<int32_t> OnCurrentChanged;

  static void describe(ClassBuilder<CycleButton>& b);

  void onFirstFrame() override;

  // Shows the picture at CurrentIndex when there is one; raises no event.
  void Reset();
  void CycleNextSprite();
  void CyclePreviousSprite();

 private:
  void show();

  Ref<ImageView> ButtonImage;
};

}  // namespace nuko
