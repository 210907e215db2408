/*
 * Turns a design point into the control that a press there reaches. topAt() goes through the roots
 * in order and keeps the last node that is drawn or takes presses, passes its groups and masks and
 * has the point in its rectangle. hitTest() then climbs from that node to the nearest control.
 */
#include "window/HitTest.h"

#include "platform/input/Collider.h"
#include "platform/input/PointerEventRelay.h"
#include "platform/media/VideoPlayback.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/GroupAlpha.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RawImageView.h"
#include "platform/ui/SliderControl.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/ToggleControl.h"
#include "platform/ui/UiMask.h"
#include "window/DesignSpace.h"

namespace nuko {

namespace {
template <class T>
bool hasEnabled(const SceneNode& n) {
  for (T* c : n.getComponents<T>()) {
    if (c->isActiveAndEnabled()) return true;
  }
  return false;
}

bool drawnVisible(const SceneNode& n) {
  auto* g = n.getComponent<UiGraphic>();
  if (!g || !g->isActiveAndEnabled() || g->color().a <= 0) return false;
  if (auto* image = dynamic_cast<const ImageView*>(g)) {
    // A sprite with no picture counts as drawn only when the parent node carries a VideoPlayback.
    const auto& s = image->displayedSprite();
    // No sprite: a plain colour, drawn as such.
    return !s || !s->picture().empty() || (n.parent() && n.parent()->getComponent<VideoPlayback>());
  }
  if (auto* raw = dynamic_cast<const RawImageView*>(g)) return raw->texture() != nullptr;
  if (auto* label = dynamic_cast<const TextLabel*>(g)) return !label->text().empty();
  return false;
}

// All four edges count as inside, so a point on the edge two rectangles share lies in both.
bool inside(Rect r, Vec2 p) {
  return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}
}  // namespace

bool takesPresses(const SceneNode& n) {
  if (hasEnabled<ButtonControl>(n) || hasEnabled<ToggleControl>(n) ||
      hasEnabled<SliderControl>(n) || hasEnabled<PointerEventRelay>(n))
    return true;
  for (Collider* c : n.getComponents<Collider>()) {
    if (!c->isTrigger() && c->isActiveAndEnabled()) return true;
  }
  return false;
}

SceneNode* topAt(Runtime& runtime, Vec2 design, Vec2* local) {
  SceneNode* top = nullptr;
  for (size_t i = 0; i < runtime.roots().size(); ++i) {
    SceneNode& root = *runtime.roots()[i];
    const Vec3 world = DesignSpace::designToWorld(root, design);
    root.walk([&](SceneNode& n) {
      if (!drawnVisible(n) && !takesPresses(n)) return true;
      if (!groupsAllowInput(n)) return true;
      // What a mask cuts off is not there to touch.
      if (!insideMasks(n, world)) return true;
      auto r = DesignSpace::nodeRect(n);
      if (!r) return true;
      Vec3 p = n.inverseTransformPoint(world);
      if (inside(*r, {p.x, p.y})) {
        // A later match replaces an earlier one, so `local` ends up belonging to the node
        // returned; with no match it is left untouched.
        top = &n;
        if (local) *local = {p.x, p.y};
      }
      return true;
    });
  }
  return top;
}

PointerHit hitTest(Runtime& runtime, Vec2 design) {
  SceneNode* top = topAt(runtime, design);
  PointerHit hit;
  // Only the top node and its ancestors are tried: a picture with no control on it or above it
  // still hides a button beneath, and the hit stays empty.
  for (SceneNode* n = top; n; n = n->parent()) {
    if (!takesPresses(*n)) continue;
    // A control its groups refuse ends the climb, so the press is not handed to one further up.
    if (!groupsAllowInput(*n)) break;
    SceneNode* root = n;
    while (root->parent()) root = root->parent();
    hit.node = n;
    // The world point depends on the root, so it is worked out again for the tree this node is in.
    hit.world = DesignSpace::designToWorld(*root, design);
    Vec3 p = n->inverseTransformPoint(hit.world);
    hit.local = {p.x, p.y};
    hit.rect = DesignSpace::nodeRect(*n).value_or(Rect{});
    break;
  }
  return hit;
}

}  // namespace nuko
