#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace nuko {

// Opens the branches of a two-level story tree: three first-level branches
// (the letter) with two second-level branches each (the digit). Branches
// only open; a shown branch stays shown until the scene ends.
class StoryTelling : public ComponentOf<StoryTelling> {
 public:
  Ref<SceneNode> Branch_A, Branch_B, Branch_C;
  Ref<SceneNode> Branch_A1, Branch_A2, Branch_B1, Branch_B2, Branch_C1, Branch_C2;

  static void describe(ClassBuilder<StoryTelling>& b);

  void onFirstFrame() override;

  void OpenA() { Branch_A->setActive(true); }
  void OpenB() { Branch_B->setActive(true); }
  void OpenC() { Branch_C->setActive(true); }
  void OpenA1() { Branch_A1->setActive(true); }
  void OpenA2() { Branch_A2->setActive(true); }
  void OpenB1() { Branch_B1->setActive(true); }
  void OpenB2() { Branch_B2->setActive(true); }
  void OpenC1() { Branch_C1->setActive(true); }
  void OpenC2() { Branch_C2->setActive(true); }
};

}  // namespace nuko
