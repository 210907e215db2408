#include "story/FiestaStory.h"

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "story/MovieCameraAnimation.h"

namespace nuko {

namespace {
}

void FiestaStory::describe(ClassBuilder<FiestaStory>& b) {
  b.kind("FiestaStory");
  b.field("Branch_A", &FiestaStory::Branch_A).required();
  b.field("Branch_B", &FiestaStory::Branch_B).required();
  b.field("Branch_C", &FiestaStory::Branch_C).required();
  b.field("Branch_Final", &FiestaStory::Branch_Final).required();
  b.field("ReturnFrameIndex", &FiestaStory::ReturnFrameIndex);
  b.field("Option_A", &FiestaStory::Option_A).required();
  b.field("Option_B", &FiestaStory::Option_B).required();
  b.field("Option_C", &FiestaStory::Option_C).required();
  b.method<&FiestaStory::OpenA>("OpenA");
  b.method<&FiestaStory::OpenB>("OpenB");
  b.method<&FiestaStory::OpenC>("OpenC");
  b.method<&FiestaStory::OnBranchEnded>("OnBranchEnded");
}

void FiestaStory::onFirstFrame() {
  Branch_A->setActive(false);
  Branch_B->setActive(false);
  Branch_C->setActive(false);
  Branch_Final->setActive(false);
}

void FiestaStory::open(const Ref<SceneNode>& branch, const Ref<SceneNode>& option) {
  branch->setActive(true);
  option->setActive(false);
}

void FiestaStory::onFrame() {
  if (!branchEndPending_) return;
  auto* camera = runtime().findFirst<MovieCameraAnimation>();
  if (camera && camera->isLerping()) return;
  branchEndPending_ = false;
  OnBranchEnded();
}

void FiestaStory::OnBranchEnded() {
  // The scene's one frame camera; a story without one has nothing to move.
  auto* camera = runtime().findFirst<MovieCameraAnimation>();
  // The camera drops a jump while it glides, and the strip would rest where
  // no frame is shown: the end waits for the glide, and counts once.
  if (camera && camera->isLerping()) {
    branchEndPending_ = true;
    return;
  }
  if (Option_A->activeSelf() || Option_B->activeSelf() || Option_C->activeSelf()) {
    if (camera) camera->JumpTo(ReturnFrameIndex);
    Branch_A->setActive(false);
    Branch_B->setActive(false);
    Branch_C->setActive(false);
  } else {
    Branch_Final->setActive(true);
    if (camera) camera->GotoNext();
  }
}

}  // namespace nuko
