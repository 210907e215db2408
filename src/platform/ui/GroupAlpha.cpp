/*
 * Keeps a node's group opacity within 0..1 and combines the groups along its chain of ancestors,
 * for drawing and for input.
 */
#include "platform/ui/GroupAlpha.h"

#include <cmath>

#include "platform/core/Math.h"
#include "platform/scene/FieldCodec.h"
#include "platform/ui/WidgetTrace.h"

namespace nuko {


void GroupAlpha::describe(ClassBuilder<GroupAlpha>& b) {
  b.kind("GroupAlpha");
  b.field("alpha", &GroupAlpha::alpha_);
  b.field("interactable", &GroupAlpha::interactable_);
  b.method<&GroupAlpha::setAlpha>("setAlpha");
}

void GroupAlpha::setAlpha(float a) {
  // NaN is made 0 first: it equals nothing, so it would pass the unchanged check below on every
  // call.
  float next = std::isnan(a) ? 0.0f : clamp01(a);
  if (next == alpha_) return;
  alpha_ = next;
  if (alpha_ == 0 || alpha_ == 1) traceWidget(*this, "alpha", {{"alpha", alpha_}});
}

float effectiveGroupAlpha(const SceneNode& node) {
  float alpha = 1;
  for (const SceneNode* n = &node; n; n = n->parent()) {
    const GroupAlpha* g = n->getComponent<GroupAlpha>();
    // A disabled group counts as 1. Two enabled groups at 0.5 give 0.25.
    if (g && g->enabled()) alpha *= g->alpha();
  }
  return alpha;
}

bool groupsAllowInput(const SceneNode& node) {
  float alpha = 1;
  for (const SceneNode* n = &node; n; n = n->parent()) {
    const GroupAlpha* g = n->getComponent<GroupAlpha>();
    if (!g || !g->enabled()) continue;
    if (!g->interactable()) return false;
    alpha *= g->alpha();
  }
  // A single enabled group at 0 anywhere up the chain makes the product 0 and blocks input.
  return alpha > 0;
}

}  // namespace nuko
