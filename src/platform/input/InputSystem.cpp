/*
 * Plays a person's input into the scene from a script. An update performs the actions whose time
 * has come, in order; those that name a node find it by path and pass the input to its button,
 * toggle, slider, label, relays or component hooks. The actions share the pointer position, the
 * node of the open drag and the frame of the last back press. A refused action does not stop the
 * script.
 */
#include "platform/input/InputSystem.h"

#include <fmt/format.h>

#include "platform/input/Collider.h"
#include "platform/input/PointerEventRelay.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/GroupAlpha.h"
#include "platform/ui/SliderControl.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/ToggleControl.h"

namespace nuko {

void InputSystem::update(Runtime& runtime) {
  // A queued back press takes effect here, ahead of the script lines, so backKeyPressed is true
  // for the frame of this update.
  if (backQueued_) {
    backQueued_ = false;
    backFrame_ = runtime.clock().frameCount();
    runtime.trace().emit("back");
  }
  // A line at 0.1 s belongs to the frame that reaches 0.1 s: frame lengths
  // are whole nanoseconds, so the clock lags a little behind exact time.
  double now = runtime.clock().unscaledTime() + 1e-4;
  // A clock at 0.09995 s gives a now of 0.10005, so a line at 0.1 runs. Several due actions may
  // run in one update. The loop stops at the first later one, which is why the list must be
  // sorted.
  while (next_ < script_.actions.size() && script_.actions[next_].time <= now) {
    perform(script_.actions[next_++]);
  }
}

bool InputSystem::backKeyPressed() const {
  // Comparing frame numbers needs no reset: the answer turns false by itself in the next frame.
  return backFrame_ && *backFrame_ == runtime_.clock().frameCount();
}

void InputSystem::play(InputScript script) {
  script_ = std::move(script);
  // Times are on the app clock, not counted from this call, so actions already past run at the
  // next update.
  next_ = 0;
}

SceneNode* InputSystem::findNode(const std::string& path, const char* action) {
  SceneNode* n = runtime_.find(path);
  if (!n) runtime_.log().error(fmt::format("input: {}: no node at \"{}\"", action, path));
  return n;
}

void InputSystem::perform(const InputAction& a) {
  using Kind = InputAction::Kind;
  const char* name = inputActionName(a.kind);
  // Back and Pointer act on no node and Enter needs two, so they return before the single lookup
  // below.
  switch (a.kind) {
    case Kind::Back:
      backFrame_ = runtime_.clock().frameCount();
      runtime_.trace().emit("back");
      return;
    case Kind::Pointer:
      pointer_ = {a.x, a.y};
      return;
    case Kind::Enter: {
      SceneNode* trigger = findNode(a.path, name);
      SceneNode* collider = trigger ? findNode(a.other, name) : nullptr;
      if (collider) enter(*trigger, *collider);
      return;
    }
    default:
      break;
  }
  SceneNode* n = findNode(a.path, name);
  if (!n) return;
  switch (a.kind) {
    case Kind::Tap:
      tap(*n);
      break;
    case Kind::Toggle:
      toggle(*n);
      break;
    case Kind::Drag:
      // Passing true ends the gesture at once; Hold passes false and leaves it open for later
      // lines.
      drag(*n, a.x, true);
      break;
    case Kind::Hold:
      drag(*n, a.x, false);
      break;
    case Kind::Release:
      release(*n);
      break;
    case Kind::Slide:
      slide(*n, a.x);
      break;
    case Kind::Word:
      // The index was read as a number, and the cast drops its fraction: 2.9 taps word 2.
      tapWord(*n, static_cast<int32_t>(a.x));
      break;
    default:
      break;
  }
}

bool InputSystem::groupsRefuse(SceneNode& node, const char* action) {
  // What the child cannot see (or a group holds back), the child cannot touch.
  if (groupsAllowInput(node)) return false;
  runtime_.log().info(
      fmt::format("input: {}: \"{}\" is hidden or held back by its group", action, node.path()));
  return true;
}

bool InputSystem::tap(SceneNode& node) {
  Vec3 at = node.position();
  // The pointer moves and the tap is traced before the checks, so even a refused tap does both.
  pointer_ = {at.x, at.y};
  runtime_.trace().emit("tap", {{"node", node.path()}});
  if (!node.activeInHierarchy()) {
    runtime_.log().info(fmt::format("input: tap: \"{}\" is not shown", node.path()));
    return false;
  }
  if (groupsRefuse(node, "tap")) return false;
  // The first match takes the tap: a node with a button and a toggle presses just the button, and
  // the collider path below does not run.
  if (auto* button = node.getComponent<ButtonControl>()) return button->press();
  if (auto* toggle = node.getComponent<ToggleControl>()) return toggle->press();
  Collider* collider = nullptr;
  for (Collider* c : node.getComponents<Collider>()) {
    if (!c->isTrigger() && c->isActiveAndEnabled()) collider = c;
  }
  if (!collider) {
    runtime_.log().error(
        fmt::format("input: tap: \"{}\" has no button, toggle or collider", node.path()));
    return false;
  }
  // Hooks may add components: walk by index.
  for (size_t i = 0; i < node.components().size(); ++i) {
    Component& c = *node.components()[i];
    // Asked right before the call, so a hook that disables a later component keeps that one from
    // being called.
    if (c.isActiveAndEnabled()) c.onPointerDown();
  }
  relayTo(node, PointerEventKind::PointerDown, {});
  relayTo(node, PointerEventKind::PointerUp, {});
  return true;
}

bool InputSystem::toggle(SceneNode& node) {
  auto* t = node.getComponent<ToggleControl>();
  if (!t) {
    runtime_.log().error(fmt::format("input: toggle: \"{}\" has no toggle", node.path()));
    return false;
  }
  if (groupsRefuse(node, "toggle")) return false;
  return t->press();
}

bool InputSystem::relayTo(SceneNode& node, PointerEventKind kind, Vec2 delta) {
  auto relays = node.getComponents<PointerEventRelay>();
  // Relays are given pointer_ as it stands, so callers must move it first.
  for (PointerEventRelay* r : relays) {
    r->relay(kind, {pointer_, delta});
  }
  return !relays.empty();
}

bool InputSystem::drag(SceneNode& node, float x, bool release) {
  if (node.getComponents<PointerEventRelay>().empty()) {
    runtime_.log().error(fmt::format("input: drag: \"{}\" has no PointerEventRelay", node.path()));
    return false;
  }
  // Groups are asked only when a gesture starts, so an open one goes on even if a group then hides
  // its node. A refused start leaves another node's gesture open.
  if (dragged_.get() != &node) {
    if (groupsRefuse(node, "drag")) return false;
    // A new gesture starts where the node is.
    if (dragged_) this->release(*dragged_);
    Vec3 at = node.position();
    pointer_ = {at.x, at.y};
    dragged_ = &node;
    relayTo(node, PointerEventKind::PointerDown, {});
    relayTo(node, PointerEventKind::BeginDrag, {});
  }
  // Taken before pointer_.x is overwritten. From a node at x 100, a hold to 130 sends a delta of
  // 30, and a drag to 180 after it sends 50. The y position stays as it was.
  Vec2 delta{x - pointer_.x, 0};
  pointer_.x = x;
  runtime_.trace().emit("drag", {{"node", node.path()}, {"x", x}});
  relayTo(node, PointerEventKind::Drag, delta);
  return release ? this->release(node) : true;
}

bool InputSystem::release(SceneNode& node) {
  if (dragged_.get() != &node) {
    runtime_.log().error(fmt::format("input: release: \"{}\" is not being dragged", node.path()));
    return false;
  }
  // Cleared before the relays run, so a second release of this node from within a handler is
  // refused.
  dragged_.reset();
  runtime_.trace().emit("release", {{"node", node.path()}, {"x", pointer_.x}});
  relayTo(node, PointerEventKind::EndDrag, {});
  relayTo(node, PointerEventKind::PointerUp, {});
  return true;
}

bool InputSystem::tapWord(SceneNode& node, int32_t index) {
  auto* label = node.getComponent<TextLabel>();
  if (!label) {
    runtime_.log().error(fmt::format("input: word: \"{}\" has no text label", node.path()));
    return false;
  }
  runtime_.trace().emit("word tap", {{"node", node.path()}, {"index", index}});
  if (!label->isActiveAndEnabled()) {
    runtime_.log().info(fmt::format("input: word: \"{}\" is not shown", node.path()));
    return false;
  }
  // The result says that an active label was given the index, not that such a word exists.
  label->tapWord(index);
  return true;
}

bool InputSystem::slide(SceneNode& node, float value) {
  auto* s = node.getComponent<SliderControl>();
  if (!s) {
    runtime_.log().error(fmt::format("input: slide: \"{}\" has no slider", node.path()));
    return false;
  }
  if (!s->interactable() || !s->isActiveAndEnabled()) return false;
  if (groupsRefuse(node, "slide")) return false;
  s->setValue(value);
  return true;
}

bool InputSystem::enter(SceneNode& trigger, SceneNode& collider) {
  Collider* volume = nullptr;
  for (Collider* c : trigger.getComponents<Collider>()) {
    if (c->isTrigger() && c->isActiveAndEnabled()) volume = c;
  }
  // The entering node just needs a Collider; unlike the trigger's, its active state is not asked
  // for.
  Collider* other = collider.getComponent<Collider>();
  if (!volume || !other) {
    runtime_.log().error(
        fmt::format("input: enter: \"{}\" needs an active trigger Collider and "
                    "\"{}\" a Collider",
                    trigger.path(), collider.path()));
    return false;
  }
  ColliderContact contact{other->colliderName()};
  runtime_.trace().emit("enter", {{"node", trigger.path()}, {"collider", contact.name}});
  // Walks by index for the same reason as tap: a hook may add components to the node.
  for (size_t i = 0; i < trigger.components().size(); ++i) {
    Component& c = *trigger.components()[i];
    if (c.isActiveAndEnabled()) c.onColliderEntered(contact);
  }
  return true;
}

Vec2 pointerPosition() {
  return Runtime::current().system<InputSystem>().pointerPosition();
}

bool backKeyPressed() {
  return Runtime::current().system<InputSystem>().backKeyPressed();
}

}  // namespace nuko
