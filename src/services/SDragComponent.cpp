/*
 * Before the first frame, the resting places of knob and track become two stops and a release
 * threshold, and the knob's node gets a relay that forwards drags and releases here. Both handlers
 * then take the pointer's x from the input system and move the knob along x alone, so they depend
 * on the limits having been worked out first.
 */
#include "services/SDragComponent.h"

#include <cmath>

#include "platform/input/InputSystem.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "services/ReadOnlyAttribute.h"

namespace nuko {


void SDragComponent::describe(ClassBuilder<SDragComponent>& b) {
  b.kind("SDragComponent");
  b.field("m_ObjectToDrag", &SDragComponent::m_ObjectToDrag).required();
  b.field("m_BackgroundToDrag", &SDragComponent::m_BackgroundToDrag).required();
  // Worked out before the first frame: shown, not edited.
  ReadOnlyAttribute().applyTo(
      b.field("m_LimitDraggableObject", &SDragComponent::m_LimitDraggableObject));
  ReadOnlyAttribute().applyTo(
      b.field("m_LimitAutoPositioning", &SDragComponent::m_LimitAutoPositioning));
}

void SDragComponent::onFirstFrame() {
  initializeObjectDraggable();
  SceneNode* knob = m_ObjectToDrag.get();
  if (!knob) return;
  auto& relay = knob->addComponent<PointerEventRelay>();
  // The relay may outlive this component: a handler after it went does
  // nothing.
  Ref<SDragComponent> self(this);
  relay.addEntry(PointerEventKind::Drag, [self](const PointerEventData& e) {
    if (SDragComponent* s = self.get()) s->drag(e);
  });
  relay.addEntry(PointerEventKind::EndDrag, [self](const PointerEventData& e) {
    if (SDragComponent* s = self.get()) s->endDrag(e);
  });
}

// Places the stops at equal distance on both sides of the track: with the track at 300 and the
// knob at 220, d is 80 and the stops are 220 and 380. The absolute value keeps the left stop first
// whichever side the knob starts on.
void SDragComponent::initializeObjectDraggable() {
  SceneNode* knob = m_ObjectToDrag.get();
  SceneNode* track = m_BackgroundToDrag.get();
  if (!knob || !track) return;
  const float bx = track->position().x;
  const float ox = knob->position().x;
  const float d = std::fabs(bx - ox);
  m_LimitDraggableObject = {bx - d, bx + d};
  m_LimitAutoPositioning = {bx, bx};
}

void SDragComponent::moveKnobTo(float x) {
  SceneNode* knob = m_ObjectToDrag.get();
  if (!knob) return;
  Vec3 at = knob->position();
  knob->setPosition({x, at.y, at.z});
}

void SDragComponent::drag(const PointerEventData& /*baseEvent*/) {
  const float px = runtime().system<InputSystem>().pointerPosition().x;
  // Beyond the stops the knob keeps its last place; it is not clamped to the edge.
  if (px > m_LimitDraggableObject[0] && px <= m_LimitDraggableObject[1]) moveKnobTo(px);
}

void SDragComponent::endDrag(const PointerEventData& /*baseEvent*/) {
  const float px = runtime().system<InputSystem>().pointerPosition().x;
  if (px < m_LimitAutoPositioning[0]) {
    moveKnobTo(m_LimitDraggableObject[0]);
  } else if (px >= m_LimitAutoPositioning[1]) {
    moveKnobTo(m_LimitDraggableObject[1]);
  }
}

}  // namespace nuko
