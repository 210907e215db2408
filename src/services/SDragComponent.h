#pragma once

#include <array>

#include "platform/core/Ref.h"
#include "platform/input/PointerEventRelay.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace nuko {

// A two-stop switch: a knob dragged along a horizontal track that snaps to
// the nearer end stop on release. The knob's start and its mirror image
// across the track's centre are the stops. Pointer x (screen pixels) is
// compared with world x, so the switch lives where the two agree.
class SDragComponent : public ComponentOf<SDragComponent> {
 public:
  static void describe(ClassBuilder<SDragComponent>& b);

  Ref<SceneNode> m_ObjectToDrag;
  Ref<SceneNode> m_BackgroundToDrag;
  // State: left and right stop; the release thresholds.
  std::array<float, 2> m_LimitDraggableObject{0, 0};
  std::array<float, 2> m_LimitAutoPositioning{0, 0};

  void onFirstFrame() override;

  // Relay handlers; the event data is not read.
  void drag(const PointerEventData& baseEvent);
  void endDrag(const PointerEventData& baseEvent);

 private:
  void initializeObjectDraggable();
  void moveKnobTo(float x);
};

}  // namespace nuko
