#pragma once

#include "platform/scene/Component.h"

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

}  // namespace nuko
