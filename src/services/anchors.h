#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace nuko {

// Turns the current layout of a canvas's active descendants into anchors
// given as fractions of each parent's size, with zero offsets, once before
// the first frame.
class anchors : public ComponentOf<anchors> {
 public:
  static void describe(ClassBuilder<anchors>& b);

  Ref<SceneNode> m_Canvas;
  Ref<SceneNode> m_Image;  // authored; nothing reads it

  void onFirstFrame() override;

 private:
  void getCanvasChildren();
  void recolocateAnchors(SceneNode& obj);
};

}  // namespace nuko
