#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace nuko {

// The opacity of a node and everything under it, 0..1. Fades step it every
// frame, so the trace records only arrivals at the ends: "alpha" with 0
// (gone from sight) or 1 (fully shown).
class GroupAlpha : public ComponentOf<GroupAlpha> {
 public:
  static void describe(ClassBuilder<GroupAlpha>& b);

  float alpha() const { return alpha_; }
  void setAlpha(float a);
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }

  void onFieldsLoaded() override { setAlpha(alpha_); }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
};

// The product of the group alphas on the node and its ancestors: what a
// widget under them shows of itself, 0..1.
float effectiveGroupAlpha(const SceneNode& node);
// Whether the groups above a node let it take touches: every group on the
// node and its ancestors is interactable, and together they leave it
// visible. What the child cannot see, the child cannot touch.
bool groupsAllowInput(const SceneNode& node);

}  // namespace nuko
