#include "story/SelectionClickedQuad.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/SGamePackageSave.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/GroupAlpha.h"
#include "story/FrameDefinition.h"

namespace nuko {

namespace {}

void SelectionClickedQuad::describe(ClassBuilder<SelectionClickedQuad>& b) {
  b.kind("SelectionClickedQuad");
  b.field("pre_audio", &SelectionClickedQuad::pre_audio);
  b.field("clicked", &SelectionClickedQuad::clicked);
  b.method<&SelectionClickedQuad::MouseDown>("MouseDown");
}

void SelectionClickedQuad::onFirstFrame() {
  NarratorVoice = node().getComponent<UITrSound>();
  Subtitle = node().getComponent<TrString>();
}

bool SelectionClickedQuad::frameChoiceWaits() const {
  // The choices of the same frame: under the nearest frame above, else the
  // siblings, else this one alone.
  const SceneNode* group = node().parent();
  for (const SceneNode* n = group; n; n = n->parent()) {
    if (n->getComponent<FrameDefinition>()) {
      group = n;
      break;
    }
  }
  if (!group) return waiting_;
  for (const SelectionClickedQuad* c : group->getComponentsInChildren<SelectionClickedQuad>()) {
    if (c->waiting_) return true;
  }
  return false;
}

const FrameDefinition* SelectionClickedQuad::frame() const {
  for (const SceneNode* n = node().parent(); n; n = n->parent()) {
    if (auto* f = n->getComponent<FrameDefinition>()) return f;
  }
  return nullptr;
}

// Shown with its frame only: a frame that is not current (the one before,
// half-size beside the current one) shows none of its choices.
void SelectionClickedQuad::onFrame() {
  const FrameDefinition* f = frame();
  auto* group = node().getComponent<GroupAlpha>();
  if (!f || !group) return;
  const float want = f->isCurrent() ? 1.0f : 0.0f;
  if (group->alpha() != want) group->setAlpha(want);
}

void SelectionClickedQuad::setChosen(bool chosen) {
  const float s = chosen ? kChosenScale : 1.0f;
  node().setLocalScale({s, s, 1});
}

void SelectionClickedQuad::onDeactivated() {
  // Its routine stops with it: the frame takes touches again.
  if (waiting_ || offered_) setChosen(false);
  waiting_ = false;
  offered_ = false;
}

double SelectionClickedQuad::offer() {
  // Offered before its first frame in the scene: its parts are not bound yet.
  if (!NarratorVoice) NarratorVoice = node().getComponent<UITrSound>();
  if (!NarratorVoice || waiting_ || !SGamePackageSave::GetInstance().m_VoiceActive) return 0;
  NarratorVoice->Stop();
  NarratorVoice->Play();
  offered_ = true;
  setChosen(true);
  return NarratorVoice->AudioClipLength;
}

void SelectionClickedQuad::endOffer() {
  if (!offered_) return;
  offered_ = false;
  // A touch of this very choice reads it out again: that is its own.
  if (waiting_) return;
  setChosen(false);
  NarratorVoice->Stop();
}

void SelectionClickedQuad::MouseDown() {
  // A frame the story has left (or not reached) offers no choice: its
  // branch is not the one being told.
  if (const FrameDefinition* f = frame(); f && !f->isCurrent()) {
    runtime().log().info(fmt::format(
        "SelectionClickedQuad.MouseDown on \"{}\": its frame is not the current one; ignored",
        node().path()));
    return;
  }
  // One choice at a time: a second touch while one is read out would follow
  // two branches and move the strip past the frames it shows.
  if (frameChoiceWaits()) {
    runtime().log().info(fmt::format(
        "SelectionClickedQuad.MouseDown on \"{}\": a choice of this frame waits; ignored",
        node().path()));
    return;
  }
  if (!NarratorVoice || !Subtitle) {
    clicked.invoke();
    return;
  }
  for (SceneNode* n = node().parent(); n; n = n->parent()) {
    if (FrameDefinition* frame = n->getComponent<FrameDefinition>()) {
      frame->ChoiceTaken();
      break;
    }
  }
  pre_audio.invoke();
  waiting_ = true;
  setChosen(true);
  startRoutine(PlayAndFollow());
}

FrameRoutine SelectionClickedQuad::PlayAndFollow() {
  NarratorVoice->Stop();
  if (SGamePackageSave::GetInstance().m_VoiceActive) NarratorVoice->Play();
  Subtitle->UseIndex(0);
  // The voice just started (0 when off or not found), but at least 5 s.
  co_await waitSeconds(std::max(static_cast<double>(NarratorVoice->AudioClipLength), kMinimumWait));
  waiting_ = false;
  setChosen(false);
  clicked.invoke();
}

}  // namespace nuko
