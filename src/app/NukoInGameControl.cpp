/*
 * Runs a story's screen and the ways out of it. The back key swaps story and text for a question;
 * KeepSleeping swaps them back, and StoryInterrupt ends the story. StoryEnd and StoryInterrupt
 * play a wake-up animation and hide the story, but do not load the main scene: that is left to
 * GotoMain or LoadMainScene, bound by name like the other steps.
 */
#include "app/NukoInGameControl.h"

#include "app/Bedtime.h"
#include "app/SceneLoadRoutine.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "story/FrameDefinition.h"

namespace nuko {


void NukoInGameControl::describe(ClassBuilder<NukoInGameControl>& b) {
  b.kind("NukoInGameControl");
  b.needs<AnimationController>();
  b.needs<UISound>();
  b.field("Text", &NukoInGameControl::Text).required();
  b.field("Popup", &NukoInGameControl::Popup).required();
  b.field("StoryRoot", &NukoInGameControl::StoryRoot).required();
  b.field("NukoTween", &NukoInGameControl::NukoTween).required();
  b.field("NightBackground", &NukoInGameControl::NightBackground).required();
  b.field("DayBackground", &NukoInGameControl::DayBackground).required();
  b.method<&NukoInGameControl::StoryEnd>("StoryEnd");
  b.method<&NukoInGameControl::StoryInterrupt>("StoryInterrupt");
  b.method<&NukoInGameControl::AskWakeUp>("AskWakeUp");
  b.method<&NukoInGameControl::KeepSleeping>("KeepSleeping");
  b.method<&NukoInGameControl::WakeUp>("WakeUp");
  b.method<&NukoInGameControl::Yuhu>("Yuhu");
  b.method<&NukoInGameControl::Eeh>("Eeh");
  b.method<&NukoInGameControl::GotoMain>("GotoMain");
  b.method<&NukoInGameControl::LoadMainScene>("LoadMainScene");
}

void NukoInGameControl::onFirstFrame() {
  _animator = node().getComponent<AnimationController>();
  _sounds = node().getComponent<UISound>();
  // Sets the starting state whatever the scene was authored with: question hidden, story shown.
  Popup->setActive(false);
  StoryRoot->setActive(true);
}

void NukoInGameControl::onFrame() {
  if (backKeyPressed()) AskWakeUp();
  // Once ended_ is set the check stops, so a passed bedtime does not call StoryEnd again on each
  // frame.
  if (!ended_ && Bedtime::GetInstance().timeUp(runtime().clock().unscaledTime())) bedtimeCheck();
}

// Bedtime came during the story: not mid-sentence. Once the current frame
// has said its line, the story ends there as a finished one does.
void NukoInGameControl::bedtimeCheck() {
  // While the question is up the story root is inactive, so bedtime waits until KeepSleeping shows
  // the story again.
  if (!StoryRoot->activeSelf()) return;
  for (FrameDefinition* frame : StoryRoot->getComponentsInChildren<FrameDefinition>()) {
    // The first current frame found decides. If its line is still being said, or no frame is
    // current, nothing changes and the next onFrame tries again.
    if (!frame->isCurrent()) continue;
    if (!frame->narrationDone()) return;
    runtime().trace().emit("bedtime", {{"phase", "story ends"}, {"frame", frame->node().path()}});
    StoryEnd();
    return;
  }
}

// In each operation the animation comes first, then the question, the story
// and the text, in that order.
void NukoInGameControl::StoryEnd() {
  // Reports the story as finished at most once, as StoryEnd can be called by name as well as from
  // bedtimeCheck.
  if (!ended_) Bedtime::GetInstance().storyFinished();
  ended_ = true;
  _animator->play("WakeUpHappy");
  StoryRoot->setActive(false);
  Text->setActive(false);
}

void NukoInGameControl::StoryInterrupt() {
  // Set without storyFinished: an interrupted story is not reported as finished, even if StoryEnd
  // is called afterwards.
  ended_ = true;
  _animator->play("WakeUp");
  Popup->setActive(false);
  StoryRoot->setActive(false);
  Text->setActive(false);
}

void NukoInGameControl::AskWakeUp() {
  Popup->setActive(true);
  StoryRoot->setActive(false);
  Text->setActive(false);
}

void NukoInGameControl::KeepSleeping() {
  Popup->setActive(false);
  StoryRoot->setActive(true);
  Text->setActive(true);
}

void NukoInGameControl::WakeUp() {
  DayBackground->PlayTween();
  NightBackground->PlayTween();
  NukoTween->ReverseTween(false);
}

void NukoInGameControl::Yuhu() {
  _sounds->Play(kYuhuSound);
}
void NukoInGameControl::Eeh() {
  _sounds->Play(kEehSound);
}

void NukoInGameControl::GotoMain() {
  startReturn();
}
void NukoInGameControl::LoadMainScene() {
  startReturn();
}

void NukoInGameControl::startReturn() {
  // GotoMain and LoadMainScene both end here, so the first call starts the load and a later one
  // returns without starting a second.
  if (returning_) return;
  returning_ = true;
  // No progress picture on the way back.
  startRoutine(loadSceneRoutine(runtime(), kMainSceneIndex));
}

}  // namespace nuko
