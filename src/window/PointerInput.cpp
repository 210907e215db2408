/*
 * Queued events are replayed in arrival order by PointerQueue on PointerInput, which settles at
 * the press what the gesture belongs to and holds it until the release. A press leaves at most one
 * of pressedLabel_ and pressed_ set, and later moves and releases act on that target, wherever the
 * pointer has gone. The results go out through InputSystem.
 */
#include "window/PointerInput.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Collider.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerEventRelay.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/SliderControl.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/ToggleControl.h"
#include "window/DesignSpace.h"
#include "window/HitTest.h"

namespace nuko {

namespace {
bool tappable(const SceneNode& n) {
  return n.getComponent<ButtonControl>() || n.getComponent<ToggleControl>() ||
         n.getComponent<Collider>();
}

Vec3 worldOf(SceneNode& node, Vec2 design) {
  SceneNode* root = &node;
  while (root->parent()) root = root->parent();
  return DesignSpace::designToWorld(*root, design);
}
}  // namespace

std::pair<SceneNode*, int32_t> PointerInput::wordAt(Vec2 design) {
  if (!drawer_) return {nullptr, -1};
  Vec2 local;
  SceneNode* top = topAt(runtime_, design, &local);
  auto* label = top ? top->getComponent<TextLabel>() : nullptr;
  if (!label || label->words().empty() || !label->isActiveAndEnabled()) return {nullptr, -1};
  const int byte = drawer_->byteAt(*label, local);
  const int32_t word = byte < 0 ? -1 : label->wordAtByte(byte);
  // The node is null whenever the word is negative, so press can test the node alone.
  return {word < 0 ? nullptr : top, word};
}

void PointerInput::press(Vec2 design) {
  // A word of a subtitle takes the press before whatever is under it.
  auto [label, word] = wordAt(design);
  // Stored even when null, which clears a label left by a press that never got its release.
  pressedLabel_ = label;
  pressedWord_ = word;
  if (label) {
    pressed_.reset();
    return;
  }
  PointerHit hit = hitTest(runtime_, design);
  pressed_ = hit.node;
  downAt_ = design;
  dragging_ = false;
  if (!hit.node) return;
  auto& input = runtime_.system<InputSystem>();
  input.setPointerPosition({hit.world.x, hit.world.y});
  if (hit.node->getComponent<SliderControl>()) slideTo(*hit.node, design);
}

void PointerInput::move(Vec2 design) {
  SceneNode* node = pressed_.get();
  if (!node) return;
  if (node->getComponent<SliderControl>()) {
    slideTo(*node, design);
    return;
  }
  if (node->getComponents<PointerEventRelay>().empty()) return;
  // From (100, 100), a move to (107, 109) is 11.4 away and waits; (109, 109) is 12.7 away and
  // starts the drag. Once dragging_ is set, coming back near the start no longer stops it.
  if (!dragging_ && std::hypot(design.x - downAt_.x, design.y - downAt_.y) < kDragStart) return;
  dragging_ = true;
  runtime_.system<InputSystem>().drag(*node, worldOf(*node, design).x, false);
}

void PointerInput::release(Vec2 design) {
  if (SceneNode* label = pressedLabel_.get()) {
    pressedLabel_.reset();
    // Lifted on the word it came down on: a tap on that word.
    auto [now, word] = wordAt(design);
    // The word number alone is not enough: another label may have a word of the same number.
    if (now == label && word == pressedWord_) {
      runtime_.system<InputSystem>().tapWord(*label, word);
    }
    return;
  }
  SceneNode* node = pressed_.get();
  pressed_.reset();
  if (!node) return;
  auto& input = runtime_.system<InputSystem>();
  // A drag ends wherever the pointer is lifted, so this comes before the hit test.
  if (dragging_) {
    dragging_ = false;
    input.drag(*node, worldOf(*node, design).x, true);
    return;
  }
  // The press and moves have already set the value.
  if (node->getComponent<SliderControl>()) return;
  // A press lifted off the control it began on is no tap, as on any button.
  if (hitTest(runtime_, design).node != node) return;
  if (tappable(*node)) {
    input.tap(*node);
  } else if (!node->getComponents<PointerEventRelay>().empty()) {
    // A relay pressed without reaching kDragStart still gets one closing drag call.
    input.drag(*node, worldOf(*node, design).x, true);
  }
}

void PointerInput::slideTo(SceneNode& node, Vec2 design) {
  auto* slider = node.getComponent<SliderControl>();
  auto rect = DesignSpace::nodeRect(node);
  if (!slider || !rect || rect->width <= 0) return;
  // In the node's own space, a rect from x -100, 200 wide, puts a point at x 50 at f = 0.75; a 0
  // to 10 slider gets 7.5.
  Vec3 p = node.inverseTransformPoint(worldOf(node, design));
  const float f = std::clamp((p.x - rect->x) / rect->width, 0.0f, 1.0f);
  runtime_.system<InputSystem>().slide(
      node, slider->minValue() + f * (slider->maxValue() - slider->minValue()));
}

void PointerQueue::update(Runtime&) {
  std::vector<Event> events;
  // Emptied first, so events pushed during the loop wait for the next update.
  events.swap(events_);
  std::shared_ptr<PointerInput> pointer = pointer_.lock();
  if (!pointer) return;
  for (const Event& e : events) {
    switch (e.kind) {
      case Kind::Press:
        pointer->press(e.design);
        break;
      case Kind::Move:
        pointer->move(e.design);
        break;
      case Kind::Release:
        pointer->release(e.design);
        break;
    }
  }
}

}  // namespace nuko
