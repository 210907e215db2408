#pragma once

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace nuko {

// Lets the child try all three options of a decision frame one after the
// other, returning to it after each branch, before a final branch closes the
// story. Its progress lives in the option nodes: a taken option is hidden.
// A branch end that comes while the frame camera glides is done once the
// glide is over.
class FiestaStory : public ComponentOf<FiestaStory> {
 public:
  Ref<SceneNode> Branch_A, Branch_B, Branch_C;
  Ref<SceneNode> Branch_Final;
  int32_t ReturnFrameIndex = 0;
  Ref<SceneNode> Option_A, Option_B, Option_C;

  static void describe(ClassBuilder<FiestaStory>& b);

  void onFirstFrame() override;
  void onFrame() override;

  void OpenA() { open(Branch_A, Option_A); }
  void OpenB() { open(Branch_B, Option_B); }
  void OpenC() { open(Branch_C, Option_C); }
  void OnBranchEnded();

 private:
  static void open(const Ref<SceneNode>& branch, const Ref<SceneNode>& option);

  bool branchEndPending_ = false;
};

}  // namespace nuko
