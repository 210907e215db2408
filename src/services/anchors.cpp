/*
 * Walks the canvas's active nodes once, logs their count and names, and rewrites each descendant's
 * anchors from its current rectangle. Nodes are gathered before any is changed, and parents come
 * before their children.
 */
#include "services/anchors.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/UiRect.h"

namespace nuko {


void anchors::describe(ClassBuilder<anchors>& b) {
  b.kind("anchors");
  b.field("m_Canvas", &anchors::m_Canvas);
  b.field("m_Image", &anchors::m_Image);
}

void anchors::onFirstFrame() {
  getCanvasChildren();
}

void anchors::getCanvasChildren() {
  SceneNode* canvas = m_Canvas.get();
  if (!canvas) return;
  // The canvas first, then its active descendants depth-first; an inactive
  // node hides its subtree.
  std::vector<SceneNode*> collected;
  std::function<void(SceneNode&)> collect = [&](SceneNode& n) {
    collected.push_back(&n);
    for (const auto& child : n.children()) {
      if (child->activeSelf()) collect(*child);
    }
  };
  collect(*canvas);

  Log& log = runtime().log();
  log.info(std::to_string(collected.size()));
  for (SceneNode* n : collected) {
    log.info(n->name());
    // The canvas is the frame of reference, so it is logged but keeps its own anchors.
    if (n != canvas) recolocateAnchors(*n);
  }
}

void anchors::recolocateAnchors(SceneNode& obj) {
  UiRect* c = obj.getComponent<UiRect>();
  UiRect* p = obj.parent() ? obj.parent()->getComponent<UiRect>() : nullptr;
  if (!c || !p) {
    // Re-anchoring needs both rectangles; the node keeps its layout.
    runtime().log().error("anchors: \"" + obj.path() + "\" or its parent has no UiRect");
    return;
  }
  // The parent's pivot sits at its origin corner while positions are read, and is put back to the
  // centre at the end.
  p->setPivot({0, 0});
  const Vec2 local = c->localPosition();
  // Both rectangles are copied before the anchors change, so the fractions come from the old
  // layout: x 50 and width 100 in a parent 400 wide give anchors 0.125 and 0.375.
  const Rect r = c->rect();
  const Rect pr = p->rect();
  const float x = std::fabs(local.x) + r.x;
  const float y = std::fabs(local.y) + r.y;
  // In this order of operations, in 32-bit floats.
  c->setAnchorMax({((x + r.width) * 100.0f / pr.width) / 100.0f,
                   ((y + r.height) * 100.0f / pr.height) / 100.0f});
  c->setAnchorMin({(x * 100.0f / pr.width) / 100.0f, (y * 100.0f / pr.height) / 100.0f});
  c->setOffsetMax({0, 0});
  c->setOffsetMin({0, 0});
  p->setPivot({0.5f, 0.5f});
}

}  // namespace nuko
